// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "entry_box.h"

#include "character_limit_validator.h"
#include "clipboard_text.h"
#include "hidden_composition_filter.h"
#include "user_characters.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>
#include <functional>

namespace pimarok {

CharacterLimitedLineEdit::CharacterLimitedLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_validator(
          new CharacterLimitValidator(32767, std::bind_front(&CharacterLimitedLineEdit::inputRefused, this), this))
{
    setValidator(m_validator);
    connect(this, &QLineEdit::textChanged, m_validator, &CharacterLimitValidator::setAcceptedText);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // What the user cancelled stays out, whatever Qt 6.4's IBus module commits later.
    new HiddenCompositionFilter(this);
#endif
}

void CharacterLimitedLineEdit::setMaxCharacters(qsizetype count)
{
    m_validator->setMaxCharacters(count);
    QString mended = text();
    int position = cursorPosition();
    if (m_validator->validate(mended, position) == QValidator::Acceptable && mended != text())
        setText(mended);
}

qsizetype CharacterLimitedLineEdit::maxCharacters() const { return m_validator->maxCharacters(); }

// The selection, or the cursor when nothing is selected.
std::pair<qsizetype, qsizetype> CharacterLimitedLineEdit::editedRange() const
{
    if (!hasSelectedText())
        return {cursorPosition(), cursorPosition()};
    return {selectionStart(), selectionEnd()};
}

void CharacterLimitedLineEdit::replaceRange(qsizetype from, qsizetype to, const QString &text)
{
    const QString current = this->text();
    from = std::clamp<qsizetype>(from, 0, current.size());
    to = std::clamp<qsizetype>(to, from, current.size());
    const LimitedEdit edit = limitedEdit(current, from, to, text, maxCharacters());
    if (edit.cut)
        emit inputRefused();
    if (edit.text == current)
        return;
    if (from == to)
        setCursorPosition(int(from));
    else
        setSelection(int(from), int(to - from));
    insertAsOneEdit(edit.inserted);
}

// Qt 6.4's QLineEdit starts a new step of undo only inside its own paste or
// when its cursor moves; QLineEdit::insert() adds to the step of what was
// typed before it, and there is no public way to start one. So the cursor is
// moved away and back (the selection restored) before the insertion, which
// then is a step of its own that Ctrl+Z takes back alone, as a paste.
void CharacterLimitedLineEdit::insertAsOneEdit(const QString &text)
{
    const QString current = this->text();
    if (!current.isEmpty()) {
        const bool selected = hasSelectedText();
        const int start = selected ? selectionStart() : cursorPosition();
        const int length = selected ? selectionLength() : 0;
        setCursorPosition(start > 0 ? 0 : int(current.size()));
        if (selected)
            setSelection(start, length);
        else
            setCursorPosition(start);
    }
    insert(text);
}

// Asks the clipboard's owner once what it offers and, if that is text, once
// for the text: a paste waits at most once for an owner that does not answer.
void CharacterLimitedLineEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const std::optional<QString> pasted = clipboardText(mode, maxCharacters());
    if (!pasted || (pasted->isEmpty() && !hasSelectedText()))
        return;
    const auto [from, to] = editedRange();
    replaceRange(from, to, *pasted);
}

#if PIMAROK_QT_WORD_MOVES_SPLIT_CHARACTERS
// A word move or a word's deletion that Qt would end inside a character ends
// beyond it instead; every other is Qt's own. Qt's Ctrl+Right moves back in
// a right-to-left text, and its deletions go by the text's order.
bool CharacterLimitedLineEdit::moveByWholeWord(const QKeyEvent *event)
{
    const bool next = event->matches(QKeySequence::MoveToNextWord);
    const bool previous = event->matches(QKeySequence::MoveToPreviousWord);
    const bool selectNext = event->matches(QKeySequence::SelectNextWord);
    const bool selectPrevious = event->matches(QKeySequence::SelectPreviousWord);
    const bool deleteBack = event->matches(QKeySequence::DeleteStartOfWord);
    const bool deleteOn = event->matches(QKeySequence::DeleteEndOfWord);
    const bool deletes = deleteBack || deleteOn;
    if (!(next || previous || selectNext || selectPrevious || deletes) || echoMode() != QLineEdit::Normal
        || (deletes && (isReadOnly() || hasSelectedText())))
        return false;
    const QString current = text();
    const qsizetype from = cursorPosition();
    if (!qtWordMoveSplitsCharacter(current, from))
        return false;
    const bool forwards = deletes ? deleteOn : (next || selectNext) != current.isRightToLeft();
    const qsizetype to = wholeCharacterWordMove(current, from, forwards);
    if (deletes) {
        if (to != from) {
            setSelection(int(from), int(to - from));
            del();
        }
    } else if (selectNext || selectPrevious) {
        const qsizetype anchor = !hasSelectedText() ? from
            : from == selectionStart()              ? selectionEnd()
                                                    : selectionStart();
        setSelection(int(anchor), int(to - anchor));
    } else {
        setCursorPosition(int(to));
    }
    return true;
}
#endif

#if PIMAROK_QT_SPLITS_FLAGS_AFTER_EMOJI
// Qt's own cursor steps split a flag right after an emoji, as its
// segmentation does: a move that ends between the flag's halves goes on to
// the flag's far side, the selection's anchor kept.
void CharacterLimitedLineEdit::moveOutOfSplitFlag(qsizetype before)
{
    const qsizetype cursor = cursorPosition();
    const QList<qsizetype> boundaries = characterBoundaries(text());
    if (cursor == before || std::binary_search(boundaries.cbegin(), boundaries.cend(), cursor))
        return;
    const auto next = std::upper_bound(boundaries.cbegin(), boundaries.cend(), cursor);
    const qsizetype to = cursor > before ? *next : *std::prev(next);
    if (hasSelectedText()) {
        const qsizetype anchor = cursor == selectionStart() ? selectionEnd() : selectionStart();
        setSelection(int(anchor), int(to - anchor));
    } else {
        setCursorPosition(int(to));
    }
}
#endif

void CharacterLimitedLineEdit::keyPressEvent(QKeyEvent *event)
{
#if PIMAROK_QT_WORD_MOVES_SPLIT_CHARACTERS
    if (moveByWholeWord(event)) {
        event->accept();
        return;
    }
#endif
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // As QLineEdit does: on X11, Ctrl+Shift+Insert pastes the selection.
        const bool selection = event->key() == Qt::Key_Insert
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && QGuiApplication::clipboard()->supportsSelection();
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    // Backspace and Delete take a whole character, as the cells count them:
    // QLineEdit takes one code point, and would leave half a flag behind.
    const bool deletesBack = event->key() == Qt::Key_Backspace
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if ((deletesBack || event->matches(QKeySequence::Delete)) && !isReadOnly() && !hasSelectedText()) {
        const QList<qsizetype> boundaries = characterBoundaries(text());
        const qsizetype cursor = cursorPosition();
        const auto after = std::upper_bound(boundaries.cbegin(), boundaries.cend(), cursor);
        const auto before = std::lower_bound(boundaries.cbegin(), boundaries.cend(), cursor);
        const qsizetype other = deletesBack ? (before == boundaries.cbegin() ? cursor : *std::prev(before))
                                            : (after == boundaries.cend() ? cursor : *after);
        if (other != cursor) {
            setSelection(int(cursor), int(other - cursor));
            del();
        }
        event->accept();
        return;
    }
    // What QLineEdit would type: printable text without a command modifier.
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!isReadOnly() && !typed.isEmpty() && typed.front().isPrint() && !command) {
        const auto [from, to] = editedRange();
        const LimitedEdit edit = limitedEdit(text(), from, to, typed, maxCharacters());
        if (edit.cut || edit.inserted != typed) {
            replaceRange(from, to, typed);
            event->accept();
            return;
        }
    }
#if PIMAROK_QT_SPLITS_FLAGS_AFTER_EMOJI
    const qsizetype before = cursorPosition();
    QLineEdit::keyPressEvent(event);
    moveOutOfSplitFlag(before);
#else
    QLineEdit::keyPressEvent(event);
#endif
}

void CharacterLimitedLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (isReadOnly() || commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    auto [from, to] = editedRange();
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
        from = std::clamp<qsizetype>(cursorPosition() + event->replacementStart(), 0, text().size());
        to = std::clamp<qsizetype>(from + event->replacementLength(), from, text().size());
    }
    const LimitedEdit edit = limitedEdit(text(), from, to, commit, maxCharacters());
    if (!edit.cut && edit.inserted == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // A commit that is cut and ends the composition goes in as a cut paste
    // does, as a step of undo of its own: handed to QLineEdit, it would join
    // the step of what was typed before it, and Ctrl+Z would take that too.
    if (edit.cut && event->preeditString().isEmpty()) {
        QInputMethodEvent closing;
        QLineEdit::inputMethodEvent(&closing);
        replaceRange(from, to, commit);
        event->accept();
        return;
    }
    if (edit.cut)
        emit inputRefused();
    QInputMethodEvent limited(event->preeditString(), event->attributes());
    limited.setCommitString(edit.inserted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&limited);
    event->setAccepted(limited.isAccepted());
}

void CharacterLimitedLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// A drop is cut to what fits where it lands. Moving text within the box
// inserts before it removes, so it is left to QLineEdit: it adds nothing.
// Another program's text is asked for once: QLineEdit, given a drop that
// brought none, would ask again, and wait again.
void CharacterLimitedLineEdit::dropEvent(QDropEvent *event)
{
    if (isReadOnly() || (event->source() == this && event->dropAction() == Qt::MoveAction)) {
        QLineEdit::dropEvent(event);
        return;
    }
    const std::optional<QString> dropped = droppedText(*event, maxCharacters());
    const qsizetype at = cursorPositionAt(event->position().toPoint());
    const LimitedEdit edit = limitedEdit(text(), at, at, dropped.value_or(QString()), maxCharacters());
    if (edit.cut)
        emit inputRefused();
    QMimeData limitedData;
    if (!edit.inserted.isEmpty())
        limitedData.setText(edit.inserted);
    // With no text QLineEdit only ends its drag cursor and refuses the drop.
    QDropEvent limited(event->position(), event->possibleActions(), &limitedData, event->buttons(), event->modifiers(),
                       event->type());
    limited.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&limited);
    event->setDropAction(limited.dropAction());
    event->setAccepted(limited.isAccepted());
}

// QLineEdit's own menu asks the clipboard for its whole text to know whether
// to offer "Paste", through Qt's clipboard, which asks the owner three times
// and waits for each. This one has the same entries, in Qt's own words, and
// knows that from the X server alone; its "Paste" pastes as the keys do.
QMenu *CharacterLimitedLineEdit::createMenu()
{
    auto *menu = new QMenu(this);
    const auto add = [&](const char *words, const char *name, QKeySequence::StandardKey key, bool enabled, auto act) {
        QString label = QCoreApplication::translate("QLineEdit", words);
        // As QLineEdit shows them: after a tab, where the style shows shortcuts in menus.
        if (const QKeySequence keys(key); !keys.isEmpty()
            && QGuiApplication::styleHints()->showShortcutsInContextMenus()
            && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
            label += u'\t' + keys.toString(QKeySequence::NativeText);
        QAction *action = menu->addAction(label);
        action->setObjectName(QLatin1StringView(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, act);
    };
    const bool editable = !isReadOnly();
    const bool shown = echoMode() == QLineEdit::Normal;
    add("&Undo", "edit-undo", QKeySequence::Undo, editable && isUndoAvailable(), &QLineEdit::undo);
    add("&Redo", "edit-redo", QKeySequence::Redo, editable && isRedoAvailable(), &QLineEdit::redo);
    menu->addSeparator();
    add("Cu&t", "edit-cut", QKeySequence::Cut, editable && hasSelectedText() && shown, &QLineEdit::cut);
    add("&Copy", "edit-copy", QKeySequence::Copy, hasSelectedText() && shown, &QLineEdit::copy);
    add("&Paste", "edit-paste", QKeySequence::Paste, editable && clipboardMayHoldText(QClipboard::Clipboard),
        [this] { pasteFrom(QClipboard::Clipboard); });
    add("Delete", "edit-delete", QKeySequence::UnknownKey, editable && hasSelectedText(), &QLineEdit::del);
    menu->addSeparator();
    add("Select All", "select-all", QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(),
        &QLineEdit::selectAll);
    return menu;
}

void CharacterLimitedLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Qt's QLineEdit selects its whole text when Tab brings the focus, also when
// there is none, and reports that selection and its caret to screen readers
// before Qt reports the focus itself. Orca 43 then takes the empty box for
// focused without a word, and the focus that follows is no news to it: the
// empty box was never announced. With nothing to select, the focus comes as if
// by any other way, and the box's only report is the focus. With text, what
// the focus-in does goes unreported, and the focus, reported after it, tells
// the text and its selection once.
void CharacterLimitedLineEdit::focusInEvent(QFocusEvent *event)
{
    const bool byKey = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QFocusEvent plain(event->type(), Qt::OtherFocusReason);
    QFocusEvent *given = byKey && text().isEmpty() ? &plain : event;
#if PIMAROK_QT_REPORTS_SELECTION_BEFORE_FOCUS
    runUnreportedFocusIn([&] { QLineEdit::focusInEvent(given); });
#else
    QLineEdit::focusInEvent(given);
#endif
}

} // namespace pimarok
