#pragma once

#include <QString>
#include <QStringList>

// Text is counted in user-perceived characters (extended grapheme clusters):
// an emoji, a flag or a letter with combining marks is one character.
//
// Known limit of Qt 6.4's segmentation: a regional-indicator flag that directly
// follows an emoji is split in two (a Qt bug, fixed in later releases).
QStringList userCharacters(const QString &text);
qsizetype userCharacterCount(const QString &text);
// The first `count` characters of `text`, never cutting one in half.
QString leftUserCharacters(const QString &text, qsizetype count);
