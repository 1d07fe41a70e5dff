// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "unreported_focus_in.h"
#include "user_characters.h"
#include "whole_character_word_moves.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>

namespace pimarok {

class CharacterLimitValidator;

// A single-line entry box whose length limit counts user-perceived characters.
//
// QLineEdit's own maxLength counts UTF-16 units and cuts a paste with left(),
// which can leave half an emoji or drop a combining accent, and it lets a
// pasted line break through into text(). This box cleans what is put in (line
// breaks and tabs become spaces; other control characters, unpaired
// surrogates and lone invisible format characters are dropped) and cuts it to
// the whole characters that still fit.
//
// Typing, pasting (keys, middle click, context menu), dropping, an input
// method's commit and an accessibility client's insert are each cut before
// they reach QLineEdit, so that each is one edit that Ctrl+Z undoes and that
// sends one change notice, with the text the box then holds. Anything else
// that sets the text passes the box's validator, which mends it in place.
class CharacterLimitedLineEdit final : public QLineEdit
{
    Q_OBJECT

public:
    explicit CharacterLimitedLineEdit(QWidget *parent = nullptr);

    void setMaxCharacters(qsizetype count);
    qsizetype maxCharacters() const;

    // Puts `text` in place of [from, to), as one edit, within the limit; an
    // offset past the end appends, one before the start inserts at the start.
    // The cursor ends after what was put in.
    void replaceRange(qsizetype from, qsizetype to, const QString &text);

    // The box's context menu, QLineEdit's entries in its own words: made
    // without asking the clipboard's owner anything.
    QMenu *createMenu();

signals:
    // An edit was refused or cut to keep within the limit: emitted once per
    // attempt (a typed character, a paste, a drop, an input method's commit,
    // an accessibility client's insert or setting of the text).
    void inputRefused();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void pasteFrom(QClipboard::Mode mode);
    void insertAsOneEdit(const QString &text);
    std::pair<qsizetype, qsizetype> editedRange() const;
#if PIMAROK_QT_WORD_MOVES_SPLIT_CHARACTERS
    bool moveByWholeWord(const QKeyEvent *event);
#endif
#if PIMAROK_QT_SPLITS_FLAGS_AFTER_EMOJI
    void moveOutOfSplitFlag(qsizetype before);
#endif

    CharacterLimitValidator *m_validator;
};

} // namespace pimarok
