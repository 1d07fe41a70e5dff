// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// libFuzzer target for the row logic. The input is read as a sequence of user
// actions: select any index (also out of range), set any text (any UTF-16,
// lone surrogates and control characters included, longer than 25
// characters too), place, clear. After each action the row's invariants are
// checked; a broken one aborts, and so does any cell index outside 0..24.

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
        " ",          "А",      "\u0301",     "\u200D", "\U0001F600",           "\U0001F1E7",
        "\U0001F1EC", "\t",     "\u00A0",     "\r\n",   QString(QChar(0xD83D)), QString(QChar(0xDE00)),
        "\u05D0",     "\u0627", "\U0001F3FD", "\uFE0F", QString(QChar(0)),
    };
    return all;
}

void mustHold(const QString &broken)
{
    if (broken.isEmpty())
        return;
    std::fprintf(stderr, "invariant broken: %s\n", qPrintable(broken));
    std::abort();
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    RowFixture row;
    ByteSource source;
    RowInvariants invariants;
    Reader in{data, size};

    while (!in.done()) {
        switch (in.byte() % 5) {
        case 0:
            row.clickCell(qint16(std::int8_t(in.byte())));
            mustHold(invariants.check(row));
            break;
        case 1: {
            const int units = in.byte();
            QString text;
            for (int i = 0; i < units && !in.done(); ++i)
                text += QChar(char16_t(in.byte() | (in.byte() << 8)));
            row.entry = text;
            break;
        }
        case 2: {
            const int count = in.byte() % 40;
            QString text;
            for (int i = 0; i < count; ++i)
                text += pieces().at(in.byte() % pieces().size());
            row.entry = text;
            break;
        }
        case 3: {
            const qint16 start = row.selected;
            row.writtenCells.clear();
            PlaceMessage(row, source, row.nextStart);
            mustHold(invariants.afterPlace(row, start, userCharacterCount(row.entry)));
            row.entry.clear();
            break;
        }
        case 4:
            ClearAll(row, row.nextStart);
            mustHold(invariants.afterClear(row));
            break;
        }
    }
    return 0;
}
