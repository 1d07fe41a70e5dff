// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QSocketNotifier;

namespace pimarok {

// Ends the program as closing its windows does when the session asks it to
// go: SIGTERM (a logout, a service manager), SIGINT (Ctrl+C in a terminal)
// and SIGHUP (the terminal gone). The signal only wakes the event loop, which
// then closes every window, so that the program leaves through its usual
// tear-down with status 0. A second signal of the same kind, while that runs,
// ends the program at once, as it would without this.
class SessionSignals final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionSignals)

public:
    // Takes the signals for the application; call once, after the
    // application object exists.
    explicit SessionSignals(QObject *parent);
    ~SessionSignals() override;

private:
    void closeEverything();

    QSocketNotifier *notifier = nullptr;
};

} // namespace pimarok
