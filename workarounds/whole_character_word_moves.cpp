// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "whole_character_word_moves.h"

#if PIMAROK_QT_WORD_MOVES_SPLIT_CHARACTERS

#include <QTextLayout>

namespace pimarok {

namespace {

// The line edit's own layout finds its word moves; one of the same text
// finds the same ones, since they depend on the text alone, not on its font.
qsizetype qtWordMove(const QTextLayout &layout, qsizetype from, bool forwards)
{
    return forwards ? layout.nextCursorPosition(int(from), QTextLayout::SkipWords)
                    : layout.previousCursorPosition(int(from), QTextLayout::SkipWords);
}

// Either end of the text is whole, whether or not Qt says so of it.
bool whole(const QTextLayout &layout, qsizetype at)
{
    return at <= 0 || at >= layout.text().size() || layout.isValidCursorPosition(int(at));
}

} // namespace

bool qtWordMoveSplitsCharacter(const QString &text, qsizetype from)
{
    const QTextLayout layout(text);
    return !whole(layout, qtWordMove(layout, from, true)) || !whole(layout, qtWordMove(layout, from, false));
}

qsizetype wholeCharacterWordMove(const QString &text, qsizetype from, bool forwards)
{
    const QTextLayout layout(text);
    const qsizetype landed = qtWordMove(layout, from, forwards);
    qsizetype to = landed;
    while (!whole(layout, to))
        to += forwards ? 1 : -1;
    // As Qt's own move forwards does, the spaces after the word go with it.
    while (forwards && to != landed && to < text.size() && text.at(to).isSpace()) {
        ++to;
        while (!whole(layout, to))
            ++to;
    }
    return to;
}

} // namespace pimarok

#endif
