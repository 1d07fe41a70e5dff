// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

// A plain-value stand-in for the window's controls: it holds the 25 cells, the
// list selection, the entry text and nextStart, raises the selection event the
// way the real list does, and records every operation the logic performs.

#include "cell_row_controls.h"
#include "random_source.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class RowFixture final : public pimarok::CellRowControls
{
public:
    std::array<QString, CellRow::Size> captions;
    std::array<RgbColour, CellRow::Size> colours;
    qint16 selected = 0;
    QString entry;
    qint16 nextStart = 0;
    // Every operation in order; reads are recorded too, to show when state was read.
    mutable QStringList log;
    // The cells whose caption was set, in order.
    QList<qint16> writtenCells;

    RowFixture() { colours.fill(IdleColour); }

    void setCellCaption(qint16 cell, const QString &caption) override
    {
        log << QStringLiteral("caption %1 '%2'").arg(cell).arg(caption);
        writtenCells << cell;
        captions.at(std::size_t(cell)) = caption;
    }
    void setCellColour(qint16 cell, RgbColour colour) override
    {
        log << QStringLiteral("colour %1 %2,%3,%4").arg(cell).arg(colour.red).arg(colour.green).arg(colour.blue);
        colours.at(std::size_t(cell)) = colour;
    }
    qint16 selection() const override
    {
        log << QStringLiteral("get selection");
        return selected;
    }
    void setSelection(qint16 index) override
    {
        log << QStringLiteral("select %1").arg(index);
        // Like the real list: an index that names no entry leaves nothing selected.
        selected = CellRow::contains(index) ? index : qint16(-1);
        log << QStringLiteral("selection event");
        nextStart = selected; // what the window's selection handler does
    }
    QString entryText() const override
    {
        log << QStringLiteral("get entry");
        return entry;
    }
    void setEntryText(const QString &text) override
    {
        log << QStringLiteral("entry '%1'").arg(text);
        entry = text;
    }

    // What a user clicking cell k does: selects it, which moves nextStart.
    void clickCell(qint16 cell) { setSelection(cell); }

    // Captions as one string, '.' for an empty cell (for single-unit letters).
    QString pattern() const
    {
        QString row;
        for (const QString &caption : captions)
            row += caption.isEmpty() ? QStringLiteral(".") : caption;
        return row;
    }
};

// A source that hands out scripted values in turn and counts what was taken.
class ScriptedSource final : public RandomSource
{
public:
    explicit ScriptedSource(QList<float> values = {})
        : m_values(std::move(values))
    { }

    float next() override
    {
        const float value = m_values.isEmpty() ? 0.5f : m_values.at(m_taken % m_values.size());
        ++m_taken;
        if (log)
            *log << QStringLiteral("draw");
        return value;
    }

    qsizetype taken() const { return m_taken; }
    QStringList *log = nullptr;

private:
    QList<float> m_values;
    qsizetype m_taken = 0;
};
