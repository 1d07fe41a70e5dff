#include "display_check.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool waiting = false;
// The messages Qt gave while the display was being opened.
QList<HeldMessage> &heldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
}

void holdOrFail(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages().append({type, text});
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "pimarok: cannot open a display%s%s%s: start Пимарок from a desktop session, "
                 "or set DISPLAY to a running X server.\n",
                 display.isEmpty() ? " (DISPLAY is not set)" : " (DISPLAY=",
                 display.isEmpty() ? "" : display.constData(), display.isEmpty() ? "" : ")");
    std::fflush(stderr);
    std::_Exit(1);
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
    if (!waiting)
        return;
    waiting = false;
    qInstallMessageHandler(previousHandler);
    const QMessageLogContext context;
    for (const HeldMessage &message : std::as_const(heldMessages())) {
        if (previousHandler)
            previousHandler(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
    }
    heldMessages().clear();
}
