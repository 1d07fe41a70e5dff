// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

namespace pimarok {

// Text is counted in user-perceived characters (extended grapheme clusters):
// an emoji, a flag or a letter with combining marks is one character.
//
// Every character that userCharacters() gives is one character on its own too.
//
// A character has a bound: no piece is longer than MaxCodePointsPerCharacter
// code points. A cluster that is longer is cut after every twelfth code point,
// whatever it is (a letter, a mark, a joiner, a variation selector, a skin
// tone, a tag), into pieces that are each a character of its own and shown
// in a cell of its own, so that no input, however long, costs much more to
// count, place, fit and draw than an ordinary character: what a cell draws
// grows with its code points (a chain of emoji that no font joins is drawn as
// one glyph per emoji). The bound is 12: every recommended emoji sequence
// fits, the longest of which (a kiss or a couple with two skin tones) has 10
// code points, and so does every letter with the marks that real text puts on
// it; a letter with more marks than that, or emoji joined beyond any
// sequence, is no text a person types. A piece that draws nothing on its own
// (a run of joiners or selectors cut off) is dropped by cleanedText().
//
// Qt splits a flag that directly follows an emoji into its two regional
// indicators (measured on 6.4.2, 6.8.2 and 6.11.2); the flag is joined again.
//
// Half of a surrogate pair on its own counts as one character, U+FFFD.
inline constexpr int MaxCodePointsPerCharacter = 12;

#define PIMAROK_QT_SPLITS_FLAGS_AFTER_EMOJI (QT_VERSION < QT_VERSION_CHECK(6, 12, 0))

QStringList userCharacters(const QString &text);
qsizetype userCharacterCount(const QString &text);
// Where in `text` (in UTF-16 units) each of its characters begins, and its
// end: the places between whole characters, as userCharacters() cuts them.
QList<qsizetype> characterBoundaries(const QString &text);

// `text` as the entry box keeps it: line breaks, tabs and every other space
// separator (no-break, ideographic, thin, hair and the other spaces of
// Unicode's category Zs) become the space, which the row skips; other
// control characters, noncharacters, unpaired surrogates and characters that
// draw nothing are dropped. A character draws nothing when all its code
// points do: the default-ignorable ones (bidirectional embeddings, overrides
// and isolates, zero-width space, word joiner, byte order mark, soft hyphen,
// a lone joiner, variation selector or tag, the Hangul fillers...) and the
// other format characters but those that sign the digits after them. A space
// with only such code points attached becomes the space alone. Joiners,
// selectors and tags inside a character that draws something stay. Other
// blanks that are no space separator, such as the blank Braille pattern, are
// characters the row writes. Cleaning a cleaned text changes nothing.
QString cleanedText(const QString &text);

// Whether Unicode gives `codePoint` the property Default_Ignorable_Code_Point.
bool isDefaultIgnorable(char32_t codePoint);

// Whether `character` draws nothing: each of its code points is
// default-ignorable or a format character that signs no digits.
bool drawsNothing(const QString &character);

// What an edit that puts `inserted` in place of [from, to) of `text` leaves,
// limited to `maxCharacters`: the inserted text is cleaned and cut to the
// whole characters that still fit; an offset past the end appends, and one
// before the start inserts at the start; an offset inside a surrogate pair is
// moved off it. `cut` says whether some of the cleaned insertion was left out.
struct LimitedEdit
{
    QString text;
    QString inserted;     // what was taken of the insertion, cleaned
    qsizetype cursor = 0; // just after it
    bool cut = false;
};
LimitedEdit limitedEdit(const QString &text, qsizetype from, qsizetype to, const QString &inserted,
                        qsizetype maxCharacters);

} // namespace pimarok
