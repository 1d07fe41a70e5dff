#pragma once

#include <QListWidget>

// The position list: a single-selection list that always keeps one entry
// selected, as a list box of the desktop does, and that tells screen readers
// about a new current entry only while it has the keyboard focus.
class AlwaysSelectedList : public QListWidget
{
    Q_OBJECT

public:
    explicit AlwaysSelectedList(QWidget *parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};
