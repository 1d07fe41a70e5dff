// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_factory.h"
#include "display_check.h"
#include "font_check.h"
#include "logical_size_keeper.h"
#include "pimarok_window.h"
#include "qt_decorations_off.h"
#include "qt_translations.h"
#include "scale_settings_check.h"
#ifdef Q_OS_UNIX
#include "session_signals.h"
#endif
#include "top_level.h"
#include "window_state_keeper.h"

#include <QApplication>

#if defined(PIMAROK_ATSPI_GUARD) && QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
#include "atspi_call_guard.h"
#endif
#if defined(Q_OS_LINUX) && QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
#include "silent_buses.h"
#endif

#ifdef PIMAROK_WAYLAND_SHELL
#include "buffer_scale_keeper.h"
#include "qt_wayland_faults.h"
#include "wayland_client_parts.h"
#include "wayland_exit_fence.h"
#include "wayland_module.h"
#endif

#ifdef PIMAROK_X11_SHELL
#include "qt_x11_faults.h"
#include "synthetic_configure_guard.h"
#endif

#include <memory>

namespace {

// The names by which the desktop knows the program, all set here.
// - applicationName: what assistive technologies (AT-SPI) call the program,
//   and the class part of WM_CLASS on X11.
// - desktopFileName: the desktop entry's id, which Qt gives a Wayland
//   compositor as the window's app id, so that the shell ties the window to
//   its launcher. On X11 the entry's StartupWMClass does that, matching the
//   instance part of WM_CLASS, which Qt takes from the program's file name.
// The application display name stays unset: Qt would append it to the caption.
void setApplicationNames()
{
    QApplication::setApplicationName(QStringLiteral("Пимарок"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.pimarok"));
}

} // namespace

int main(int argc, char *argv[])
{
    setApplicationNames();
    pimarok::ScaleSettingsCheck::run();
#if defined(Q_OS_LINUX) && QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
    pimarok::leaveOutSilentBuses();
#endif
    pimarok::switchOffQtDecorations();
    pimarok::DisplayCheck displayCheck;
    QApplication application(argc, argv);
    displayCheck.passed();
    pimarok::ScaleSettingsCheck::runWithX11Resources();
    pimarok::sayWhenNoFonts();
    pimarok::installQtTranslations(application);
    pimarok::installAccessibleInterfaces();
#if defined(Q_OS_LINUX) && QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
    pimarok::takeUpLateAccessibilityBus();
#endif
#if defined(PIMAROK_ATSPI_GUARD) && QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
    pimarok::AtSpiCallGuard::install();
#endif
#if defined(PIMAROK_X11_SHELL) && PIMAROK_QT_TRUSTS_SYNTHETIC_CONFIGURE
    pimarok::SyntheticConfigureGuard::installWhereNeeded();
#endif
#ifdef Q_OS_UNIX
    new pimarok::SessionSignals(&application);
#endif

    std::unique_ptr<QWidget> window = pimarok::makeTopLevel(new Pimarok);
    new pimarok::WindowStateKeeper(window.get());
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
    pimarok::LogicalSizeKeeper::keepWhereNeeded(window.get());
#endif
#if defined(PIMAROK_WAYLAND_SHELL) && PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE
    pimarok::BufferScaleKeeper::keepWhereNeeded(window.get(), pimarok::waylandWorkaroundParts());
#endif
#if defined(PIMAROK_WAYLAND_SHELL) && PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE
    pimarok::FrameAnsweredHiding::keepWhereNeeded(window.get());
#endif
#if defined(PIMAROK_WAYLAND_SHELL) && PIMAROK_QT_KEEPS_TEXT_INPUT_ON_FOR_EVERY_CONTROL
    if (pimarok::WaylandClientParts *parts = pimarok::waylandWorkaroundParts())
        parts->releaseTextInputWhereNeeded(window.get());
#endif
    window->show();
    pimarok::restoreEnvironmentAfterFirstWindow();
    const int status = application.exec();
#if defined(PIMAROK_WAYLAND_SHELL) && PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE
    pimarok::FrameAnsweredHiding::hide(window.get());
#endif
    window.reset();
#if defined(PIMAROK_WAYLAND_SHELL) && PIMAROK_QT_CAN_HANG_AT_WAYLAND_EXIT
    if (pimarok::WaylandClientParts *parts = pimarok::waylandWorkaroundParts())
        parts->settleQtReadersBeforeExit();
#endif
    return status;
}
