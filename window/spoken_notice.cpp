// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "spoken_notice.h"

#include <QAccessible>

#include <utility>

namespace pimarok {

SpokenNotice::SpokenNotice(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("SpokenNotice"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    m_second = new SpokenNotice(window, Second{});
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
SpokenNotice::SpokenNotice(QWidget *window, Second)
    : QWidget(window)
{
    setObjectName(QStringLiteral("SpokenNotice_1"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

// Hidden, named, shown again: each text appears as a new notification.
// Once shown, the notice stays shown and only the events of hiding and
// showing it are sent again: hiding and showing a child makes Qt work out
// anew, at the window's next paint, which of its children cover it (some
// 60,000 instructions each time, on every "Въведи" and "Чисти").
void SpokenNotice::appearWith(const QString &text)
{
    if (!isVisible()) {
        setAccessibleName(text);
        show();
        return;
    }
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    setAccessibleName(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
#endif

void SpokenNotice::announce(const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(this, text);
    QAccessible::updateAccessibility(&event);
#else
    SpokenNotice *carrier = std::exchange(m_secondNext, !m_secondNext) && m_second ? m_second.data() : this;
    carrier->appearWith(text);
#endif
}

// Nothing to paint: the notice has no size, and it must not show even if it had.
void SpokenNotice::paintEvent(QPaintEvent *) { }

} // namespace pimarok
