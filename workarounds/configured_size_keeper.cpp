// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "configured_size_keeper.h"

#if PIMAROK_QT_TAKES_UNBOUNDED_CONFIGURED_SIZE

#include <QEvent>
#include <QWidget>

namespace pimarok {

ConfiguredSizeKeeper::ConfiguredSizeKeeper(QWidget *window)
    : WindowKeeper(window)
{ }

ConfiguredSizeKeeper::~ConfiguredSizeKeeper() = default;

bool ConfiguredSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == watchedWindow && event->type() == QEvent::Resize && !restoring) {
        const QSize fixed = watchedWindow->minimumSize();
        // At once, before the window is painted at the configured size.
        if (fixed == watchedWindow->maximumSize() && watchedWindow->size() != fixed) {
            restoring = true;
            watchedWindow->resize(fixed);
            restoring = false;
        }
    }
    return WindowKeeper::eventFilter(watched, event);
}

} // namespace pimarok

#endif
