// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QPushButton>

namespace pimarok {

// A push button with a face of one colour and a two-pixel raised edge, lit on
// its top and left, sunk while it is held down, and a dotted outline inside
// the edge while it has the focus; text and outline in the palette's button
// text colour. It paints itself, the same under every style: a style sheet
// would give the same picture, but makes Qt build and consult a style sheet
// style for the button's every polish and paint.
class FacedButton final : public QPushButton
{
    Q_OBJECT

public:
    FacedButton(const QString &text, const QColor &face, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_face;
};

} // namespace pimarok
