// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_statement.h"

#include "text_boundaries.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace pimarok {

AccessibleStatement::AccessibleStatement(QPlainTextEdit *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{ }

QPlainTextEdit *AccessibleStatement::box() const { return static_cast<QPlainTextEdit *>(widget()); }

// Offsets count UTF-16 units of the plain text, in which each paragraph break
// of the document is one line feed: the document's own positions.
int AccessibleStatement::clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

QTextCursor AccessibleStatement::cursorAt(int offset) const
{
    QTextCursor cursor(box()->document());
    cursor.setPosition(clamped(offset));
    return cursor;
}

void *AccessibleStatement::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccessibleStatement::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString AccessibleStatement::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return box()->toPlainText();
    return QAccessibleWidget::text(t);
}

void AccessibleStatement::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value)
        QAccessibleWidget::setText(t, text);
}

void AccessibleStatement::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const QTextCursor cursor = box()->textCursor();
    if (selectionIndex == 0 && cursor.hasSelection()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    } else {
        *startOffset = 0;
        *endOffset = 0;
    }
}

int AccessibleStatement::selectionCount() const { return box()->textCursor().hasSelection() ? 1 : 0; }

void AccessibleStatement::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void AccessibleStatement::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = box()->textCursor();
    cursor.clearSelection();
    box()->setTextCursor(cursor);
}

void AccessibleStatement::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = cursorAt(startOffset);
    cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
    box()->setTextCursor(cursor);
}

int AccessibleStatement::cursorPosition() const { return box()->textCursor().position(); }

void AccessibleStatement::setCursorPosition(int position) { box()->setTextCursor(cursorAt(position)); }

QString AccessibleStatement::text(int startOffset, int endOffset) const
{
    const int start = clamped(startOffset);
    const int end = clamped(endOffset);
    return start < end ? box()->toPlainText().mid(start, end - start) : QString();
}

QString AccessibleStatement::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                          int *endOffset) const
{
    return textBoundaries::textAtOffset(box()->toPlainText(), offset, boundaryType, startOffset, endOffset, lines());
}

textBoundaries::LineAt AccessibleStatement::lines() const
{
    return [this](int offset) {
        return lineAt(offset);
    };
}

// The line on screen that holds `offset`, with the space at which it wraps or
// the line break that ends it, so that the lines cover the whole text.
std::pair<int, int> AccessibleStatement::lineAt(int offset) const
{
    const QTextBlock block = box()->document()->findBlock(offset);
    // Asking for the block's place lays it out if the box has not yet.
    box()->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(offset - block.position()) : QTextLine();
    if (!line.isValid())
        return {-1, -1}; // not laid out: read by paragraphs
    const int start = block.position() + line.textStart();
    int end = start + line.textLength();
    if (line.lineNumber() == layout->lineCount() - 1)
        end = block.position() + block.length(); // with the line break after the block
    return {start, std::min(end, characterCount())};
}

QString AccessibleStatement::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                              int *endOffset) const
{
    return textBoundaries::textBeforeOffset(box()->toPlainText(), offset, boundaryType, startOffset, endOffset,
                                            lines());
}

QString AccessibleStatement::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                             int *endOffset) const
{
    return textBoundaries::textAfterOffset(box()->toPlainText(), offset, boundaryType, startOffset, endOffset, lines());
}

int AccessibleStatement::characterCount() const { return int(box()->toPlainText().size()); }

QRect AccessibleStatement::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return {};
    // From the caret before the character to the caret after it, when both
    // lie on one line; a character that ends a line gets the width of an "x".
    const QRect before = box()->cursorRect(cursorAt(offset));
    const QRect after = box()->cursorRect(cursorAt(offset + 1));
    QRect character = before;
    if (after.top() == before.top() && after.left() > before.left())
        character.setRight(after.left() - 1);
    else
        character.setWidth(box()->fontMetrics().horizontalAdvance(u'x'));
    // Only what the box shows has a size: a character scrolled out of sight
    // is an empty place, and one cut by the box's edge keeps its shown part.
    const QRect viewport = box()->viewport()->rect();
    const QRect shown = character & viewport;
    if (shown.isEmpty())
        return hiddenPlace(character.top() < viewport.top());
    return QRect(box()->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

// An empty place just above or just below the window, on the side to which
// the character was scrolled: a reader that sorts lines by their places still
// finds them in order, and one that keeps what lies in the window drops it.
QRect AccessibleStatement::hiddenPlace(bool above) const
{
    const QWidget *window = box()->window();
    const QRect frame = window->frameGeometry();
    const QPoint left = box()->viewport()->mapToGlobal(QPoint(0, 0));
    return QRect(QPoint(left.x(), above ? frame.top() - 1 : frame.bottom() + 2), QSize(0, 0));
}

int AccessibleStatement::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = box()->viewport()->mapFromGlobal(point);
    if (!box()->viewport()->rect().contains(local))
        return -1;
    return box()->cursorForPosition(local).position();
}

// Like Qt's own interface for this box: QPlainTextEdit has no public way to
// scroll a range into view without moving the user's caret.
void AccessibleStatement::scrollToSubstring(int, int) { }

// The box shows all of it in the window's font.
QString AccessibleStatement::attributes(int, int *startOffset, int *endOffset) const
{
    return textBoundaries::plainAttributes(characterCount(), startOffset, endOffset);
}

} // namespace pimarok
