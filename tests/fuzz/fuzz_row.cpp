// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// libFuzzer target for the row logic. The input is read as a sequence of user
// actions: select any index (also out of range), set any text (any UTF-16,
// lone surrogates and control characters included, longer than 25
// characters too), place, clear. Beside them, the entry box's limit as an
// accessibility client reaches it: set the box's whole text, insert at any
// offset, and place what the box holds. After each action the row's and the
// box's invariants are checked; a broken one aborts, and so does any cell
// index outside 0..24.

#include "message_row.h"
#include "row_fixture.h"
#include "row_invariants.h"
#include "user_characters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pimarok;

namespace {

class ByteSource final : public RandomSource
{
public:
    float next() override { return unitFloatFromBits(m_state = m_state * 1664525u + 1013904223u); }

private:
    std::uint32_t m_state = 12345;
};

// Pieces that make interesting characters when joined: combining marks,
// joiners, emoji and flag halves, halves of surrogate pairs, control characters.
const QStringList &pieces()
{
    static const QStringList all{
        " ",
        "А",
        "\u0301",
        "\u200D",
        "\U0001F600",
        "\U0001F1E7",
        "\U0001F1EC",
        "\t",
        "\u00A0",
        "\r\n",
        QString(QChar(0xD83D)),
        QString(QChar(0xDE00)),
        "\u05D0",
        "\u0627",
        "\U0001F3FD",
        "\uFE0F",
        QString(QChar(0)),
        // Invisible format characters, tags, and pieces of characters longer than the bound.
        "\u202E",
        "\u2066",
        "\u200B",
        "\uFEFF",
        "\u00AD",
        "\u2060",
        "\U000E0067",
        "\u200C",
        QStringLiteral("\u200D\U0001F469").repeated(20),
        QString(40, QChar(0x0301)),
        // Space separators, invisible characters of other categories, noncharacters.
        "\u3000",
        "\u200A",
        "\u3164",
        "\u115F",
        "\u1160",
        "\uFFA0",
        "\u034F",
        "\u180B",
        "\u17B4",
        "\U000E0100",
        "\U000E007F",
        "\u2800",
        "\uFDD0",
        QString(QChar(0xFFFF)),
        QString(11, QChar(0x0301)),
    };
    return all;
}

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void mustHold(const QString &broken)
{
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "invariant broken: %s\n", qPrintable(broken));
        std::abort();
    }
}

struct Reader
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;
    bool done() const { return at >= size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
};

} // namespace

namespace {

// A text of up to 40 of the pieces.
QString piecesText(Reader &in)
{
    const int count = in.byte() % 40;
    QString text;
    for (int i = 0; i < count; ++i)
        text += pieces().at(in.byte() % pieces().size());
    return text;
}

// What the entry box holds: within the limit, clean, no character that draws
// nothing, no space separator but the space, no character over the bound.
void checkBox(const QString &box)
{
    if (userCharacterCount(box) > MaxMessageLength)
        broken("the box holds more than 25 characters");
    if (cleanedText(box) != box)
        broken("the box holds text that cleaning changes");
    for (const QStringList characters = userCharacters(box); const QString &character : characters) {
        if (drawsNothing(character))
            broken("the box holds a character that draws nothing");
        if (character.toUcs4().size() > MaxCodePointsPerCharacter)
            broken("the box holds a character longer than the bound");
    }
    for (const QChar unit : box) {
        if (unit.category() == QChar::Separator_Space && unit != u' ')
            broken("the box holds a space separator other than the space");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    RowFixture row;
    ByteSource source;
    RowInvariants invariants;
    Reader in{data, size};
    QString box;

    const auto place = [&] {
        const qint16 start = row.selected;
        row.writtenCells.clear();
        PlaceMessage(row, source, row.nextStart);
        mustHold(invariants.afterPlace(row, start, userCharacterCount(row.entry)));
        row.entry.clear();
    };

    while (!in.done()) {
        switch (in.byte() % 8) {
        case 0:
            row.clickCell(qint16(std::int8_t(in.byte())));
            break;
        case 1: {
            const int units = in.byte();
            QString text;
            for (int i = 0; i < units && !in.done(); ++i)
                text += QChar(char16_t(in.byte() | (in.byte() << 8)));
            row.entry = text;
            break;
        }
        case 2:
            row.entry = piecesText(in);
            break;
        case 3:
            place();
            break;
        case 4:
            ClearAll(row, row.nextStart);
            mustHold(invariants.afterClear(row));
            break;
        case 5: // an accessibility client sets the box's whole text
            box = limitedEdit(box, 0, box.size(), piecesText(in), MaxMessageLength).text;
            break;
        case 6: { // an accessibility client inserts at any offset
            std::uint32_t bits = 0;
            for (int shift = 0; shift < 32; shift += 8)
                bits |= std::uint32_t(in.byte()) << shift;
            const auto offset = qsizetype(std::int32_t(bits));
            const QString before = box;
            const LimitedEdit edit = limitedEdit(box, offset, offset, piecesText(in), MaxMessageLength);
            if (offset >= before.size() && !edit.text.startsWith(before) && edit.text != cleanedText(before))
                broken("an insert past the end did not append");
            if (edit.text.size() > before.size() + edit.inserted.size())
                broken("an insert added more than it inserted");
            box = edit.text;
            break;
        }
        case 7: // the box's text is placed, as "Въведи" does
            row.entry = box;
            box.clear();
            place();
            break;
        }
        checkBox(box);
        mustHold(invariants.check(row));
    }
    return 0;
}
