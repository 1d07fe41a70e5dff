// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// What a screen reader learns through Qt's accessibility interface.

#include "window_fixture.h"

#include "announcements.h"
#include "focus_reporting_list.h"

#include <QAccessible>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <cstdio>
#include <optional>
#include <utility>

// Declared for the announcement event of the Qt versions that have it (see
// ScreenReaderEar); where Qt has none, the class stays incomplete.
QT_FORWARD_DECLARE_CLASS(QAccessibleAnnouncementEvent)

using namespace pimarok;

namespace {

QAccessibleInterface *accessible(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

// What a screen reader is told to say without being asked: each text that
// the program announces, in order. While it listens, accessibility is active,
// as a screen reader makes it, and Qt hands every accessibility event to the
// update handler in place of the platform's bridge (the offscreen platform
// has none). A program can ask for speech in two ways that AT-SPI carries and
// Orca speaks: an announcement event, where Qt has one, and a notification
// (or alert) that appears, whose name is then read.
class ScreenReaderEar
{
public:
    ScreenReaderEar()
        : m_before(QAccessible::installUpdateHandler(&ScreenReaderEar::hear))
    {
        s_ear = this;
        platform()->setActive(true);
    }
    ~ScreenReaderEar()
    {
        platform()->setActive(false);
        QAccessible::installUpdateHandler(m_before);
        s_ear = nullptr;
    }
    Q_DISABLE_COPY_MOVE(ScreenReaderEar)

    QStringList said() { return std::exchange(m_said, {}); }

    // Each report that `object` has the focus: -1 for the object itself,
    // otherwise the index of the child that has it.
    QList<int> focusReports(const QObject *object) const
    {
        QList<int> reports;
        for (const auto &[about, child] : m_focus) {
            if (about == object)
                reports.append(child);
        }
        return reports;
    }

private:
    static QPlatformAccessibility *platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }

    static void hear(QAccessibleEvent *event)
    {
        if (!s_ear)
            return;
        if (event->type() == QAccessible::Focus)
            s_ear->m_focus.append({event->object(), event->child()});
        if (const std::optional<QString> message = announcement(event)) {
            s_ear->m_said.append(*message);
        } else if (event->type() == QAccessible::ObjectShow) {
            QAccessibleInterface *shown = event->accessibleInterface();
            if (shown && (shown->role() == QAccessible::Notification || shown->role() == QAccessible::AlertMessage))
                s_ear->m_said.append(shown->text(QAccessible::Name));
        }
    }

    // The text of an announcement event, found by whether this Qt has the
    // event's class at all (a declared class that Qt never defines is
    // incomplete), not by its version number.
    template<typename Announcement = QAccessibleAnnouncementEvent>
    static std::optional<QString> announcement(QAccessibleEvent *event)
    {
        if constexpr (requires(const Announcement &a) {
                          sizeof(Announcement);
                          a.message();
                      }) {
            if (auto *spoken = dynamic_cast<Announcement *>(event))
                return spoken->message();
        }
        return std::nullopt;
    }

    static inline ScreenReaderEar *s_ear = nullptr;
    QAccessible::UpdateHandler m_before;
    QStringList m_said;
    QList<std::pair<const QObject *, int>> m_focus;
};

// A piece of a text as a screen reader is given it: its text and both ends,
// -1 where there is none.
struct Piece
{
    QString text;
    int start = -1;
    int end = -1;
    bool operator==(const Piece &) const = default;
};

QString describe(const Piece &piece)
{
    return QStringLiteral("\"%1\" [%2, %3)").arg(piece.text).arg(piece.start).arg(piece.end);
}

char *toString(const Piece &piece) { return QTest::toString(describe(piece)); }

const QList<std::pair<QAccessible::TextBoundaryType, const char *>> &boundaryTypes()
{
    static const QList<std::pair<QAccessible::TextBoundaryType, const char *>> types{
        {QAccessible::CharBoundary, "character"},    {QAccessible::WordBoundary, "word"},
        {QAccessible::SentenceBoundary, "sentence"}, {QAccessible::ParagraphBoundary, "paragraph"},
        {QAccessible::LineBoundary, "line"},         {QAccessible::NoBoundary, "no boundary"}};
    return types;
}

enum class Where { At, Before, After };

Piece ask(QAccessibleTextInterface *text, Where where, int offset, QAccessible::TextBoundaryType type)
{
    Piece piece;
    piece.start = piece.end = -2; // so that an answer that sets neither shows
    switch (where) {
    case Where::At:
        piece.text = text->textAtOffset(offset, type, &piece.start, &piece.end);
        break;
    case Where::Before:
        piece.text = text->textBeforeOffset(offset, type, &piece.start, &piece.end);
        break;
    case Where::After:
        piece.text = text->textAfterOffset(offset, type, &piece.start, &piece.end);
        break;
    }
    return piece;
}

// What a screen reader should be told, from the pieces that cover `whole` in
// order: an offset names the piece that holds the character after it; the end
// (or -1) the last piece, or the empty piece after a final line break, or for
// characters the empty piece at the end; nothing lies outside the text.
Piece expected(const QStringList &pieces, const QString &whole, Where where, int offset,
               QAccessible::TextBoundaryType type)
{
    QList<Piece> all;
    for (int start = 0; const QString &text : pieces) {
        all.append({text, start, start + int(text.size())});
        start += int(text.size());
    }
    const int length = int(whole.size());
    const bool endsWithBreak = whole.endsWith(u'\n');
    if (length > 0
        && (type == QAccessible::CharBoundary
            || (endsWithBreak && (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary))))
        all.append({QString(), length, length});
    if (offset == -1)
        offset = length;
    if (length == 0 || offset < 0 || offset > length)
        return {};
    qsizetype index = all.size() - 1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].start <= offset && offset < all[i].end) {
            index = i;
            break;
        }
    }
    const qsizetype wanted = where == Where::At ? index : where == Where::Before ? index - 1 : index + 1;
    return wanted >= 0 && wanted < all.size() ? all[wanted] : Piece{};
}

// Every object of the window that offers text to read, found through the
// accessible tree as a screen reader walks it.
QList<QAccessibleInterface *> textObjects(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    if (root->textInterface())
        found.append(root);
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *child = root->child(i))
            found += textObjects(child);
    }
    return found;
}

bool isBulgarian(const QString &text)
{
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    return text.contains(cyrillic);
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

public:
    explicit AccessibilityTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void controlsHaveBulgarianNamesAndDescriptions_data();
    void controlsHaveBulgarianNamesAndDescriptions();
    void cellTellsPositionAndLetter();
    void windowIsAFrameWithItsControlsInReadingOrder();
    void pressingACellMakesItTheStart();
    void statementCanBeReadButNotEdited();
    void listEntryIsFocusedOnlyWhileTheListHasTheKeyboard();
    void toggleSelectsAnEntryButNeverLeavesNone();
    void rowIsOneObjectReadInMessageOrder();
    void commitOnTheWayOutIsNotAnnounced();
    void announcementTexts_data();
    void announcementTexts();
    void rowSummaryTexts_data();
    void rowSummaryTexts();
    void buttonsAreAnnouncedAndNothingShows();
    void limitIsSaidOncePerRefusedEdit();
    void emptyEntryBoxIsNotSelectedIntoOnTab();
    void qtListFocusNamesOnlyTheList();
    void listFocusNamesItsCurrentEntry();
    void qtListReportsTheFocusWhereItIsNot();
    void listMovedFromElsewhereReportsNoFocus();
    void everyTextIsReadByEveryBoundary_data();
    void everyTextIsReadByEveryBoundary();
    void statementIsReadWholeByEveryBoundary();
    void qtWordAtTheEndNeverReturns();
};

void AccessibilityTest::controlsHaveBulgarianNamesAndDescriptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("Въведи") << "Command1_0" << QAccessible::Button << "Въведи";
    QTest::newRow("Чисти") << "Command1_1" << QAccessible::Button << "Чисти";
    QTest::newRow("list") << "List1" << QAccessible::List << "Начална позиция";
    QTest::newRow("entry box") << "Text2" << QAccessible::EditableText << "Съдържание на бележката";
    QTest::newRow("statement") << "Text1_0" << QAccessible::EditableText << "Условие на задачата";
    QTest::newRow("cell 1") << "Label2_0" << QAccessible::StaticText << "Поле 1: празно";
    QTest::newRow("cell 25") << "Label2_24" << QAccessible::StaticText << "Поле 25: празно";
}

void AccessibilityTest::controlsHaveBulgarianNamesAndDescriptions()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, expectedName);

    WindowFixture f;
    QAccessibleInterface *interface = accessible(f.control(name));
    QVERIFY(interface);
    QCOMPARE(interface->role(), role);
    QCOMPARE(interface->text(QAccessible::Name), expectedName);
    QVERIFY(isBulgarian(interface->text(QAccessible::Description)));
}

void AccessibilityTest::cellTellsPositionAndLetter()
{
    WindowFixture f;
    f.click(f.cell(6));
    WindowFixture::type(f.entry(), QStringLiteral("Я Ю"));
    f.click(f.button(0));

    QCOMPARE(accessible(f.cell(6))->text(QAccessible::Name), QStringLiteral("Поле 7: Я"));
    QCOMPARE(accessible(f.cell(7))->text(QAccessible::Name), QStringLiteral("Поле 8: празно"));
    QCOMPARE(accessible(f.cell(8))->text(QAccessible::Name), QStringLiteral("Поле 9: Ю"));
    QVERIFY(accessible(f.cell(8))->text(QAccessible::Description).contains(QLatin1String("9")));

    f.click(f.button(1));
    QCOMPARE(accessible(f.cell(6))->text(QAccessible::Name), QStringLiteral("Поле 7: празно"));
}

void AccessibilityTest::windowIsAFrameWithItsControlsInReadingOrder()
{
    WindowFixture f;
    QAccessibleInterface *window = accessible(f.window.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QStringList order;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        QCOMPARE(window->indexOfChild(child), i);
        QCOMPARE(child->parent(), window);
        order.append(child->object() ? child->object()->objectName() : QStringLiteral("row"));
    }
    QStringList expected{"Label1_0", "row",        "Label1_1",   "Label1_2", "List1",
                         "Text2",    "Command1_0", "Command1_1", "Text1_0",  "SpokenNotice"};
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Announcements take turns between two notices.
    expected.append(QStringLiteral("SpokenNotice_1"));
#endif
    QCOMPARE(order, expected);
}

void AccessibilityTest::pressingACellMakesItTheStart()
{
    WindowFixture f;
    QAccessibleActionInterface *actions = accessible(f.cell(12))->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.nextStart(), qint16(12));
    QVERIFY(f.list()->item(12)->isSelected());
    QVERIFY(f.statement()->hasFocus());
}

void AccessibilityTest::statementCanBeReadButNotEdited()
{
    WindowFixture f;
    QAccessibleInterface *statement = accessible(f.statement());
    const QString text = f.statement()->toPlainText();
    QVERIFY(!statement->editableTextInterface());
    QVERIFY(statement->state().readOnly);
    QVERIFY(statement->state().multiLine);
    statement->setText(QAccessible::Value, QStringLiteral("Х"));
    QCOMPARE(f.statement()->toPlainText(), text);

    QAccessibleTextInterface *reading = statement->textInterface();
    QVERIFY(reading);
    QCOMPARE(reading->characterCount(), text.size());
    QCOMPARE(reading->text(0, reading->characterCount()), text);
    int start = -1;
    int end = -1;
    const QString firstLine = reading->textAtOffset(5, QAccessible::LineBoundary, &start, &end);
    QCOMPARE(start, 0);
    QVERIFY(end > 0 && end < text.indexOf(u'\n')); // the line as the box wraps it
    QCOMPARE(firstLine, text.left(end));
    int nextStart = -1;
    int nextEnd = -1;
    const QString secondLine = reading->textAfterOffset(0, QAccessible::LineBoundary, &nextStart, &nextEnd);
    QCOMPARE(nextStart, end);
    QCOMPARE(secondLine, text.mid(nextStart, nextEnd - nextStart));
    QCOMPARE(reading->textBeforeOffset(nextStart, QAccessible::LineBoundary, &start, &end), firstLine);
    QCOMPARE(reading->textBeforeOffset(int(text.size()), QAccessible::CharBoundary, &start, &end),
             QStringLiteral("\n"));
    reading->setSelection(0, 3, 8);
    QCOMPARE(f.statement()->textCursor().selectedText(), text.mid(3, 5));
    QCOMPARE(f.statement()->toPlainText(), text);
}

void AccessibilityTest::listEntryIsFocusedOnlyWhileTheListHasTheKeyboard()
{
    WindowFixture f;
    QAccessibleInterface *list = accessible(f.list());
    QAccessibleInterface *first = list->child(0);
    QVERIFY(first->state().selected);
    QVERIFY(!first->state().focused);
    QVERIFY(!list->focusChild());

    f.list()->setFocus();
    QVERIFY(first->state().focused);
    QCOMPARE(list->focusChild(), first);
    QTest::keyClick(f.list(), Qt::Key_Down);
    QVERIFY(!first->state().focused);
    QVERIFY(list->child(1)->state().focused);
    QCOMPARE(list->indexOfChild(list->child(3)), 3);
    QCOMPARE(list->child(3)->parent(), list);
}

void AccessibilityTest::toggleSelectsAnEntryButNeverLeavesNone()
{
    WindowFixture f;
    QAccessibleInterface *list = accessible(f.list());
    QAccessibleInterface *sixth = list->child(5);
    QCOMPARE(sixth->text(QAccessible::Name), QStringLiteral("6"));
    sixth->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(f.nextStart(), qint16(5));
    QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{5});

    sixth->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!list->tableInterface()->unselectRow(5));
    QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{5});
    QCOMPARE(f.nextStart(), qint16(5));
}

void AccessibilityTest::rowIsOneObjectReadInMessageOrder()
{
    WindowFixture f;
    QAccessibleInterface *window = accessible(f.window.get());
    QAccessibleInterface *row = window->child(1);
    QCOMPARE(row->role(), QAccessible::Grouping);
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Редица от 25 полета, всички празни"));
    QVERIFY(isBulgarian(row->text(QAccessible::Description)));
    QCOMPARE(row->childCount(), 25);
    for (int i = 0; i < 25; ++i) {
        QAccessibleInterface *cell = row->child(i);
        QCOMPARE(cell->object(), f.cell(i));
        QCOMPARE(cell->parent(), row);
        QCOMPARE(row->indexOfChild(cell), i);
    }
    QCOMPARE(row->childAt(f.cell(3)->mapToGlobal(QPoint(8, 12)).x(), f.cell(3)->mapToGlobal(QPoint(8, 12)).y()),
             row->child(3));

    // The road of one click: the message wraps past cell 25, and the row
    // reads it whole, from the cell after the next start round.
    f.click(f.cell(20));
    WindowFixture::type(f.entry(), QStringLiteral("ЗДРАВЕЙ СВЯТ"));
    f.click(f.button(0));
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Полета от 21 до 7: ЗДРАВЕЙ СВЯТ"));
    f.click(f.cell(10));
    WindowFixture::type(f.entry(), QStringLiteral("Я"));
    f.click(f.button(0));
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Полета от 21 до 11: ЗДРАВЕЙ СВЯТ   Я"));
    f.click(f.button(1));
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Редица от 25 полета, всички празни"));
}

void AccessibilityTest::announcementTexts_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("said");

    QTest::newRow("wrapped") << "ЗДРАВЕЙ СВЯТ" << 7
                             << "Поставено в полета от 21 до 7: ЗДРАВЕЙ СВЯТ. Следващото начало е 8.";
    QTest::newRow("one character") << "Я" << 1 << "Поставено в поле 1: Я. Следващото начало е 2.";
    QTest::newRow("to the last cell") << "АБВ" << 0 << "Поставено в полета от 23 до 25: АБВ. Следващото начало е 1.";
    QTest::newRow("25 characters round") << QString(25, u'Ж') << 4
                                         << QStringLiteral("Поставено в полета от 5 до 4: ") + QString(25, u'Ж')
            + QStringLiteral(". Следващото начало е 5.");
    QTest::newRow("cut at 25") << QString(30, u'Ж') << 4
                               << QStringLiteral("Поставено в полета от 5 до 4: ") + QString(25, u'Ж')
            + QStringLiteral(". Следващото начало е 5.");
    QTest::newRow("an emoji is one cell") << "😀" << 3 << "Поставено в поле 3: 😀. Следващото начало е 4.";
    QTest::newRow("spaces about it") << " А " << 3 << "Поставено в поле 2: А. Следващото начало е 4.";
    QTest::newRow("spaces at the ends and inside")
        << "  АБ  В " << 17 << "Поставено в полета от 12 до 16: АБ  В. Следващото начало е 18.";
    QTest::newRow("spaces at the ends, round the ring")
        << " АБ " << 1 << "Поставено в полета от 24 до 25: АБ. Следващото начало е 2.";
    QTest::newRow("spaces only")
        << "   " << 3 << "Само интервали в полета от 1 до 3; полетата не се промениха. Следващото начало е 4.";
    QTest::newRow("empty") << "" << 0 << "Нищо не е поставено: бележката е празна.";
    QTest::newRow("no start") << "АБ" << -1 << "Нищо не е поставено: няма начална позиция.";
}

void AccessibilityTest::announcementTexts()
{
    QFETCH(QString, message);
    QFETCH(int, selection);
    QFETCH(QString, said);
    QCOMPARE(Announcements::placed(message, selection), said);
}

// What an input method module does as the focus leaves a line edit: it
// commits the composition that is still open.
class CommitOnFocusOut : public QObject
{
    Q_OBJECT

public:
    explicit CommitOnFocusOut(QObject *parent)
        : QObject(parent)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("БВГД"));
            QApplication::sendEvent(watched, &commit);
            emit committed();
        }
        return false;
    }

signals:
    void committed();
};

// An input method commits its open composition when the entry box loses the
// focus, and it does so while the window is being closed too. A commit that
// does not fit then is cut, and the window must not answer it: it is on its
// way out (under the sanitizer build, any member of it reached then is an
// error).
void AccessibilityTest::commitOnTheWayOutIsNotAnnounced()
{
    ScreenReaderEar ear;
    auto f = std::make_unique<WindowFixture>();
    CharacterLimitedLineEdit *entry = f->entry();
    entry->setFocus();
    entry->setText(QString(24, u'Я'));
    auto *inputMethod = new CommitOnFocusOut(entry);
    entry->installEventFilter(inputMethod);
    QSignalSpy commits(inputMethod, &CommitOnFocusOut::committed);
    ear.said();
    f.reset();
    QCOMPARE(commits.count(), 1);
    QCOMPARE(ear.said(), QStringList{});
}

// The row read as one line, round the ring from the next start, whatever
// start it is given.
void AccessibilityTest::rowSummaryTexts_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("nextStart");
    QTest::addColumn<QString>("said");
    QStringList empty(CellRow::Size);
    QStringList round = empty;
    round[23] = QStringLiteral("А");
    round[24] = QStringLiteral("Б");
    round[0] = QStringLiteral("В");
    round[2] = QStringLiteral("Г");
    QTest::newRow("all empty") << empty << 0 << "Редица от 25 полета, всички празни";
    QTest::newRow("round the end, a gap read as a space") << round << 3 << "Полета от 24 до 3: АБВ Г";
    QStringList one = empty;
    one[7] = QStringLiteral("Д");
    QTest::newRow("one cell") << one << 7 << "Поле 8: Д";
    for (const int outside : {-1, 25, -26, 1000})
        QTest::addRow("start %d read from the first cell", outside)
            << round << outside << QStringLiteral("Полета от 1 до 25: В Г") + QString(20, u' ') + QStringLiteral("АБ");
    QTest::newRow("fewer captions than cells") << QStringList{QStringLiteral("Ж")} << 0 << "Поле 1: Ж";
}

void AccessibilityTest::rowSummaryTexts()
{
    QFETCH(QStringList, captions);
    QFETCH(int, nextStart);
    QFETCH(QString, said);
    QCOMPARE(Announcements::rowSummary(captions, nextStart), said);
}

void AccessibilityTest::buttonsAreAnnouncedAndNothingShows()
{
    WindowFixture f;
    ScreenReaderEar ear;
    // Pressing a button on a clear row changes nothing on screen but the
    // button's focus: what it says shows nowhere.
    const auto picture = [&f] {
        return f.window->grab().toImage();
    };
    f.button(0)->setFocus();
    const QImage untouched = picture();
    f.click(f.button(0));
    QCOMPARE(ear.said(), QStringList{"Нищо не е поставено: бележката е празна."});
    QCOMPARE(picture(), untouched);
    // The same words again are said again.
    f.click(f.button(0));
    QCOMPARE(ear.said(), QStringList{"Нищо не е поставено: бележката е празна."});
    QCOMPARE(picture(), untouched);

    f.click(f.cell(20));
    WindowFixture::type(f.entry(), QStringLiteral("ЗДРАВЕЙ СВЯТ"));
    f.click(f.button(0));
    QCOMPARE(ear.said(), QStringList{"Поставено в полета от 21 до 7: ЗДРАВЕЙ СВЯТ. Следващото начало е 8."});
    QCOMPARE(f.entry()->text(), QString());
    QCOMPARE(f.nextStart(), qint16(7));

    f.click(f.button(1));
    QCOMPARE(ear.said(), QStringList{"Полетата са изчистени. Началото е 1."});
    f.click(f.button(1));
    QCOMPARE(ear.said(), QStringList{"Полетата са изчистени. Началото е 1."});
    // The box is emptied too, and said to be where it held text.
    WindowFixture::type(f.entry(), QStringLiteral("ОЩЕ"));
    f.click(f.button(1));
    QCOMPARE(ear.said(), QStringList{"Полетата и бележката са изчистени. Началото е 1."});
    QCOMPARE(f.entry()->text(), QString());
}

void AccessibilityTest::limitIsSaidOncePerRefusedEdit()
{
    WindowFixture f;
    ScreenReaderEar ear;
    const QStringList limit{QStringLiteral("Най-много 25 знака.")};
    f.entry()->setFocus();
    WindowFixture::type(f.entry(), QString(25, u'А'));
    QCOMPARE(ear.said(), QStringList());
    WindowFixture::type(f.entry(), QStringLiteral("Б"));
    QCOMPARE(ear.said(), limit);
    WindowFixture::type(f.entry(), QStringLiteral("В"));
    QCOMPARE(ear.said(), limit);

    // A paste that is cut to what fits is one refused edit too.
    f.entry()->clear();
    WindowFixture::type(f.entry(), QString(20, u'А'));
    QCOMPARE(ear.said(), QStringList());
    WindowFixture::paste(f.entry(), QStringLiteral("БВГДЕЖЗ"));
    QCOMPARE(f.entry()->text(), QString(20, u'А') + QStringLiteral("БВГДЕ"));
    QCOMPARE(ear.said(), limit);
    // A line break pasted as a space is no refusal.
    f.entry()->clear();
    WindowFixture::paste(f.entry(), QStringLiteral("А\nБ"));
    QCOMPARE(f.entry()->text(), QStringLiteral("А Б"));
    QCOMPARE(ear.said(), QStringList());
}

void AccessibilityTest::emptyEntryBoxIsNotSelectedIntoOnTab()
{
    WindowFixture f;
    f.list()->setFocus();
    QSignalSpy selections(f.entry(), &QLineEdit::selectionChanged);
    QTest::keyClick(f.list(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.entry());
    QCOMPARE(selections.count(), 0);

    // With text in it, Tab still selects all of it, as a line edit does.
    WindowFixture::type(f.entry(), QStringLiteral("АБ"));
    QTest::keyClick(f.entry(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(f.list(), Qt::Key_Tab);
    QCOMPARE(f.entry()->selectedText(), QStringLiteral("АБ"));
}

// Why the program's list tells which entry is current when it gets the focus
// (FocusReportingList): Qt's own list view, given the focus, reports only itself.
void AccessibilityTest::qtListFocusNamesOnlyTheList()
{
    QWidget window;
    auto *box = new QLineEdit(&window);
    auto *plain = new QListWidget(&window);
    plain->move(0, 40);
    plain->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    plain->setCurrentRow(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();

    ScreenReaderEar ear;
    plain->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(ear.focusReports(plain), QList<int>{-1});
}

void AccessibilityTest::listFocusNamesItsCurrentEntry()
{
    WindowFixture f;
    f.click(f.cell(6));
    ScreenReaderEar ear;
    f.list()->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(ear.focusReports(f.list()), (QList<int>{-1, 6}));
}

// Why the program's list reports no focus while it does not have it, on the
// Qt versions that need it (FocusReportingList): Qt's own list view, its
// current entry moved while the focus is in another control, reports that
// entry as the focus there, and nothing on the others.
void AccessibilityTest::qtListReportsTheFocusWhereItIsNot()
{
    QWidget window;
    auto *box = new QLineEdit(&window);
    auto *plain = new QListWidget(&window);
    plain->move(0, 40);
    plain->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();

    ScreenReaderEar ear;
    plain->setCurrentRow(2);
    QCoreApplication::processEvents();
    QCOMPARE(ear.focusReports(plain), PIMAROK_QT_REPORTS_UNFOCUSED_CURRENT_ENTRY ? QList<int>{2} : QList<int>{});
}

void AccessibilityTest::listMovedFromElsewhereReportsNoFocus()
{
    WindowFixture f;
    f.entry()->setFocus();
    ScreenReaderEar ear;
    f.click(f.cell(6));
    QCoreApplication::processEvents();
    QCOMPARE(f.list()->currentRow(), 6);
    QVERIFY(!f.list()->hasFocus());
    QCOMPARE(ear.focusReports(f.list()), QList<int>{});
}

void AccessibilityTest::everyTextIsReadByEveryBoundary_data()
{
    // Each row: a text, and its pieces by characters, words and sentences;
    // paragraphs and lines hold these texts whole. A word runs to the start
    // of the next.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("characters");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("sentences");

    QTest::newRow("empty") << QString() << QStringList() << QStringList() << QStringList();
    QTest::newRow("punctuation only") << "..." << QStringList{".", ".", "."} << QStringList{"..."}
                                      << QStringList{"..."};
    QTest::newRow("marks only") << "?!" << QStringList{"?", "!"} << QStringList{"?!"} << QStringList{"?!"};
    QTest::newRow("one word") << "ДА" << QStringList{"Д", "А"} << QStringList{"ДА"} << QStringList{"ДА"};
    QTest::newRow("one letter") << "Я" << QStringList{"Я"} << QStringList{"Я"} << QStringList{"Я"};
    QTest::newRow("a space at the end") << "ДА " << QStringList{"Д", "А", " "} << QStringList{"ДА "}
                                        << QStringList{"ДА "};
    QTest::newRow("quoted") << "«Да», каза." << QStringList{"«", "Д", "а", "»", ",", " ", "к", "а", "з", "а", "."}
                            << QStringList{"«", "Да», ", "каза."} << QStringList{"«Да», каза."};
    QTest::newRow("Cyrillic sentences") << "Здравей свят. Как си?"
                                        << QStringList{"З", "д", "р", "а", "в", "е", "й", " ", "с", "в", "я",
                                                       "т", ".", " ", "К", "а", "к", " ", "с", "и", "?"}
                                        << QStringList{"Здравей ", "свят. ", "Как ", "си?"}
                                        << QStringList{"Здравей свят. ", "Как си?"};
    QTest::newRow("letters with marks") << "a\u0301b\u0308\u0323 й" << QStringList{"a\u0301", "b\u0308\u0323", " ", "й"}
                                        << QStringList{"a\u0301b\u0308\u0323 ", "й"}
                                        << QStringList{"a\u0301b\u0308\u0323 й"};
    QTest::newRow("emoji") << "👍🏽 ок 🇧🇬" << QStringList{"👍🏽", " ", "о", "к", " ", "🇧🇬"}
                           << QStringList{"👍🏽 ", "ок 🇧🇬"} << QStringList{"👍🏽 ок 🇧🇬"};
    QTest::newRow("a family of one emoji") << "👨‍👩‍👧" << QStringList{"👨‍👩‍👧"}
                                           << QStringList{"👨‍👩‍👧"} << QStringList{"👨‍👩‍👧"};
}

// Through the real window's objects, as a screen reader asks them: every
// boundary, at, before and after every offset, from before the text to past
// its end.
void AccessibilityTest::everyTextIsReadByEveryBoundary()
{
    QFETCH(QString, text);
    QFETCH(QStringList, characters);
    QFETCH(QStringList, words);
    QFETCH(QStringList, sentences);

    WindowFixture f;
    const QList<QAccessibleInterface *> objects = textObjects(accessible(f.window.get()));
    QCOMPARE(objects.size(), 2);
    for (QAccessibleInterface *object : objects) {
        if (auto *box = qobject_cast<QLineEdit *>(object->object()))
            box->setText(text);
        else if (auto *statement = qobject_cast<QPlainTextEdit *>(object->object()))
            statement->document()->setPlainText(text);
        else
            QFAIL(qPrintable(QStringLiteral("a text object the table does not fill: ")
                             + object->text(QAccessible::Name)));
        QAccessibleTextInterface *reading = object->textInterface();
        QCOMPARE(reading->characterCount(), text.size());
        const QStringList whole = text.isEmpty() ? QStringList() : QStringList{text};
        for (const auto &[type, name] : boundaryTypes()) {
            const QStringList pieces = type == QAccessible::CharBoundary ? characters
                : type == QAccessible::WordBoundary                      ? words
                : type == QAccessible::SentenceBoundary                  ? sentences
                                                                         : whole;
            for (int offset = -3; offset <= text.size() + 2; ++offset) {
                for (const Where where : {Where::At, Where::Before, Where::After}) {
                    const Piece answer = ask(reading, where, offset, type);
                    const Piece wanted = expected(pieces, text, where, offset, type);
                    if (answer != wanted) {
                        const char *asked = where == Where::At ? "at" : where == Where::Before ? "before" : "after";
                        QFAIL(qPrintable(
                            QStringLiteral("%1: the %2 %3 offset %4 is %5, not %6")
                                .arg(object->text(QAccessible::Name), QLatin1StringView(name), QLatin1StringView(asked))
                                .arg(offset)
                                .arg(describe(answer), describe(wanted))));
                    }
                }
            }
        }
    }
}

// The statement as the window shows it: its lines as the box wraps them,
// paragraphs at its line breaks, and every piece of every kind holding the
// offset asked for and meeting the pieces before and after it.
void AccessibilityTest::statementIsReadWholeByEveryBoundary()
{
    WindowFixture f;
    QAccessibleTextInterface *reading = accessible(f.statement())->textInterface();
    const QString text = f.statement()->toPlainText();
    const int length = int(text.size());
    QVERIFY(text.endsWith(u'\n'));

    QStringList paragraphs = text.split(u'\n');
    paragraphs.removeLast();
    for (QString &paragraph : paragraphs)
        paragraph += u'\n';
    for (int offset = -1; offset <= length; ++offset) {
        QCOMPARE(ask(reading, Where::At, offset, QAccessible::ParagraphBoundary),
                 expected(paragraphs, text, Where::At, offset, QAccessible::ParagraphBoundary));
    }

    for (const auto &[type, name] : boundaryTypes()) {
        for (int offset = 0; offset < length; ++offset) {
            const Piece at = ask(reading, Where::At, offset, type);
            QVERIFY2(at.start <= offset && offset < at.end, name);
            QCOMPARE(at.text, text.mid(at.start, at.end - at.start));
            const Piece before = ask(reading, Where::Before, offset, type);
            if (at.start == 0)
                QCOMPARE(before, Piece{});
            else
                QCOMPARE(before, ask(reading, Where::At, at.start - 1, type));
            const Piece after = ask(reading, Where::After, offset, type);
            if (at.end < length)
                QCOMPARE(after, ask(reading, Where::At, at.end, type));
        }
        // Past the final line break the caret stands on an empty line.
        const Piece end = ask(reading, Where::At, length, type);
        if (type == QAccessible::NoBoundary)
            QCOMPARE(end, (Piece{text, 0, length}));
        else if (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary)
            QCOMPARE(end, ask(reading, Where::At, length - 1, type));
        else
            QCOMPARE(end, (Piece{QString(), length, length}));
    }
}

// Why the program reads texts by its own textBoundaries: Qt's own interface
// for a line edit, asked for the word at the end of its text, never returns
// (Qt 6.4.2 and 6.8.2 alike, also for sentences at the end and for words in
// punctuation only; Qt 6.11.2 answers, if with an empty word). It is asked in a child process, which
// is ended once it has spun a while; a Qt before 6.11 that answers, or one
// from 6.11 on that does not, makes this fail.
void AccessibilityTest::qtWordAtTheEndNeverReturns()
{
    constexpr auto child = "PIMAROK_ASK_QT_FOR_THE_LAST_WORD";
    if (qEnvironmentVariableIsSet(child)) {
        QLineEdit box(QStringLiteral("ДА"));
        box.show();
        QAccessibleTextInterface *reading = accessible(&box)->textInterface();
        QVERIFY(reading);
        std::fputs("asking\n", stdout);
        std::fflush(stdout);
        int start = -1;
        int end = -1;
        const QString word = reading->textAtOffset(2, QAccessible::WordBoundary, &start, &end);
        std::fprintf(stdout, "answered \"%s\" [%d, %d)\n", qPrintable(word), start, end);
        std::fflush(stdout);
        return;
    }
    QProcess asker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(child), QStringLiteral("1"));
    asker.setProcessEnvironment(environment);
    asker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // qemu-user, under which the arm64 build's tests run, cannot start a
    // child process the way QProcess does; the native builds show the fault.
    if (qEnvironmentVariableIsSet("PIMAROK_TEST_EMULATOR"))
        QSKIP("a child process cannot be started under the emulator");
    asker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("qtWordAtTheEndNeverReturns")});
    QVERIFY(asker.waitForStarted());
    // Windows' standard output ends the line with "\r\n".
    QByteArray said;
    while (!said.contains("asking") && asker.waitForReadyRead(60000))
        said += asker.readAllStandardOutput();
    QVERIFY2(said.contains("asking"), said.constData());
    const bool answered = asker.waitForFinished(3000);
    said += asker.readAllStandardOutput();
    asker.kill();
    asker.waitForFinished();
    QVERIFY2(answered == (QT_VERSION >= QT_VERSION_CHECK(6, 11, 0)), said.constData());
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
