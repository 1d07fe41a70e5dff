// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "user_characters.h"

#include <QTextBoundaryFinder>

#include <algorithm>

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

// The UTF-16 length of the first `count` code points of `text` from `start`.
qsizetype unitsOfCodePoints(const QString &text, qsizetype start, qsizetype end, int count)
{
    qsizetype at = start;
    for (int n = 0; n < count && at < end; ++n)
        at += text.at(at).isHighSurrogate() && at + 1 < end ? 2 : 1;
    return at - start;
}

// A cluster longer than the bound, cut into pieces of at most the bound; a
// zero-width joiner at a cut goes with the piece before it.
void appendBounded(const QString &cluster, QStringList &characters)
{
    qsizetype start = 0;
    while (start < cluster.size()) {
        qsizetype length = unitsOfCodePoints(cluster, start, cluster.size(), MaxCodePointsPerCharacter);
        if (start + length < cluster.size() && cluster.at(start + length) == QChar(0x200D))
            ++length;
        appendSplitAlone(cluster.mid(start, length), characters);
        start += length;
    }
}

bool longerThanBound(const QString &text, qsizetype start, qsizetype length)
{
    return length > MaxCodePointsPerCharacter
        && unitsOfCodePoints(text, start, start + length, MaxCodePointsPerCharacter) < length;
}

bool separatesWords(char16_t unit)
{
    switch (unit) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

// Format characters draw nothing, except the few that are signs written
// before the digits they span (Arabic number signs and their kin).
bool drawsNothing(char32_t codePoint)
{
    if (QChar::category(codePoint) != QChar::Other_Format)
        return false;
    const bool spansDigits = (codePoint >= 0x0600 && codePoint <= 0x0605) || codePoint == 0x06DD || codePoint == 0x070F
        || codePoint == 0x0890 || codePoint == 0x0891 || codePoint == 0x08E2 || codePoint == 0x110BD
        || codePoint == 0x110CD;
    return !spansDigits;
}

// Line breaks and tabs as spaces; no other control characters, no unpaired surrogates.
QString withoutControls(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        const bool pairFollows = i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            result += u' ';
            ++i;
        } else if (separatesWords(unit.unicode())) {
            result += u' ';
        } else if (unit.category() == QChar::Other_Control) {
            continue;
        } else if (unit.isHighSurrogate() && pairFollows) {
            result += unit;
            result += text.at(++i);
        } else if (!unit.isSurrogate()) {
            result += unit;
        }
    }
    return result;
}

} // namespace

QStringList userCharacters(const QString &text)
{
    const QString whole = repaired(text);
    QStringList characters;
    forEachCharacter(whole, [&](qsizetype start, qsizetype length) {
        if (length == 1)
            characters.append(whole.at(start));
        else if (longerThanBound(whole, start, length))
            appendBounded(whole.mid(start, length), characters);
        else
            appendSplitAlone(whole.mid(start, length), characters);
    });
    return characters;
}

qsizetype userCharacterCount(const QString &text) { return userCharacters(text).size(); }

// A repaired text keeps every unit's place (a lone surrogate becomes U+FFFD),
// so the characters' sizes add up to the places in `text` itself.
QList<qsizetype> characterBoundaries(const QString &text)
{
    QList<qsizetype> boundaries{0};
    for (const QStringList characters = userCharacters(text); const QString &character : characters)
        boundaries.append(boundaries.back() + character.size());
    return boundaries;
}

bool isOnlyFormatCharacters(const QString &character)
{
    const QList<uint> codePoints = character.toUcs4();
    return std::all_of(codePoints.cbegin(), codePoints.cend(),
                       [](uint codePoint) { return drawsNothing(char32_t(codePoint)); });
}

// A dropped format character can let its neighbours join, so the characters
// are looked at again until none is dropped: each round drops at least one
// code point, or ends.
QString cleanedText(const QString &text)
{
    QString result = withoutControls(text);
    for (;;) {
        bool dropped = false;
        QString kept;
        kept.reserve(result.size());
        for (const QStringList characters = userCharacters(result); const QString &character : characters) {
            if (isOnlyFormatCharacters(character))
                dropped = true;
            else
                kept += character;
        }
        if (!dropped)
            return result;
        result = kept;
    }
}

LimitedEdit limitedEdit(const QString &text, qsizetype from, qsizetype to, const QString &inserted,
                        qsizetype maxCharacters)
{
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, from, text.size());
    if (from > 0 && from < text.size() && text.at(from).isLowSurrogate() && text.at(from - 1).isHighSurrogate())
        --from;
    if (to > 0 && to < text.size() && text.at(to).isLowSurrogate() && text.at(to - 1).isHighSurrogate())
        ++to;
    const QString before = text.left(from);
    const QString after = text.sliced(to);
    const QString clean = cleanedText(inserted);
    const auto fits = [&](const QString &middle) {
        return userCharacterCount(before + middle + after) <= maxCharacters;
    };

    LimitedEdit edit;
    QString kept = clean;
    if (!fits(clean)) {
        // Start from what the counts alone allow, then step to the most whole
        // characters that fit in context (a mark may join a letter before it).
        const QStringList characters = userCharacters(clean);
        qsizetype keep
            = std::clamp<qsizetype>(maxCharacters - userCharacterCount(before + after), 0, characters.size());
        const auto first = [&](qsizetype count) {
            return QStringList(characters.mid(0, count)).join(QString());
        };
        while (keep > 0 && !fits(first(keep)))
            --keep;
        while (keep < characters.size() && fits(first(keep + 1)))
            ++keep;
        kept = first(keep);
        edit.cut = true;
    }
    edit.inserted = kept;
    edit.text = before + kept + after;
    edit.cursor = before.size() + kept.size();
    if (const QString again = cleanedText(edit.text); again != edit.text) {
        edit.text = again;
        edit.cursor = std::min(edit.cursor, again.size());
    }
    if (userCharacterCount(edit.text) > maxCharacters) {
        edit.text = cleanedText(text);
        edit.cursor = std::min(from, edit.text.size());
        edit.inserted.clear();
        edit.cut = !clean.isEmpty();
    }
    return edit;
}

} // namespace pimarok
