// The entry box's limit of 25 characters, for typing and for pasting, counted
// in user-perceived characters.

#include "window_fixture.h"

namespace {

const QString smiley = QStringLiteral("\U0001F600");
const QString accentedI = QStringLiteral("и\u0300");

QString times(const QString &piece, int count) { return piece.repeated(count); }

} // namespace

class EntryBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void qtLimitCountsCodeUnits();
    void limit_data();
    void limit();
    void cursorStaysAfterInsertion();
    void buttonEmptiesBoxAndLogicSeesWholeCharacters();
};

// Why the box checks the limit itself: Qt's own maxLength cuts a paste in the
// middle of an emoji, and a pasted line break stays in text().
void EntryBoxTest::qtLimitCountsCodeUnits()
{
    QLineEdit plain;
    plain.setMaxLength(25);
    plain.show();
    WindowFixture::paste(&plain, times("а", 24) + smiley);
    QCOMPARE(plain.text().size(), 25);
    QVERIFY(plain.text().back().isHighSurrogate());

    plain.clear();
    WindowFixture::paste(&plain, QStringLiteral("a\nb"));
    QCOMPARE(plain.text(), QStringLiteral("a\nb"));
}

void EntryBoxTest::limit_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("paste"); // false: typed one character at a time
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    const QString letters25 = times("Ж", 25);
    QTest::newRow("typed 26th letter refused") << "" << 0 << false << times("Ж", 26) << letters25;
    QTest::newRow("typed emoji as 25th") << times("Ж", 24) << 24 << false << (smiley + "Ж")
                                         << (times("Ж", 24) + smiley);
    QTest::newRow("typed combining mark joins the last letter")
        << letters25 << 25 << false << "\u0301" << (times("Ж", 24) + "Ж\u0301");
    QTest::newRow("paste cut to what fits") << "" << 0 << true << times("Я", 30) << times("Я", 25);
    QTest::newRow("paste into the middle") << "АБВ" << 1 << true << times("Я", 30) << ("А" + times("Я", 22) + "БВ");
    QTest::newRow("paste into a full box") << letters25 << 10 << true << "ДА" << letters25;
    QTest::newRow("paste never splits an emoji")
        << times("а", 24) << 24 << true << (smiley + smiley) << (times("а", 24) + smiley);
    QTest::newRow("paste keeps the accent with its letter")
        << times("а", 24) << 24 << true << (accentedI + "x") << (times("а", 24) + accentedI);
    QTest::newRow("25 emoji fit") << "" << 0 << true << times(smiley, 26) << times(smiley, 25);
    QTest::newRow("line break becomes a space") << "" << 0 << true << "а\nб"
                                                << "а б";
    QTest::newRow("CR LF becomes one space") << "" << 0 << true << "а\r\nб"
                                             << "а б";
    QTest::newRow("tab becomes a space") << "" << 0 << true << "а\tб"
                                         << "а б";
    QTest::newRow("NUL and escape dropped") << "" << 0 << true
                                            << QString::fromUtf16(u"а\0б\x1b"
                                                                  "в",
                                                                  5)
                                            << "абв";
    QTest::newRow("unpaired surrogate dropped") << "" << 0 << true
                                                << QString::fromUtf16(u"а\xD83D"
                                                                      "б",
                                                                      3)
                                                << "аб";
    QTest::newRow("10,000 characters") << "" << 0 << true << times("ю", 10000) << times("ю", 25);
    QTest::newRow("flags stay whole") << times("а", 23) << 23 << true
                                      << QStringLiteral("\U0001F1E7\U0001F1EC\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7")
                                      << (times("а", 23) + QStringLiteral("\U0001F1E7\U0001F1EC\U0001F1E9\U0001F1EA"));
}

void EntryBoxTest::limit()
{
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    QCOMPARE(entry->maxCharacters(), 25);
    entry->setFocus();
    entry->setText(initial);
    entry->setCursorPosition(cursor);

    if (paste)
        WindowFixture::paste(entry, input);
    else
        WindowFixture::type(entry, input);

    QCOMPARE(entry->text(), expected);
    QVERIFY(userCharacterCount(entry->text()) <= 25);
}

void EntryBoxTest::cursorStaysAfterInsertion()
{
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setText(times("а", 20));
    entry->setCursorPosition(5);
    WindowFixture::paste(entry, times("Б", 10));
    QCOMPARE(entry->text(), times("а", 5) + times("Б", 5) + times("а", 15));
    QCOMPARE(entry->cursorPosition(), 10);
    WindowFixture::type(entry, QStringLiteral("В")); // full: refused, cursor stays
    QCOMPARE(entry->cursorPosition(), 10);
}

void EntryBoxTest::buttonEmptiesBoxAndLogicSeesWholeCharacters()
{
    WindowFixture f;
    f.click(f.cell(22));
    WindowFixture::paste(f.entry(), smiley + accentedI + "\n" + smiley);
    f.click(f.button(0));
    QCOMPARE(f.cell(22)->text(), smiley);
    QCOMPARE(f.cell(23)->text(), accentedI);
    QCOMPARE(f.cell(24)->text(), QString()); // the line break arrived as a space
    QCOMPARE(f.cell(0)->text(), smiley);
    QCOMPARE(f.nextStart(), qint16(1));
    QCOMPARE(f.entry()->text(), QString());
}

QTEST_MAIN(EntryBoxTest)
#include "tst_entry_box.moc"
