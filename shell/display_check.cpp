// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "display_check.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace pimarok {

namespace {

// Queues Qt's messages during start-up: the constructor installs holdOrFail(), which appends to a
// shared list, and passed() restores the earlier handler and replays the list in order. A fatal
// message in between ends the process through failWithoutDisplay(), which searches the held
// warnings for the platforms tried. This state is shared by all instances, so only one may wait at
// a time.
struct HeldMessage
{
    QtMsgType type;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool waiting = false;
QList<HeldMessage> &heldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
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
    // The sample above yields xcb; without a closing quote the result is empty, which the caller
    // skips.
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
    for (const HeldMessage &message : std::as_const(heldMessages())) {
        const QString platform = triedPlatform(message.text);
        if (!platform.isEmpty() && !tried.contains(platform))
            tried.append(platform);
    }
    // When no held warning names a platform, the requested one is reported, possibly as an empty
    // name.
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
    // Skips static destructors and exit handlers, as this runs inside Qt's message handler during
    // start-up.
    std::_Exit(1);
}

void holdOrFail(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Must not return for a fatal message, or Qt would abort the program.
    if (type == QtFatalMsg)
        failWithoutDisplay();
    heldMessages().append({type, text});
}

} // namespace

DisplayCheck::DisplayCheck()
{
    previousHandler = qInstallMessageHandler(holdOrFail);
    waiting = true;
}

DisplayCheck::~DisplayCheck() { passed(); }

void DisplayCheck::passed()
{
    // The destructor calls this too, so a second call does nothing.
    if (!waiting)
        return;
    waiting = false;
    // Restored before the replay, so that a message logged meanwhile is not appended to the list
    // being walked.
    qInstallMessageHandler(previousHandler);
    // The original contexts are not held, so replayed messages carry no file, line or category.
    const QMessageLogContext context;
    for (const HeldMessage &message : std::as_const(heldMessages())) {
        if (previousHandler)
            previousHandler(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
    }
    heldMessages().clear();
}

} // namespace pimarok
