// Random sequences of user actions on the row; after each one the row's
// invariants must hold.

#include "message_row.h"
#include "row_fixture.h"
#include "user_characters.h"

#include <QSet>
#include <QTest>

#include <random>

namespace {

// Pieces a message is made of: letters, spaces, emoji, flags, combining marks.
const QStringList &pieces()
{
    static const QStringList all{
        "А",          "Я",
        "ж",          "Q",
        "7",          "!",
        " ",          " ",
        "\u00A0",     "\t",
        "\U0001F600", "\U0001F1E7\U0001F1EC",
        "и\u0300",    "\U0001F468\u200D\U0001F469\u200D\U0001F467",
        "\u0301",
    };
    return all;
}

QString randomMessage(std::mt19937 &engine)
{
    std::uniform_int_distribution<int> lengthOf(0, 25);
    std::uniform_int_distribution<qsizetype> pieceOf(0, pieces().size() - 1);
    const int wanted = lengthOf(engine);
    QString text;
    for (int i = 0; i < wanted; ++i) {
        const QString candidate = text + pieces().at(pieceOf(engine));
        if (userCharacterCount(candidate) > 25)
            break;
        text = candidate;
    }
    return text;
}

class MersenneSource final : public RandomSource
{
public:
    explicit MersenneSource(std::uint32_t seed)
        : m_engine(seed)
    { }
    float next() override { return unitFloatFromBits(std::uint32_t(m_engine())); }

private:
    std::mt19937 m_engine;
};

} // namespace

class RowPropertiesTest : public QObject
{
    Q_OBJECT

public:
    explicit RowPropertiesTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void invariantsHoldOverRandomActions();
};

void RowPropertiesTest::invariantsHoldOverRandomActions()
{
    std::mt19937 engine(20261218);
    MersenneSource source(7);
    RowFixture row;
    // Which message last wrote each cell (0 for none) and that message's colour.
    std::array<int, CellRow::Size> writer{};
    QList<RgbColour> messageColours{IdleColour};

    std::uniform_int_distribution<int> actionOf(0, 9);
    std::uniform_int_distribution<int> cellOf(0, CellRow::Size - 1);

    for (int step = 0; step < 20000; ++step) {
        const int action = actionOf(engine);
        if (action <= 2) {
            row.clickCell(qint16(cellOf(engine)));
        } else if (action <= 8) {
            row.entry = randomMessage(engine);
            const QStringList message = userCharacters(row.entry);
            const qint16 start = row.selected;
            row.log.clear();

            PlaceMessage(row, source, row.nextStart);

            if (!message.isEmpty() && start >= 0) {
                // Which cells this message wrote, from the log; each at most once,
                // the tail never reaching back to the start cell.
                QSet<int> written;
                for (const QString &entry : std::as_const(row.log)) {
                    if (!entry.startsWith(QLatin1String("caption ")))
                        continue;
                    const int cell = entry.section(QLatin1Char(' '), 1, 1).toInt();
                    QVERIFY2(!written.contains(cell), qPrintable(row.entry));
                    written.insert(cell);
                }
                const qsizetype tail = start + message.size() - CellRow::Size;
                for (int cell : std::as_const(written))
                    QVERIFY(cell >= start || cell < tail);
                if (!written.isEmpty()) {
                    const int messageId = int(messageColours.size());
                    messageColours << row.colours.at(std::size_t(*written.cbegin()));
                    for (int cell : std::as_const(written))
                        writer.at(std::size_t(cell)) = messageId;
                }
                QCOMPARE(row.nextStart, qint16((start + message.size()) % CellRow::Size));
            }
            row.entry.clear();
        } else {
            ClearAll(row, row.nextStart);
            writer.fill(0);
        }

        QCOMPARE(row.nextStart, row.selected);
        for (std::size_t cell = 0; cell < std::size_t(CellRow::Size); ++cell) {
            const QString &caption = row.captions.at(cell);
            QVERIFY(caption != QLatin1String(" "));
            QVERIFY(userCharacterCount(caption) <= 1);
            const RgbColour colour = row.colours.at(cell);
            if (writer.at(cell) == 0) {
                QVERIFY(caption.isEmpty());
                QCOMPARE(colour, IdleColour);
            } else {
                QVERIFY(!caption.isEmpty());
                QCOMPARE(colour, messageColours.at(writer.at(cell)));
                QVERIFY(colour.red >= 50 && colour.red <= 150);
                QVERIFY(colour.green >= 50 && colour.green <= 150);
                QVERIFY(colour.blue >= 50 && colour.blue <= 150);
            }
        }
    }
}

QTEST_GUILESS_MAIN(RowPropertiesTest)
#include "tst_row_properties.moc"
