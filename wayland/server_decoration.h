// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

#include <memory>

class QWidget;

namespace pimarok {

class WaylandDecoration;

// The frame that a Wayland compositor draws around a top-level widget
// (xdg-decoration's server-side mode), asked for each time the widget is
// shown, before its first frame, and given up before the window goes.
//
// The workaround of PIMAROK_QT_LEAVES_DECORATION_MODE_UNSET, whose gate
// stands where it is used. Qt's Wayland plugin (6.4 and 6.8) makes a
// decoration object but never asks for a mode: it leaves the choice to the
// compositor, and only one decoration object may exist per window. So the widget is made frameless
// to Qt, which then makes no decoration object (and draws no frame of its
// own), and this one asks for the server-side mode instead. The compositor
// answers with the mode it grants, before the first frame and again whenever
// its policy changes (a kiosk's, or a tiling compositor's command, may grant
// the client-side mode); each answer is passed on, so that the program draws
// its own frame where the compositor draws none.
class ServerDecoration final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerDecoration)

public:
    // Whether the compositor offers server-side decorations to windows of
    // Qt's xdg-shell: false off Wayland and where it offers none (weston,
    // mutter).
    static bool offered();

    // Frames `window`, a top-level widget not yet shown, and is owned by it.
    explicit ServerDecoration(QWidget *window);
    ~ServerDecoration() override;

signals:
    // The compositor's answer: whether it frames the window itself.
    void answered(bool framedByCompositor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ask();
    void giveUp();
    void take(bool framedByCompositor);

    QWidget *const framedWindow;
    std::unique_ptr<WaylandDecoration> decoration;
    // While the first answer is awaited.
    bool asking = false;
};

} // namespace pimarok
