// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

namespace pimarok {

class CloseButton;
class ElidedCaption;

// The title bar the program draws for itself where no window manager draws
// one that follows the window's design: the window's icon, its caption and a
// close button, and nothing that maximises, minimises or resizes. Its height
// and font follow the desktop's title bars (DesktopTitleStyle), its spacing
// the toolkit's own client-side bar; a caption that does not fit is elided.
// Its colours follow the palette and show whether the window is active. Dragging
// the bar moves the window and a right click opens the window menu, both
// through the window system; a double click does nothing.
class TitleBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleBar)

public:
    // The least height, the toolkit's own bar's.
    static constexpr int MinimumHeight = 30;

    // Shows the icon and caption of `window`, the top-level widget it sits in.
    explicit TitleBar(QWidget *window);
    ~TitleBar() override;

protected:
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColours();

    ElidedCaption *caption;
    CloseButton *closeButton;
};

} // namespace pimarok
