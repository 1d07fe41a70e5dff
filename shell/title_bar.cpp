// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "title_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace pimarok {

namespace {

// Paints the bar from the palette and fills it with one row: icon, caption, close button. Icon and
// title are read once, in the constructor, so the window must have both before the bar is made. A
// left press passes the move on to the window system.
constexpr int IconSize = 22;

} // namespace

TitleBar::TitleBar(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(Height);

    auto *icon = new QLabel(this);
    auto *caption = new QLabel(window->windowTitle(), this);
    auto *closeButton = new QToolButton(this);
    icon->setPixmap(window->windowIcon().pixmap(IconSize, IconSize));
    icon->setFixedSize(IconSize, IconSize);
    // A title that holds markup is shown letter for letter.
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);

    closeButton->setObjectName(QStringLiteral("CloseButton"));
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    closeButton->setAutoRaise(true);
    // Neither a click nor the Tab key moves the keyboard focus to the button.
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setFixedSize(IconSize, IconSize);
    closeButton->setToolTip(QStringLiteral("Затвори"));
    closeButton->setAccessibleName(QStringLiteral("Затвори"));
    connect(closeButton, &QToolButton::clicked, window, &QWidget::close);

    auto *row = new QHBoxLayout(this);
    // 3 above, 22 of icon and 3 below fill the 28 of Height exactly.
    row->setContentsMargins(4, 3, 4, 3);
    row->addWidget(icon);
    row->addWidget(caption, 1);
    row->addWidget(closeButton);
}

TitleBar::~TitleBar() = default;

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    // The handle is null until the native window exists; then, or if the system refuses the move,
    // QWidget gets the press.
    if (event->button() == Qt::LeftButton && window()->windowHandle() && window()->windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

} // namespace pimarok
