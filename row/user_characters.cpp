// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "user_characters.h"

#include <QTextBoundaryFinder>

namespace pimarok {

namespace {

// Half of a surrogate pair on its own is no character; it becomes U+FFFD, the
// replacement character, as a decoder of broken UTF-16 would make it. Without
// this, segmentation around it depends on its neighbours, and a cell could get
// a piece of text that counts as two characters on its own.
QString repaired(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result.at(i).isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate())
            ++i;
        else if (result.at(i).isSurrogate())
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

// Calls `visit(start, length)` for each character of `text`, which has no
// unpaired surrogates.
template<typename Visit>
void forEachCharacter(const QString &text, Visit visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        visit(start, end - start);
        start = end;
    }
}

} // namespace

namespace {

// Qt 6.4 segments some text differently in context than on its own: a
// Devanagari sign after a letter of another script joins that letter in a
// longer text but stands apart when the two are alone. A character is split
// again on its own until every piece is one character by itself, so that no
// cell can hold what would show as two.
void appendSplitAlone(const QString &character, QStringList &characters)
{
    QStringList pieces;
    forEachCharacter(character,
                     [&](qsizetype start, qsizetype length) { pieces.append(character.mid(start, length)); });
    if (pieces.size() == 1) {
        characters.append(character);
        return;
    }
    for (const QString &piece : std::as_const(pieces))
        appendSplitAlone(piece, characters);
}

} // namespace

QStringList userCharacters(const QString &text)
{
    const QString whole = repaired(text);
    QStringList characters;
    forEachCharacter(whole, [&](qsizetype start, qsizetype length) {
        if (length == 1)
            characters.append(whole.at(start));
        else
            appendSplitAlone(whole.mid(start, length), characters);
    });
    return characters;
}

qsizetype userCharacterCount(const QString &text) { return userCharacters(text).size(); }

} // namespace pimarok
