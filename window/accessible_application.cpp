/*
 * Answers accessibility name queries with the window's title, and others through Qt.
 */
#include "accessible_application.h"

#include "window_layout.h"

QString AccessibleApplication::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return WindowDesign::TitleText;
    return QAccessibleApplication::text(t);
}
