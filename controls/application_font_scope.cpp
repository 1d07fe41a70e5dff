#include "application_font_scope.h"

#include <QApplication>

ApplicationFontScope::ApplicationFontScope(const QFont &font)
    : m_previous(QApplication::font())
{
    QApplication::setFont(font);
}

ApplicationFontScope::~ApplicationFontScope() { QApplication::setFont(m_previous); }
