// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "focus_reporting_list.h"

#include <QListWidget>

namespace pimarok {

#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
// Qt tells screen readers of a list's focus wrongly (see FocusReportingList).
using ListWidget = FocusReportingList;
#else
using ListWidget = QListWidget;
#endif

// The position list: a single-selection list that always keeps one entry
// selected, as a list box of the desktop does, and shows it in the palette's
// selection colours under every style.
class AlwaysSelectedList final : public ListWidget
{
    Q_OBJECT

public:
    explicit AlwaysSelectedList(QWidget *parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
};

} // namespace pimarok
