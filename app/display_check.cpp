// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "display_check.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace pimarok {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QString text;
};

// Set before Qt starts any thread, and restored after Qt is gone.
QtMessageHandler previousHandler = nullptr;

// What the handler holds while the display is not yet reached, from any thread.
struct Held
{
    std::mutex lock;
    bool waiting = false;
    QList<HeldMessage> messages;
};

Held &held()
{
    static Held state;
    return state;
}

// Qt names every platform it failed to start in a warning of its own, e.g.
// 'Could not load the Qt platform plugin "xcb" in "" even though it was found.'
QString triedPlatform(const QString &text)
{
    static constexpr QLatin1StringView marker("Qt platform plugin \"");
    const qsizetype start = text.indexOf(marker);
    if (start < 0)
        return QString();
    const qsizetype nameStart = start + marker.size();
    const qsizetype nameEnd = text.indexOf(QLatin1Char('"'), nameStart);
    return nameEnd < 0 ? QString() : text.sliced(nameStart, nameEnd - nameStart);
}

QString environmentSetting(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QStringLiteral("%1 is not set").arg(QLatin1StringView(name))
                           : QStringLiteral("%1=%2").arg(QLatin1StringView(name), value);
}

[[noreturn]] void failWithoutDisplay()
{
    QStringList tried;
    // Called with the lock held; the program ends here.
    for (const HeldMessage &message : std::as_const(held().messages)) {
        const QString platform = triedPlatform(message.text);
        if (!platform.isEmpty() && !tried.contains(platform))
            tried.append(platform);
    }
    if (tried.isEmpty())
        tried.append(qEnvironmentVariable("QT_QPA_PLATFORM"));
    const QString line
        = QStringLiteral("pimarok: cannot open a display (tried Qt's %1 \"%2\"; %3, %4): start Пимарок from a "
                         "desktop session, or set DISPLAY to a running X server or WAYLAND_DISPLAY to a running "
                         "Wayland compositor.\n")
              .arg(tried.size() > 1 ? QStringLiteral("platforms") : QStringLiteral("platform"),
                   tried.join(QStringLiteral("\", \"")), environmentSetting("DISPLAY"),
                   environmentSetting("WAYLAND_DISPLAY"));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt's Wayland plugin's lines before it ends the program with _exit(1), as
// Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13) word them: "The Wayland
// connection broke. Did the Wayland compositor die?" when the compositor has
// gone, "The Wayland connection experienced a fatal error: ..." after a
// protocol error; 6.8.2 also has both "during blocking read event". The
// detail after the colon of the second, or empty for the first; nothing where
// the line is none of them.
std::optional<QString> waylandConnectionLoss(const QString &text)
{
    if (text.startsWith(QLatin1StringView("The Wayland connection broke")))
        return QString();
    if (text.startsWith(QLatin1StringView("The Wayland connection experienced a fatal error"))) {
        const qsizetype colon = text.lastIndexOf(QLatin1StringView(": "));
        return colon < 0 ? QString() : text.sliced(colon + 2).trimmed();
    }
    return std::nullopt;
}

[[noreturn]] void failWithLostDisplay(const QString &detail)
{
    // Qt's reader threads and its main thread can each find the connection
    // broken at once: the first says so and ends the program, any other
    // waits for that end, so that the line is said once.
    static std::atomic<bool> said{false};
    if (said.exchange(true)) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString setting = display.isEmpty() ? QStringLiteral("WAYLAND_DISPLAY is not set")
                                              : QStringLiteral("WAYLAND_DISPLAY=%1").arg(display);
    const QString cause = detail.isEmpty() ? QStringLiteral("the compositor has gone")
                                           : QStringLiteral("a protocol error: %1").arg(detail);
    const QString line = QStringLiteral("pimarok: the connection to the Wayland compositor broke (%1; %2): Пимарок "
                                        "ends; start it again in a running desktop session.\n")
                             .arg(setting, cause);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void holdOrFail(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (const std::optional<QString> loss = waylandConnectionLoss(text))
        failWithLostDisplay(*loss);
    {
        std::unique_lock guard(held().lock);
        if (held().waiting) {
            if (type == QtFatalMsg)
                failWithoutDisplay();
            held().messages.append({type, text});
            return;
        }
    }
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

DisplayCheck::DisplayCheck()
{
    held().waiting = true;
    previousHandler = qInstallMessageHandler(holdOrFail);
}

DisplayCheck::~DisplayCheck()
{
    passed();
    qInstallMessageHandler(previousHandler);
}

void DisplayCheck::passed()
{
    QList<HeldMessage> messages;
    {
        std::unique_lock guard(held().lock);
        if (!held().waiting)
            return;
        held().waiting = false;
        messages.swap(held().messages);
    }
    const QMessageLogContext context;
    for (const HeldMessage &message : std::as_const(messages)) {
        if (previousHandler)
            previousHandler(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
    }
}

} // namespace pimarok
