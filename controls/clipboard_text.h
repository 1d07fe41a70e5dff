// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QClipboard>
#include <QString>

#include <chrono>
#include <optional>

class QDropEvent;

namespace pimarok {

// How long a paste or a drop waits for the other program, in all.
inline constexpr std::chrono::milliseconds PasteWait{5000};

// The text on the clipboard (or the selection), for a box that keeps at most
// `maxCharacters` characters of it: a paste waits at most once for an owner
// that does not answer, and reads no more than the box can keep. Empty where
// it offers no text; no value where there is no offer at all, or none came
// in time.
std::optional<QString> clipboardText(QClipboard::Mode mode, qsizetype maxCharacters);

// The text a drop from another program brings, under the same bounds; the
// same as the drop's own data for a drop from within this one.
std::optional<QString> droppedText(const QDropEvent &event, qsizetype maxCharacters);

// Whether the clipboard (or the selection) may hold text to paste, known
// without asking its owner anything.
bool clipboardMayHoldText(QClipboard::Mode mode);

} // namespace pimarok
