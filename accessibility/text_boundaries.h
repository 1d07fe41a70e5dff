// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QString>

#include <functional>
#include <utility>

namespace pimarok {

// How a screen reader reads a plain text by pieces: the character, word,
// sentence, paragraph or line at, before or after an offset, for every text
// interface of the program.
//
// Qt's own QAccessibleTextInterface::textAtOffset never returns for a word or
// a sentence at the end of a text, nor for a word in a text of punctuation
// only (measured on Qt 6.4.2 and 6.8.2; tst_accessibility shows whether Qt
// still does), and the keys a screen reader user presses all day ask exactly
// that. These answer every offset in time bounded by the text's length.
//
// The pieces of each kind cover the text from its start to its end: a
// character is what a reader sees as one (a grapheme cluster); a word, a
// sentence, a paragraph and a line each end with the spaces, punctuation or
// line break after it, and what comes before the first word is a piece of
// its own.
// An offset names the piece that holds the character after it. The end of
// the text, or -1, names the last piece, or the empty piece after a final line
// break, since the caret there stands on an empty line; for characters, the
// empty piece at the end. Where there is no piece (an empty text, an offset
// outside it, nothing before the first piece or after the last), the answer
// is the empty text with -1 for both ends.
namespace textBoundaries {

// The line on screen that holds `offset` (0 <= offset < the text's length),
// as [start, end), with the break or space that ends it.
using LineAt = std::function<std::pair<int, int>(int offset)>;

QString textAtOffset(const QString &text, int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                     int *endOffset, const LineAt &lineAt = {});
QString textBeforeOffset(const QString &text, int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset, const LineAt &lineAt = {});
QString textAfterOffset(const QString &text, int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                        int *endOffset, const LineAt &lineAt = {});

// The attribute run of a text shown all in one font, with nothing marked:
// one run over the whole text, without attributes.
QString plainAttributes(int characterCount, int *startOffset, int *endOffset);

} // namespace textBoundaries

} // namespace pimarok
