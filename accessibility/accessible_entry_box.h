// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "accessible_text_box.h"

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
class AccessibleEntryBox final : public AccessibleTextBox, public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleEntryBox(CharacterLimitedLineEdit *box);
    Q_DISABLE_COPY_MOVE(AccessibleEntryBox)

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    CharacterLimitedLineEdit *box() const;
    QString plainText() const override;
    int caret() const override;
    void placeCaret(int offset) override;
    std::pair<int, int> selected() const override;
    void select(int start, int end) override;
};

} // namespace pimarok
