// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractButton>
#include <QColor>

namespace pimarok {

// The close button of the program's own title bar: a cross in the caption's
// colour on the bar, with a round shade under the pointer and while pressed,
// as desktops draw theirs. It takes no keyboard focus.
class CloseButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloseButton)

public:
    static constexpr int Size = 24;

    explicit CloseButton(QWidget *parent);
    ~CloseButton() override;

    // The cross's colour, which its shade under the pointer is made of too.
    void setCrossColour(const QColor &cross);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor crossColour;
};

} // namespace pimarok
