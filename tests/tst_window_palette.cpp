// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The window's colours under the desktop's palette: text on the designed
// colours stays black whatever the palette, the controls in the palette's own
// colours follow it, also when it changes while the program runs, and under
// Qt's default palette nothing differs from what the palette gives.

#include "window_fixture.h"

#include <QLabel>

namespace {

const QColor Black(0, 0, 0);
const QColor Grey(128, 128, 128);

// A dark desktop palette: light text on dark windows and bases, as GNOME's
// dark style gives through Qt's GTK theme.
QPalette darkPalette()
{
    QPalette dark(QColor(53, 53, 53), QColor(36, 36, 36));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::WindowText, QColor(240, 240, 240));
        dark.setColor(group, QPalette::ButtonText, QColor(240, 240, 240));
        dark.setColor(group, QPalette::Base, QColor(36, 36, 36));
    }
    dark.setColor(QPalette::Active, QPalette::Text, QColor(240, 240, 240));
    // Faint when inactive, as the Adwaita styles' palettes are.
    dark.setColor(QPalette::Inactive, QPalette::Text, QColor(145, 145, 144));
    dark.setColor(QPalette::Active, QPalette::HighlightedText, QColor(250, 250, 250));
    dark.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(160, 160, 160));
    return dark;
}

// Sets the application's palette for the scope's life. Qt tells the widgets
// of a new palette by a posted event, so each change is handled at once.
class ApplicationPaletteScope
{
public:
    explicit ApplicationPaletteScope(const QPalette &palette)
        : m_previous(QApplication::palette())
    {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
    }
    ~ApplicationPaletteScope()
    {
        QApplication::setPalette(m_previous);
        QCoreApplication::processEvents();
    }
    Q_DISABLE_COPY_MOVE(ApplicationPaletteScope)

private:
    const QPalette m_previous;
};

} // namespace

class WindowPaletteTest : public QObject
{
    Q_OBJECT

public:
    explicit WindowPaletteTest(QObject *parent = nullptr)
        : QObject(parent)
    { }

private slots:
    void designedTextStaysBlack_data();
    void designedTextStaysBlack();
    void themeControlsReadWhenInactive();
    void themeControlsFollowAPaletteChange();
    void defaultPaletteGivesTheSameColours();
};

void WindowPaletteTest::designedTextStaysBlack_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("changedLater");
    QTest::addRow("default palette") << false << false;
    QTest::addRow("dark palette") << true << false;
    QTest::addRow("dark palette after start-up") << true << true;
}

void WindowPaletteTest::designedTextStaysBlack()
{
    QFETCH(bool, dark);
    QFETCH(bool, changedLater);
    std::optional<ApplicationPaletteScope> palette;
    if (dark && !changedLater)
        palette.emplace(darkPalette());
    WindowFixture fixture;
    QVERIFY(fixture.ok);
    if (dark && changedLater)
        palette.emplace(darkPalette());

    QList<QWidget *> designed{fixture.button(0), fixture.button(1)};
    for (int i = 0; i < 3; ++i)
        designed.append(fixture.control<QLabel>(QStringLiteral("Label1_%1").arg(i)));
    for (int i = 0; i < CellRow::Size; ++i)
        designed.append(fixture.cell(i));
    for (QWidget *control : std::as_const(designed)) {
        const QPalette::ColorRole role
            = qobject_cast<QPushButton *>(control) ? QPalette::ButtonText : QPalette::WindowText;
        const QPalette colours = control->palette();
        QCOMPARE(colours.color(QPalette::Active, role), Black);
        QCOMPARE(colours.color(QPalette::Inactive, role), Black);
        QCOMPARE(colours.color(QPalette::Disabled, role), Grey);
    }
    // What the headings show: black ink on the designed orange.
    const QImage title = fixture.control<QLabel>(QStringLiteral("Label1_0"))->grab().toImage();
    bool black = false;
    for (int y = 0; y < title.height(); ++y) {
        for (int x = 0; x < title.width(); ++x) {
            const QColor pixel = title.pixelColor(x, y);
            QVERIFY2(pixel.red() <= 255 && pixel.green() <= 192 && pixel.blue() <= 128,
                     qPrintable(pixel.name() + QStringLiteral(" is lighter than the heading's orange")));
            black = black || pixel == Black;
        }
    }
    QVERIFY(black);
}

// The theme's inactive text may be too faint to read: the controls in the
// theme's colours use its active text colours in every state.
void WindowPaletteTest::themeControlsReadWhenInactive()
{
    const ApplicationPaletteScope palette(darkPalette());
    WindowFixture fixture;
    QVERIFY(fixture.ok);
    for (QWidget *control : std::initializer_list<QWidget *>{fixture.list(), fixture.entry(), fixture.statement()}) {
        const QPalette colours = control->palette();
        QCOMPARE(colours.color(QPalette::Inactive, QPalette::Text), QColor(240, 240, 240));
        QCOMPARE(colours.color(QPalette::Inactive, QPalette::HighlightedText), QColor(250, 250, 250));
        // The rest is the theme's.
        QCOMPARE(colours.color(QPalette::Active, QPalette::Base), QColor(36, 36, 36));
        QCOMPARE(colours.color(QPalette::Disabled, QPalette::Text),
                 QApplication::palette(control).color(QPalette::Disabled, QPalette::Text));
    }
}

// A desktop that changes its palette while the program runs: the controls in
// the theme's colours take the new one whole, none keeps an old colour.
void WindowPaletteTest::themeControlsFollowAPaletteChange()
{
    WindowFixture fixture;
    QVERIFY(fixture.ok);
    const QList<QWidget *> controls{fixture.list(), fixture.entry(), fixture.statement()};
    const QPalette before = fixture.list()->palette();
    {
        const ApplicationPaletteScope palette(darkPalette());
        for (QWidget *control : controls) {
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                QCOMPARE(control->palette().color(group, QPalette::Text), QColor(240, 240, 240));
                QCOMPARE(control->palette().color(group, QPalette::Base), QColor(36, 36, 36));
            }
        }
    }
    for (QWidget *control : controls) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(control->palette().color(group, QPalette::Text), before.color(group, QPalette::Text));
            QCOMPARE(control->palette().color(group, QPalette::HighlightedText),
                     before.color(group, QPalette::HighlightedText));
        }
    }
}

// Under Qt's default palette every control shows exactly the palette's
// colours, the headings' designed orange aside: the window looks as it always
// has.
void WindowPaletteTest::defaultPaletteGivesTheSameColours()
{
    WindowFixture fixture;
    QVERIFY(fixture.ok);
    const QList<QWidget *> controls = fixture.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QVERIFY(controls.size() >= 31);
    for (QWidget *control : controls) {
        const QPalette given = QApplication::palette(control);
        const QPalette colours = control->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourRole = QPalette::ColorRole(role);
            if (colourRole == QPalette::Window && control->objectName().startsWith(QStringLiteral("Label1_")))
                continue;
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                QVERIFY2(
                    colours.color(group, colourRole) == given.color(group, colourRole),
                    qPrintable(
                        QStringLiteral("%1: role %2, group %3").arg(control->objectName()).arg(role).arg(int(group))));
            }
        }
    }
}

QTEST_MAIN(WindowPaletteTest)
#include "tst_window_palette.moc"
