// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

namespace pimarok {

// A one-line caption that shows its whole text where it fits and otherwise
// ends it with "…", as desktops' title bars do, never cutting through a
// letter. It takes whatever width its bar leaves it.
class ElidedCaption final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedCaption)

public:
    explicit ElidedCaption(const QString &text, QWidget *parent = nullptr);
    ~ElidedCaption() override;

    // Its line's height, and no width: the bar gives the caption what the icon
    // and the button leave, so its text is not laid out to be measured (three
    // layouts of it, more than its painting costs, before the first frame).
    QSize sizeHint() const override { return {0, fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The text as it is drawn in the caption's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pimarok
