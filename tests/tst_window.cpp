// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The main window on the offscreen platform: its layout, start-up state and
// handlers, driven through real mouse clicks and key presses.

#include "window_fixture.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <initializer_list>

using namespace pimarok;

namespace {

// The point is in the widget's own coordinates. It matches a pixel of the picture at a scale of 1,
// since the picture is indexed in device pixels.
QColor pixelAt(QWidget *widget, QPoint point) { return widget->grab().toImage().pixelColor(point); }

// Left edge of cell i in logical pixels: 240 + 295 x i twips, rounded to nearest.
int cellLeft(int i) { return int(std::lround((240 + 295 * i) / 15.0)); }

} // namespace

// Each slot that needs the window builds its own WindowFixture, so no test depends on the row,
// start or focus another left behind. The clipboard is shared by the process, and the tests that
// read it copy to it first. A slot ending in _data supplies the rows for the slot of the same name
// without that ending.
class WindowTest : public QObject
{
    Q_OBJECT

public:
    explicit WindowTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void startUpState();
    void designedControls_data();
    void designedControls();
    void frameAndFont();
    void statementText();
    void roadOfOneClick();
    void cellClicks_data();
    void cellClicks();
    void clicksAtACellsEdge_data();
    void clicksAtACellsEdge();
    void qtChildAtEndsAtTheLastPixelsEdge();
    void captionsKeepClearOfTheBorder_data();
    void captionsKeepClearOfTheBorder();
    void keyboardSelectionMovesStart();
    void selectedEntryCannotBeDeselected_data();
    void selectedEntryCannotBeDeselected();
    void enterAndClearButtons();
    void enterAndEscapePressNothing();
    void rowKeyChangesNothingOnScreen();
    void tabCycle();
    void statementIsReadOnly();
    void statementCaretMovesByKeyboard();
    void stackingOrder();
};

void WindowTest::startUpState()
{
    WindowFixture f;
    QVERIFY(f.ok);

    // The count catches a surplus cell, which the loop over the indices 0 to 24 would miss.
    const auto cells = f.window->findChildren<CellLabel *>();
    QCOMPARE(cells.size(), 25);
    for (int i = 0; i < 25; ++i) {
        CellLabel *cell = f.cell(i);
        QVERIFY2(cell, qPrintable(QString::number(i)));
        // The step between cells is 295 / 15 = 19.67 pixels, so rounding makes the gaps uneven.
        // Cells 0, 1 and 2 start at 16, 36 and 55; with a width of 17 this leaves 3 pixels after
        // cell 0 and 2 after cell 1.
        QCOMPARE(cell->geometry(), QRect(cellLeft(i), 32, 17, 25));
        QVERIFY(cell->isVisible());
        QVERIFY(cell->isEnabled());
        QCOMPARE(cell->text(), QString());
        QCOMPARE(f.cellColour(i), QColor(0, 255, 0));
        // The painted pixel is checked besides the colour the fixture reports; (8, 12) is the
        // centre of a 17 x 25 cell.
        QCOMPARE(pixelAt(cell, {8, 12}), QColor(0, 255, 0));
        QCOMPARE(cell->frameShape(), QFrame::Box);
        QCOMPARE(cell->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QVERIFY(f.window->rect().contains(cell->geometry()));
    }
    // QRect::right() is the last column inside the rectangle, hence the extra 1. Cell 24 starts at
    // 488 and ends at column 504, and 524 - 504 - 1 = 19.
    QCOMPARE(f.window->width() - f.cell(24)->geometry().right() - 1, 19);

    QStringList entries;
    for (int row = 0; row < f.list()->count(); ++row)
        entries << f.list()->item(row)->text();
    QStringList expected;
    for (int n = 1; n <= 25; ++n)
        expected << QString::number(n);
    QCOMPARE(entries, expected);
    // The current row and the selected item are separate states in a QListWidget, so both are
    // checked.
    QCOMPARE(f.list()->currentRow(), 0);
    QVERIFY(f.list()->item(0)->isSelected());
    QCOMPARE(f.nextStart(), qint16(0));
    QCOMPARE(f.entry()->text(), QString());
    // The window remembers its focus widget even while inactive; the application has one only when
    // the window is active. The two checks together show that typing would reach the statement.
    QCOMPARE(f.window->focusWidget(), f.statement());
    QCOMPARE(QApplication::focusWidget(), f.statement());
    // 25 entries do not fit into the list's height: it scrolls.
    QVERIFY(f.list()->verticalScrollBar()->maximum() > 0);
}

// A default QColor marks a control whose face is not sampled, and its sample point is then unused.
// The text column is compared for labels and push buttons alone.
void WindowTest::designedControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QPoint>("sample"); // inside the control, away from its text and border
    QTest::addColumn<QString>("text");

    const QColor heading(255, 192, 128);
    QTest::newRow("Чисти") << "Command1_1" << QRect(336, 136, 105, 25) << QColor(255, 0, 0) << QPoint(6, 12) << "Чисти";
    QTest::newRow("Въведи") << "Command1_0" << QRect(136, 136, 105, 25) << QColor(128, 255, 128) << QPoint(6, 12)
                            << "Въведи";
    QTest::newRow("entry box") << "Text2" << QRect(136, 96, 305, 27) << QColor() << QPoint() << "";
    QTest::newRow("list") << "List1" << QRect(64, 96, 57, 61) << QColor() << QPoint() << "";
    QTest::newRow("statement") << "Text1_0" << QRect(16, 168, 497, 169) << QColor() << QPoint() << "";
    QTest::newRow("entry heading") << "Label1_2" << QRect(136, 72, 305, 25) << heading << QPoint(2, 22)
                                   << "Съдържание на бележката";
    QTest::newRow("cell 0") << "Label2_0" << QRect(16, 32, 17, 25) << QColor(0, 255, 0) << QPoint(8, 12) << "";
    QTest::newRow("list heading") << "Label1_1" << QRect(64, 72, 57, 25) << heading << QPoint(2, 22) << "Начало";
    QTest::newRow("title") << "Label1_0" << QRect(88, 0, 305, 25) << heading << QPoint(2, 22) << "Пимарок";
}

void WindowTest::designedControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QColor, face);
    QFETCH(QPoint, sample);
    QFETCH(QString, text);

    WindowFixture f;
    QWidget *widget = f.control(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    // The second sample mirrors the first across the control's width, so a face painted on one
    // side only would fail. For the button "Чисти", 105 pixels wide, the columns are 6 and 98.
    if (face.isValid()) {
        QCOMPARE(pixelAt(widget, sample), face);
        QCOMPARE(pixelAt(widget, {widget->width() - 1 - sample.x(), sample.y()}), face);
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        // Tests single flags, so other alignment flags may be set too; startUpState compares the
        // cells' alignment exactly.
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        QVERIFY(label->alignment() & Qt::AlignTop);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), text);
        // A default or auto-default button in a dialog is pressed by Enter from another control.
        // enterAndEscapePressNothing checks the same rule through the keys.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void WindowTest::frameAndFont()
{
    WindowFixture f;
    QCOMPARE(f.window->objectName(), QStringLiteral("Pimarok"));
    // Equal minimum, maximum and current sizes are what keep the user from resizing the window.
    QCOMPARE(f.window->size(), QSize(524, 345));
    QCOMPARE(f.window->minimumSize(), QSize(524, 345));
    QCOMPARE(f.window->maximumSize(), QSize(524, 345));
    QVERIFY(f.window->windowTitle().endsWith(QStringLiteral("  ЗИВ - буква в определена позиция")));
    // The expected ending itself begins with two spaces, so this check also proves that some other
    // text comes before it.
    QVERIFY(!f.window->windowTitle().startsWith(QLatin1Char(' ')));
    const Qt::WindowFlags flags = f.window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(f.window->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});

    // Window background, sampled between the controls.
    QCOMPARE(pixelAt(f.window.get(), {4, 100}), QColor(192, 192, 255));
    // Cell 0 covers columns 16 to 32 and cell 1 starts at 36, so column 34 is the middle of the
    // gap.
    QCOMPARE(pixelAt(f.window.get(), {34, 44}), QColor(192, 192, 255)); // between cells 0 and 1

    const QFont font = f.window->font();
    // QFont::family() returns the family asked for, not the face the system matched, so this holds
    // on a machine without that font too.
    QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(font.pointSize(), 12);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    // Keeping the list in a const variable of the loop lets the range-for iterate without
    // detaching it.
    for (const QList<QWidget *> children = f.window->findChildren<QWidget *>(); QWidget * child : children)
        QCOMPARE(child->font(), font);
    // Whatever face the system chose for it shows Cyrillic.
    QVERIFY(QFontMetrics(font).inFontUcs4(U'Ж'));
}

void WindowTest::statementText()
{
    WindowFixture f;
    const QString text = f.statement()->toPlainText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 7); // six lines and the empty one after the last break
    QVERIFY(lines.first().startsWith(QStringLiteral("В едно семейство")));
    QCOMPARE(lines.at(2).trimmed(), QStringLiteral("Тема на проекта: Пимарок."));
    QVERIFY(lines.last().trimmed().isEmpty());
    QCOMPARE(f.statement()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(f.statement()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(f.statement()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A maximum above 0 means that the text is longer than the box, so the scroll bar has
    // somewhere to go.
    QVERIFY(f.statement()->verticalScrollBar()->maximum() > 0);
    // The reader starts at the beginning of the text, with nothing to undo.
    QCOMPARE(f.statement()->textCursor().position(), 0);
    QCOMPARE(f.statement()->verticalScrollBar()->value(), 0);
    QVERIFY(!f.statement()->document()->isUndoAvailable());
}

// Follows one message from choosing the start to the state after it is placed, with a start late
// enough for the text to wrap round the end of the row.
void WindowTest::roadOfOneClick()
{
    WindowFixture f;
    f.click(f.cell(20));
    QCOMPARE(f.list()->currentItem()->text(), QStringLiteral("21"));
    QCOMPARE(f.nextStart(), qint16(20));

    f.click(f.entry());
    WindowFixture::type(f.entry(), QStringLiteral("ЗДРАВЕЙ СВЯТ"));
    QCOMPARE(f.entry()->text(), QStringLiteral("ЗДРАВЕЙ СВЯТ"));
    f.click(f.button(0));

    // The 12 characters start at cell 20: "ЗДРАВ" fills 20 to 24, "ЕЙ" goes on in 0 and 1, the
    // space falls on 2 and "СВЯТ" takes 3 to 6. The fixture gives an empty cell as a dot, so the
    // space looks like one here; its colour is checked below.
    QCOMPARE(f.row(), QStringLiteral("ЕЙ.СВЯТ.............ЗДРАВ"));
    const QColor colour = f.cellColour(20);
    for (int cell : {20, 21, 22, 23, 24, 0, 1, 3, 4, 5, 6})
        QCOMPARE(f.cellColour(cell), colour);
    // The colour is random, so the test holds each component to its range and not to a value.
    for (int component : {colour.red(), colour.green(), colour.blue()})
        QVERIFY(component >= 50 && component <= 150);
    // The space takes up a cell but leaves it in the start-up green.
    QCOMPARE(f.cellColour(2), QColor(0, 255, 0));
    QCOMPARE(pixelAt(f.cell(22), {8, 20}), colour);
    // The next start is the cell after the last character, counted round the row: (20 + 12) mod 25
    // = 7. The list counts from 1 and so shows 8.
    QCOMPARE(f.nextStart(), qint16(7));
    QCOMPARE(f.list()->currentItem()->text(), QStringLiteral("8"));
    QCOMPARE(f.entry()->text(), QString());
}

void WindowTest::cellClicks_data()
{
    QTest::addColumn<int>("cell");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 12;
    QTest::newRow("last") << 24;
}

void WindowTest::cellClicks()
{
    QFETCH(int, cell);
    WindowFixture f;
    // Two letters move the start to cell 2, which is none of the tested cells, so each data row
    // needs the click to move it. They also give the row some content that a click could disturb.
    WindowFixture::type(f.entry(), QStringLiteral("АБ"));
    f.click(f.button(0));
    const QString before = f.row();

    f.click(f.cell(cell));
    QCOMPARE(f.nextStart(), qint16(cell));
    QCOMPARE(f.list()->currentItem()->text(), QString::number(cell + 1));
    f.click(f.cell(cell)); // clicking the start cell again changes nothing
    QCOMPARE(f.nextStart(), qint16(cell));
    QCOMPARE(f.row(), before);
}

// Through the window, as the platform delivers a click: the window finds the
// cell under the pointer.
void WindowTest::clicksAtACellsEdge_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("start");
    // Cell 5 starts at 1715 / 15 = 114.33, rounded to 114, and covers columns 114 to 130 and rows
    // 32 to 56. Cell 6 starts at 134, so columns 131 to 133 belong to neither. An expected start
    // of 0 is the start-up value, left alone because the click hit no cell.
    const int left = cellLeft(5);
    QTest::newRow("left border") << QPoint(left, 44) << 5;
    QTest::newRow("right border") << QPoint(left + 16, 44) << 5;
    QTest::newRow("top left corner") << QPoint(left, 32) << 5;
    QTest::newRow("bottom right corner") << QPoint(left + 16, 56) << 5;
    QTest::newRow("gap after it") << QPoint(left + 17, 44) << 0;
    QTest::newRow("gap before the next") << QPoint(cellLeft(6) - 1, 44) << 0;
    QTest::newRow("next one's left border") << QPoint(cellLeft(6), 44) << 6;
    QTest::newRow("just above") << QPoint(left + 8, 31) << 0;
}

void WindowTest::clicksAtACellsEdge()
{
    QFETCH(QPoint, point);
    QFETCH(int, start);
    WindowFixture f;
    QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {}, point);
    QCOMPARE(f.nextStart(), qint16(start));
}

// Why a cell's widget reaches a logical pixel past its last device pixel on
// Qt 6.8: the mouse goes to the widget that childAt(QPointF) finds, and that
// ends a widget at the left and top edge of its last logical pixel, so at a
// fractional scale a click on the cell's last device pixels would miss it.
void WindowTest::qtChildAtEndsAtTheLastPixelsEdge()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QWidget parent;
    parent.resize(40, 40);
    auto *child = new QWidget(&parent);
    child->setGeometry(10, 10, 10, 10);
    // The child covers 10 up to 20 on both axes. The two overloads agree on the whole pixel 19,
    // but 19.5 still lies inside the child and the QPointF overload finds nothing there. If these
    // checks fail on a newer Qt, the reason given above for the cell's extra reach has changed.
    QCOMPARE(parent.childAt(QPoint(19, 19)), child);
    QCOMPARE(parent.childAt(QPointF(19, 19)), child);
    QCOMPARE(parent.childAt(QPointF(19.5, 15)), nullptr);
    QCOMPARE(parent.childAt(QPointF(15, 19.5)), nullptr);
#else
    QSKIP("Qt before 6.8 routes the mouse by the position rounded to a whole logical pixel");
#endif
}

void WindowTest::captionsKeepClearOfTheBorder_data()
{
    // The second column tells whether captionScale() must be below 1 for that caption. Which
    // characters need it depends on the widths of the font in use, so another font can change
    // these expectations.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("narrowed");
    QTest::newRow("А") << QStringLiteral("А") << false;
    QTest::newRow("и") << QStringLiteral("и") << false;
    QTest::newRow(".") << QStringLiteral(".") << false;
    QTest::newRow("Щ") << QStringLiteral("Щ") << true;
    QTest::newRow("Ю") << QStringLiteral("Ю") << true;
    QTest::newRow("Ш") << QStringLiteral("Ш") << true;
    QTest::newRow("—") << QStringLiteral("—") << true;
    QTest::newRow("Ю with an accent") << QStringLiteral("Ю\u0301") << true;
}

// The border stays whole and the pixel inside it the cell's colour: no ink
// touches it. A character that fits is drawn as it always was.
void WindowTest::captionsKeepClearOfTheBorder()
{
    QFETCH(QString, caption);
    QFETCH(bool, narrowed);
    WindowFixture f;
    CellLabel *cell = f.cell(3);
    // Grey differs from the black of the border, so the rings checked below can be told apart. The
    // caption is set directly on the cell, without going through the entry box.
    cell->setBackground(QColor(100, 100, 100));
    cell->setCaption(caption);
    QCOMPARE(cell->captionScale() < 1, narrowed);
    const QImage picture = cell->grab().toImage();
    int ink = 0;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 17; ++x) {
            // The distance to the nearest edge: 0 on the border, 1 on the ring just inside it,
            // more further in. For (1, 12) it is min(1, 15, 12, 12) = 1, and for the centre (8,
            // 12) it is 8.
            const int depth = std::min({x, 16 - x, y, 24 - y});
            const QColor pixel = picture.pixelColor(x, y);
            if (depth == 0)
                QCOMPARE(pixel, QColor(Qt::black));
            else if (depth == 1)
                QCOMPARE(pixel, QColor(100, 100, 100));
            else
                ink += pixel != QColor(100, 100, 100);
        }
    }
    // A cell that drew no caption would pass both ring checks, so some ink must be found further
    // in.
    QVERIFY(ink > 0);
}

void WindowTest::keyboardSelectionMovesStart()
{
    WindowFixture f;
    f.list()->setFocus();
    QTest::keyClick(f.list(), Qt::Key_Down);
    QCOMPARE(f.nextStart(), qint16(1));
    QTest::keyClick(f.list(), Qt::Key_End);
    QCOMPARE(f.nextStart(), qint16(24));
    // How far Page Up goes depends on how many entries are visible, so the start is compared with
    // the list's own row and not with a fixed number.
    QTest::keyClick(f.list(), Qt::Key_PageUp);
    QCOMPARE(f.nextStart(), qint16(f.list()->currentRow()));
    QTest::keyClick(f.list(), Qt::Key_Home);
    QCOMPARE(f.nextStart(), qint16(0));

    // visualItemRect() is in the viewport's coordinates, so the click has to go to the viewport
    // and not to the list. Home has just scrolled the third entry into view.
    const QRect third = f.list()->visualItemRect(f.list()->item(2));
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(f.nextStart(), qint16(2));
}

void WindowTest::selectedEntryCannotBeDeselected_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("Ctrl+click") << false;
    QTest::newRow("Ctrl+Space") << true;
}

// A single-selection list box keeps one entry selected whatever the user
// does; Qt's list would let Ctrl deselect it and "Въведи" would then lose the
// typed text without a sign.
void WindowTest::selectedEntryCannotBeDeselected()
{
    QFETCH(bool, byKeyboard);
    WindowFixture f;
    // Selects the fourth entry first, because Ctrl deselects only what is already selected.
    f.click(f.cell(3));
    f.list()->setFocus();
    if (byKeyboard) {
        QTest::keyClick(f.list(), Qt::Key_Space, Qt::ControlModifier);
    } else {
        const QRect fourth = f.list()->visualItemRect(f.list()->item(3));
        QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, Qt::ControlModifier, fourth.center());
    }
    QCOMPARE(f.list()->selectedItems(), QList<QListWidgetItem *>{f.list()->item(3)});
    QCOMPARE(f.nextStart(), qint16(3));

    WindowFixture::type(f.entry(), QStringLiteral("НИЩО"));
    f.click(f.button(0));
    // Shows that the typed text was not lost: from start 3 the four letters fill cells 3 to 6, and
    // the start moves on to 7.
    QCOMPARE(f.row(), QStringLiteral("...НИЩО.................."));
    QCOMPARE(f.nextStart(), qint16(7));
    QVERIFY(f.list()->item(7)->isSelected());
}

void WindowTest::enterAndClearButtons()
{
    WindowFixture f;
    // An empty message must neither write a cell nor move the start.
    f.click(f.button(0)); // empty box: nothing changes
    QCOMPARE(f.row(), QString(25, QLatin1Char('.')));
    QCOMPARE(f.nextStart(), qint16(0));

    WindowFixture::type(f.entry(), QStringLiteral("МАМА"));
    f.click(f.button(0));
    // Kept to show later that placing a second message leaves the colour of the first one's cells
    // alone.
    const QColor first = f.cellColour(0);
    QCOMPARE(f.row().left(5), QStringLiteral("МАМА."));
    QCOMPARE(f.nextStart(), qint16(4));

    WindowFixture::type(f.entry(), QStringLiteral("ТАТЕ"));
    f.click(f.button(0));
    QCOMPARE(f.row().left(9), QStringLiteral("МАМАТАТЕ."));
    QCOMPARE(f.cellColour(3), first);

    // Typed but not entered, so the checks below show that clearing empties the box as well as the
    // row, the colours and the start.
    WindowFixture::type(f.entry(), QStringLiteral("изгубено"));
    f.click(f.button(1));
    QCOMPARE(f.row(), QString(25, QLatin1Char('.')));
    for (int i = 0; i < 25; ++i)
        QCOMPARE(f.cellColour(i), QColor(0, 255, 0));
    QCOMPARE(f.entry()->text(), QString());
    QCOMPARE(f.nextStart(), qint16(0));
    QCOMPARE(f.list()->currentRow(), 0);
}

void WindowTest::enterAndEscapePressNothing()
{
    WindowFixture f;
    // The spies count the clicks themselves, so a press that had no visible effect would still be
    // noticed.
    QSignalSpy enter(f.button(0), &QPushButton::clicked);
    QSignalSpy clear(f.button(1), &QPushButton::clicked);
    f.entry()->setFocus();
    WindowFixture::type(f.entry(), QStringLiteral("ДА"));
    QTest::keyClick(f.entry(), Qt::Key_Return);
    // Qt reports Return on the main keyboard and Enter on the keypad as different keys, so both
    // are tried.
    QTest::keyClick(f.entry(), Qt::Key_Enter);
    QTest::keyClick(f.entry(), Qt::Key_Escape);
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QCOMPARE(enter.count(), 0);
    QCOMPARE(clear.count(), 0);
    QCOMPARE(f.entry()->text(), QStringLiteral("ДА"));
    QCOMPARE(f.row(), QString(25, QLatin1Char('.')));
}

// F5 only speaks the row: from every control that takes the focus, it
// presses no button and leaves the focus, the box, the row and the start.
void WindowTest::rowKeyChangesNothingOnScreen()
{
    WindowFixture f;
    QSignalSpy enter(f.button(0), &QPushButton::clicked);
    QSignalSpy clear(f.button(1), &QPushButton::clicked);
    // A start other than 0 and a filled box make any reset visible, since these values differ from
    // the start-up state.
    f.list()->setCurrentRow(20);
    WindowFixture::type(f.entry(), QStringLiteral("ДА"));
    const QString row = f.row();
    for (QWidget *control :
         std::initializer_list<QWidget *>{f.statement(), f.list(), f.entry(), f.button(0), f.button(1)}) {
        control->setFocus();
        // Read after the focus has moved, so the comparison below covers the key press alone.
        const int caret = f.statement()->textCursor().position();
        QTest::keyClick(control, Qt::Key_F5);
        QCOMPARE(QApplication::focusWidget(), control);
        QCOMPARE(f.statement()->textCursor().position(), caret);
    }
    QCOMPARE(enter.count(), 0);
    QCOMPARE(clear.count(), 0);
    QCOMPARE(f.entry()->text(), QStringLiteral("ДА"));
    QCOMPARE(f.row(), row);
    QCOMPARE(f.list()->currentRow(), 20);
    QCOMPARE(f.nextStart(), qint16(20));
}

void WindowTest::tabCycle()
{
    WindowFixture f;
    // The statement stands at both ends of the list, so the first loop walks the full cycle and
    // ends where it began.
    const QList<QWidget *> order{f.statement(), f.list(), f.entry(), f.button(0), f.button(1), f.statement()};
    QCOMPARE(QApplication::focusWidget(), order.first());
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order.at(i));
    }
    // Starts at the last but one entry, index 4, because the focus is already on the statement at
    // index 5; it then goes back to index 0.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order.at(i));
    }
}

void WindowTest::statementIsReadOnly()
{
    WindowFixture f;
    QPlainTextEdit *statement = f.statement();
    const QString before = statement->toPlainText();
    statement->setFocus();
    WindowFixture::type(statement, QStringLiteral("X"));
    QTest::keyClick(statement, Qt::Key_Backspace);
    QTest::keyClick(statement, Qt::Key_Delete);
    WindowFixture::paste(statement, QStringLiteral("поставено"));
    QTest::keyClick(statement, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(statement->toPlainText(), before);

    // Selecting and copying still work.
    QTest::keyClick(statement, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(statement, Qt::Key_C, Qt::ControlModifier);
    // Comparing with a prefix of the clipboard's own length would also hold for an empty
    // clipboard; the check after it rules that out.
    QCOMPARE(QGuiApplication::clipboard()->text(), before.left(QGuiApplication::clipboard()->text().size()));
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("В едно семейство")));
}

// Read-only, with a caret that the keys move and that Shift selects with.
void WindowTest::statementCaretMovesByKeyboard()
{
    WindowFixture f;
    QPlainTextEdit *statement = f.statement();
    const QString text = statement->toPlainText();
    QCOMPARE(QApplication::focusWidget(), statement);
    // textCursor() returns a copy, so the position has to be asked for again after each key.
    const auto caret = [statement] {
        return statement->textCursor().position();
    };
    const auto key = [statement](Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(statement, pressed, modifiers);
    };
    QCOMPARE(caret(), 0);

    key(Qt::Key_Right);
    QCOMPARE(caret(), 1);
    key(Qt::Key_Left);
    QCOMPARE(caret(), 0);
    key(Qt::Key_End);
    const int firstLineEnd = caret();
    // The statement wraps at the widget's width, so End stops before the first line break of the
    // text itself.
    QVERIFY(firstLineEnd > 10 && firstLineEnd < text.indexOf(u'\n')); // the end of the wrapped line
    key(Qt::Key_Home);
    QCOMPARE(caret(), 0);
    key(Qt::Key_Down);
    // From the start of one wrapped line Down goes to the start of the next, close to where the
    // first line ended. The margin of 5 saves the test from depending on the exact position.
    QVERIFY(caret() > firstLineEnd - 5);
    key(Qt::Key_Up);
    QCOMPARE(caret(), 0);
    key(Qt::Key_PageDown);
    const int pageDown = caret();
    // A page must cover several wrapped lines, more than three times the length of the first one,
    // or the key would have acted much like Down.
    QVERIFY(pageDown > firstLineEnd * 3);
    key(Qt::Key_PageUp);
    QVERIFY(caret() < pageDown);
    key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(caret(), int(text.size()));
    key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(caret(), 0);

    // Shift selects; Ctrl+C copies the selection, Ctrl+A selects everything.
    for (int i = 0; i < 7; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    // selectedText() gives a paragraph break as U+2029 and not as a newline. Seven characters stay
    // inside the first line, so a direct comparison with the plain text works.
    QCOMPARE(statement->textCursor().selectedText(), text.left(7));
    key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text.left(7));
    key(Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(statement->textCursor().selectedText().size() > 7);
    key(Qt::Key_A, Qt::ControlModifier);
    // With the whole text selected, positions are compared and not the text, which would differ at
    // its line breaks.
    QCOMPARE(statement->textCursor().selectionStart(), 0);
    QCOMPARE(statement->textCursor().selectionEnd(), int(text.size()));

    // No key changes the text: typing, deleting, cutting, pasting, undoing.
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Home, Qt::ShiftModifier);
    WindowFixture::type(statement, QStringLiteral("Х"));
    key(Qt::Key_Backspace);
    key(Qt::Key_Delete);
    key(Qt::Key_Return);
    key(Qt::Key_X, Qt::ControlModifier);
    WindowFixture::paste(statement, QStringLiteral("поставено"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(statement->toPlainText(), text);
    // Equal text alone could hide an edit that was then undone; an empty undo history shows that
    // no edit was recorded.
    QVERIFY(!statement->document()->isUndoAvailable());
}

void WindowTest::stackingOrder()
{
    WindowFixture f;
    // The headings' bottom pixel row lies under the list and the entry box.
    QWidget *atListTop = f.window->childAt(80, 96);
    // The headings begin at row 72 and are 25 high, so they reach row 96, where the list and the
    // entry box begin. At these points the control on top decides what childAt() returns.
    QWidget *atEntryTop = f.window->childAt(200, 96);
    // childAt() returns the innermost widget, which for a list may be its viewport, so a
    // descendant is accepted too.
    QVERIFY(atListTop == f.list() || f.list()->isAncestorOf(atListTop));
    QVERIFY(atEntryTop == f.entry());
    // Children are stacked bottom to top: every label before every other control.
    const QObjectList children = f.window->children();
    // The start values let the final comparison hold when there is no label or no other control.
    // Children that are not widgets are skipped, as they have no place in the stacking.
    qsizetype lastLabel = -1;
    qsizetype firstOther = children.size();
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (qobject_cast<QLabel *>(children.at(i)))
            lastLabel = i;
        else if (qobject_cast<QWidget *>(children.at(i)))
            firstOther = std::min(firstOther, i);
    }
    QVERIFY(lastLabel < firstOther);
}

// Creates a QApplication, which widgets need, before running the slots.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
