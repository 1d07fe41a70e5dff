// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QListWidget>

namespace pimarok {

// The position list: a single-selection list that always keeps one entry
// selected, as a list box of the desktop does, and that tells screen readers
// about a new current entry only while it has the keyboard focus.
class AlwaysSelectedList final : public QListWidget
{
    Q_OBJECT

public:
    explicit AlwaysSelectedList(QWidget *parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};

} // namespace pimarok
