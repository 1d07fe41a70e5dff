// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "text_boundaries.h"

#include <QAccessibleWidget>

#include <utility>

namespace pimarok {

// What the program's text boxes share as a screen reader sees them: plain
// text read by ranges and by pieces through the program's own
// textBoundaries, one selection at most, and every offset clamped to the
// text. Each box says how its text, caret and selection are reached.
class AccessibleTextBox : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleTextBox(QWidget *box);
    Q_DISABLE_COPY_MOVE(AccessibleTextBox)

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

protected:
    int clamped(int offset) const;

private:
    // The box's text, its caret, and its selection as [start, end) (empty
    // when there is none); offsets given here are clamped already. A caret
    // placed leaves nothing selected.
    virtual QString plainText() const = 0;
    virtual int caret() const = 0;
    virtual void placeCaret(int offset) = 0;
    virtual std::pair<int, int> selected() const = 0;
    virtual void select(int start, int end) = 0;
    // The lines on screen, for a box that wraps its text.
    virtual textBoundaries::LineAt lines() const { return {}; }
};

} // namespace pimarok
