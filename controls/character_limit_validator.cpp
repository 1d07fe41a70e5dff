// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "character_limit_validator.h"

#include "user_characters.h"

#include <utility>

namespace pimarok {

CharacterLimitValidator::CharacterLimitValidator(qsizetype maxCharacters, std::function<void()> cut, QObject *parent)
    : QValidator(parent)
    , m_maxCharacters(maxCharacters)
    , m_cut(std::move(cut))
{ }

QValidator::State CharacterLimitValidator::validate(QString &input, int &position) const
{
    if (userCharacterCount(input) <= m_maxCharacters && cleanedText(input) == input)
        return Acceptable;

    // The edit replaced the middle of the last accepted text: find it as what
    // lies between the longest common start and end, without splitting a pair.
    const QString &old = m_accepted;
    const qsizetype common = std::min(old.size(), input.size());
    qsizetype prefix = 0;
    while (prefix < common && old.at(prefix) == input.at(prefix))
        ++prefix;
    if (prefix > 0 && input.at(prefix - 1).isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix && old.at(old.size() - 1 - suffix) == input.at(input.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && input.at(input.size() - suffix).isLowSurrogate())
        --suffix;
    const LimitedEdit edit = limitedEdit(old, prefix, old.size() - suffix,
                                         input.sliced(prefix, input.size() - prefix - suffix), m_maxCharacters);
    input = edit.text;
    position = int(edit.cursor);
    if (edit.cut && m_cut)
        m_cut();
    return Acceptable;
}

} // namespace pimarok
