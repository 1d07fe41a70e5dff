// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>

namespace pimarok {

// A single-line entry box whose length limit counts user-perceived characters.
//
// QLineEdit's own maxLength counts UTF-16 units and cuts a paste with left(),
// which can leave half an emoji or drop a combining accent, and it lets a
// pasted line break through into text(). This box checks every change instead:
// what an edit inserted is cleaned (line breaks and tabs become spaces, other
// control characters and unpaired surrogates are dropped) and cut to the whole
// characters that still fit.
class CharacterLimitedLineEdit final : public QLineEdit
{
    Q_OBJECT

public:
    explicit CharacterLimitedLineEdit(QWidget *parent = nullptr);

    void setMaxCharacters(qsizetype count);
    qsizetype maxCharacters() const { return m_maxCharacters; }

    // `text` with line breaks and tabs as spaces and no other control
    // characters or unpaired surrogates.
    static QString cleaned(const QString &text);

private:
    void enforceLimit(const QString &text);
    bool fits(const QString &text) const;

    QString m_accepted;
    qsizetype m_maxCharacters = 32767;
    bool m_enforcing = false;
};

} // namespace pimarok
