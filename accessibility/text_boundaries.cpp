// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "text_boundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace pimarok::textBoundaries {

namespace {

struct Piece
{
    int start;
    int end;
    friend bool operator==(Piece, Piece) = default;
};

bool isParagraphBreak(QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator; }

// Whether a boundary that the finder reports ends a piece of this kind. A
// word runs from its start to the start of the next, with the spaces and
// punctuation after it, as AT-SPI's word-start boundary has it: Qt's bridge
// gives both of AT-SPI's word boundaries as one, and Orca counts on the
// spaces to tell which word the caret moved over.
bool endsPiece(const QTextBoundaryFinder &finder, QAccessible::TextBoundaryType boundaryType)
{
    return boundaryType != QAccessible::WordBoundary || (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem);
}

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType boundaryType)
{
    switch (boundaryType) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

// The piece of the finder's kind that holds the character at `offset`
// (0 <= offset < length): each step of the finder moves on, and it stops at
// either end of the text.
Piece finderPieceAt(const QString &text, int offset, QAccessible::TextBoundaryType boundaryType)
{
    const int length = int(text.size());
    QTextBoundaryFinder finder(finderType(boundaryType), text);
    finder.setPosition(offset);
    int start = offset;
    if (!finder.isAtBoundary() || !endsPiece(finder, boundaryType)) {
        start = 0;
        for (qsizetype at = finder.toPreviousBoundary(); at > 0; at = finder.toPreviousBoundary()) {
            if (endsPiece(finder, boundaryType)) {
                start = int(at);
                break;
            }
        }
    }
    finder.setPosition(offset);
    int end = length;
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length; at = finder.toNextBoundary()) {
        if (endsPiece(finder, boundaryType)) {
            end = int(at);
            break;
        }
    }
    return {start, end};
}

Piece paragraphAt(const QString &text, int offset)
{
    int start = offset;
    while (start > 0 && !isParagraphBreak(text.at(start - 1)))
        --start;
    int end = offset;
    while (end < text.size() && !isParagraphBreak(text.at(end)))
        ++end;
    return {start, std::min(end + 1, int(text.size()))};
}

// The piece that `offset` names, if any (see the header).
std::optional<Piece> pieceAt(const QString &text, int offset, QAccessible::TextBoundaryType boundaryType,
                             const LineAt &lineAt)
{
    const int length = int(text.size());
    if (offset == -1)
        offset = length;
    if (length == 0 || offset < 0 || offset > length)
        return std::nullopt;
    if (boundaryType == QAccessible::NoBoundary)
        return Piece{0, length};
    if (offset == length) {
        const bool emptyPieceAtEnd = boundaryType == QAccessible::CharBoundary
            || ((boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary)
                && isParagraphBreak(text.back()));
        if (emptyPieceAtEnd)
            return Piece{length, length};
        offset = length - 1;
    }
    switch (boundaryType) {
    case QAccessible::LineBoundary:
        if (lineAt) {
            const auto [start, end] = lineAt(offset);
            // A line that does not hold the offset would lead the reader
            // astray, or round in circles; the paragraph does not.
            if (start <= offset && offset < end && end <= length)
                return Piece{start, end};
        }
        return paragraphAt(text, offset);
    case QAccessible::ParagraphBoundary:
        return paragraphAt(text, offset);
    default:
        return finderPieceAt(text, offset, boundaryType);
    }
}

QString answer(const QString &text, std::optional<Piece> piece, int *startOffset, int *endOffset)
{
    *startOffset = piece ? piece->start : -1;
    *endOffset = piece ? piece->end : -1;
    return piece ? text.sliced(piece->start, piece->end - piece->start) : QString();
}

} // namespace

QString textAtOffset(const QString &text, int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                     int *endOffset, const LineAt &lineAt)
{
    return answer(text, pieceAt(text, offset, boundaryType, lineAt), startOffset, endOffset);
}

QString textBeforeOffset(const QString &text, int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset, const LineAt &lineAt)
{
    const std::optional<Piece> at = pieceAt(text, offset, boundaryType, lineAt);
    const std::optional<Piece> before
        = at && at->start > 0 ? pieceAt(text, at->start - 1, boundaryType, lineAt) : std::nullopt;
    return answer(text, before, startOffset, endOffset);
}

QString textAfterOffset(const QString &text, int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                        int *endOffset, const LineAt &lineAt)
{
    const std::optional<Piece> at = pieceAt(text, offset, boundaryType, lineAt);
    std::optional<Piece> after
        = at && at->start < at->end ? pieceAt(text, at->end, boundaryType, lineAt) : std::nullopt;
    if (after == at)
        after.reset(); // the last piece: nothing after it
    return answer(text, after, startOffset, endOffset);
}

QString plainAttributes(int characterCount, int *startOffset, int *endOffset)
{
    *startOffset = 0;
    *endOffset = characterCount;
    return QString();
}

} // namespace pimarok::textBoundaries
