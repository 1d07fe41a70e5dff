// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <optional>

namespace pimarok {

// The text of an X11 selection (CLIPBOARD, PRIMARY, or XdndSelection for a
// drop), read from its owner on a connection of its own, within one deadline
// for the whole transfer, and never more than `maxBytes` of it.
//
// Qt's X11 clipboard (6.4 and 6.8) waits up to 5 s for each question it asks the owner (what
// it offers, then the text in two encodings), and as long again for each part
// of an incremental transfer, and it reads all of the text, however much, when
// the box keeps 25 characters of it. Here an owner that has died, answers what
// it offers but never sends the text, sends its parts slowly or answers late
// costs at most `patience` in all, and a transfer of 50 MB is left after its
// first `maxBytes` (cut at a whole UTF-8 sequence).
//
// No value where the selection has no owner, or the owner gave no text in
// time; an empty text where it offers none. Not for a selection that this
// program owns: the owner would be the caller's own blocked event loop.
std::optional<QString> readX11Selection(QByteArrayView selection, qsizetype maxBytes,
                                        std::chrono::milliseconds patience);

// Whether the selection has an owner, asked of the X server alone.
bool x11SelectionHasOwner(QByteArrayView selection);

// Whether the program runs on X11 with the reader built in.
bool x11SelectionsAvailable();

} // namespace pimarok
