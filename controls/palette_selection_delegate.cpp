// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "palette_selection_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace pimarok {

namespace {

// The style that draws item selections from the Windows theme, whatever the palette.
bool drawsThemeSelection(const QStyle *style)
{
    return style->name().compare(QLatin1StringView("windowsvista"), Qt::CaseInsensitive) == 0;
}

} // namespace

void PaletteSelectionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const QWidget *view = option.widget;
    QStyle *style = view != nullptr ? view->style() : QApplication::style();
    if (!option.state.testFlag(QStyle::State_Selected) || !drawsThemeSelection(style)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem entry(option);
    initStyleOption(&entry, index);
    QPalette::ColorGroup group = QPalette::Disabled;
    if (entry.state.testFlag(QStyle::State_Enabled))
        group = entry.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter->fillRect(entry.rect, entry.palette.brush(group, QPalette::Highlight));
    // The style draws the rest as for an entry that is not selected (nor
    // hovered, which would draw the theme's hover over the selection), in
    // the selection's text colour.
    entry.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    entry.palette.setBrush(group, QPalette::Text, entry.palette.brush(group, QPalette::HighlightedText));
    style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, view);
}

} // namespace pimarok
