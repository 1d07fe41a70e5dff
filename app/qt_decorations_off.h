// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace pimarok {

// On Wayland the window is framed by the compositor or by the program's own
// title bar, never by the decorations of Qt's Wayland plugin. Qt learns that
// only from its environment, and it matters beyond the frame: to find out
// whether its decorations could be drawn, the plugin sets up its OpenGL
// buffer integration (EGL, and with it Mesa's driver) at the first show,
// although the program paints with the raster engine alone. That costs
// start-up time and memory, and Mesa's driver, unloaded again at exit, leaves
// blocks that only its own unloaded data pointed to, which leak checkers then
// report. Call before the application object exists; a value the user has set
// is kept.
void switchOffQtDecorations();

// Gives the environment back as the program found it, so that nothing the
// program starts inherits the setting. Qt reads it once, when it creates its
// first window: call after the main window is shown.
void restoreEnvironmentAfterFirstWindow();

} // namespace pimarok
