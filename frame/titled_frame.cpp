// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "titled_frame.h"

#include "title_bar.h"
#include "title_bar_colours.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace pimarok {

namespace {

// Wraps a fixed-size content widget in a frameless window, with a title bar stacked above it.
// Margins, bar visibility and window size change together in setTitleBarShown, which the
// constructor also runs, and paintEvent follows the same barShown flag.
constexpr int BorderWidth = 1;

} // namespace

TitledFrame::TitledFrame(QWidget *content, bool titleBarShown)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , contentWidget(content)
{
    setObjectName(QStringLiteral("TitledFrame"));
    setWindowTitle(content->windowTitle());
    setWindowIcon(content->windowIcon());

    // Moving the content into another window loses its keyboard focus.
    QWidget *focus = content->focusWidget();
    // Reparenting makes the content an embedded child and hides it, hence the show that follows.
    content->setParent(this);
    content->show();

    // The bar reads the caption and icon just set, and the window's font.
    setFont(content->font());
    bar = new TitleBar(this);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(content);
    // The opposite value gets the first call past the early return, so margins and size are set.
    barShown = !titleBarShown;
    setTitleBarShown(titleBarShown);

    if (focus)
        focus->setFocus();
}

TitledFrame::~TitledFrame() = default;

void TitledFrame::setTitleBarShown(bool shown)
{
    if (shown == barShown)
        return;
    barShown = shown;
    const int border = shown ? BorderWidth : 0;
    layout()->setContentsMargins(border, border, border, border);
    bar->setVisible(shown);
    // Content of 300 by 200 under a 46-pixel bar gives 302 by 248; without the bar, 300 by 200.
    setFixedSize(contentWidget->width() + 2 * border,
                 (shown ? bar->height() : 0) + contentWidget->height() + 2 * border);
    update();
}

void TitledFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

void TitledFrame::paintEvent(QPaintEvent *)
{
    if (!barShown)
        return;
    QPainter painter(this);
    painter.setPen(TitleBarColours::of(palette(), isActiveWindow()).border);
    // A one-pixel outline reaches one pixel past the rectangle's size, so shrinking it keeps the
    // right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace pimarok
