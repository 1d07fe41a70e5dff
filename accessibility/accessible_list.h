// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QListWidget;

namespace pimarok {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Object attributes, which Qt has since 6.8.
using ListAttributes = QAccessibleAttributesInterface;
#else
struct ListAttributes
{
};
#endif

// A one-column list box as a screen reader sees it: a list with a table
// interface whose children are its entries (AccessibleListEntry). Qt's own
// interface marks the list's current entry as focused even while the keyboard
// focus is in another control, so that a screen reader would see two focused
// objects; its entries are private classes that cannot be changed alone.
//
// Where Qt has object attributes, the list gives its size as one: Orca 48
// counts only the entries on screen otherwise, and said a list of 25
// positions had 4.
class AccessibleList final : public QAccessibleWidget, public QAccessibleTableInterface, public ListAttributes
{
public:
    explicit AccessibleList(QListWidget *list);
    ~AccessibleList() override;
    Q_DISABLE_COPY_MOVE(AccessibleList)

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override { return 1; }
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // QAccessibleAttributesInterface
    QList<QAccessible::Attribute> attributeKeys() const override;
    QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

private:
    QListWidget *list() const;
    void forgetEntries();

    // The entries' interfaces, created when first asked for and owned by Qt's
    // accessibility cache, which gives each an id of its own.
    mutable QHash<int, QAccessible::Id> m_entries;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // What cellAt() gives for a position outside the list, for Qt's bridge.
    QAccessibleInterface *standInCell() const;
    mutable QAccessible::Id m_noCell = 0;
#endif
};

} // namespace pimarok
