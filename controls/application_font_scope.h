// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

class QWidget;

namespace pimarok {

// Makes `font` the application's font for as long as the scope lives, then
// puts the previous one back. Qt 6.4's line and text edits lay out their empty
// text in the application's font while they are being constructed, before
// they take their parent's; constructing them inside this scope spares
// loading a font the window never shows. Only those two are made in it:
// widgets that measure their own text, as the cells do, must not be. Only the
// application's font changes: the fonts the platform theme gives to classes of
// widgets stay, so that context menus keep the system's menu font, not the
// window's. (Once an application's font has been set, Qt no longer follows the
// desktop's font if it changes while the program runs; the window's own font
// is fixed by its design, so only context menus and tooltips would have
// followed.)
class ApplicationFontScope final
{
public:
    explicit ApplicationFontScope(const QFont &font);
    ~ApplicationFontScope();
    Q_DISABLE_COPY_MOVE(ApplicationFontScope)

    // A new `Widget` of `parent`, constructed while `font` is the application's.
    template<typename Widget>
    static Widget *construct(const QFont &font, QWidget *parent)
    {
        const ApplicationFontScope scope(font);
        return new Widget(parent);
    }

private:
    const QFont m_previous;
};

} // namespace pimarok
