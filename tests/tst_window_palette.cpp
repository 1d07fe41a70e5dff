// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The window's colours under the desktop's palette: text on the designed
// colours stays black whatever the palette, the controls in the palette's own
// colours follow it, also when it changes while the program runs, and under
// Qt's default palette nothing differs from what the palette gives.

#include "window_fixture.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cmath>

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

// A palette whose inactive selection is barely there, as Windows' own:
// near-white on the white base while the list lacks the focus.
QPalette faintInactiveSelection()
{
    QPalette faint = QApplication::palette();
    faint.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 120, 215));
    faint.setColor(QPalette::Active, QPalette::HighlightedText, QColor(255, 255, 255));
    faint.setColor(QPalette::Inactive, QPalette::Highlight, QColor(240, 240, 240));
    faint.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 0, 0));
    return faint;
}

// The dark palette with the dark Adwaita themes' blue selection, 1.7:1 on the base.
QPalette darkSelection()
{
    QPalette dark = darkPalette();
    dark.setColor(QPalette::Highlight, QColor(21, 83, 158));
    return dark;
}

// WCAG's contrast ratio, as a user's contrast checker measures it.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double value) {
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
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
    void chosenStartStandsOut_data();
    void chosenStartStandsOut();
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

void WindowPaletteTest::chosenStartStandsOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("listFocused");
    QTest::addRow("default palette, focus elsewhere") << QApplication::palette() << false;
    QTest::addRow("faint inactive selection, focus elsewhere") << faintInactiveSelection() << false;
    QTest::addRow("faint inactive selection, focus in the list") << faintInactiveSelection() << true;
    QTest::addRow("dark selection on a dark base, focus elsewhere") << darkSelection() << false;
    QTest::addRow("dark selection on a dark base, focus in the list") << darkSelection() << true;
}

// The chosen start, the list's selected first entry, as the list shows it:
// its row stands out from the list's background by 3:1 or more, with the
// focus in the list or in the statement.
void WindowPaletteTest::chosenStartStandsOut()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, listFocused);
    const ApplicationPaletteScope scope(palette);
    WindowFixture fixture;
    QVERIFY(fixture.ok);
    QListWidget *list = fixture.list();
    if (listFocused)
        list->setFocus();
    QCOMPARE(list->hasFocus(), listFocused);
    QCOMPARE(list->currentRow(), 0);
    const QImage shown = list->grab().toImage();
    const QRect first = list->visualItemRect(list->item(0)).translated(list->viewport()->pos());
    // Right of the entry's digit, inside the row; the background below the entries shown.
    const QColor selected = shown.pixelColor(first.left() + first.width() * 2 / 3, first.center().y());
    const QColor background
        = shown.pixelColor(first.left() + first.width() * 2 / 3, list->viewport()->geometry().bottom() - 1);
    QVERIFY2(contrast(selected, background) >= 3.0,
             qPrintable(QStringLiteral("%1 on %2").arg(selected.name(), background.name())));
}

QTEST_MAIN(WindowPaletteTest)
#include "tst_window_palette.moc"
