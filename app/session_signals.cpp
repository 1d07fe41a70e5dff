// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "session_signals.h"

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace pimarok {

namespace {

constexpr std::array handledSignals = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read by the event loop: the only thing a signal
// handler may safely do here is write a byte.
int wakeFds[2] = {-1, -1};

extern "C" void wakeEventLoop(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = write(wakeFds[1], &byte, 1);
    // A second one of the same kind takes its default course.
    signal(number, SIG_DFL);
    errno = saved;
}

} // namespace

SessionSignals::SessionSignals(QObject *parent)
    : QObject(parent)
{
    if (wakeFds[0] != -1 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0)
        return;
    notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SessionSignals::closeEverything);
    struct sigaction action = {};
    action.sa_handler = wakeEventLoop;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : handledSignals)
        sigaction(number, &action, nullptr);
}

SessionSignals::~SessionSignals()
{
    for (const int number : handledSignals)
        signal(number, SIG_DFL);
    delete notifier;
    for (int &fd : wakeFds) {
        if (fd != -1)
            close(fd);
        fd = -1;
    }
}

void SessionSignals::closeEverything()
{
    std::array<char, 16> drained{};
    while (read(wakeFds[0], drained.data(), drained.size()) > 0) { }
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

} // namespace pimarok
