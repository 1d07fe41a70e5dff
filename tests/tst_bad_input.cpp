// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// Hostile or unusual input through the real entry box and buttons: nothing
// crashes, no cell shows half a character or a space, the row stays consistent.

#include "window_fixture.h"

using namespace pimarok;

using namespace Qt::StringLiterals;

namespace {

// Every cell is empty and green or holds one whole character in a message
// colour, and the start follows the list's selection.
void verifyConsistent(const WindowFixture &f)
{
    // A failed check returns from this helper alone, so the calling test runs on, though it is
    // already marked as failed.
    for (int i = 0; i < 25; ++i) {
        const QString caption = f.cell(i)->text();
        const QColor colour = f.cellColour(i);
        if (caption.isEmpty()) {
            // The loop moves on here because front() and back() further down need a caption with
            // at least one code unit.
            QCOMPARE(colour, QColor(0, 255, 0));
            continue;
        }
        QVERIFY(caption != QLatin1String(" "));
        QCOMPARE(userCharacterCount(caption), 1);
        // toUcs4() counts code points, so a surrogate pair counts once here, where size() would
        // count it twice.
        QVERIFY(caption.toUcs4().size() <= MaxCodePointsPerCharacter);
        QVERIFY(!drawsNothing(caption));
        // A space separator may lead a caption only when something follows it in the same
        // character, such as a combining mark.
        QVERIFY(caption.front().category() != QChar::Separator_Space || caption.size() > 1);
        // A cut through the middle of a surrogate pair would leave its low half at the front of
        // one caption or its high half at the back of another.
        QVERIFY(!caption.front().isLowSurrogate() && !caption.back().isHighSurrogate());
        // The green of an empty cell (0, 255, 0) fails this range in all three components, so a
        // written cell cannot pass while still wearing it.
        for (int component : {colour.red(), colour.green(), colour.blue()})
            QVERIFY(component >= 50 && component <= 150);
    }
    // The current row can be -1, and a current row need not be selected; both cases mean a start
    // of -1. The row is tested first because item(-1) gives no item to ask.
    const int row = f.list()->currentRow();
    QCOMPARE(f.nextStart(), qint16(row >= 0 && f.list()->item(row)->isSelected() ? row : -1));
}

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with its _data slot by name, so the
// two must be renamed together. Each run builds its own WindowFixture, so no row of data sees the
// window of another.
class BadInputTest : public QObject
{
    Q_OBJECT

public:
    explicit BadInputTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void pasted_data();
    void pasted();
    void typed_data();
    void typed();
    void clicksDuringTyping();
};

void BadInputTest::pasted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cells"); // captions from cell 0 on
    QTest::addColumn<int>("nextStart");

    // The breaks leave gaps, with \r\n making just one: 3 + 1 + 4 + 1 + 5 + 1 + 8 + 1 = 24 cells,
    // so only the first letter of the last word fits and the start wraps to 0.
    const QString lineBreaks = QStringLiteral("ред\nдруг\r\nтрети\rчетвърти\u2028пети");
    QTest::newRow("10,000 characters") << QString(10000, QChar(u'ж')) << QStringList(25, u"ж"_s) << 0;
    QTest::newRow("line breaks") << lineBreaks
                                 << QStringList{"р", "е", "д", "",  "д", "р", "у", "г", "",  "т", "р", "е", "т",
                                                "и", "",  "ч", "е", "т", "в", "ъ", "р", "т", "и", "",  "п"}
                                 << 0;
    // The explicit length of 8 carries the text past the NUL, where a terminated read would stop.
    // The four controls take no cell, so the start is 4.
    QTest::newRow("NUL and control characters")
        << QString::fromUtf16(u"а\0б\x07в\x7f\x9bг", 8) << QStringList{"а", "б", "в", "г"} << 4;
    // Cells follow the order of the characters in the string, not their order on screen: cell 0
    // gets the first letter read.
    QTest::newRow("Hebrew, right to left") << QStringLiteral("שלום") << QStringList{"ש", "ל", "ו", "ם"} << 4;
    QTest::newRow("Arabic with a vowel mark") << QStringLiteral("سَلام") << QStringList{"س\u064E", "ل", "ا", "م"} << 4;
    QTest::newRow("joined emoji and flags")
        << QStringLiteral("\U0001F469\u200D\U0001F4BBи\U0001F1E7\U0001F1EC!")
        << QStringList{"\U0001F469\u200D\U0001F4BB", "и", "\U0001F1E7\U0001F1EC", "!"} << 4;
    // Regional indicators pair up from the first one after the emoji, so four of them make two
    // flags and the start is 3.
    QTest::newRow("flags right after an emoji")
        << QStringLiteral("\U0001F600\U0001F1E7\U0001F1EC\U0001F1E9\U0001F1EA")
        << QStringList{"\U0001F600", "\U0001F1E7\U0001F1EC", "\U0001F1E9\U0001F1EA"} << 3;
    QTest::newRow("zero-width joiner alone") << QStringLiteral("а\u200Dб") << QStringList{"а\u200D", "б"} << 2;
    QTest::newRow("unpaired surrogates") << QString::fromUtf16(u"\xDE00"
                                                               "а\xD83D",
                                                               3)
                                         << QStringList{"а"} << 1;
    // Unlike dropped characters, spaces use up their positions: no cell is written, yet the start
    // moves on by 5.
    QTest::newRow("spaces only") << QStringLiteral("     ") << QStringList{} << 5;
    // Invisible format characters draw nothing and are dropped; joiners and
    // tags inside a character stay with it.
    QTest::newRow("format characters") << QStringLiteral("а\u202Eб\u2066в\u200Bг\u2060д\uFEFFе\u00ADж\u2069\u202C")
                                       << QStringList{"а", "б", "в", "г", "д", "е", "ж"} << 7;
    QTest::newRow("joiners and tags inside a character")
        << QStringLiteral("\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007Fа\u200Cб")
        << QStringList{"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", "а\u200C", "б"} << 3;
    // A character longer than the bound is cut after every twelfth code point,
    // whichever it is.
    const QString man = QStringLiteral("\U0001F468");
    // A piece is 1 + 5 * 2 + 1 = 12 code points and ends in a joiner, so the next piece begins
    // with the woman. The whole text has 1 + 2 * 1000 = 2001 code points, far more than 25 pieces,
    // so the row fills and the start is 0.
    const QString joinedWoman = QStringLiteral("\u200D\U0001F469");
    const QString woman = QStringLiteral("\U0001F469");
    QStringList pieces{man + joinedWoman.repeated(5) + QChar(0x200D)};
    while (pieces.size() < 25)
        pieces << woman + joinedWoman.repeated(5) + QChar(0x200D);
    // This sequence has 10 code points, which is under the bound of twelve.
    QTest::newRow("the longest recommended emoji sequence stays whole")
        << QStringLiteral("\U0001F9D1\U0001F3FB\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F9D1\U0001F3FC!")
        << QStringList{"\U0001F9D1\U0001F3FB\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F9D1\U0001F3FC", "!"} << 2;
    QTest::newRow("2,001 code points joined") << man + joinedWoman.repeated(1000) << pieces << 0;
    // The 101 code points split into 12 + 7 * 12 + 5, which makes 9 cells. Every piece after the
    // first consists of marks without a letter.
    QTest::newRow("a letter with 100 marks")
        << QStringLiteral("а") + QString(100, QChar(0x0301))
        << (QStringList{QStringLiteral("а") + QString(11, QChar(0x0301))} + QStringList(7, QString(12, QChar(0x0301)))
            + QStringList{QString(5, QChar(0x0301))})
        << 9;
    // The first twelve code points end just before the joiner, so the second piece starts with it
    // and still takes a cell, because marks follow.
    QTest::newRow("a letter with 11 marks, a joiner and more marks")
        << QStringLiteral("a") + QString(11, QChar(0x0301)) + QChar(0x200D) + QString(5, QChar(0x0301))
        << QStringList{QStringLiteral("a") + QString(11, QChar(0x0301)), QChar(0x200D) + QString(5, QChar(0x0301))}
        << 2;
    // A user sees a space in each of these: the cell stays as it was.
    QTest::newRow("space separators") << QStringLiteral("а\u00A0б\u3000в\u200Aг\u2007д\u202Fе")
                                      << QStringList{"а", "", "б", "", "в", "", "г", "", "д", "", "е"} << 11;
    // Invisible characters of every category take no cell; a blank that is no
    // space separator is written.
    QTest::newRow("characters that draw nothing")
        << QStringLiteral("\uFE0F\u034F\u180B\u17B4а\u3164б\u115F\u1160в\uFFA0г\uFDD0д\U000E0001е\u2800")
        << QStringList{"а", "б", "в", "г", "д", "е", "\u2800"} << 7;
}

void BadInputTest::pasted()
{
    QFETCH(QString, text);
    QFETCH(QStringList, cells);
    QFETCH(int, nextStart);

    WindowFixture f;
    // The click gives the box the focus before the paste, and button 0 then moves the text to the
    // row and empties the box.
    f.click(f.entry());
    WindowFixture::paste(f.entry(), text);
    f.click(f.button(0));

    // Cells past the end of the expected list must be empty; the size test also keeps at() within
    // its range.
    for (int i = 0; i < 25; ++i)
        QCOMPARE(f.cell(i)->text(), i < cells.size() ? cells.at(i) : QString());
    QCOMPARE(f.nextStart(), qint16(nextStart));
    QCOMPARE(f.entry()->text(), QString());
    verifyConsistent(f);
}

// Keys typed one at a time, as a keyboard or an input method sends them: the
// box shows what it keeps, and the row gets that.
void BadInputTest::typed_data()
{
    QTest::addColumn<QString>("initial"); // the cursor at its end
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("row");

    const QString full = QString(25, QChar(u'Ж'));
    // In the row string a dot stands for an empty cell, so the two spaces show as dots and 20 more
    // fill it up to 25.
    QTest::newRow("no-break and ideographic spaces are spaces") << ""
                                                                << "а\u00A0б\u3000в"
                                                                << "а б в"
                                                                << "а.б.в....................";
    QTest::newRow("a hair space in a full box counts") << full << "\u200A" << full << full;
    // The thin space brings the box to 25 characters, so the letter after it is refused.
    QTest::newRow("a space separator is the 25th character")
        << full.left(24) << "\u2009Я" << (full.left(24) + u' ') << (full.left(24) + u'.');
    QTest::newRow("Hangul fillers and a lone selector are nothing") << "а"
                                                                    << "\u3164\uFE0F\u115F\uFFA0б"
                                                                    << "аб"
                                                                    << "аб.......................";
    QTest::newRow("nothing typed into a full box changes nothing") << full << "\u3164\u034F" << full << full;
}

void BadInputTest::typed()
{
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(QString, row);

    WindowFixture f;
    f.click(f.entry());
    f.entry()->setText(initial);
    f.entry()->setCursorPosition(int(initial.size()));
    WindowFixture::type(f.entry(), keys);
    // The box is compared before button 0 is clicked, since that click empties it.
    QCOMPARE(f.entry()->text(), box);
    f.click(f.button(0));

    QCOMPARE(f.row(), row);
    // Spaces count towards the start, so "а б в" gives 5, while a full box gives 25 % 25 = 0.
    QCOMPARE(f.nextStart(), qint16(userCharacterCount(box) % 25));
    verifyConsistent(f);
}

void BadInputTest::clicksDuringTyping()
{
    WindowFixture f;
    f.click(f.entry());
    WindowFixture::type(f.entry(), QStringLiteral("НА"));
    // Only the last cell clicked before button 0 decides where the text goes; here that is cell
    // 22.
    f.click(f.cell(5)); // the start moves; the text and the focus stay
    QCOMPARE(QApplication::focusWidget(), f.entry());
    WindowFixture::type(f.entry(), QStringLiteral("ЧАЛО"));
    f.click(f.cell(23));
    f.click(f.cell(22));
    QCOMPARE(f.entry()->text(), QStringLiteral("НАЧАЛО"));
    f.click(f.button(0));
    // Six letters from cell 22 fill 22 to 24 and wrap round to 0 to 2, so the next start is (22 +
    // 6) % 25 = 3.
    QCOMPARE(f.row(), QStringLiteral("АЛО...................НАЧ"));
    QCOMPARE(f.nextStart(), qint16(3));
    verifyConsistent(f);

    // Button 1 empties the row; a second click on it, and button 0 with nothing in the box, must
    // leave it empty.
    f.click(f.button(1));
    f.click(f.button(1));
    f.click(f.button(0));
    QCOMPARE(f.row(), QString(25, QLatin1Char('.')));
    verifyConsistent(f);
}

// QTEST_MAIN supplies main() and the application object. The .moc include after it is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(BadInputTest)
#include "tst_bad_input.moc"
