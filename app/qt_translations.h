// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

class QCoreApplication;

namespace pimarok {

// Qt's own words (the entry box's and the statement's context menus, the
// standard shortcuts' names) in Bulgarian, as every other text of the window
// is, whatever the desktop's language: Qt's translation of its base module,
// from where Qt keeps its translations (Debian's qt6-translations-l10n).
// Without it, Qt's words stay English. Returns whether it was found.
bool installQtTranslations(QCoreApplication &application);

} // namespace pimarok
