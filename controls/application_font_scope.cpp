// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "application_font_scope.h"

#include <QApplication>

namespace pimarok {

ApplicationFontScope::ApplicationFontScope(const QFont &font)
    : m_previous(QApplication::font())
{
    QApplication::setFont(font);
}

ApplicationFontScope::~ApplicationFontScope() { QApplication::setFont(m_previous); }

} // namespace pimarok
