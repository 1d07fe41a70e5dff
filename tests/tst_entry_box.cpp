// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The entry box's limit of 25 characters, for typing and for pasting, counted
// in user-perceived characters.

#include "window_fixture.h"

#include "qt_translations.h"

#include <QAccessible>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace Qt::StringLiterals;

namespace {

QString smiley() { return QStringLiteral("\U0001F600"); }
QString accentedI() { return QStringLiteral("и\u0300"); }

QString times(const QString &piece, int count) { return piece.repeated(count); }

QString flag() { return QStringLiteral("🇧🇬"); }
QString family() { return QStringLiteral("👨\u200D👩\u200D👧"); }
QString hand() { return QStringLiteral("👋🏽"); }
QString hashKeycap() { return QStringLiteral("#\uFE0F\u20E3"); }
QString starKeycap() { return QStringLiteral("*\uFE0F\u20E3"); }

// A key with its modifiers, as a user presses it.
struct Press
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The keys that move, select and delete by characters and by words.
QList<std::pair<const char *, Press>> movingKeys()
{
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    return {{"Left", {Qt::Key_Left, {}}},
            {"Right", {Qt::Key_Right, {}}},
            {"Shift+Left", {Qt::Key_Left, shift}},
            {"Shift+Right", {Qt::Key_Right, shift}},
            {"Ctrl+Left", {Qt::Key_Left, ctrl}},
            {"Ctrl+Right", {Qt::Key_Right, ctrl}},
            {"Shift+Ctrl+Left", {Qt::Key_Left, ctrl | shift}},
            {"Shift+Ctrl+Right", {Qt::Key_Right, ctrl | shift}},
            {"Backspace", {Qt::Key_Backspace, {}}},
            {"Delete", {Qt::Key_Delete, {}}},
            {"Ctrl+Backspace", {Qt::Key_Backspace, ctrl}},
            {"Ctrl+Delete", {Qt::Key_Delete, ctrl}}};
}

// What a line edit shows after a key: its text, its cursor and its selection.
struct EditState
{
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionEnd = -1;

    explicit EditState(const QLineEdit &edit)
        : text(edit.text())
        , cursor(edit.cursorPosition())
        , selectionStart(edit.hasSelectedText() ? edit.selectionStart() : -1)
        , selectionEnd(edit.hasSelectedText() ? edit.selectionEnd() : -1)
    { }
    bool operator==(const EditState &) const = default;

    QString toString() const
    {
        return QStringLiteral("«%1» cursor %2, selected [%3, %4)")
            .arg(text)
            .arg(cursor)
            .arg(selectionStart)
            .arg(selectionEnd);
    }

    // Whether the cursor, the selection's edges and what a deletion took
    // from `before` all lie between whole characters, as the cells count them.
    bool whole(const QString &before) const
    {
        const QList<qsizetype> boundaries = characterBoundaries(text);
        const auto between = [&](qsizetype at) {
            return at < 0 || boundaries.contains(at);
        };
        if (!between(cursor) || !between(selectionStart) || !between(selectionEnd))
            return false;
        if (text == before)
            return true;
        // A deletion keeps a start and an end of `before` and takes whole characters between.
        qsizetype kept = 0;
        while (kept < text.size() && kept < before.size() && text.at(kept) == before.at(kept))
            ++kept;
        const QList<qsizetype> old = characterBoundaries(before);
        for (qsizetype start = kept; start >= 0; --start) {
            const qsizetype end = start + before.size() - text.size();
            if (old.contains(start) && old.contains(end) && before.left(start) + before.sliced(end) == text)
                return true;
        }
        return false;
    }
};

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

// The kinds of what a control reports to screen readers, in order, while
// accessibility is active, as a listening screen reader makes it: Qt hands
// each report to this handler in place of the platform's bridge (the
// offscreen platform has none), and, where the platform has an accessibility
// of its own, asks that whether it is active.
class ReportEar
{
public:
    explicit ReportEar(const QObject *control)
        : m_control(control)
        , m_before(QAccessible::installUpdateHandler(&ReportEar::hear))
    {
        s_ear = this;
        platform()->setActive(true);
    }
    ~ReportEar()
    {
        platform()->setActive(false);
        QAccessible::installUpdateHandler(m_before);
        s_ear = nullptr;
    }
    Q_DISABLE_COPY_MOVE(ReportEar)

    QList<QAccessible::Event> heard() const { return m_heard; }
    // What was reported before the focus, or all if the focus never was.
    QList<QAccessible::Event> beforeFocus() const { return m_heard.mid(0, m_heard.indexOf(QAccessible::Focus)); }

private:
    static QPlatformAccessibility *platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }

    static void hear(QAccessibleEvent *event)
    {
        if (s_ear && event->object() == s_ear->m_control)
            s_ear->m_heard.append(event->type());
    }

    static inline ReportEar *s_ear = nullptr;
    const QObject *m_control;
    QAccessible::UpdateHandler m_before;
    QList<QAccessible::Event> m_heard;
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
    void qtWordMovesSplitKeycaps();
    void movesAndDeletesKeepCharactersWhole_data();
    void movesAndDeletesKeepCharactersWhole();
    void movesAsQtDoesWhereItKeepsCharactersWhole_data();
    void movesAsQtDoesWhereItKeepsCharactersWhole();
    void qtReportsTabSelectionBeforeFocus();
    void tabReportsTheFocusFirst();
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

// Why the box mends word moves: Qt's own line edit steps over punctuation a
// unit at a time, into a keycap, and Ctrl+Backspace leaves a bare # behind.
void EntryBoxTest::qtWordMovesSplitKeycaps()
{
    QLineEdit plain;
    plain.show();
    plain.setText(u"А"_s + hashKeycap() + u"Б"_s);
    plain.end(false);
    QTest::keyClick(&plain, Qt::Key_Left, Qt::ControlModifier);
    const bool inside = !characterBoundaries(plain.text()).contains(plain.cursorPosition());
    QCOMPARE(inside, bool(PIMAROK_QT_WORD_MOVES_SPLIT_CHARACTERS));

    plain.setText(u"А"_s + hashKeycap());
    plain.end(false);
    QTest::keyClick(&plain, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(plain.text() == u"А#"_s, bool(PIMAROK_QT_WORD_MOVES_SPLIT_CHARACTERS));
}

// The arrows, with Shift and Ctrl, Backspace and Delete with Ctrl: the cursor
// and the selection's edges stay between whole characters, and a deletion
// takes whole ones, which Ctrl+Z gives back.
void EntryBoxTest::movesAndDeletesKeepCharactersWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<QString>("selected");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const int left = Qt::Key_Left;
    const int right = Qt::Key_Right;
    const int backspace = Qt::Key_Backspace;
    const int del = Qt::Key_Delete;
    const QString flagWord = flag() + u"ПРОБА"_s;
    const QString words = u"ДА "_s + flag() + u"ПРО БА"_s;
    const QString keycapWord = u"А"_s + hashKeycap() + u"Б"_s;
    const QString markedSpace = u"ДА \u0301НЕ"_s;
    const QString markedStop = u"ДА.\u0301НЕ"_s;
    const QString hebrew = u"\u05E9\u05DC "_s + hashKeycap() + u" \u05D5"_s;

    QTest::newRow("Right over a flag") << flagWord << 0 << right << none << flagWord << 4 << "";
    QTest::newRow("Left over a family") << u"А"_s + family() + u"Б"_s << 9 << left << none << u"А"_s + family() + u"Б"_s
                                        << 1 << "";
    QTest::newRow("Shift+Left selects a skin-toned hand")
        << u"ДА"_s + hand() << 6 << left << shift << u"ДА"_s + hand() << 2 << hand();
    QTest::newRow("Shift+Right selects a letter with its accent")
        << u"и\u0300Ж"_s << 0 << right << shift << u"и\u0300Ж"_s << 2 << u"и\u0300"_s;
    QTest::newRow("Shift+Right selects a keycap")
        << keycapWord << 1 << right << shift << keycapWord << 4 << hashKeycap();
    QTest::newRow("Ctrl+Left over a word with a flag") << flagWord << 9 << left << ctrl << flagWord << 0 << "";
    QTest::newRow("Ctrl+Right over a word with a flag") << words << 3 << right << ctrl << words << 11 << "";
    QTest::newRow("Ctrl+Left to a keycap's start") << keycapWord << 5 << left << ctrl << keycapWord << 1 << "";
    QTest::newRow("Ctrl+Right past a keycap") << keycapWord << 1 << right << ctrl << keycapWord << 4 << "";
    QTest::newRow("Ctrl+Right past a keycap and its space") << starKeycap() + u" "_s + hashKeycap() << 0 << right
                                                            << ctrl << starKeycap() + u" "_s + hashKeycap() << 4 << "";
    QTest::newRow("Ctrl+Left to a space with an accent") << markedSpace << 6 << left << ctrl << markedSpace << 2 << "";
    QTest::newRow("Ctrl+Right in a right-to-left text goes back") << hebrew << 6 << right << ctrl << hebrew << 3 << "";
    QTest::newRow("Shift+Ctrl+Left selects a keycap and its word")
        << u"ДА "_s + hashKeycap() + u"Б"_s << 7 << left << ctrlShift << u"ДА "_s + hashKeycap() + u"Б"_s << 3
        << hashKeycap() + u"Б"_s;
    QTest::newRow("Shift+Ctrl+Right selects a hand and its space")
        << u"ДА "_s + hand() + u" НЕ"_s << 3 << right << ctrlShift << u"ДА "_s + hand() + u" НЕ"_s << 8
        << hand() + u" "_s;
    QTest::newRow("Shift+Ctrl+Right selects a keycap")
        << keycapWord << 1 << right << ctrlShift << keycapWord << 4 << hashKeycap();
    QTest::newRow("Ctrl+Backspace takes a word with a flag")
        << u"ДА "_s + flag() + u"ПРО"_s << 10 << backspace << ctrl << u"ДА "_s << 3 << "";
    QTest::newRow("Ctrl+Backspace takes a keycap whole")
        << u"А"_s + hashKeycap() << 4 << backspace << ctrl << u"А"_s << 1 << "";
    QTest::newRow("Ctrl+Delete takes a keycap and its space")
        << hashKeycap() + u" ДА"_s << 0 << del << ctrl << u"ДА"_s << 0 << "";
    QTest::newRow("Ctrl+Backspace takes a space with its accent")
        << markedSpace << 6 << backspace << ctrl << u"ДА"_s << 2 << "";
    QTest::newRow("Ctrl+Delete takes a full stop with its accent")
        << markedStop << 2 << del << ctrl << u"ДАНЕ"_s << 2 << "";
    QTest::newRow("Ctrl+Delete takes a family")
        << u"А "_s + family() + u" Б"_s << 2 << del << ctrl << u"А Б"_s << 2 << "";
}

void EntryBoxTest::movesAndDeletesKeepCharactersWhole()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(QString, selected);

    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setFocus();
    entry->setText(text);
    entry->setCursorPosition(cursor);
    QTest::keyClick(entry, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(entry->text(), after);
    QCOMPARE(entry->cursorPosition(), cursorAfter);
    QCOMPARE(entry->selectedText(), selected);
    const EditState state(*entry);
    QVERIFY2(state.whole(text), qPrintable(state.toString()));
    if (after != text) {
        QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(entry->text(), text);
    }
}

// From every place between characters, each moving key does in the box what
// it does in Qt's own line edit, wherever that keeps characters whole;
// wherever Qt's would not, the box still does. A character longer than the
// bound is two in the cells and one to Qt: Backspace and Delete take one
// piece of it, the arrows step over both.
void EntryBoxTest::movesAsQtDoesWhereItKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("countedAsQt"); // Qt's characters are the cells' ones
    QTest::newRow("flag in words") << u"ДА "_s + flag() + u"ПРО БА"_s << true;
    QTest::newRow("two flags") << flag() + u"🇩🇪 Б"_s << true;
    QTest::newRow("family") << u"А "_s + family() + u" Б"_s + family() << true;
    QTest::newRow("skin-toned hand") << u"ДА"_s + hand() + u" НЕ"_s << true;
    QTest::newRow("letters with accents") << u"свети\u0300 е\u0301\u0300 ДА"_s << true;
    QTest::newRow("keycaps") << u"1\uFE0F\u20E3 А"_s + hashKeycap() + u"Б "_s + starKeycap() << true;
    QTest::newRow("accented space and full stop") << u"ДА \u0301НЕ.\u0301ДА"_s << true;
    QTest::newRow("punctuation") << u"(ДА), "_s + flag() + u"!"_s << true;
    QTest::newRow("right to left") << u"\u05E9\u05DC "_s + hashKeycap() + u" \u05D5 ab"_s << true;
    QTest::newRow("longer than the bound") << u"Б"_s + QString(20, QChar(0x0301)) + u" В"_s << false;
    // Qt splits a flag right after an emoji.
    QTest::newRow("flags right after an emoji") << u"ДА 😀"_s + flag() + u"🇩🇪 Б"_s << false;
}

void EntryBoxTest::movesAsQtDoesWhereItKeepsCharactersWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, countedAsQt);
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setFocus();
    QLineEdit plain;
    plain.show();
    const QList<qsizetype> boundaries = characterBoundaries(text);
    for (const QList<std::pair<const char *, Press>> keys = movingKeys(); const auto &[name, key] : keys) {
        // A copy: clang before 16 (Debian 12 has 14) cannot capture a
        // structured binding in a lambda.
        const Press press = key;
        for (const qsizetype cursor : boundaries) {
            const auto pressed = [&](QLineEdit &edit) {
                edit.setText(text);
                edit.setCursorPosition(int(cursor));
                QTest::keyClick(&edit, press.key, press.modifiers);
                return EditState(edit);
            };
            const EditState qt = pressed(plain);
            const EditState box = pressed(*entry);
            const QString where = QStringLiteral("%1 from %2: Qt %3, the box %4")
                                      .arg(QLatin1StringView(name))
                                      .arg(cursor)
                                      .arg(qt.toString(), box.toString());
            QVERIFY2(box.whole(text), qPrintable(where));
            if (countedAsQt && qt.whole(text))
                QVERIFY2(box == qt, qPrintable(where));
        }
    }
}

// Why the box's focus-in goes unreported: Qt's own line edit, given the focus
// by Tab, reports its selection before its focus, and Orca 43 says the text twice.
void EntryBoxTest::qtReportsTabSelectionBeforeFocus()
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *plain = new QLineEdit(QStringLiteral("ПРОБА"), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(plain);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    ReportEar ear(plain);
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(plain->hasFocus());
    QCOMPARE(ear.beforeFocus().contains(QAccessible::TextSelectionChanged),
             bool(PIMAROK_QT_REPORTS_SELECTION_BEFORE_FOCUS));
}

// Tab into the box with text in it: the box's first report is its focus, and
// its only one of it; the focus tells the text, all of it selected.
void EntryBoxTest::tabReportsTheFocusFirst()
{
    WindowFixture f;
    CharacterLimitedLineEdit *entry = f.entry();
    entry->setText(QStringLiteral("ПРОБА"));
    f.list()->setFocus();
    ReportEar ear(entry);
    QTest::keyClick(f.list(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), entry);
    QCOMPARE(ear.beforeFocus(), QList<QAccessible::Event>{});
    QCOMPARE(ear.heard().count(QAccessible::Focus), 1);
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(entry)->textInterface();
    QVERIFY(text);
    int start = -1;
    int end = -1;
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 5));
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
