// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <functional>

// A line edit that Tab brings the focus to selects its text, and Qt reports
// that selection to screen readers before it reports the focus: Orca 43 says
// the text and that it is selected, then the focus, with the text and its
// selection again. Measured on Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13)
// alike, which send the same events in the same order (Orca 48 says the
// focus alone); tst_entry_box shows a plain line edit doing it. No Qt is
// known to mend it: compiled up to the newest Qt tried (cmake/QtVersions.cmake).
#define PIMAROK_QT_REPORTS_SELECTION_BEFORE_FOCUS (QT_VERSION < QT_VERSION_CHECK(6, 12, 0))

#if PIMAROK_QT_REPORTS_SELECTION_BEFORE_FOCUS

namespace pimarok {

// Runs `focusIn`, a control's own handling of the focus it is taking, with
// nothing that it does reported to screen readers: the report of the focus,
// which Qt sends once it has run, tells the control as it then is, with its
// text, its caret and its selection.
void runUnreportedFocusIn(const std::function<void()> &focusIn);

} // namespace pimarok

#endif
