// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "caption_fit.h"
#include "twips.h"

#include <QLabel>

namespace pimarok {

// One cell of the row: a label with an opaque background that reports clicks;
// its geometry, its painting and its clicks are all it keeps. (What screen
// readers hear of it is AccessibleCell's; how its caption fits, caption_fit's.)
//
// The cell is placed in twips and paints itself in whole device pixels: its
// edges are the device pixels nearest to its designed edges at the screen's
// scale, its border is equally thick on all four sides, and the widget covers
// those pixels rounded out to whole logical pixels. A caption too wide for the
// inside is drawn narrower, never cut.
class CellLabel final : public QLabel
{
    Q_OBJECT

public:
    CellLabel(qint16 index, QWidget *parent);

    qint16 index() const { return m_index; }

    // A new, hidden cell with the given index that takes the current value of
    // each of this cell's settings.
    CellLabel *createCopy(qint16 index) const;

    // The designed place in twips, from the top left corner of the parent.
    void setPlaceTwips(TwipsRect place);
    void setLeftTwips(int left);
    void setSizeTwips(int width, int height);
    TwipsRect placeTwips() const { return m_place; }

    // In the window's device pixels: the inside of the cell, within its border.
    QRect innerDeviceRect() const;
    int borderDevicePixels() const;

    void setCaption(const QString &caption);
    // The horizontal scale the caption is drawn at: 1, or less for a
    // character wider than the inside.
    qreal captionScale() const { return m_fit.horizontalScale(); }

    void setBackground(const QColor &colour);
    QColor background() const { return m_background; }

public slots:
    // Acts as a click of the mouse on the cell: emits clicked() when enabled.
    void click();

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();
    void followScale();
    void fitCaption();
    QRectF toLocal(QRect device) const;
    bool hits(QPointF position) const;

    qint16 m_index;
    QColor m_background;
    bool m_pressed = false;
    bool m_followsScreen = false;
    TwipsRect m_place{};
    qreal m_ratio = 1;
    QRect m_deviceRect;
    CaptionFit m_fit;
};

} // namespace pimarok
