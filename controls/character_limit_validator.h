// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QValidator>

#include <functional>

namespace pimarok {

// Keeps a line edit's text clean and within a number of user-perceived
// characters (see cleanedText() and limitedEdit()). Qt asks it after every
// change: text that is clean and fits is accepted as it is; other text is
// mended in place, the changed part found against the last text accepted and
// cut to what fits, so the box holds the mended text and sends one change
// notice, with it. Asking changes nothing: the box tells the validator each
// text it comes to hold, so that a text that is only asked about (as an
// accessibility client's is, before it is set) never counts as the last one.
// Qt forgets the undo history when a validator mends text,
// so the entry box cuts what the user inserts before it gets here; this is the
// rule for every other way in, such as a program or an accessibility client
// setting the whole text.
class CharacterLimitValidator final : public QValidator
{
    Q_OBJECT

public:
    // `cut` is called when some of what was put in is left out to keep
    // within the limit.
    CharacterLimitValidator(qsizetype maxCharacters, std::function<void()> cut, QObject *parent = nullptr);

    void setMaxCharacters(qsizetype count) { m_maxCharacters = count; }
    qsizetype maxCharacters() const { return m_maxCharacters; }
    // The text the box holds now, against which the next change is found.
    void setAcceptedText(const QString &text) { m_accepted = text; }

    State validate(QString &input, int &position) const override;

private:
    qsizetype m_maxCharacters;
    QString m_accepted;
    std::function<void()> m_cut;
};

} // namespace pimarok
