#include "top_level.h"

#include "server_decoration.h"
#include "titled_frame.h"

#include <QGuiApplication>
#include <QWidget>

std::unique_ptr<QWidget> makeTopLevel(QWidget *mainWindow)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        if (!ServerDecoration::offered())
            return std::make_unique<TitledFrame>(mainWindow);
        new ServerDecoration(mainWindow);
    }
    return std::unique_ptr<QWidget>(mainWindow);
}
