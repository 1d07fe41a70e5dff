// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "title_bar.h"

#include "close_button.h"
#include "desktop_title_style.h"
#include "elided_caption.h"
#include "title_bar_colours.h"
#include "window_menu.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace pimarok {

namespace {

constexpr int IconSize = 22;
// Space left and right of the icon, and right of the close button, as in
// the toolkit's own bar.
constexpr int Spacing = 5;
constexpr int RightMargin = 8;
// Left empty between the caption and the close button, where desktops put
// minimise and maximise: a long caption ends before it, so that nothing there
// passes for a button this window does not have.
constexpr int ButtonsRoom = 35;
// Room above and below the caption's line.
constexpr int CaptionPadding = 7;

// The desktop's font for window titles where the system has its family. Where
// it does not (no desktop names one, as on weston, and Qt names fontconfig's
// first choice, Noto Sans on Debian, which the system need not have), Qt would
// find a stand-in through fontconfig's fallbacks and open a second family's
// bold face: 16 million instructions before the first frame, more than the
// rest of the bar and its frame. There the caption is written in `own`, the
// window's font, loaded already.
QFont captionFont(const QFont &desktops, const QFont &own)
{
    return QFontDatabase::families().contains(desktops.family(), Qt::CaseInsensitive) ? desktops : own;
}

} // namespace

TitleBar::TitleBar(QWidget *window)
    : QWidget(window)
    , caption(new ElidedCaption(window->windowTitle(), this))
    , closeButton(new CloseButton(this))
{
    setObjectName(QStringLiteral("TitleBar"));
    const DesktopTitleStyle style = DesktopTitleStyle::current();
    caption->setFont(captionFont(style.font, font()));
    setFixedHeight(std::max({MinimumHeight, style.leastHeight, caption->fontMetrics().height() + 2 * CaptionPadding}));

    auto *icon = new QLabel(this);
    icon->setPixmap(window->windowIcon().pixmap(IconSize, IconSize));
    icon->setFixedSize(IconSize, IconSize);
    connect(closeButton, &QAbstractButton::clicked, window, &QWidget::close);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(Spacing, 0, RightMargin, 0);
    row->setSpacing(Spacing);
    row->addWidget(icon);
    row->addWidget(caption, 1);
    row->addSpacing(ButtonsRoom);
    row->addWidget(closeButton);
    applyColours();
}

TitleBar::~TitleBar() = default;

void TitleBar::applyColours()
{
    const TitleBarColours colours = TitleBarColours::of(palette(), isActiveWindow());
    QPalette captionPalette = caption->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        captionPalette.setColor(group, QPalette::WindowText, colours.text);
    caption->setPalette(captionPalette);
    closeButton->setCrossColour(colours.text);
    update();
}

bool TitleBar::event(QEvent *event)
{
    // A window's widgets hear of its activation through these two.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate
        || event->type() == QEvent::PaletteChange)
        applyColours();
    return QWidget::event(event);
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Desktops maximise on a double click; this window keeps its size.
    event->accept();
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    QWindow *handle = window()->windowHandle();
    const bool handled = (event->button() == Qt::LeftButton && handle && handle->startSystemMove())
        || (event->button() == Qt::RightButton && showWindowMenu(handle, mapTo(window(), event->position().toPoint())));
    if (handled) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    const TitleBarColours colours = TitleBarColours::of(palette(), isActiveWindow());
    QPainter painter(this);
    painter.fillRect(rect(), colours.background);
    painter.setPen(colours.border);
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

} // namespace pimarok
