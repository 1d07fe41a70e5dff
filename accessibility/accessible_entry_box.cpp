// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_entry_box.h"

#include "entry_box.h"

#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace pimarok {

// Answers a screen reader's questions about a one-line edit box and carries out the edits it asks
// for. Text, caret and selection are read from the box at each call, so the answers follow what
// the user types. Each edit clamps its offsets to the text, leaves a read-only box as it is, and
// ends in the box's own replaceRange(). Points and rectangles are converted between the screen
// coordinates that callers use and the box's own, in which the layout is measured.
AccessibleEntryBox::AccessibleEntryBox(CharacterLimitedLineEdit *box)
    : AccessibleTextBox(box)
{ }

CharacterLimitedLineEdit *AccessibleEntryBox::box() const { return static_cast<CharacterLimitedLineEdit *>(widget()); }

QString AccessibleEntryBox::plainText() const { return box()->text(); }

void *AccessibleEntryBox::interface_cast(QAccessible::InterfaceType type)
{
    // The result travels as a void pointer, so it must point at exactly the base that was asked
    // for: with several bases, a plain `this` could be a different address.
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return AccessibleTextBox::interface_cast(type);
}

QAccessible::State AccessibleEntryBox::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (box()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

void AccessibleEntryBox::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // The range covers the whole text, so a new value is one replacement and obeys the same
    // read-only check as other edits.
    replaceText(0, characterCount(), text);
}

std::pair<int, int> AccessibleEntryBox::selected() const
{
    // Without a selection QLineEdit gives -1 as its start; the empty range {0, 0} stands for that
    // instead.
    if (!box()->hasSelectedText())
        return {0, 0};
    return {box()->selectionStart(), box()->selectionEnd()};
}

// QLineEdit takes a start and a length: offsets 3 to 7 become start 3, length 4.
void AccessibleEntryBox::select(int start, int end) { box()->setSelection(start, end - start); }

int AccessibleEntryBox::caret() const { return box()->cursorPosition(); }

void AccessibleEntryBox::placeCaret(int offset) { box()->setCursorPosition(offset); }

// Where the box lays its text out, as Qt's own interface measures it: from the
// start of the contents, by the advance of the text before the offset.
QRect AccessibleEntryBox::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return {};
    const QString text = box()->text();
    QStyleOptionFrame option;
    option.initFrom(box());
    QRect contents = box()->style()->subElementRect(QStyle::SE_LineEditContents, &option, box());
    contents = contents.marginsRemoved(box()->textMargins());
    const QFontMetrics metrics = box()->fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    // With contents 100 wide from x = 4 and a text 40 wide, a centred text begins at 34 and a
    // right-aligned one at 64. A text wider than the contents begins at their left edge, as
    // std::max keeps the shift from going negative.
    int left = contents.left();
    if (box()->alignment() & Qt::AlignHCenter)
        left += std::max(0, (contents.width() - textWidth) / 2);
    else if (box()->alignment() & Qt::AlignRight)
        left += std::max(0, contents.width() - textWidth);
    // A character that adds no advance, such as a combining mark, still gets a width of 1, so that
    // its rectangle is not empty.
    const QRect character(left + metrics.horizontalAdvance(text.left(offset)),
                          contents.top() + std::max(0, (contents.height() - metrics.height()) / 2),
                          std::max(1, metrics.horizontalAdvance(text.sliced(offset, 1))), metrics.height());
    return QRect(box()->mapToGlobal(character.topLeft()), character.size());
}

int AccessibleEntryBox::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = box()->mapFromGlobal(point);
    if (!box()->rect().contains(local))
        return -1;
    return box()->cursorPositionAt(local);
}

void AccessibleEntryBox::scrollToSubstring(int startIndex, int endIndex)
{
    // A line edit keeps its caret in view, so the caret itself is moved. The start comes last
    // because the caret rests there afterwards.
    box()->setCursorPosition(clamped(endIndex));
    box()->setCursorPosition(clamped(startIndex));
}

void AccessibleEntryBox::deleteText(int startOffset, int endOffset)
{
    // The offsets may come in either order: in a text of 10 characters, 12 and 4 become the range
    // 4 to 10.
    const int start = clamped(std::min(startOffset, endOffset));
    const int end = clamped(std::max(startOffset, endOffset));
    if (start < end && !box()->isReadOnly())
        box()->replaceRange(start, end, QString());
}

void AccessibleEntryBox::insertText(int offset, const QString &text)
{
    if (!box()->isReadOnly())
        box()->replaceRange(clamped(offset), clamped(offset), text);
}

void AccessibleEntryBox::replaceText(int startOffset, int endOffset, const QString &text)
{
    const int start = clamped(std::min(startOffset, endOffset));
    const int end = clamped(std::max(startOffset, endOffset));
    // Unlike in deleteText(), an empty range goes through, as it then inserts the text at that
    // offset.
    if (!box()->isReadOnly())
        box()->replaceRange(start, end, text);
}

} // namespace pimarok
