// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// Placing messages and clearing the row, on a plain-value fixture.

#include "message_row.h"
#include "row_fixture.h"
#include "user_characters.h"

#include <QTest>
#include <QTextBoundaryFinder>

#include <cmath>

using namespace pimarok;

using namespace Qt::StringLiterals;

namespace {

// Checks how PlaceMessage writes a text into the 25 cells of a row, how ClearAll empties the row
// again, how drawn numbers become colours, and how cleanedText prepares what was typed. The tests
// build fixtures of their own, so no state passes from one to the next. A placing test sets the
// selection and the entry, calls PlaceMessage with the fixture's nextStart, then reads back
// captions, colours, the next start or the log. A ScriptedSource stands in for chance and counts
// the numbers taken. The last tests hold the table of default-ignorable code points against Qt's
// own character data.
QString alphabet25() { return QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШ"); }

// Writes a colour as "50,100,150", the form the fixture's log uses too, so a failed comparison
// prints the three components.
QString colourText(RgbColour c) { return QStringLiteral("%1,%2,%3").arg(c.red).arg(c.green).arg(c.blue); }

// Starts from the start-up state with `start` selected, as a cell click leaves it.
void selectStart(RowFixture &row, qint16 start)
{
    row.clickCell(start);
    // The click may leave lines of its own in the log. placeMessageOrder compares the whole log,
    // so it has to begin with what PlaceMessage does.
    row.log.clear();
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row, so the two must be
// renamed together.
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
    void qtSplitsFlagAfterEmoji();
    void overlongTextUsesFirst25Characters();
    void boxText_data();
    void boxText();
    void boundInAnyOrder_data();
    void boundInAnyOrder();
    void defaultIgnorableTable_data();
    void defaultIgnorableTable();
    void defaultIgnorableAgreesWithQt();
};

void MessageRowTest::placement_data()
{
    // The type of a column must be exactly the type streamed into it and fetched from it. That is
    // why the numbers below are wrapped in qint16: a bare 0 is an int, and Qt Test stops on the
    // mismatch.
    QTest::addColumn<qint16>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("row");
    QTest::addColumn<qint16>("nextStart");

    // In a pattern a dot is a cell without a caption, whether the message never reached it or
    // passed over it with a space.
    const QString empty(25, QLatin1Char('.'));
    // Replaces as many dots as there are letters, so the pattern stays 25 long. This holds only
    // while from plus the number of letters is at most 25; past that the string would grow, so the
    // wrapping rows below are put together by hand.
    auto rowWith = [&](int from, const QString &letters) {
        QString r = empty;
        r.replace(from, letters.size(), letters);
        return r;
    };

    QTest::newRow("МАМА from cell 0") << qint16(0) << "МАМА" << rowWith(0, u"МАМА"_s) << qint16(4);
    QTest::newRow("ЛЯТО ends in cell 24") << qint16(21) << "ЛЯТО" << rowWith(21, u"ЛЯТО"_s) << qint16(0);
    // П, Р, О go into cells 22 to 24 and Л, Е, Т into 0 to 2, with 19 untouched cells between. The
    // next start is 22 + 6 = 28, less 25, so 3.
    QTest::newRow("ПРОЛЕТ wraps") << qint16(22) << "ПРОЛЕТ" << (u"ЛЕТ"_s + empty.mid(3, 19) + u"ПРО"_s) << qint16(3);
    // A full row: the first 15 letters fill cells 10 to 24, the other 10 fill cells 0 to 9, and
    // the next start comes round to where it began.
    QTest::newRow("25 characters from cell 10")
        << qint16(10) << alphabet25() << (alphabet25().mid(15) + alphabet25().left(15)) << qint16(10);
    QTest::newRow("25 characters from cell 0") << qint16(0) << alphabet25() << alphabet25() << qint16(0);
    // Spaces write nothing yet count as characters: the row stays empty while the next start moves
    // from 5 to 8.
    QTest::newRow("three spaces") << qint16(5) << "   " << empty << qint16(8);
    QTest::newRow("А space Б") << qint16(3) << "А Б" << rowWith(3, u"А.Б"_s) << qint16(6);
    QTest::newRow("s + n = 26 puts the last letter in cell 0")
        << qint16(24) << "АБ" << (u"Б"_s + empty.mid(1, 23) + u"А"_s) << qint16(1);
    // The leading space passes over cell 2, Д and А land in 3 and 4, and the trailing space passes
    // over 5, so the next start is 6. Trimming the text would break both the place and the count.
    QTest::newRow("leading and trailing spaces shift and count")
        << qint16(2) << " ДА " << rowWith(2, u".ДА"_s) << qint16(6);
    // Twelve characters from cell 20: five letters up to cell 24, ЕЙ in 0 and 1, the space over
    // cell 2, СВЯТ in 3 to 6. The next start is 32 - 25 = 7.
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
    // A component is 50 plus a hundred times the drawn number, rounded: 0.25 gives 75, 0.5 gives
    // 100 and 0.75 gives 125.
    const RgbColour c1{75, 100, 125};

    PlaceMessage(fixture, source, fixture.nextStart);

    QCOMPARE(fixture.pattern(), row);
    for (int cell = 0; cell < CellRow::Size; ++cell) {
        // A cell passed over by a space keeps the idle colour just as an untouched one does; only
        // cells that get a caption take the message's colour.
        const RgbColour expected = row.at(cell) == QLatin1Char('.') ? IdleColour : c1;
        QCOMPARE(colourText(fixture.colours.at(std::size_t(cell))), colourText(expected));
    }
    QCOMPARE(fixture.nextStart, nextStart);
    // The selection moves along with the next start, so a second message placed without a click
    // goes on where the first ended.
    QCOMPARE(fixture.selected, nextStart);
    QCOMPARE(fixture.entry, text); // emptying the box is the button handler's job
}

// A space in a later message is a gap, not an eraser: the cell under it keeps both its earlier
// letter and its earlier colour.
void MessageRowTest::overwriting()
{
    RowFixture fixture;
    // Two messages of three draws each: the first three values give c1, 50 + 25 = 75, and the last
    // three give c2, 50 + 75 = 125.
    ScriptedSource source({0.25f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f});
    const RgbColour c1{75, 75, 75};
    const RgbColour c2{125, 125, 125};

    fixture.entry = QStringLiteral("МАМА");
    PlaceMessage(fixture, source, fixture.nextStart);
    QCOMPARE(fixture.nextStart, qint16(4));

    // Without this click the second message would begin at cell 4 and overwrite nothing.
    fixture.clickCell(1);
    QCOMPARE(fixture.nextStart, qint16(1));
    fixture.entry = QStringLiteral("О О");
    PlaceMessage(fixture, source, fixture.nextStart);

    // О goes over the А in cell 1, the space leaves the М in cell 2, and О goes over the А in cell
    // 3. The next start is 1 + 3 = 4.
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
    // The log expected up to the point where PlaceMessage gives up. The three draws come first in
    // both cases, so even a message that places nothing uses up three numbers; with no selection
    // the entry is not even read.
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
    // A caption and colour already in the row, so that a stray write would have something to
    // damage.
    fixture.captions[3] = QStringLiteral("Ж");
    fixture.colours[3] = RgbColour{60, 70, 80};
    // Set directly and not by clickCell, because the log is compared whole and must hold only what
    // PlaceMessage does.
    fixture.selected = selection;
    fixture.nextStart = selection;
    fixture.entry = text;
    ScriptedSource source;
    // Draws go into the same log as the row's reads and writes, which makes their order relative
    // to each other visible.
    source.log = &fixture.log;

    PlaceMessage(fixture, source, fixture.nextStart);

    QCOMPARE(source.taken(), 3);
    QCOMPARE(fixture.log, reads); // nothing written, no selection set
    QCOMPARE(fixture.nextStart, selection);
    QCOMPARE(fixture.pattern(), QStringLiteral("...Ж....................."));
}

void MessageRowTest::placeMessageOrder()
{
    // The message runs over the end of the row: А in cell 23, the space over 24, Б in 0 and В in
    // 1. Cell 24 has no line in the expected log, since a space causes neither a caption nor a
    // colour to be written.
    RowFixture fixture;
    selectStart(fixture, 23);
    fixture.entry = QStringLiteral("А БВ");
    ScriptedSource source({0.0f, 0.5f, 0.999f});
    source.log = &fixture.log;

    PlaceMessage(fixture, source, fixture.nextStart);

    // The colour is drawn before anything is read, each caption is written before its colour, and
    // the selection is set only after the last cell. The draw of 0.999 gives 50 + 99.9, rounded to
    // 150.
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
    // Clearing has to work from no selection too, the state in which PlaceMessage places nothing.
    fixture.selected = -1;
    fixture.nextStart = -1;

    ClearAll(fixture, fixture.nextStart);

    QStringList expected;
    // Here the colour comes before the caption, the other way round from PlaceMessage, cell by
    // cell from 0 to 24.
    for (int cell = 0; cell < CellRow::Size; ++cell)
        expected << QStringLiteral("colour %1 0,255,0").arg(cell) << QStringLiteral("caption %1 ''").arg(cell);
    // The box is emptied before cell 0 is selected, and the selection is read back last, after its
    // event.
    expected << u"entry ''"_s << u"select 0"_s << u"selection event"_s << u"get selection"_s;
    QCOMPARE(fixture.log, expected);
}

void MessageRowTest::clearAllRestoresStartState()
{
    RowFixture fixture;
    ScriptedSource source({0.1f, 0.2f, 0.3f});
    fixture.entry = QStringLiteral("ЕДНО ДВЕ ТРИ");
    PlaceMessage(fixture, source, fixture.nextStart);
    // Ten characters from cell 20 wrap round into cell 4, so both ends of the row hold text to be
    // cleared.
    fixture.clickCell(20);
    fixture.entry = QStringLiteral("ЧЕТИРИ ПЕТ");
    PlaceMessage(fixture, source, fixture.nextStart);
    // Left in the box without being placed, so that ClearAll has an entry to empty.
    fixture.entry = QStringLiteral("не поставен");

    ClearAll(fixture, fixture.nextStart);

    QCOMPARE(fixture.pattern(), QString(25, QLatin1Char('.')));
    for (const RgbColour &colour : fixture.colours)
        QCOMPARE(colour, IdleColour);
    QCOMPARE(fixture.entry, QString());
    QCOMPARE(fixture.selected, qint16(0));
    QCOMPARE(fixture.nextStart, qint16(0));
    // Two messages at three draws each make 6. The count goes on past the three scripted values.
    QCOMPARE(source.taken(), 6); // ClearAll draws nothing and reseeds nothing
}

// Halves go to the even neighbour: 0.125 gives 12.5, rounded to 12 and so 62, while 0.375 gives
// 37.5, rounded to 38 and so 88. Rounding halves up would give 63 for the first.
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
    // The product is just under 100 and rounds up to it, so 150 can be reached although the drawn
    // number stays below 1.
    QTest::newRow("largest float below 1") << std::nextafter(1.0f, 0.0f) << 150;
    // One float step to either side of the halfway point must decide the rounding: just under 12.5
    // gives 12, just over gives 13.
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

// Numbers are taken in the order red, green, blue, three per colour, and the second colour goes on
// where the first stopped. The second triple gives 50 + 12, 50 + 38 and 50 + 25.
void MessageRowTest::threeValuesPerColour()
{
    ScriptedSource source({0.0f, 0.5f, std::nextafter(1.0f, 0.0f), 0.125f, 0.375f, 0.25f});
    // The outer parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    QCOMPARE(DrawMessageColour(source), (RgbColour{50, 100, 150}));
    QCOMPARE(source.taken(), 3);
    QCOMPARE(DrawMessageColour(source), (RgbColour{62, 88, 75}));
    QCOMPARE(source.taken(), 6);
}

// These texts go to PlaceMessage as they are, without cleanedText, so they show what the row
// itself makes of characters. An empty string in cells marks a cell passed over by a space.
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
    // Right after an emoji too, paired two by two from the first; a mark
    // stays with the flag before it.
    const QString indicatorB = flagBg.left(2);
    // Five indicators after the emoji: two pairs make two flags, and the odd one at the end gets a
    // cell of its own.
    QTest::newRow("flags after an emoji")
        << (smiley + flagBg + flagDe + indicatorB) << QStringList{smiley, flagBg, flagDe, indicatorB};
    QTest::newRow("flag after a joined emoji") << (family + flagBg) << QStringList{family, flagBg};
    QTest::newRow("flag with a mark after an emoji")
        << (smiley + flagBg + u"\u0301"_s + flagDe) << QStringList{smiley, flagBg + u"\u0301"_s, flagDe};
    QTest::newRow("emoji with skin tone") << thumbsUp << QStringList{thumbsUp};
    QTest::newRow("combining mark stays with its letter")
        << (u"в"_s + accentedI + u"к"_s) << QStringList{"в", accentedI, "к"};
    // The row compares with the space itself; the box turns tabs and every
    // other space separator into it before the row sees them (boxText).
    QTest::newRow("space skipped, tab written") << "а \tб" << QStringList{"а", "", "\t", "б"};
    QTest::newRow("no-break space written") << "а\u00A0б" << QStringList{"а", "\u00A0", "б"};
    QTest::newRow("ideographic space written") << "а\u3000б" << QStringList{"а", "\u3000", "б"};
    // The length is passed and the unit given by number, as half of a surrogate pair cannot be
    // written as a character in the literal.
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

    // Runs over the whole row and not just the expected cells, so a caption written past the end
    // of the message fails as well.
    for (qsizetype cell = 0; cell < CellRow::Size; ++cell) {
        const QString expected = cell < cells.size() ? cells.at(cell) : QString();
        QCOMPARE(fixture.captions.at(std::size_t(cell)), expected);
    }
    // Spaces have an entry in cells too, so its size is the number of characters. This equals the
    // next start only because messages begin at cell 0 and stay under 25 characters; 25 would come
    // round to 0.
    QCOMPARE(fixture.nextStart, qint16(cells.size()));
}

// Qt's own segmentation splits a flag right after an emoji; the row joins it
// again (characters). A Qt that mends it makes this fail, and the joining can go.
void MessageRowTest::qtSplitsFlagAfterEmoji()
{
    const QString text = QStringLiteral("\U0001F600\U0001F1E7\U0001F1EC");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int pieces = 0;
    // The finder starts at 0 and returns -1 once past the end, so the loop counts one boundary per
    // piece: three if the flag is split, two if it is kept whole.
    while (finder.toNextBoundary() > 0)
        ++pieces;
    // Compared in both directions: the macro must be set when Qt splits the flag and unset when it
    // does not.
    QCOMPARE(pieces == 3, bool(PIMAROK_QT_SPLITS_FLAGS_AFTER_EMOJI));
}

void MessageRowTest::overlongTextUsesFirst25Characters()
{
    RowFixture fixture;
    selectStart(fixture, 3);
    fixture.entry = alphabet25() + QStringLiteral("ЩЪЬЮЯ");
    ScriptedSource source;

    PlaceMessage(fixture, source, fixture.nextStart);

    // Of 30 letters the first 25 are placed: 22 in cells 3 to 24 and three in 0 to 2. A 26th would
    // have overwritten cell 3. The next start is 3 + 25, which is cell 3 again.
    QCOMPARE(fixture.pattern(), alphabet25().mid(22) + alphabet25().left(22));
    QCOMPARE(fixture.nextStart, qint16(3));
}

namespace {

// Pads to at least four hexadecimal digits, so 0xAD becomes U+00AD while 0x1BCA0 keeps its five.
QString codePointName(char32_t codePoint)
{
    return QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QLatin1Char('0')).toUpper();
}

QString fromCodePoint(char32_t codePoint)
{
    // Halves of surrogate pairs too, which QString::fromUcs4 would not keep.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return QString(QChar(char16_t(codePoint)));
    return QString::fromUcs4(&codePoint, 1);
}

// The captions a placed message leaves from cell 0 on, and where the next starts.
struct Placed
{
    QStringList cells;
    qint16 nextStart = 0;
};

// Empty captions at the end are cut off, so the expected lists can be short. A space at the end
// then shows only in nextStart: "а" and a space give one caption but a next start of 2.
Placed placedFromCell0(const QString &text)
{
    RowFixture fixture;
    fixture.entry = text;
    ScriptedSource source;
    PlaceMessage(fixture, source, fixture.nextStart);
    Placed placed;
    for (const QString &caption : fixture.captions)
        placed.cells << caption;
    while (!placed.cells.isEmpty() && placed.cells.back().isEmpty())
        placed.cells.removeLast();
    placed.nextStart = fixture.nextStart;
    return placed;
}

} // namespace

// What a user puts into the box, placed as the box keeps it.
void MessageRowTest::boxText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("cells"); // captions from cell 0 on, up to the last written
    QTest::addColumn<qint16>("nextStart");

    // Every space separator of Unicode is the space: it leaves its cell as it
    // was and still moves the next start on.
    for (const char32_t space : {0x0020, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007,
                                 0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000}) {
        const QString name = codePointName(space);
        QTest::addRow("%s between letters", qPrintable(name))
            << (u"а"_s + fromCodePoint(space) + u"б"_s) << QStringList{"а", "", "б"} << qint16(3);
        QTest::addRow("%s at the end", qPrintable(name))
            << (u"а"_s + fromCodePoint(space)) << QStringList{"а"} << qint16(2);
    }
    QTest::newRow("a space with a selector is a space") << "а \uFE0Fб" << QStringList{"а", "", "б"} << qint16(3);
    QTest::newRow("a no-break space with a joiner is a space")
        << "а\u00A0\u200Dб" << QStringList{"а", "", "б"} << qint16(3);
    // The no-break space becomes the plain space but keeps its accent. The two together are not a
    // bare space, so they are written and not passed over.
    QTest::newRow("a space under an accent shows the accent")
        << "а\u00A0\u0301б" << QStringList{"а", " \u0301", "б"} << qint16(3);

    // Whatever draws nothing on its own is dropped: it takes no cell and does
    // not count.
    for (const char32_t invisible : {0x00AD, 0x034F, 0x061C, 0x115F, 0x1160, 0x17B4, 0x17B5, 0x180B, 0x180E, 0x180F,
                                     0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202E, 0x2060, 0x2064, 0x2065,
                                     0x2066, 0x2069, 0x206F, 0x3164, 0xFE00, 0xFE0F, 0xFEFF, 0xFFA0, 0xFFF0, 0xFFF9,
                                     0x1BCA0, 0x1D173, 0xE0000, 0xE0001, 0xE0020, 0xE007F, 0xE0100, 0xE01EF, 0xE0FFF,
                                     // noncharacters and halves of surrogate pairs are no text at all
                                     0xFDD0, 0xFDEF, 0xFFFE, 0xFFFF, 0x1FFFE, 0x10FFFF, 0xD800, 0xDFFF}) {
        const QString name = codePointName(invisible);
        const QString alone = fromCodePoint(invisible);
        QTest::addRow("%s alone", qPrintable(name)) << alone << QStringList{} << qint16(0);
        QTest::addRow("%s first", qPrintable(name)) << (alone + u"а"_s) << QStringList{"а"} << qint16(1);
        // With the invisible ones gone the text is а, a space, б: the space must still count once,
        // and the three repeats must neither join it nor add to the count.
        QTest::addRow("%s three times after a space", qPrintable(name))
            << (u"а "_s + alone.repeated(3) + u"б"_s) << QStringList{"а", "", "б"} << qint16(3);
    }
    QTest::newRow("both Hangul fillers") << "\u115F\u1160а" << QStringList{"а"} << qint16(1);

    // What draws something stays, blank or not.
    QTest::newRow("a blank Braille pattern is no space separator")
        << "а\u2800б" << QStringList{"а", "\u2800", "б"} << qint16(3);
    QTest::newRow("a lone accent shows") << "\u0301а" << QStringList{"\u0301", "а"} << qint16(2);
    QTest::newRow("a Hangul letter with the vowel filler")
        << "\u1100\u1160а" << QStringList{"\u1100\u1160", "а"} << qint16(2);
    // The same filler that is dropped when it stands alone, or with only the other filler, stays
    // here, because the vowel after it draws something.
    QTest::newRow("the initial filler with a vowel") << "\u115F\u1161" << QStringList{"\u115F\u1161"} << qint16(1);
    QTest::newRow("a selector on a heart") << "\u2764\uFE0F" << QStringList{"\u2764\uFE0F"} << qint16(1);
    // The sign joins the digit after it into one character; the second digit gets its own cell.
    QTest::newRow("an Arabic number sign before its digits")
        << "\u0600\u0661\u0662" << QStringList{"\u0600\u0661", "\u0662"} << qint16(2);
    QTest::newRow("a private-use character") << "\uE000" << QStringList{"\uE000"} << qint16(1);
    // Qt 6.4's Unicode data does not know this emoji yet; a newer font may draw it.
    QTest::newRow("an emoji newer than Qt's data") << "\U0001FAE8" << QStringList{"\U0001FAE8"} << qint16(1);
}

void MessageRowTest::boxText()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, cells);
    QFETCH(qint16, nextStart);

    const QString kept = cleanedText(typed);
    // Cleaning text already cleaned must change nothing, or the contents of the box would shift
    // each time they went through it again.
    QCOMPARE(cleanedText(kept), kept);
    const Placed placed = placedFromCell0(kept);
    QCOMPARE(placed.cells, cells);
    QCOMPARE(placed.nextStart, nextStart);
    // The count of the cleaned text has to agree with the cells the row uses up. The two can be
    // compared directly because the messages start at cell 0 and are shorter than the row.
    QCOMPARE(userCharacterCount(kept), qsizetype(nextStart));
}

// A letter or an emoji with 17 code points after it: 16 that show (marks or
// skin tones) and one more of a kind that joins, at every place among them.
// Every order is cut after the twelfth code point, into 12 and 6.
void MessageRowTest::boundInAnyOrder_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("joining");

    const QStringList marks(16, QStringLiteral("\u0301"));
    // Four different marks in turn, four times each, so that the cut cannot depend on the marks
    // being alike.
    QStringList mixed;
    for (int i = 0; i < 16; ++i)
        mixed << QStringList{"\u0301", "\u0489", "\u20DD", "\u0308"}.at(i % 4);
    const QStringList skinTones(16, QStringLiteral("\U0001F3FD"));

    QTest::newRow("letter, marks, joiner") << "a" << marks << "\u200D";
    QTest::newRow("letter, marks, non-joiner") << "a" << marks << "\u200C";
    QTest::newRow("letter, marks, selector") << "a" << marks << "\uFE0F";
    QTest::newRow("letter, marks, grapheme joiner") << "a" << marks << "\u034F";
    QTest::newRow("letter, marks, tag") << "a" << marks << "\U000E0062";
    QTest::newRow("Cyrillic letter, mixed marks, joiner") << "и" << mixed << "\u200D";
    QTest::newRow("emoji, skin tones, joiner") << "\U0001F44D" << skinTones << "\u200D";
    QTest::newRow("emoji, skin tones, selector") << "\U0001F44D" << skinTones << "\uFE0F";
    QTest::newRow("emoji, marks, tag") << "\U0001F3F4" << marks << "\U000E007F";
}

void MessageRowTest::boundInAnyOrder()
{
    QFETCH(QString, base);
    QFETCH(QStringList, shown);
    QFETCH(QString, joining);

    // From before the first shown code point to after the last: 17 places for the joining one.
    for (qsizetype at = 0; at <= shown.size(); ++at) {
        QStringList after = shown;
        after.insert(at, joining);
        const QString typed = base + after.join(QString());
        // Counted in code points, since skin tones and tags take two UTF-16 units each: one base,
        // 16 shown and one joining.
        QCOMPARE(typed.toUcs4().size(), 18);

        const QString kept = cleanedText(typed);
        QCOMPARE(kept, typed); // something shows on both sides of the cut
        const Placed placed = placedFromCell0(kept);
        // All 17 places run within one data row, so the message has to say which of them failed.
        const QString where = QStringLiteral("joining code point after %1 shown").arg(at);
        // Must come before the next two checks: it ends the test on a failure, and at(1) needs a
        // second cell.
        QVERIFY2(placed.cells.size() == 2, qPrintable(where));
        // The base and the 11 code points after it make the 12 of the first cell; the 6 left over
        // fill the second.
        QVERIFY2(placed.cells.at(0) == base + after.first(11).join(QString()), qPrintable(where));
        QVERIFY2(placed.cells.at(1) == after.sliced(11).join(QString()), qPrintable(where));
        QCOMPARE(placed.nextStart, qint16(2));
    }
}

void MessageRowTest::defaultIgnorableTable_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<bool>("ignorable");

    // Each range of the property with its neighbours on both sides.
    const QList<QPair<uint, uint>> ranges{
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto &[first, last] : ranges) {
        // Neighbours can be expected outside the property only because no two ranges in the list
        // touch. Ranges that meet have to be entered as one.
        QTest::addRow("%s before", qPrintable(codePointName(first - 1))) << first - 1 << false;
        QTest::addRow("%s first", qPrintable(codePointName(first))) << first << true;
        QTest::addRow("%s last", qPrintable(codePointName(last))) << last << true;
        QTest::addRow("%s after", qPrintable(codePointName(last + 1))) << last + 1 << false;
    }
    QTest::newRow("the space") << 0x0020u << false;
    QTest::newRow("the blank Braille pattern") << 0x2800u << false;
    QTest::newRow("an Arabic number sign") << 0x0600u << false;
    QTest::newRow("an interlinear annotation anchor") << 0xFFF9u << false;
}

void MessageRowTest::defaultIgnorableTable()
{
    QFETCH(uint, codePoint);
    QFETCH(bool, ignorable);
    QCOMPARE(isDefaultIgnorable(char32_t(codePoint)), ignorable);
}

// The property is derived from the categories: every format character but a
// few that show is default-ignorable, and every other default-ignorable code
// point is a mark, a filler letter or unassigned. A Qt with newer Unicode data
// that adds a format character makes this fail, and the table is looked at again.
void MessageRowTest::defaultIgnorableAgreesWithQt()
{
    // The format characters that draw something, such as the Arabic number signs. They are left
    // out of the property, so text cleaning must not drop them.
    const auto shownFormat = [](char32_t c) {
        return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891 || c == 0x08E2
            || c == 0x110BD || c == 0x110CD || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0x13430 && c <= 0x1343F);
    };
    int count = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const QChar::Category category = QChar::category(c);
        const bool ignorable = isDefaultIgnorable(c);
        count += ignorable ? 1 : 0;
        if (category == QChar::Other_Format)
            QVERIFY2(ignorable != shownFormat(c), qPrintable(codePointName(c)));
        else if (ignorable)
            QVERIFY2(category == QChar::Mark_NonSpacing || category == QChar::Letter_Other
                         || category == QChar::Other_NotAssigned,
                     qPrintable(codePointName(c)));
    }
    // The sum of the ranges in defaultIgnorableTable_data: 4096 from 0xE0000 to 0xE0FFF and 78 in
    // the others. It catches a stray code point that the category checks would let through.
    QCOMPARE(count, 4174);
}

// The row is plain values here, so no window is opened and the tests run without a display.
QTEST_GUILESS_MAIN(MessageRowTest)
#include "tst_message_row.moc"
