// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "text_boundaries.h"

#include <QAccessibleWidget>

#include <utility>

class QPlainTextEdit;
class QTextCursor;

namespace pimarok {

// A read-only multi-line text box, such as the task statement, as a screen
// reader sees it: text that can be read, searched, selected and copied, and no
// editable-text interface. Qt 6.4's own interface for QPlainTextEdit offers
// editing through the accessibility bus even when the box is read-only, and
// the whole statement could be replaced that way.
class AccessibleStatement final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleStatement(QPlainTextEdit *box);
    Q_DISABLE_COPY_MOVE(AccessibleStatement)

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;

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
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QPlainTextEdit *box() const;
    QTextCursor cursorAt(int offset) const;
    QRect hiddenPlace(bool above) const;
    int clamped(int offset) const;
    std::pair<int, int> lineAt(int offset) const;
    textBoundaries::LineAt lines() const;
};

} // namespace pimarok
