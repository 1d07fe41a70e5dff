// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The main window as a desktop's top-level window: it leaves a maximised or
// full-screen state at once, and where the program draws its own title bar
// (Wayland), that bar holds icon, caption and close button and nothing else.

#include "pimarok_window.h"
#include "title_bar.h"
#include "titled_frame.h"
#include "window_state_keeper.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace pimarok;

namespace {

const QSize DesignedClientSize(524, 345);

} // namespace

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
};

void WindowFrameTest::refusedStates_data()
{
    QTest::addColumn<Qt::WindowStates>("requested");
    QTest::addColumn<Qt::WindowStates>("kept");
    QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized) << Qt::WindowStates();
    QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen) << Qt::WindowStates();
    QTest::newRow("both") << (Qt::WindowMaximized | Qt::WindowFullScreen) << Qt::WindowStates();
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
    const QPoint place = window.findChild<QWidget *>(QStringLiteral("Command1_0"))->pos();

    window.setWindowState(requested);
    QCOMPARE(window.windowState(), kept);
    QCOMPARE(window.size(), DesignedClientSize);
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("Command1_0"))->pos(), place);
}

void WindowFrameTest::titledFrameHoldsTheWindow()
{
    auto *window = new Pimarok;
    TitledFrame frame(window);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(window->parentWidget() == &frame);
    QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(frame.windowTitle(), window->windowTitle());
    QCOMPARE(window->size(), DesignedClientSize);
    QCOMPARE(window->pos(), QPoint(1, 1 + TitleBar::Height));
    QCOMPARE(frame.minimumSize(), frame.maximumSize());
    QCOMPARE(frame.size(), QSize(526, 375));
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
    QCOMPARE(bar->findChildren<QAbstractButton *>().size(), 1);
    QStringList captions;
    bool icon = false;
    for (const QLabel *label : bar->findChildren<QLabel *>()) {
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
    auto *close = frame.findChild<QAbstractButton *>(QStringLiteral("CloseButton"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!frame.isVisible());
}

QTEST_MAIN(WindowFrameTest)
#include "tst_window_frame.moc"
