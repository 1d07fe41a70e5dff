// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "entry_box.h"

#include "user_characters.h"

namespace pimarok {

namespace {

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

} // namespace

CharacterLimitedLineEdit::CharacterLimitedLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CharacterLimitedLineEdit::enforceLimit);
}

void CharacterLimitedLineEdit::setMaxCharacters(qsizetype count)
{
    m_maxCharacters = count;
    enforceLimit(text());
}

QString CharacterLimitedLineEdit::cleaned(const QString &text)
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

bool CharacterLimitedLineEdit::fits(const QString &text) const { return userCharacterCount(text) <= m_maxCharacters; }

void CharacterLimitedLineEdit::enforceLimit(const QString &text)
{
    if (m_enforcing)
        return;
    if (fits(text) && cleaned(text) == text) {
        m_accepted = text;
        return;
    }

    // The edit replaced the middle of the last accepted text: find it as what
    // lies between the longest common start and end, without splitting a pair.
    const QString &old = m_accepted;
    const qsizetype common = std::min(old.size(), text.size());
    qsizetype prefix = 0;
    while (prefix < common && old.at(prefix) == text.at(prefix))
        ++prefix;
    if (prefix > 0 && text.at(prefix - 1).isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix && old.at(old.size() - 1 - suffix) == text.at(text.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && text.at(text.size() - suffix).isLowSurrogate())
        --suffix;

    const QString before = text.left(prefix);
    const QString after = text.right(suffix);
    const QStringList inserted = userCharacters(cleaned(text.mid(prefix, text.size() - prefix - suffix)));

    // Keep as many whole inserted characters as still fit.
    qsizetype keep = std::clamp<qsizetype>(m_maxCharacters - userCharacterCount(before + after), 0, inserted.size());
    QString kept = QStringList(inserted.mid(0, keep)).join(QString());
    while (keep > 0 && !fits(before + kept + after)) {
        --keep;
        kept = QStringList(inserted.mid(0, keep)).join(QString());
    }
    QString result = before + kept + after;
    qsizetype cursor = before.size() + kept.size();
    if (!fits(result) || cleaned(result) != result) {
        result = old;
        cursor = std::min(prefix, old.size());
    }

    m_enforcing = true;
    setText(result);
    setCursorPosition(int(cursor));
    m_enforcing = false;
    m_accepted = result;
}

} // namespace pimarok
