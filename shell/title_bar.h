// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

namespace pimarok {

// The title bar the program draws for itself where no window manager draws
// one that follows the window's design: the window's icon, its caption and a
// close button, and nothing that maximises, minimises or resizes. Dragging
// the bar moves the window, through the window system.
class TitleBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleBar)

public:
    static constexpr int Height = 28;

    // Shows the icon and caption of `window`, the top-level widget it sits in.
    explicit TitleBar(QWidget *window);
    ~TitleBar() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pimarok
