// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "character_limit_validator.h"

#include "user_characters.h"

namespace pimarok {

CharacterLimitValidator::CharacterLimitValidator(qsizetype maxCharacters, QObject *parent)
    : QValidator(parent)
    , m_maxCharacters(maxCharacters)
{ }

QValidator::State CharacterLimitValidator::validate(QString &input, int &position) const
{
    if (userCharacterCount(input) <= m_maxCharacters && cleanedText(input) == input) {
        m_accepted = input;
        return Acceptable;
    }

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
    m_accepted = input;
    // Qt's validate() is const; telling of the cut changes nothing of it.
    if (edit.cut)
        emit const_cast<CharacterLimitValidator *>(this)->cut();
    return Acceptable;
}

void CharacterLimitValidator::fixup(QString &input) const
{
    int position = 0;
    validate(input, position);
}

} // namespace pimarok
