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

// Puts the content under a TitleBar in a frameless window of fixed size and draws a border around
// both. The constructor does all the layout; a later change of activation triggers a repaint,
// which picks the border's colour anew.
constexpr int BorderWidth = 1;

} // namespace

TitledFrame::TitledFrame(QWidget *content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TitledFrame"));
    // Title and icon must be set before the TitleBar is made, which copies them once.
    setWindowTitle(content->windowTitle());
    setWindowIcon(content->windowIcon());

    // Moving the content into another window loses its keyboard focus.
    QWidget *focus = content->focusWidget();
    content->setParent(this);
    // Reparenting hides a widget, so it has to be shown again.
    content->show();

    auto *bar = new TitleBar(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(content);
    // Content of 300 x 200 gives 302 x 230: 1 on each side and 28 for the bar.
    setFixedSize(content->width() + 2 * BorderWidth, bar->height() + content->height() + 2 * BorderWidth);

    if (focus)
        focus->setFocus();
}

TitledFrame::~TitledFrame() = default;

void TitledFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}

void TitledFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(TitleBarColours::of(palette(), isActiveWindow()).border);
    // The outline reaches one pixel past the rectangle's width and height; without the -1 its
    // right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace pimarok
