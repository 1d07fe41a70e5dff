// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "elided_caption.h"

#include <QPainter>

namespace pimarok {

namespace {

constexpr int LetterRoom = 2;

} // namespace

ElidedCaption::ElidedCaption(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Letters keep clear of the icon and of the buttons' room beside them.
    setContentsMargins(LetterRoom, 0, LetterRoom, 0);
}

ElidedCaption::~ElidedCaption() = default;

QString ElidedCaption::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedCaption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

} // namespace pimarok
