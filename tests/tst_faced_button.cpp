// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The buttons paint their faces themselves; the picture must stay the one
// Qt's style sheet style gives a button with the same face, edge and focus
// outline, in every state a user can bring about.

#include "faced_button.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

using namespace pimarok;

namespace {

QString styleSheet(const QColor &face)
{
    return QStringLiteral("QPushButton { background-color: %1; border: 2px outset %1; }"
                          "QPushButton:pressed { border-style: inset; }"
                          "QPushButton:focus { border-color: %1; outline: 1px dotted black; }")
        .arg(face.name());
}

} // namespace

class FacedButtonTest : public QObject
{
    Q_OBJECT

public:
    explicit FacedButtonTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void sameAsStyleSheet_data();
    void sameAsStyleSheet();
};

void FacedButtonTest::sameAsStyleSheet_data()
{
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("focused");
    for (const auto &[face, text] : {std::pair{QColor(128, 255, 128), QStringLiteral("Въведи")},
                                     std::pair{QColor(255, 0, 0), QStringLiteral("Чисти")}}) {
        for (const bool down : {false, true}) {
            for (const bool focused : {false, true}) {
                QTest::addRow("%s%s%s", qPrintable(face.name()), down ? " down" : "", focused ? " focused" : "")
                    << face << text << down << focused;
            }
        }
    }
}

void FacedButtonTest::sameAsStyleSheet()
{
    QFETCH(QColor, face);
    QFETCH(QString, text);
    QFETCH(bool, down);
    QFETCH(bool, focused);

    QWidget window;
    window.setFont(QFont(QStringLiteral("Times New Roman"), 12));
    window.resize(300, 100);
    FacedButton ours(text, face, &window);
    QPushButton styled(text, &window);
    styled.setStyleSheet(styleSheet(face));
    QPushButton elsewhere(QStringLiteral("…"), &window);
    elsewhere.move(200, 0);
    ours.resize(105, 25);
    styled.resize(105, 25);
    styled.move(0, 50);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // A button that loses the focus is let go, so each is held down only
    // after the focus has gone where it should be.
    const auto picture = [&elsewhere, down, focused](QPushButton *button) {
        (focused ? button : &elsewhere)->setFocus();
        button->setDown(down);
        QCoreApplication::processEvents();
        return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage expected = picture(&styled);
    const QImage actual = picture(&ours);
    if (actual != expected) {
        const QString stem = QDir::temp().filePath(QStringLiteral("faced_button_%1").arg(QTest::currentDataTag()));
        expected.save(stem + QStringLiteral("_expected.png"));
        actual.save(stem + QStringLiteral("_actual.png"));
        QFAIL(qPrintable(QStringLiteral("the pictures differ; both are in %1_*.png").arg(stem)));
    }
}

QTEST_MAIN(FacedButtonTest)
#include "tst_faced_button.moc"
