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
// Known limit of Qt 6.4's segmentation: a regional-indicator flag that directly
// follows an emoji is split in two (a Qt bug); nothing here works around it.
//
// Half of a surrogate pair on its own counts as one character, U+FFFD.
QStringList userCharacters(const QString &text);
qsizetype userCharacterCount(const QString &text);

} // namespace pimarok
