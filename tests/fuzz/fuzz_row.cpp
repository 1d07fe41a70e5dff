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
#include "user_characters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    };
    return all;
}

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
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

// What the entry box holds: within the limit, clean, no character of format
// characters alone.
void checkBox(const QString &box)
{
    if (userCharacterCount(box) > MaxMessageLength)
        broken("the box holds more than 25 characters");
    if (cleanedText(box) != box)
        broken("the box holds text that cleaning changes");
    for (const QString &character : userCharacters(box)) {
        if (isOnlyFormatCharacters(character))
            broken("the box holds a character of format characters alone");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    RowFixture row;
    ByteSource source;
    std::array<int, CellRow::Size> writer{};
    QList<RgbColour> colours{IdleColour};
    Reader in{data, size};
    QString box;

    const auto place = [&] {
        row.log.clear();
        PlaceMessage(row, source, row.nextStart);
        const int message = int(colours.size());
        bool wrote = false;
        for (const QString &entry : std::as_const(row.log)) {
            if (!entry.startsWith(QLatin1String("caption ")))
                continue;
            const int cell = entry.section(QLatin1Char(' '), 1, 1).toInt();
            if (writer.at(std::size_t(cell)) == message)
                broken("a message wrote one cell twice");
            writer.at(std::size_t(cell)) = message;
            if (!wrote)
                colours << row.colours.at(std::size_t(cell));
            wrote = true;
        }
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
            writer.fill(0);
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

        if (row.nextStart != row.selected)
            broken("nextStart differs from the selection");
        for (std::size_t cell = 0; cell < std::size_t(CellRow::Size); ++cell) {
            const QString &caption = row.captions.at(cell);
            const RgbColour colour = row.colours.at(cell);
            if (caption == QLatin1String(" "))
                broken("a cell holds a space");
            if (userCharacterCount(caption) > 1)
                broken("a cell holds more than one character");
            if (caption.toUcs4().size() > MaxCodePointsPerCharacter + 1)
                broken("a cell holds a character longer than the bound");
            if (writer.at(cell) == 0) {
                if (!caption.isEmpty() || colour != IdleColour)
                    broken("an empty cell is not empty and green");
                continue;
            }
            if (caption.isEmpty())
                broken("a written cell has no caption");
            if (colour != colours.at(writer.at(cell)))
                broken("a written cell lacks its message's colour");
            for (int component : {colour.red, colour.green, colour.blue})
                if (component < 50 || component > 150)
                    broken("a message colour component outside 50..150");
        }
    }
    return 0;
}
