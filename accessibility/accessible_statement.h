// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "accessible_text_box.h"

#include <utility>

class QPlainTextEdit;
class QTextCursor;

namespace pimarok {

// A read-only multi-line text box, such as the task statement, as a screen
// reader sees it: text that can be read, searched, selected and copied, and no
// editable-text interface. Qt 6.4's own interface for QPlainTextEdit offers
// editing through the accessibility bus even when the box is read-only, and
// the whole statement could be replaced that way.
class AccessibleStatement final : public AccessibleTextBox
{
public:
    explicit AccessibleStatement(QPlainTextEdit *box);
    Q_DISABLE_COPY_MOVE(AccessibleStatement)

    QAccessible::State state() const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

private:
    QPlainTextEdit *box() const;
    QTextCursor cursorAt(int offset) const;
    QRect hiddenPlace(bool above) const;
    std::pair<int, int> lineAt(int offset) const;
    QString plainText() const override;
    int caret() const override;
    void placeCaret(int offset) override;
    std::pair<int, int> selected() const override;
    void select(int start, int end) override;
    textBoundaries::LineAt lines() const override;
};

} // namespace pimarok
