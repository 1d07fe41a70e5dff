// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// Placing messages and clearing the row, on a plain-value fixture.

#include "message_row.h"
#include "row_fixture.h"

#include <QTest>

#include <cmath>

using namespace pimarok;

using namespace Qt::StringLiterals;

namespace {

QString alphabet25() { return QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШ"); }

QString colourText(RgbColour c) { return QStringLiteral("%1,%2,%3").arg(c.red).arg(c.green).arg(c.blue); }

// Starts from the start-up state with `start` selected, as a cell click leaves it.
void selectStart(RowFixture &row, qint16 start)
{
    row.clickCell(start);
    row.log.clear();
}

} // namespace

class MessageRowTest : public QObject
{
    Q_OBJECT

public:
    explicit MessageRowTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void placement_data();
    void placement();
    void overwriting();
    void nothingPlaced_data();
    void nothingPlaced();
    void placeMessageOrder();
    void clearAllOrder();
    void clearAllRestoresStartState();
    void colourComponent_data();
    void colourComponent();
    void threeValuesPerColour();
    void characters_data();
    void characters();
    void overlongTextUsesFirst25Characters();
};

void MessageRowTest::placement_data()
{
    QTest::addColumn<qint16>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("row");
    QTest::addColumn<qint16>("nextStart");

    const QString empty(25, QLatin1Char('.'));
    auto rowWith = [&](int from, const QString &letters) {
        QString r = empty;
        r.replace(from, letters.size(), letters);
        return r;
    };

    QTest::newRow("МАМА from cell 0") << qint16(0) << "МАМА" << rowWith(0, u"МАМА"_s) << qint16(4);
    QTest::newRow("ЛЯТО ends in cell 24") << qint16(21) << "ЛЯТО" << rowWith(21, u"ЛЯТО"_s) << qint16(0);
    QTest::newRow("ПРОЛЕТ wraps") << qint16(22) << "ПРОЛЕТ" << (u"ЛЕТ"_s + empty.mid(3, 19) + u"ПРО"_s) << qint16(3);
    QTest::newRow("25 characters from cell 10")
        << qint16(10) << alphabet25() << (alphabet25().mid(15) + alphabet25().left(15)) << qint16(10);
    QTest::newRow("25 characters from cell 0") << qint16(0) << alphabet25() << alphabet25() << qint16(0);
    QTest::newRow("three spaces") << qint16(5) << "   " << empty << qint16(8);
    QTest::newRow("А space Б") << qint16(3) << "А Б" << rowWith(3, u"А.Б"_s) << qint16(6);
    QTest::newRow("s + n = 26 puts the last letter in cell 0")
        << qint16(24) << "АБ" << (u"Б"_s + empty.mid(1, 23) + u"А"_s) << qint16(1);
    QTest::newRow("leading and trailing spaces shift and count")
        << qint16(2) << " ДА " << rowWith(2, u".ДА"_s) << qint16(6);
    QTest::newRow("road of one click") << qint16(20) << "ЗДРАВЕЙ СВЯТ" << (u"ЕЙ.СВЯТ"_s + empty.mid(7, 13) + u"ЗДРАВ"_s)
                                       << qint16(7);
}

void MessageRowTest::placement()
{
    QFETCH(qint16, start);
    QFETCH(QString, text);
    QFETCH(QString, row);
    QFETCH(qint16, nextStart);

    RowFixture fixture;
    selectStart(fixture, start);
    fixture.entry = text;
    ScriptedSource source({0.25f, 0.5f, 0.75f});
    const RgbColour c1{75, 100, 125};

    PlaceMessage(fixture, source, fixture.nextStart);

    QCOMPARE(fixture.pattern(), row);
    for (int cell = 0; cell < CellRow::Size; ++cell) {
        const RgbColour expected = row.at(cell) == QLatin1Char('.') ? IdleColour : c1;
        QCOMPARE(colourText(fixture.colours.at(std::size_t(cell))), colourText(expected));
    }
    QCOMPARE(fixture.nextStart, nextStart);
    QCOMPARE(fixture.selected, nextStart);
    QCOMPARE(fixture.entry, text); // emptying the box is the button handler's job
}

void MessageRowTest::overwriting()
{
    RowFixture fixture;
    ScriptedSource source({0.25f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f});
    const RgbColour c1{75, 75, 75};
    const RgbColour c2{125, 125, 125};

    fixture.entry = QStringLiteral("МАМА");
    PlaceMessage(fixture, source, fixture.nextStart);
    QCOMPARE(fixture.nextStart, qint16(4));

    fixture.clickCell(1);
    QCOMPARE(fixture.nextStart, qint16(1));
    fixture.entry = QStringLiteral("О О");
    PlaceMessage(fixture, source, fixture.nextStart);

    QCOMPARE(fixture.pattern().left(4), QStringLiteral("МОМО"));
    QCOMPARE(fixture.colours[0], c1);
    QCOMPARE(fixture.colours[1], c2);
    QCOMPARE(fixture.colours[2], c1);
    QCOMPARE(fixture.colours[3], c2);
    QCOMPARE(fixture.nextStart, qint16(4));
    QCOMPARE(fixture.selected, qint16(4));
}

void MessageRowTest::nothingPlaced_data()
{
    QTest::addColumn<qint16>("selection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("reads");

    const QStringList draws{"draw", "draw", "draw"};
    QTest::newRow("no entry selected") << qint16(-1) << "МАМА" << (draws + QStringList{"get selection"});
    QTest::newRow("empty text") << qint16(7) << "" << (draws + QStringList{"get selection", "get entry"});
}

void MessageRowTest::nothingPlaced()
{
    QFETCH(qint16, selection);
    QFETCH(QString, text);
    QFETCH(QStringList, reads);

    RowFixture fixture;
    fixture.captions[3] = QStringLiteral("Ж");
    fixture.colours[3] = RgbColour{60, 70, 80};
    fixture.selected = selection;
    fixture.nextStart = selection;
    fixture.entry = text;
    ScriptedSource source;
    source.log = &fixture.log;

    PlaceMessage(fixture, source, fixture.nextStart);

    QCOMPARE(source.taken(), 3);
    QCOMPARE(fixture.log, reads); // nothing written, no selection set
    QCOMPARE(fixture.nextStart, selection);
    QCOMPARE(fixture.pattern(), QStringLiteral("...Ж....................."));
}

void MessageRowTest::placeMessageOrder()
{
    RowFixture fixture;
    selectStart(fixture, 23);
    fixture.entry = QStringLiteral("А БВ");
    ScriptedSource source({0.0f, 0.5f, 0.999f});
    source.log = &fixture.log;

    PlaceMessage(fixture, source, fixture.nextStart);

    const QStringList expected{
        "draw",
        "draw",
        "draw",
        "get selection",
        "get entry",
        "caption 23 'А'",
        "colour 23 50,100,150",
        "caption 0 'Б'",
        "colour 0 50,100,150",
        "caption 1 'В'",
        "colour 1 50,100,150",
        "select 2",
        "selection event",
    };
    QCOMPARE(fixture.log, expected);
}

void MessageRowTest::clearAllOrder()
{
    RowFixture fixture;
    fixture.selected = -1;
    fixture.nextStart = -1;

    ClearAll(fixture, fixture.nextStart);

    QStringList expected;
    for (int cell = 0; cell < CellRow::Size; ++cell)
        expected << QStringLiteral("colour %1 0,255,0").arg(cell) << QStringLiteral("caption %1 ''").arg(cell);
    expected << u"entry ''"_s << u"select 0"_s << u"selection event"_s << u"get selection"_s;
    QCOMPARE(fixture.log, expected);
}

void MessageRowTest::clearAllRestoresStartState()
{
    RowFixture fixture;
    ScriptedSource source({0.1f, 0.2f, 0.3f});
    fixture.entry = QStringLiteral("ЕДНО ДВЕ ТРИ");
    PlaceMessage(fixture, source, fixture.nextStart);
    fixture.clickCell(20);
    fixture.entry = QStringLiteral("ЧЕТИРИ ПЕТ");
    PlaceMessage(fixture, source, fixture.nextStart);
    fixture.entry = QStringLiteral("не поставен");

    ClearAll(fixture, fixture.nextStart);

    QCOMPARE(fixture.pattern(), QString(25, QLatin1Char('.')));
    for (const RgbColour &colour : fixture.colours)
        QCOMPARE(colour, IdleColour);
    QCOMPARE(fixture.entry, QString());
    QCOMPARE(fixture.selected, qint16(0));
    QCOMPARE(fixture.nextStart, qint16(0));
    QCOMPARE(source.taken(), 6); // ClearAll draws nothing and reseeds nothing
}

void MessageRowTest::colourComponent_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("component");

    QTest::newRow("0") << 0.0f << 50;
    QTest::newRow("0.125, half to even down") << 0.125f << 62;
    QTest::newRow("0.375, half to even up") << 0.375f << 88;
    QTest::newRow("0.5") << 0.5f << 100;
    QTest::newRow("0.625, half to even down") << 0.625f << 112;
    QTest::newRow("0.875, half to even up") << 0.875f << 138;
    QTest::newRow("0.999") << 0.999f << 150;
    QTest::newRow("largest float below 1") << std::nextafter(1.0f, 0.0f) << 150;
    QTest::newRow("just below 0.125") << std::nextafter(0.125f, 0.0f) << 62;
    QTest::newRow("just above 0.125") << std::nextafter(0.125f, 1.0f) << 63;
    // Here the product rounded to float would be exactly 2.5 (giving 52) and
    // 1.5 (giving 52); in double it lies just off the halfway point.
    QTest::newRow("0.025f, product kept in double") << 0.025f << 53;
    QTest::newRow("0.015f, product kept in double") << 0.015f << 51;
}

void MessageRowTest::colourComponent()
{
    QFETCH(float, r);
    QFETCH(int, component);
    QCOMPARE(messageColourComponent(r), component);
}

void MessageRowTest::threeValuesPerColour()
{
    ScriptedSource source({0.0f, 0.5f, std::nextafter(1.0f, 0.0f), 0.125f, 0.375f, 0.25f});
    QCOMPARE(DrawMessageColour(source), (RgbColour{50, 100, 150}));
    QCOMPARE(source.taken(), 3);
    QCOMPARE(DrawMessageColour(source), (RgbColour{62, 88, 75}));
    QCOMPARE(source.taken(), 6);
}

void MessageRowTest::characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cells"); // captions of cells 0.. in order

    const QString smiley = QStringLiteral("\U0001F600");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString flagBg = QStringLiteral("\U0001F1E7\U0001F1EC");
    const QString flagDe = QStringLiteral("\U0001F1E9\U0001F1EA");
    const QString accentedI = QStringLiteral("и\u0300"); // и with a combining grave
    const QString thumbsUp = QStringLiteral("\U0001F44D\U0001F3FD");

    QTest::newRow("emoji") << (smiley + u"А"_s + smiley) << QStringList{smiley, "А", smiley};
    QTest::newRow("joined family is one character") << (family + u"Б"_s) << QStringList{family, "Б"};
    QTest::newRow("two flags") << (flagBg + flagDe) << QStringList{flagBg, flagDe};
    QTest::newRow("emoji with skin tone") << thumbsUp << QStringList{thumbsUp};
    QTest::newRow("combining mark stays with its letter")
        << (u"в"_s + accentedI + u"к"_s) << QStringList{"в", accentedI, "к"};
    QTest::newRow("space skipped, tab written") << "а \tб" << QStringList{"а", "", "\t", "б"};
    QTest::newRow("no-break space written") << "а\u00A0б" << QStringList{"а", "\u00A0", "б"};
    QTest::newRow("ideographic space written") << "а\u3000б" << QStringList{"а", "\u3000", "б"};
    QTest::newRow("unpaired surrogate becomes U+FFFD")
        << QString::fromUtf16(u"а\xD800б", 3) << QStringList{"а", "\uFFFD", "б"};
    // Found by fuzzing: in this text Qt 6.4 joins U+FFFD and the Devanagari
    // sign, but on their own it counts them as two.
    QTest::newRow("every cell one character on its own")
        << QString::fromUtf16(u"\u0400\u411D\xDE00\u0900", 4) << QStringList{"\u0400", "\u411D", "\uFFFD", "\u0900"};
}

void MessageRowTest::characters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, cells);

    RowFixture fixture;
    fixture.entry = text;
    ScriptedSource source;
    PlaceMessage(fixture, source, fixture.nextStart);

    for (qsizetype cell = 0; cell < CellRow::Size; ++cell) {
        const QString expected = cell < cells.size() ? cells.at(cell) : QString();
        QCOMPARE(fixture.captions.at(std::size_t(cell)), expected);
    }
    QCOMPARE(fixture.nextStart, qint16(cells.size()));
}

void MessageRowTest::overlongTextUsesFirst25Characters()
{
    RowFixture fixture;
    selectStart(fixture, 3);
    fixture.entry = alphabet25() + QStringLiteral("ЩЪЬЮЯ");
    ScriptedSource source;

    PlaceMessage(fixture, source, fixture.nextStart);

    QCOMPARE(fixture.pattern(), alphabet25().mid(22) + alphabet25().left(22));
    QCOMPARE(fixture.nextStart, qint16(3));
}

QTEST_GUILESS_MAIN(MessageRowTest)
#include "tst_message_row.moc"
