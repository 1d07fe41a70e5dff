// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pimarok {

bool installQtTranslations(QCoreApplication &application)
{
    // The application owns the translator as its parent, because installing it takes no ownership
    // and it must outlive this call.
    auto *translator = new QTranslator(&application);
    // Falls back from the fuller locale name to the shorter, as from qtbase_bg_BG.qm to
    // qtbase_bg.qm.
    if (!translator->load(QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace pimarok
