// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>

namespace pimarok {

class CharacterLimitedLineEdit;

// The entry box as a screen reader sees it: editable text whose every edit
// goes through the box's limit, as typing does.
//
// Qt 6.4's own interface for a line edit inserts at an offset past the end by
// padding the text with spaces (QString::insert) and then setting the whole
// text, so what was inserted is lost behind the padding; and it answers
// offsets outside the text with work for each of them. Here every offset is
// clamped to the text, an insert past the end appends, and each edit is one
// edit of the box, cut to what fits. Its words, characters and sentences are
// read through the program's own textBoundaries, as Qt's own never returns
// for a word at the end of the text.
class AccessibleEntryBox final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleEntryBox(CharacterLimitedLineEdit *box);
    Q_DISABLE_COPY_MOVE(AccessibleEntryBox)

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

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    CharacterLimitedLineEdit *box() const;
    int clamped(int offset) const;
};

} // namespace pimarok
