// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// What a screen reader learns through Qt's accessibility interface.

#include "window_fixture.h"

#include <QAccessible>
#include <QRegularExpression>

using namespace pimarok;

namespace {

QAccessibleInterface *accessible(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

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
        order.append(child->object()->objectName());
    }
    QStringList expected{QStringLiteral("Label1_0")};
    for (int i = 0; i < CellRow::Size; ++i)
        expected.append(QStringLiteral("Label2_%1").arg(i));
    expected += QStringList{"Label1_1", "Label1_2", "List1", "Text2", "Command1_0", "Command1_1", "Text1_0"};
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

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
