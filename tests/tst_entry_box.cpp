// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The entry box's limit of 25 characters, for typing and for pasting, counted
// in user-perceived characters.

#include "window_fixture.h"

#include "qt_translations.h"

#include <QMenu>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

QString smiley() { return QStringLiteral("\U0001F600"); }
QString accentedI() { return QStringLiteral("и\u0300"); }

QString times(const QString &piece, int count) { return piece.repeated(count); }

// One character of 2,001 code points: a man and 1,000 women, joined.
QString zwjChain(int joins)
{
    return QStringLiteral("\U0001F468") + QStringLiteral("\u200D\U0001F469").repeated(joins);
}

// The texts of the entry box's change notices and its refusals, as a second
// listener hears them.
struct EntryListener
{
    explicit EntryListener(CharacterLimitedLineEdit *entry)
    {
        QObject::connect(entry, &QLineEdit::textChanged, entry, [this](const QString &text) { notices << text; });
        QObject::connect(entry, &CharacterLimitedLineEdit::inputRefused, entry, [this] { ++refusals; });
    }
    QStringList notices;
    int refusals = 0;
};

} // namespace

class EntryBoxTest : public QObject
{
    Q_OBJECT

public:
    explicit EntryBoxTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void qtLimitCountsCodeUnits();
    void limit_data();
    void limit();
    void cursorStaysAfterInsertion();
    void buttonEmptiesBoxAndLogicSeesWholeCharacters();
    void oneNoticePerEdit_data();
    void oneNoticePerEdit();
    void cutPasteCanBeUndone();
    void pasteAfterTypingIsUndoneAlone();
    void textSetWholeIsMended();
    void textOnlyAskedAboutCountsForNothing();
    void inputMethodCommitIntoFullBox();
    void cutCommitIsAnUndoStepOfItsOwn();
    void deletingTakesWholeCharacters_data();
    void deletingTakesWholeCharacters();
    void dropIsCut();
    void contextMenuInBulgarian();
};

// Why the box checks the limit itself: Qt's own maxLength cuts a paste in the
// middle of an emoji, and a pasted line break stays in text().
void EntryBoxTest::qtLimitCountsCodeUnits()
{
    QLineEdit plain;
    plain.setMaxLength(25);
    plain.show();
    WindowFixture::paste(&plain, times(u"а"_s, 24) + smiley());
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

    const QString letters25 = times(u"Ж"_s, 25);
    QTest::newRow("typed 26th letter refused") << "" << 0 << false << times(u"Ж"_s, 26) << letters25;
    QTest::newRow("typed emoji as 25th") << times(u"Ж"_s, 24) << 24 << false << (smiley() + u"Ж"_s)
                                         << (times(u"Ж"_s, 24) + smiley());
    QTest::newRow("typed combining mark joins the last letter")
        << letters25 << 25 << false << "\u0301" << (times(u"Ж"_s, 24) + u"Ж\u0301"_s);
    QTest::newRow("paste cut to what fits") << "" << 0 << true << times(u"Я"_s, 30) << times(u"Я"_s, 25);
    QTest::newRow("paste into the middle")
        << "АБВ" << 1 << true << times(u"Я"_s, 30) << (u"А"_s + times(u"Я"_s, 22) + u"БВ"_s);
    QTest::newRow("paste into a full box") << letters25 << 10 << true << "ДА" << letters25;
    QTest::newRow("paste never splits an emoji")
        << times(u"а"_s, 24) << 24 << true << (smiley() + smiley()) << (times(u"а"_s, 24) + smiley());
    QTest::newRow("paste keeps the accent with its letter")
        << times(u"а"_s, 24) << 24 << true << (accentedI() + u"x"_s) << (times(u"а"_s, 24) + accentedI());
    QTest::newRow("25 emoji fit") << "" << 0 << true << times(smiley(), 26) << times(smiley(), 25);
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
    QTest::newRow("10,000 characters") << "" << 0 << true << times(u"ю"_s, 10000) << times(u"ю"_s, 25);
    QTest::newRow("format characters dropped") << "" << 0 << true << "\u202Eа\u2066б\u2069\u200Bв\u2060г\uFEFF\u00AD"
                                               << "абвг";
    QTest::newRow("joiner inside a character stays") << "" << 0 << true << "а\u200D\u200Cб"
                                                     << "а\u200D\u200Cб";
    QTest::newRow("typed format character refused") << "аб" << 1 << false << "\u202E"
                                                    << "аб";
    QTest::newRow("a character longer than the bound takes two places")
        << times(u"а"_s, 23) << 23 << true << (u"б"_s + QString(20, QChar(0x0301)))
        << (times(u"а"_s, 23) + u"б"_s + QString(11, QChar(0x0301)) + QString(9, QChar(0x0301)));
    QTest::newRow("the cut piece of a long character")
        << times(u"а"_s, 24) << 24 << true << (u"б"_s + QString(20, QChar(0x0301)))
        << (times(u"а"_s, 24) + u"б"_s + QString(11, QChar(0x0301)));
    QTest::newRow("flags stay whole") << times(u"а"_s, 23) << 23 << true
                                      << QStringLiteral("\U0001F1E7\U0001F1EC\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7")
                                      << (times(u"а"_s, 23)
                                          + QStringLiteral("\U0001F1E7\U0001F1EC\U0001F1E9\U0001F1EA"));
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
    entry->setText(times(u"а"_s, 20));
    entry->setCursorPosition(5);
    WindowFixture::paste(entry, times(u"Б"_s, 10));
    QCOMPARE(entry->text(), times(u"а"_s, 5) + times(u"Б"_s, 5) + times(u"а"_s, 15));
    QCOMPARE(entry->cursorPosition(), 10);
    WindowFixture::type(entry, QStringLiteral("В")); // full: refused, cursor stays
    QCOMPARE(entry->cursorPosition(), 10);
}

void EntryBoxTest::buttonEmptiesBoxAndLogicSeesWholeCharacters()
{
    WindowFixture f;
    f.click(f.cell(22));
    WindowFixture::paste(f.entry(), smiley() + accentedI() + u"\n"_s + smiley());
    f.click(f.button(0));
    QCOMPARE(f.cell(22)->text(), smiley());
    QCOMPARE(f.cell(23)->text(), accentedI());
    QCOMPARE(f.cell(24)->text(), QString()); // the line break arrived as a space
    QCOMPARE(f.cell(0)->text(), smiley());
    QCOMPARE(f.nextStart(), qint16(1));
    QCOMPARE(f.entry()->text(), QString());
}

// A second listener hears one notice per edit, carrying what the box then
// holds, and the box says once that it refused or cut the attempt.
void EntryBoxTest::oneNoticePerEdit_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("paste"); // false: typed
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<int>("refusals");

    const QString letters24 = times(u"Ж"_s, 24);
    QTest::newRow("paste that fits") << "" << true << "ДА" << QStringList{"ДА"} << 0;
    QTest::newRow("paste cut to 25") << "" << true << times(u"Я"_s, 33) << QStringList{times(u"Я"_s, 25)} << 1;
    QTest::newRow("paste into a full box") << (letters24 + u"Ж"_s) << true << "ДА" << QStringList{} << 1;
    QTest::newRow("typed 26th") << (letters24 + u"Ж"_s) << false << "Ю" << QStringList{} << 1;
    QTest::newRow("typed 25th") << letters24 << false << "Ю" << QStringList{letters24 + u"Ю"_s} << 0;
    QTest::newRow("paste of format characters only") << "" << true << "\u202E\u2066\u200B" << QStringList{} << 0;
    QTest::newRow("long character cut at the bound")
        << letters24 << true << zwjChain(1000) << QStringList{letters24 + zwjChain(5) + u"\u200D"_s} << 1;
}

void EntryBoxTest::oneNoticePerEdit()
{
    QFETCH(QString, initial);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QStringList, notices);
    QFETCH(int, refusals);

    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setFocus();
    entry->setText(initial);
    entry->end(false);
    EntryListener listener(entry);
    if (paste)
        WindowFixture::paste(entry, input);
    else
        WindowFixture::type(entry, input);
    QCOMPARE(listener.notices, notices);
    QCOMPARE(listener.refusals, refusals);
    if (!notices.isEmpty())
        QCOMPARE(entry->text(), notices.back());
}

void EntryBoxTest::cutPasteCanBeUndone()
{
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setFocus();
    WindowFixture::type(entry, QStringLiteral("АБВ"));
    WindowFixture::paste(entry, times(u"Я"_s, 40));
    QCOMPARE(entry->text(), QStringLiteral("АБВ") + times(u"Я"_s, 22));
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entry->text(), QStringLiteral("АБВ"));
    QTest::keyClick(entry, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(entry->text(), QStringLiteral("АБВ") + times(u"Я"_s, 22));
}

// A paste is a step of its own, as in any line edit: undo takes back the
// paste and leaves what was typed before it.
void EntryBoxTest::pasteAfterTypingIsUndoneAlone()
{
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setFocus();
    WindowFixture::type(entry, QStringLiteral("АБ"));
    WindowFixture::paste(entry, QStringLiteral("ВГ"));
    QCOMPARE(entry->text(), QStringLiteral("АБВГ"));
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entry->text(), QStringLiteral("АБ"));
}

// Text set whole, by the program or an accessibility client, is cleaned and
// cut in place by the validator, with one notice.
void EntryBoxTest::textSetWholeIsMended()
{
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    EntryListener listener(entry);
    entry->setText(QStringLiteral("а\u202Eб\nв") + times(u"г"_s, 40));
    const QString expected = QStringLiteral("аб в") + times(u"г"_s, 21);
    QCOMPARE(entry->text(), expected);
    QCOMPARE(listener.notices, QStringList{expected});
    QCOMPARE(listener.refusals, 1);
}

// An accessibility client asks the validator about a text before it sets it,
// and may never set it. What it asked about must not count as the box's
// text: the next change is found against the text the box holds.
void EntryBoxTest::textOnlyAskedAboutCountsForNothing()
{
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setText(times(u"а"_s, 24));
    QString asked = times(u"а"_s, 23) + u"ЖЖЖ"_s;
    int position = 0;
    entry->validator()->validate(asked, position);
    QCOMPARE(entry->text(), times(u"а"_s, 24));
    // Two characters put before the 24, of which one fits.
    entry->setText(u"ДЕ"_s + times(u"а"_s, 24));
    QCOMPARE(entry->text(), u"Д"_s + times(u"а"_s, 24));
}

void EntryBoxTest::inputMethodCommitIntoFullBox()
{
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setFocus();
    entry->setText(times(u"а"_s, 23));
    entry->end(false);
    EntryListener listener(entry);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("БВГД"));
    QApplication::sendEvent(entry, &commit);
    QCOMPARE(entry->text(), times(u"а"_s, 23) + u"БВ"_s);
    QCOMPARE(listener.notices, QStringList{times(u"а"_s, 23) + u"БВ"_s});
    QCOMPARE(listener.refusals, 1);
    QApplication::sendEvent(entry, &commit);
    QCOMPARE(entry->text(), times(u"а"_s, 23) + u"БВ"_s);
    QCOMPARE(listener.refusals, 2);
}

// A composition committed where only part of it fits is cut, and taken back
// alone by Ctrl+Z, as a cut paste is; what was typed before it stays.
void EntryBoxTest::cutCommitIsAnUndoStepOfItsOwn()
{
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setFocus();
    WindowFixture::type(entry, times(u"а"_s, 20));
    EntryListener listener(entry);
    QInputMethodEvent composing(QStringLiteral("бвгдежз"), {});
    QApplication::sendEvent(entry, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("БВГДЕЖЗ"));
    QApplication::sendEvent(entry, &commit);
    QCOMPARE(entry->text(), times(u"а"_s, 20) + u"БВГДЕ"_s);
    QCOMPARE(listener.refusals, 1);
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entry->text(), times(u"а"_s, 20));
}

// Backspace and Delete take one whole character, as a cell shows it: a flag,
// an emoji sequence, a letter with its marks; Ctrl+Z gives it back.
void EntryBoxTest::deletingTakesWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("left");
    const QString flag = QStringLiteral("🇧🇬");
    const QString family = QStringLiteral("👨\u200D👩\u200D👧");
    const QString marked = QStringLiteral("е\u0301\u0300");
    QTest::newRow("flag, Backspace") << flag + u"ПРОБА"_s << 4 << int(Qt::Key_Backspace) << u"ПРОБА"_s;
    QTest::newRow("flag, Delete") << u"А"_s + flag + u"Б"_s << 1 << int(Qt::Key_Delete) << u"АБ"_s;
    QTest::newRow("family, Backspace at the end")
        << u"А"_s + family << int(1 + family.size()) << int(Qt::Key_Backspace) << u"А"_s;
    QTest::newRow("letter with marks, Delete") << marked + u"Ж"_s << 0 << int(Qt::Key_Delete) << u"Ж"_s;
    QTest::newRow("letter, Backspace") << u"АБВ"_s << 2 << int(Qt::Key_Backspace) << u"АВ"_s;
    QTest::newRow("Backspace at the start") << flag << 0 << int(Qt::Key_Backspace) << flag;
    QTest::newRow("Delete at the end") << flag << 4 << int(Qt::Key_Delete) << flag;
}

void EntryBoxTest::deletingTakesWholeCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(QString, left);
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setFocus();
    entry->setText(text);
    entry->setCursorPosition(cursor);
    QTest::keyClick(entry, Qt::Key(key));
    QCOMPARE(entry->text(), left);
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entry->text(), text);
}

void EntryBoxTest::dropIsCut()
{
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setText(times(u"а"_s, 20));
    EntryListener listener(entry);
    QMimeData data;
    data.setText(QStringLiteral("\u2066Б\u200BВ\tГДЕЖЗ"));
    const QPoint end(entry->width() - 2, entry->height() / 2);
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(entry, &enter);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(entry, &drop);
    QCOMPARE(entry->text(), times(u"а"_s, 20) + u"БВ ГД"_s);
    QCOMPARE(listener.notices.size(), 1);
    QCOMPARE(listener.refusals, 1);
}

// Qt's own words in the entry box's menu are Bulgarian, as the window's are.
void EntryBoxTest::contextMenuInBulgarian()
{
    QVERIFY2(installQtTranslations(*qApp), "Qt's translations (Debian's qt6-translations-l10n) are missing");
    WindowFixture f;
    const std::unique_ptr<QMenu> menu(f.entry()->createMenu());
    QStringList words;
    for (const QList<QAction *> actions = menu->actions(); const QAction *action : actions) {
        if (!action->isSeparator())
            words << action->text().remove(u'&').section(u'\t', 0, 0);
    }
    QCOMPARE(words.first(), u"Отмяна"_s);
    QVERIFY2(words.contains(u"Поставяне"_s), qPrintable(words.join(u", "_s)));
}

QTEST_MAIN(EntryBoxTest)
#include "tst_entry_box.moc"
