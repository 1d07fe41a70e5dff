// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QValidator>

namespace pimarok {

// Keeps a line edit's text clean and within a number of user-perceived
// characters (see cleanedText() and limitedEdit()). Qt asks it after every
// change: text that is clean and fits is accepted as it is; other text is
// mended in place, the changed part found against the last text accepted and
// cut to what fits, so the box holds the mended text and sends one change
// notice, with it. Qt forgets the undo history when a validator mends text,
// so the entry box cuts what the user inserts before it gets here; this is the
// rule for every other way in, such as a program or an accessibility client
// setting the whole text.
class CharacterLimitValidator final : public QValidator
{
    Q_OBJECT

public:
    explicit CharacterLimitValidator(qsizetype maxCharacters, QObject *parent = nullptr);

    void setMaxCharacters(qsizetype count) { m_maxCharacters = count; }
    qsizetype maxCharacters() const { return m_maxCharacters; }

    State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;

signals:
    // Some of what was put in was left out to keep within the limit.
    void cut();

private:
    qsizetype m_maxCharacters;
    mutable QString m_accepted;
};

} // namespace pimarok
