#include "row_controls_binding.h"

#include "cell_label.h"
#include "entry_box.h"

#include <QListWidget>

RowControlsBinding::RowControlsBinding(const std::array<CellLabel *, CellRow::Size> &cells,
                                       QListWidget *&list, CharacterLimitedLineEdit *&entry)
    : m_cells(cells), m_list(list), m_entry(entry)
{
}

void RowControlsBinding::setCellCaption(qint16 cell, const QString &caption)
{
    m_cells.at(std::size_t(cell))->setCaption(caption);
}

void RowControlsBinding::setCellColour(qint16 cell, RgbColour colour)
{
    m_cells.at(std::size_t(cell))->setBackground(QColor(colour.red, colour.green, colour.blue));
}

qint16 RowControlsBinding::selection() const
{
    // The current row counts only while it is selected: a Ctrl+click can
    // deselect it, and then nothing is selected.
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->item(row)->isSelected())
        return -1;
    return qint16(row);
}

void RowControlsBinding::setSelection(qint16 index)
{
    // Qt emits currentRowChanged before setCurrentRow returns, which runs the
    // window's selection handler.
    m_list->setCurrentRow(index);
}

QString RowControlsBinding::entryText() const
{
    return m_entry->text();
}

void RowControlsBinding::setEntryText(const QString &text)
{
    m_entry->setText(text);
}
