// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "application_font_scope.h"

#include <QGuiApplication>

namespace pimarok {

// QGuiApplication's own setter: QApplication's would also drop the fonts the
// platform theme gave to classes of widgets, the menus' among them, for good.
ApplicationFontScope::ApplicationFontScope(const QFont &font)
    : m_previous(QGuiApplication::font())
{
    QGuiApplication::setFont(font);
}

ApplicationFontScope::~ApplicationFontScope() { QGuiApplication::setFont(m_previous); }

} // namespace pimarok
