// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "user_characters.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <utility>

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

#if PIMAROK_QT_SPLITS_FLAGS_AFTER_EMOJI
bool isRegionalIndicatorAt(const QString &text, qsizetype at)
{
    return at + 1 < text.size() && text.at(at) == QChar(0xD83C) && text.at(at + 1) >= QChar(0xDDE6)
        && text.at(at + 1) <= QChar(0xDDFF);
}

// Qt's segmentation (6.4.2, 6.8.2 and 6.11.2 measured) splits a flag that
// directly follows an emoji into its two regional indicators, and pairs the
// indicators after it with the wrong partners. Unicode's rule is plain: in a
// run of indicators, every two from the run's start make a flag. `ends` are
// the ends of Qt's characters in `text`; inside each run, they are set by
// that rule.
void joinSplitFlags(const QString &text, QList<qsizetype> &ends)
{
    QList<qsizetype> pairEnds;
    QList<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype at = 0; at < text.size();) {
        if (!isRegionalIndicatorAt(text, at)) {
            ++at;
            continue;
        }
        const qsizetype runStart = at;
        while (isRegionalIndicatorAt(text, at))
            at += 2;
        runs.append({runStart, at});
        for (qsizetype pairEnd = runStart + 4; pairEnd < at; pairEnd += 4)
            pairEnds.append(pairEnd);
    }
    if (runs.isEmpty())
        return;
    // Both lists are in order: one walk keeps the ends outside the runs.
    QList<qsizetype> kept;
    kept.reserve(ends.size() + pairEnds.size());
    qsizetype run = 0;
    for (const qsizetype end : std::as_const(ends)) {
        while (run < runs.size() && runs.at(run).second <= end)
            ++run;
        if (run == runs.size() || end <= runs.at(run).first)
            kept.append(end);
    }
    kept.append(pairEnds);
    std::sort(kept.begin(), kept.end());
    ends = kept;
}
#endif

// Calls `visit(start, length)` for each character of `text`, which has no
// unpaired surrogates.
template<typename Visit>
void forEachCharacter(const QString &text, Visit visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    QList<qsizetype> ends;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        ends.append(end);
#if PIMAROK_QT_SPLITS_FLAGS_AFTER_EMOJI
    joinSplitFlags(text, ends);
#endif
    qsizetype start = 0;
    for (const qsizetype end : std::as_const(ends)) {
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

// A cluster longer than the bound, cut after every twelfth code point,
// whatever that code point is: a joiner, a selector, a modifier or a tag is
// counted as any mark is, so no order of them lets a piece grow past the bound.
void appendBounded(const QString &cluster, QStringList &characters)
{
    qsizetype start = 0;
    while (start < cluster.size()) {
        const qsizetype length = unitsOfCodePoints(cluster, start, cluster.size(), MaxCodePointsPerCharacter);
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

// Unicode's Default_Ignorable_Code_Point, which Qt does not expose: the
// ranges of Unicode 15.1, the same from 14.0 to 17.0 (4,174 code points).
// They draw nothing where a font does not use them: joiners, variation
// selectors, bidirectional controls, the Hangul fillers, tags.
struct CodePointRange
{
    char32_t first;
    char32_t last;
};
constexpr std::array<CodePointRange, 17> DefaultIgnorable{{
    {0x00AD, 0x00AD},
    {0x034F, 0x034F},
    {0x061C, 0x061C},
    {0x115F, 0x1160},
    {0x17B4, 0x17B5},
    {0x180B, 0x180F},
    {0x200B, 0x200F},
    {0x202A, 0x202E},
    {0x2060, 0x206F},
    {0x3164, 0x3164},
    {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFF8},
    {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
}};

// Format characters beyond those draw nothing either (interlinear annotation
// marks, hieroglyph format controls), except the signs written before the
// digits they span (Arabic number signs and their kin).
bool codePointDrawsNothing(char32_t codePoint)
{
    if (isDefaultIgnorable(codePoint))
        return true;
    if (QChar::category(codePoint) != QChar::Other_Format)
        return false;
    const bool spansDigits = (codePoint >= 0x0600 && codePoint <= 0x0605) || codePoint == 0x06DD || codePoint == 0x070F
        || codePoint == 0x0890 || codePoint == 0x0891 || codePoint == 0x08E2 || codePoint == 0x110BD
        || codePoint == 0x110CD;
    return !spansDigits;
}

// Line breaks, tabs and every space separator (no-break, ideographic, thin
// and hair spaces...) as the space; no other control characters, no
// noncharacters, no unpaired surrogates. Every space separator breaks
// characters as the space does, so the text's characters stay where they were.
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
        } else if (separatesWords(unit.unicode()) || unit.category() == QChar::Separator_Space) {
            result += u' ';
        } else if (unit.category() == QChar::Other_Control || unit.isNonCharacter()) {
            continue;
        } else if (unit.isHighSurrogate() && pairFollows) {
            if (!QChar::isNonCharacter(QChar::surrogateToUcs4(unit, text.at(i + 1)))) {
                result += unit;
                result += text.at(i + 1);
            }
            ++i;
        } else if (!unit.isSurrogate()) {
            result += unit;
        }
    }
    return result;
}

// A space with only what draws nothing attached to it (a selector, a joiner)
// shows as the space alone.
bool isSpaceAlone(const QString &character)
{
    if (!character.startsWith(u' '))
        return false;
    const QList<uint> codePoints = QStringView(character).sliced(1).toUcs4();
    return std::all_of(codePoints.cbegin(), codePoints.cend(),
                       [](uint codePoint) { return codePointDrawsNothing(char32_t(codePoint)); });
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

bool isDefaultIgnorable(char32_t codePoint)
{
    return std::any_of(DefaultIgnorable.cbegin(), DefaultIgnorable.cend(), [codePoint](CodePointRange range) {
        return codePoint >= range.first && codePoint <= range.last;
    });
}

bool drawsNothing(const QString &character)
{
    const QList<uint> codePoints = character.toUcs4();
    return std::all_of(codePoints.cbegin(), codePoints.cend(),
                       [](uint codePoint) { return codePointDrawsNothing(char32_t(codePoint)); });
}

// A dropped character can let its neighbours join, so the characters are
// looked at again until none changes: each round takes away at least one
// code point, or ends.
QString cleanedText(const QString &text)
{
    QString result = withoutControls(text);
    for (;;) {
        bool changed = false;
        QString kept;
        kept.reserve(result.size());
        for (const QStringList characters = userCharacters(result); const QString &character : characters) {
            if (drawsNothing(character)) {
                changed = true;
            } else if (character.size() > 1 && isSpaceAlone(character)) {
                kept += u' ';
                changed = true;
            } else {
                kept += character;
            }
        }
        if (!changed)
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
