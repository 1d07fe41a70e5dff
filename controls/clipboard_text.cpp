// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "clipboard_text.h"

#include "user_characters.h"
#include "x11_selection.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include <algorithm>

namespace pimarok {

namespace {

bool offersText(const QMimeData &offer)
{
    const QStringList offered = offer.formats();
    return std::any_of(offered.cbegin(), offered.cend(),
                       [](const QString &format) { return format.startsWith(u"text/plain"); });
}

// Enough UTF-8 for `maxCharacters` of the longest characters the box keeps.
qsizetype bytesFor(qsizetype maxCharacters)
{
    return std::max<qsizetype>(maxCharacters, 0) * MaxCodePointsPerCharacter * 4;
}

// On X11 the program reads other programs' selections itself; the rest (its
// own selection, other platforms) comes through Qt. Qt's X11 clipboard waits
// for each question and each part, and reads all; a later Qt goes through Qt
// until the paste tests have been run on it.
bool readsOthersItself()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
    return x11SelectionsAvailable();
#else
    return false;
#endif
}

bool readsItself(QClipboard::Mode mode)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const bool owned = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    return readsOthersItself() && !owned;
}

QByteArrayView selectionName(QClipboard::Mode mode)
{
    return mode == QClipboard::Selection ? QByteArrayView("PRIMARY") : QByteArrayView("CLIPBOARD");
}

} // namespace

std::optional<QString> clipboardText(QClipboard::Mode mode, qsizetype maxCharacters)
{
    if (readsItself(mode))
        return readX11Selection(selectionName(mode), bytesFor(maxCharacters), PasteWait);
    // Asks the owner once what it offers and, if that is text, once for the text.
    const QMimeData *offer = QGuiApplication::clipboard()->mimeData(mode);
    if (!offer)
        return std::nullopt;
    return offersText(*offer) ? offer->text() : QString();
}

std::optional<QString> droppedText(const QDropEvent &event, qsizetype maxCharacters)
{
    if (!event.source() && readsOthersItself())
        return readX11Selection("XdndSelection", bytesFor(maxCharacters), PasteWait);
    const QMimeData *offer = event.mimeData();
    if (!offer || !offersText(*offer))
        return std::nullopt;
    return offer->text();
}

bool clipboardMayHoldText(QClipboard::Mode mode)
{
    if (readsItself(mode))
        return x11SelectionHasOwner(selectionName(mode));
    const QMimeData *offer = QGuiApplication::clipboard()->mimeData(mode);
    return offer && offersText(*offer);
}

} // namespace pimarok
