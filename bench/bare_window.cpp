// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The baselines for start-up: the least a Qt program can do for this job.
// "label": a window of the program's size and background showing one line of
// Cyrillic text in the program's font, on a green background where the
// program's first cell is, so the watcher can see the frame; "empty": the
// window and its background only.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <cstring>

namespace {

class Background : public QWidget
{
    Q_OBJECT

public:
    explicit Background(QWidget *parent = nullptr)
        : QWidget(parent)
    { }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(192, 192, 255)); }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Background window;
    window.setFixedSize(524, 345);
    if (argc > 1 && std::strcmp(argv[1], "label") == 0) {
        window.setFont(QFont(QStringLiteral("Times New Roman"), 12));
        auto *label = new QLabel(QStringLiteral("Пимарок"), &window);
        label->setGeometry(16, 32, 305, 25);
        label->setAutoFillBackground(true);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, QColor(0, 255, 0));
        label->setPalette(colours);
    }
    window.show();
    return application.exec();
}

#include "bare_window.moc"
