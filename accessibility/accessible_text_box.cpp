// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_text_box.h"

#include <algorithm>

namespace pimarok {

// Answers a screen reader's text calls through a few virtual methods that each box supplies for
// its text, caret and selection. Nothing is cached here: each call asks the box again, so offsets
// are measured against the text as it is then. Offsets for ranges, selections and the caret are
// clamped first, while those for pieces of text go to textBoundaries as they came.
AccessibleTextBox::AccessibleTextBox(QWidget *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{ }

// Offsets count UTF-16 units of the plain text.
int AccessibleTextBox::clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

void *AccessibleTextBox::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the text interface is a second base with its own address, and the caller
    // turns the void pointer straight back into that type.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleTextBox::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return plainText();
    return QAccessibleWidget::text(t);
}

void AccessibleTextBox::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const auto [start, end] = selected();
    // Any other index, or an empty selection, leaves both offsets at 0.
    if (selectionIndex != 0 || start == end)
        return;
    *startOffset = start;
    *endOffset = end;
}

int AccessibleTextBox::selectionCount() const
{
    const auto [start, end] = selected();
    return start != end ? 1 : 0;
}

void AccessibleTextBox::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void AccessibleTextBox::removeSelection(int selectionIndex)
{
    // Putting the caret where it already is drops the selection without moving it.
    if (selectionIndex == 0)
        placeCaret(caret());
}

void AccessibleTextBox::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The ends are clamped but not ordered, so 7 and 3 reach select() in that order.
    if (selectionIndex == 0)
        select(clamped(startOffset), clamped(endOffset));
}

int AccessibleTextBox::cursorPosition() const { return caret(); }

void AccessibleTextBox::setCursorPosition(int position) { placeCaret(clamped(position)); }

QString AccessibleTextBox::text(int startOffset, int endOffset) const
{
    const int start = clamped(startOffset);
    const int end = clamped(endOffset);
    // With five units of text, 3 to 9 becomes 3 to 5 and gives two; an end of -1 becomes 0 and
    // gives none.
    return start < end ? plainText().sliced(start, end - start) : QString();
}

int AccessibleTextBox::characterCount() const { return int(plainText().size()); }

QString AccessibleTextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                        int *endOffset) const
{
    return textBoundaries::textAtOffset(plainText(), offset, boundaryType, startOffset, endOffset, lines());
}

QString AccessibleTextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    return textBoundaries::textBeforeOffset(plainText(), offset, boundaryType, startOffset, endOffset, lines());
}

QString AccessibleTextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                           int *endOffset) const
{
    return textBoundaries::textAfterOffset(plainText(), offset, boundaryType, startOffset, endOffset, lines());
}

// The boxes show all of their text in one font.
QString AccessibleTextBox::attributes(int, int *startOffset, int *endOffset) const
{
    return textBoundaries::plainAttributes(characterCount(), startOffset, endOffset);
}

} // namespace pimarok
