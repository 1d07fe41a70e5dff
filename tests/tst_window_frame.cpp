// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The main window as a desktop's top-level window: it leaves a maximised or
// full-screen state at once, and where the program draws its own title bar
// (Wayland), that bar holds icon, caption and close button and nothing else.

#include "desktop_title_style.h"
#include "elided_caption.h"
#include "pimarok_window.h"
#include "title_bar.h"
#include "title_bar_colours.h"
#include "titled_frame.h"
#include "window_state_keeper.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace pimarok;

namespace {

// Client area the tests expect the window to keep. The frame's 526 by 347 plus the bar's height,
// checked further down, is this size with one pixel of border on each side: 524 + 2 and 345 + 2.
const QSize DesignedClientSize(524, 345);

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without that ending. Every test that needs a window or frame builds its own, so
// no widget state passes from one to the next.
class WindowFrameTest : public QObject
{
    Q_OBJECT

public:
    explicit WindowFrameTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void refusedStates_data();
    void refusedStates();
    void titledFrameHoldsTheWindow();
    void titleBarHasOnlyTheCloseButton();
    void closeButtonClosesTheWindow();
    void doubleClickLeavesTheWindowAlone();
    void titleBarShowsWhetherTheWindowIsActive();
    void titleBarColoursAreLegible_data();
    void titleBarColoursAreLegible();
    void captionIsWholeOrElided_data();
    void captionIsWholeOrElided();
    void gnomeFontDescriptionsAreRead_data();
    void gnomeFontDescriptionsAreRead();
};

void WindowFrameTest::refusedStates_data()
{
    QTest::addColumn<Qt::WindowStates>("requested");
    QTest::addColumn<Qt::WindowStates>("kept");
    // The single flags are wrapped in Qt::WindowStates because the type streamed into a row must
    // match the type of its column.
    QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized) << Qt::WindowStates();
    QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen) << Qt::WindowStates();
    QTest::newRow("both") << (Qt::WindowMaximized | Qt::WindowFullScreen) << Qt::WindowStates();
    // Only the refused part of a combined request goes: the maximised bit is dropped and the
    // minimised bit stays, so resetting to no state at all would fail this row.
    QTest::newRow("minimised and maximised")
        << (Qt::WindowMinimized | Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowMinimized);
    QTest::newRow("minimised") << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowMinimized);
}

// The platform reports a state change as it would for a window manager's
// request; the keeper answers before the change has returned.
void WindowFrameTest::refusedStates()
{
    QFETCH(Qt::WindowStates, requested);
    QFETCH(Qt::WindowStates, kept);
    Pimarok window;
    new WindowStateKeeper(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A control's position is noted as well as the window's size, since the size could come back
    // right while the contents had been moved.
    const QPoint place = window.findChild<QWidget *>(QStringLiteral("Command1_0"))->pos();

    window.setWindowState(requested);
    // No events are processed between the request and this check, so a keeper that answered
    // through a posted event or a timer would fail here.
    QCOMPARE(window.windowState(), kept);
    QCOMPARE(window.size(), DesignedClientSize);
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("Command1_0"))->pos(), place);
}

void WindowFrameTest::titledFrameHoldsTheWindow()
{
    // On the heap because the frame becomes its parent and deletes it. A window on the stack would
    // be destroyed twice.
    auto *window = new Pimarok;
    TitledFrame frame(window);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(window->parentWidget() == &frame);
    QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(frame.windowTitle(), window->windowTitle());
    QCOMPARE(window->size(), DesignedClientSize);
    const auto *bar = frame.findChild<TitleBar *>();
    QVERIFY(bar->height() >= TitleBar::MinimumHeight);
    QCOMPARE(bar->pos(), QPoint(1, 1));
    // The window starts directly under the bar, inside the border. With a bar 30 pixels high it
    // sits at (1, 31), and the frame is 31 + 345 + 1 = 377 high, which is the 347 + 30 expected
    // below.
    QCOMPARE(window->pos(), QPoint(1, 1 + bar->height()));
    // Equal minimum and maximum sizes are what keep the frame from being resized.
    QCOMPARE(frame.minimumSize(), frame.maximumSize());
    QCOMPARE(frame.size(), QSize(526, 347 + bar->height()));
    QVERIFY(window->isVisible());
    // The statement, first in the tab order, still holds the focus when the window appears.
    QCOMPARE(QApplication::focusWidget(), window->findChild<QPlainTextEdit *>(QStringLiteral("Text1_0")));
}

void WindowFrameTest::titleBarHasOnlyTheCloseButton()
{
    auto *window = new Pimarok;
    TitledFrame frame(window);
    const auto *bar = frame.findChild<TitleBar *>();
    QVERIFY(bar);
    // The search goes through all descendants, so a button nested inside another child of the bar
    // would be counted too.
    QCOMPARE(bar->findChildren<QAbstractButton *>().size(), 1);
    QStringList captions;
    bool icon = false;
    // A label with a pixmap counts as the icon and any other adds its text to the list, so one
    // extra text label, even an empty one, makes the comparison below fail. That comparison is on
    // the label's text, not on what is painted; shortening is tested separately.
    for (const QList<QLabel *> labels = bar->findChildren<QLabel *>(); const QLabel *label : labels) {
        if (!label->pixmap().isNull())
            icon = true;
        else
            captions.append(label->text());
    }
    QVERIFY(icon);
    QCOMPARE(captions, QStringList{window->windowTitle()});
}

void WindowFrameTest::closeButtonClosesTheWindow()
{
    auto *window = new Pimarok;
    TitledFrame frame(window);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Found by object name, so the name set on the button has to stay the same as the one here.
    auto *close = frame.findChild<QAbstractButton *>(QStringLiteral("CloseButton"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // The click is followed by no wait: the frame has to be hidden by the time the button's click
    // has been handled.
    QVERIFY(!frame.isVisible());
}

void WindowFrameTest::doubleClickLeavesTheWindowAlone()
{
    TitledFrame frame(new Pimarok);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QSize size = frame.size();
    auto *bar = frame.findChild<TitleBar *>();
    // The event goes straight to the bar, at a point well away from both ends of its width.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(200, bar->height() / 2));
    QCOMPARE(frame.windowState(), Qt::WindowNoState);
    QCOMPARE(frame.size(), size);
    QVERIFY(frame.isVisible());
}

namespace {

// The bar's own colour and the caption's darkest or lightest ink, whichever
// stands out more, in a picture of the bar.
struct BarPicture
{
    QColor background;
    QColor caption;
};

// Renders the bar to an image and takes the pixel at (3, 3) as the background, so nothing else may
// be drawn there. The caption colour starts out as the background, a contrast of 1:1, and gives
// way to each pixel in the label's area that stands out more. The softened edges of the letters
// thus lose to their full ink.
BarPicture pictureOf(QWidget *bar)
{
    const QImage image = bar->grab().toImage();
    BarPicture picture{image.pixelColor(3, 3), image.pixelColor(3, 3)};
    // Stays empty if the bar has no text label; the loops then do nothing and the caption equals
    // the background, which fails the callers' 4.5:1 checks. A label's geometry is relative to its
    // parent, so it matches the image only while the label is a direct child of the bar.
    QRect area;
    for (const QList<QLabel *> labels = bar->findChildren<QLabel *>(); const QLabel *label : labels)
        if (label->pixmap().isNull())
            area = label->geometry();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor ink = image.pixelColor(x, y);
            if (TitleBarColours::contrast(ink, picture.background)
                > TitleBarColours::contrast(picture.caption, picture.background))
                picture.caption = ink;
        }
    return picture;
}

} // namespace

// Another window taking the focus greys the bar out, as desktops do; its
// caption stays legible both ways.
void WindowFrameTest::titleBarShowsWhetherTheWindowIsActive()
{
    TitledFrame frame(new Pimarok);
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    auto *bar = frame.findChild<TitleBar *>();
    const BarPicture active = pictureOf(bar);

    QWidget other;
    other.show();
    other.activateWindow();
    // The second picture must wait until the other window is active, or the bar could still be
    // painted in its active colours.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!frame.isActiveWindow());
    const BarPicture inactive = pictureOf(bar);

    QVERIFY(active.background != inactive.background || active.caption != inactive.caption);
    QVERIFY(TitleBarColours::contrast(active.caption, active.background) >= 4.5);
    QVERIFY(TitleBarColours::contrast(inactive.caption, inactive.background) >= 4.5);
    // The active bar's caption stands out more.
    QVERIFY(TitleBarColours::contrast(active.caption, active.background)
            > TitleBarColours::contrast(inactive.caption, inactive.background));
}

void WindowFrameTest::titleBarColoursAreLegible_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black);
    QTest::newRow("GNOME's light") << QColor(0xf6, 0xf5, 0xf4) << QColor(0x2e, 0x34, 0x36);
    QTest::newRow("dark") << QColor(0x35, 0x35, 0x35) << QColor(Qt::white);
    QTest::newRow("Breeze dark") << QColor(0x31, 0x36, 0x3b) << QColor(0xef, 0xf0, 0xf1);
    QTest::newRow("black on white") << QColor(Qt::white) << QColor(Qt::black);
    // By the WCAG formula these two greys contrast at only about 1.6:1, so the theme's text cannot
    // be used as it is. On #808080 black reaches about 5.3:1 but white only about 3.9:1, so the
    // caption has to become darker, not lighter.
    QTest::newRow("a theme too faint to read") << QColor(0x80, 0x80, 0x80) << QColor(0x60, 0x60, 0x60);
    QTest::newRow("a coloured theme") << QColor(0x2a, 0x52, 0xbe) << QColor(0xff, 0xff, 0xe0);
}

// On any theme the caption reads at 4.5:1 or more, active and not, and the
// two states look different.
void WindowFrameTest::titleBarColoursAreLegible()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QPalette palette;
    // Setting a role without naming a group sets it for all groups, so the palette itself does not
    // distinguish active from inactive. The difference required below has to come from
    // TitleBarColours.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    const TitleBarColours active = TitleBarColours::of(palette, true);
    const TitleBarColours inactive = TitleBarColours::of(palette, false);
    QVERIFY2(TitleBarColours::contrast(active.text, active.background) >= 4.5,
             qPrintable(active.text.name() + QStringLiteral(" on ") + active.background.name()));
    QVERIFY2(TitleBarColours::contrast(inactive.text, inactive.background) >= 4.5,
             qPrintable(inactive.text.name() + QStringLiteral(" on ") + inactive.background.name()));
    QVERIFY(active.background != inactive.background || active.text != inactive.text);
    // The bar is the theme's: its colour stays close to the window's.
    QVERIFY(TitleBarColours::contrast(active.background, window) < 1.3);
    // The inactive bar takes the window colour exactly; only the active bar may depart from it,
    // within the 1.3:1 limit above.
    QCOMPARE(inactive.background, window);
}

// Needs only the class declaration, so test functions may be defined after it.
QTEST_MAIN(WindowFrameTest)
// The caption shows the whole title where it fits, and otherwise a start of
// it ended by "…" that fits, never a part cut through a letter.
void WindowFrameTest::captionIsWholeOrElided_data()
{
    QTest::addColumn<int>("frameWidth");
    // The rows name no expected outcome: whether the title fits depends on the font in use, so the
    // test works that out from the font's metrics.
    QTest::newRow("the window's own width") << 526;
    QTest::newRow("roomy") << 1400;
    QTest::newRow("narrow") << 240;
}

void WindowFrameTest::captionIsWholeOrElided()
{
    QFETCH(int, frameWidth);
    auto *window = new Pimarok;
    TitledFrame frame(window);
    // Replaces the fixed width the frame gave itself, and does so before showing it so that the
    // caption is laid out at the width under test.
    frame.setFixedWidth(frameWidth);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const auto *caption = frame.findChild<ElidedCaption *>();
    QVERIFY(caption);
    const QString title = window->windowTitle();
    const QString shown = caption->shownText();
    const int room = caption->contentsRect().width();
    QVERIFY(caption->fontMetrics().horizontalAdvance(shown) <= room);
    if (caption->fontMetrics().horizontalAdvance(title) <= room) {
        QCOMPARE(shown, title);
    } else {
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // The ellipsis is a single QChar, so chopping one character leaves just the kept start. A
        // title "Window title" shown as "Window t…" gives "Window t", which the title starts with.
        // A lone ellipsis passes as well, since every string starts with the empty one.
        QVERIFY(title.startsWith(shown.chopped(1)));
    }
}

void WindowFrameTest::gnomeFontDescriptionsAreRead_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    // The sizes in the rows are written as 11.0 and 14.0 because an int would not match this
    // column's type.
    QTest::addColumn<double>("points");
    QTest::newRow("GNOME 43's") << "Cantarell Bold 11" << QStringList{"Cantarell"} << int(QFont::Bold) << false << 11.0;
    // A family name may have several words: "Sans" belongs to the family here, and only "Bold" is
    // read as style.
    QTest::newRow("GNOME 48's") << "Adwaita Sans Bold 11" << QStringList{"Adwaita Sans"} << int(QFont::Bold) << false
                                << 11.0;
    QTest::newRow("plain") << "DejaVu Sans 10.5" << QStringList{"DejaVu Sans"} << int(QFont::Normal) << false << 10.5;
    // A comma separates families, and the style words after the last family apply to the font as a
    // whole: "Semi-Bold Italic 14" gives DemiBold, italic, 14 points.
    QTest::newRow("styled") << "Noto Sans, Sans Semi-Bold Italic 14" << QStringList{"Noto Sans", "Sans"}
                            << int(QFont::DemiBold) << true << 14.0;
}

void WindowFrameTest::gnomeFontDescriptionsAreRead()
{
    QFETCH(QString, description);
    QFETCH(QStringList, families);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(double, points);
    const QFont font = fontFromPangoDescription(description, QFont());
    QCOMPARE(font.families(), families);
    QCOMPARE(int(font.weight()), weight);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.pointSizeF(), points);
}

#include "tst_window_frame.moc"
