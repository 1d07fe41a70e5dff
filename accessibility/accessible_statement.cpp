// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_statement.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace pimarok {

AccessibleStatement::AccessibleStatement(QPlainTextEdit *box)
    : AccessibleTextBox(box)
{ }

QPlainTextEdit *AccessibleStatement::box() const { return static_cast<QPlainTextEdit *>(widget()); }

// Each paragraph break of the document is one line feed of the plain text:
// its offsets are the document's own positions.
QString AccessibleStatement::plainText() const { return box()->toPlainText(); }

QTextCursor AccessibleStatement::cursorAt(int offset) const
{
    QTextCursor cursor(box()->document());
    cursor.setPosition(clamped(offset));
    return cursor;
}

QAccessible::State AccessibleStatement::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void AccessibleStatement::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value)
        QAccessibleWidget::setText(t, text);
}

std::pair<int, int> AccessibleStatement::selected() const
{
    const QTextCursor cursor = box()->textCursor();
    if (!cursor.hasSelection())
        return {0, 0};
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void AccessibleStatement::select(int start, int end)
{
    QTextCursor cursor = cursorAt(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    box()->setTextCursor(cursor);
}

int AccessibleStatement::caret() const { return box()->textCursor().position(); }

void AccessibleStatement::placeCaret(int offset) { box()->setTextCursor(cursorAt(offset)); }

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

} // namespace pimarok
