// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QClipboard>
#include <QString>

#include <optional>

namespace pimarok {

// The text on the clipboard (or the selection), asking its owner once what it
// offers and, if that is text, once for the text: a paste waits at most once
// for an owner that does not answer. Empty where it offers no text; no value
// where there is no offer at all.
std::optional<QString> clipboardText(QClipboard::Mode mode);

} // namespace pimarok
