// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// Random sequences of user actions on the row; after each one the row's
// invariants must hold.

#include "message_row.h"
#include "row_fixture.h"
#include "row_invariants.h"
#include "user_characters.h"

#include <QTest>

#include <random>

using namespace pimarok;

namespace {

// Pieces a message is made of: letters, spaces, emoji, flags, combining marks,
// other space separators, invisible characters, marks that reach the bound.
const QStringList &pieces()
{
    static const QStringList all{
        "А",
        "Я",
        "ж",
        "Q",
        "7",
        "!",
        " ",
        " ",
        "\u00A0",
        "\t",
        "\U0001F600",
        "\U0001F1E7\U0001F1EC",
        "и\u0300",
        "\U0001F468\u200D\U0001F469\u200D\U0001F467",
        "\u0301",
        "\u3000",
        "\u3164",
        "\uFE0F",
        "\u200D",
        "\U000E0062",
        QString(11, QChar(0x0301)),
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

// Takes its seed from the caller, not from the clock, so a failing run can be repeated. The engine
// yields 32 random bits a call, so the cast loses nothing where its result type is wider.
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
    // This engine picks actions, cells and messages, while the source has an engine of its own, so
    // the draws made in PlaceMessage do not shift the order of actions.
    std::mt19937 engine(20261218);
    MersenneSource source(7);
    RowFixture row;
    RowInvariants invariants;

    std::uniform_int_distribution<int> actionOf(0, 9);
    std::uniform_int_distribution<int> cellOf(0, CellRow::Size - 1);

    for (int step = 0; step < 20000; ++step) {
        // Of the ten equally likely values, 0 to 2 click a cell, 3 to 5 place a raw message, 6 to
        // 8 place a cleaned one and 9 clears the row.
        const int action = actionOf(engine);
        QString broken;
        if (action <= 2) {
            row.clickCell(qint16(cellOf(engine)));
            broken = invariants.check(row);
        } else if (action <= 8) {
            // Some messages come as the box keeps them, the others as they are.
            const bool throughBox = action >= 6;
            row.entry = throughBox ? cleanedText(randomMessage(engine)) : randomMessage(engine);
            // Read before the placement, which may move the selection; afterPlace needs the cell
            // the message began at.
            const qint16 start = row.selected;
            row.writtenCells.clear();
            PlaceMessage(row, source, row.nextStart);
            broken = invariants.afterPlace(row, start, userCharacterCount(row.entry));
            for (const qint16 cell : std::as_const(row.writtenCells)) {
                const QString &caption = row.captions.at(std::size_t(cell));
                if (throughBox
                    && (drawsNothing(caption)
                        || (caption.size() == 1 && caption.front().category() == QChar::Separator_Space)))
                    broken = QStringLiteral("a cell shows nothing or a space the box let through");
            }
            // Emptied after the check, which counts the characters of the entry.
            row.entry.clear();
        } else {
            ClearAll(row, row.nextStart);
            broken = invariants.afterClear(row);
        }
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(broken)));
    }
}

QTEST_GUILESS_MAIN(RowPropertiesTest)
#include "tst_row_properties.moc"
