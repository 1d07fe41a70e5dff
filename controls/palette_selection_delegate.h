// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QStyledItemDelegate>

namespace pimarok {

// Draws a selected entry on the view's palette, Highlight under
// HighlightedText, under the styles that draw the selection in their theme's
// own colours instead: Windows' visual styles (Qt's Vista style) draw
// Explorer's pale selection, 1.1:1 to 1.4:1 on white, which the palette
// cannot change. Under every other style the style draws the entry as it
// would.
class PaletteSelectionDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace pimarok
