#pragma once

#include <QAccessibleApplication>

// The application as screen readers list it: under the program's title
// "Пимарок". Qt's own interface gives the application name, which is the name
// of the executable; the display name would do, but Qt's X11 platform then
// appends it to every window title, which would change the window's caption.
class AccessibleApplication : public QAccessibleApplication
{
public:
    AccessibleApplication() = default;
    Q_DISABLE_COPY_MOVE(AccessibleApplication)

    QString text(QAccessible::Text t) const override;
};
