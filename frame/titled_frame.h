// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

namespace pimarok {

// A top-level window without the window system's frame, holding a title bar
// of its own over the program's main window. Used where the window system
// leaves the frame to the program (Wayland without server-side decorations,
// or with a compositor that answers that the client draws its own): the
// toolkit's own frame there has minimise and maximise buttons that the main
// window must not have. The frame takes its caption and icon from the main
// window and keeps the main window's fixed size. Where the compositor frames
// the window, the bar and border are hidden and the frame is the main window's
// size; the compositor may change its answer at any time.
class TitledFrame final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitledFrame)

public:
    // Takes ownership of `content`, a top-level widget of fixed size not yet shown.
    explicit TitledFrame(QWidget *content, bool titleBarShown = true);
    ~TitledFrame() override;

    // Shows or hides the title bar and the border, the fixed size following.
    void setTitleBarShown(bool shown);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *const contentWidget;
    QWidget *bar = nullptr;
    bool barShown = false;
};

} // namespace pimarok
