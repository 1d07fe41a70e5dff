// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "unreported_focus_in.h"

#if PIMAROK_QT_REPORTS_SELECTION_BEFORE_FOCUS

#include <QAccessible>

namespace pimarok {

void runUnreportedFocusIn(const std::function<void()> &focusIn)
{
    // Qt hands every report to an installed handler in place of the
    // platform's bridge; this one hands none on, for as long as `focusIn` runs.
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent *) {
        // Handed on to no one.
    });
    focusIn();
    QAccessible::installUpdateHandler(before);
}

} // namespace pimarok

#endif
