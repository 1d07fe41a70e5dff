// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "clipboard_text.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include <algorithm>

namespace pimarok {

std::optional<QString> clipboardText(QClipboard::Mode mode)
{
    const QMimeData *offer = QGuiApplication::clipboard()->mimeData(mode);
    if (!offer)
        return std::nullopt;
    const QStringList offered = offer->formats();
    const bool offersText = std::any_of(offered.cbegin(), offered.cend(),
                                        [](const QString &format) { return format.startsWith(u"text/plain"); });
    return offersText ? offer->text() : QString();
}

} // namespace pimarok
