// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// A plain Qt window of fixed size, without any of the program's workarounds:
// the desktop tests watch how Qt itself deals with the compositor, to show
// that each fault the shell works around on this Qt is still there. It
// names on its error stream the faults that the shell works around on this
// Qt, and repaints itself all the time, so that every change of Qt's mind
// shows in its next buffer.

#include "qt_wayland_faults.h"
#include "qt_x11_faults.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication::setDesktopFileName(QStringLiteral("org.example.plain-qt-window"));
    QApplication application(argc, argv);
    std::fprintf(stderr,
                 "worked around: leaves-decoration-mode-unset=%d keeps-old-buffer-scale=%d "
                 "takes-unbounded-configured-size=%d trusts-synthetic-configure=%d "
                 "misses-late-accessibility-switch=%d\n",
                 PIMAROK_QT_LEAVES_DECORATION_MODE_UNSET, PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE,
                 PIMAROK_QT_TAKES_UNBOUNDED_CONFIGURED_SIZE, PIMAROK_QT_TRUSTS_SYNTHETIC_CONFIGURE,
                 PIMAROK_QT_MISSES_LATE_ACCESSIBILITY_SWITCH);
    QWidget window;
    window.setWindowTitle(QStringLiteral("plain"));
    window.setFixedSize(300, 200);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, qOverload<>(&QWidget::update));
    repaint.start(100);
    window.show();
    return QApplication::exec();
}
