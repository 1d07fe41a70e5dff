// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "pimarok_window.h"

#include "always_selected_list.h"
#include "announcements.h"
#include "application_font_scope.h"
#include "cell_label.h"
#include "entry_box.h"
#include "faced_button.h"
#include "message_row.h"
#include "pimarok_icon_pixels.h"
#include "publisher.h"
#include "qt_colour.h"
#include "spoken_notice.h"
#include "window_design.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

using namespace pimarok;

namespace {

using namespace WindowDesign;

// Says the row on request (the statement's description tells of it).
constexpr Qt::Key RowReadingKey = Qt::Key_F5;

// A cell's Left and Width in twips, as the design reads and writes them; the
// cell keeps them in twips and places itself on the screen's pixels.
double leftTwips(const CellLabel *cell) { return cell->placeTwips().left; }
double widthTwips(const CellLabel *cell) { return cell->placeTwips().width; }

void setLeftTwips(CellLabel *cell, float left) { cell->setLeftTwips(int(std::lround(left))); }

// Text drawn on a designed colour is drawn in the design's ink in every
// colour group: a dark desktop theme gives light text, unreadable on the
// designed light colours.
void setDesignedInk(QWidget *control, QPalette::ColorRole role, std::optional<RgbColour> background = {})
{
    QPalette colours = control->palette();
    if (background)
        colours.setColor(control->backgroundRole(), toQColor(*background));
    colours.setColor(QPalette::Active, role, toQColor(DesignText));
    colours.setColor(QPalette::Inactive, role, toQColor(DesignText));
    colours.setColor(QPalette::Disabled, role, toQColor(DesignDisabledText));
    control->setPalette(colours);
}

// The controls in the theme's colours keep its active text colours while they
// lack the focus or the window is inactive, as Qt's own palettes do. The
// Adwaita styles draw an item view without the focus in their inactive text
// colour, too faint against the base to read (3.0:1 in Adwaita, 4.4:1 in
// Adwaita-Dark). Only inactive roles are set, so the rest follows the theme;
// they are read from the application's palette, which is already the new one
// when the window hears of a change and its controls not yet.
void keepThemeTextActive(QWidget *control)
{
    const QPalette theme = QApplication::palette(control);
    QPalette colours = control->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, theme.color(QPalette::Active, role));
    control->setPalette(colours);
}

// WCAG's relative luminance of a colour, and the contrast ratio of two.
double luminance(const QColor &colour)
{
    const auto linear = [](float value) {
        return value <= 0.04045F ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Below this luminance a colour stands out more from white than from black.
constexpr double MiddleLuminance = 0.179;

// `colour` in its own hue, made lighter on a dark background or darker on a
// light one until it stands out from the background by `ratio`.
QColor standingOut(const QColor &colour, const QColor &background, double ratio)
{
    const int step = luminance(background) < MiddleLuminance ? 1 : -1;
    const QColor hsl = colour.toHsl();
    QColor found = colour;
    for (int lightness = hsl.lightness(); contrastRatio(found, background) < ratio; lightness += step) {
        if (lightness < 0 || lightness > 255)
            break;
        found = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
    }
    return found;
}

// `text` where it reads on `background` by `ratio`, else white or black, the
// one as light or dark as `text` first.
QColor readableOn(const QColor &text, const QColor &background, double ratio)
{
    if (contrastRatio(text, background) >= ratio)
        return text;
    const bool light = luminance(text) >= MiddleLuminance;
    const QColor same = light ? QColor(Qt::white) : QColor(Qt::black);
    return contrastRatio(same, background) >= ratio ? same : (light ? QColor(Qt::black) : QColor(Qt::white));
}

// The chosen start is the one thing the user must see while typing, so the
// list's selection stands out from the list's background by WCAG's 3:1 for
// the parts of a control, with the focus and without, and its entry reads on
// it no fainter than on the default Fusion palette's blue (white, 3.7:1; a
// thin digit's smoothing takes some of that). Some styles' inactive selection
// is barely there (the Windows style's near-white on white, 1.1:1): the list
// keeps its active selection then. The dark Adwaita themes' blue is too dark
// on their dark base (1.7:1): it is lightened in its own hue, a little beyond
// 3:1, since styles shade the selection they draw. A theme's selection that
// already stands out is kept as it is. Read from the application's palette,
// as keepThemeTextActive's, and after it.
constexpr double SelectionContrast = 3.0;
constexpr double DerivedSelectionContrast = 3.2;
constexpr double SelectedTextContrast = 3.5;

void keepSelectionVisible(QWidget *list)
{
    const QPalette theme = QApplication::palette(list);
    QPalette colours = list->palette();
    QColor active;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor base = theme.color(group, QPalette::Base);
        QColor highlight = theme.color(group, QPalette::Highlight);
        if (group == QPalette::Inactive && contrastRatio(highlight, base) < SelectionContrast)
            highlight = active;
        if (contrastRatio(highlight, base) < SelectionContrast)
            highlight = standingOut(highlight, base, DerivedSelectionContrast);
        if (group == QPalette::Active)
            active = highlight;
        colours.setColor(group, QPalette::Highlight, highlight);
        colours.setColor(group, QPalette::HighlightedText,
                         readableOn(colours.color(group, QPalette::HighlightedText), highlight, SelectedTextContrast));
    }
    list->setPalette(colours);
}

// A label that paints its whole rectangle and shows its caption centred from the top.
QLabel *createHeading(QWidget *parent, const QString &name, TwipsRect place, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(pixelRect(place));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAutoFillBackground(true);
    setDesignedInk(label, QPalette::WindowText, HeadingColour);
    return label;
}

// A push button whose face is drawn in `face`, with a raised edge.
QPushButton *createButton(QWidget *parent, const QString &name, TwipsRect place, const QString &text, RgbColour face)
{
    auto *button = new FacedButton(text, toQColor(face), parent);
    button->setObjectName(name);
    button->setGeometry(pixelRect(place));
    button->setAutoDefault(false);
    button->setDefault(false);
    setDesignedInk(button, QPalette::ButtonText);
    return button;
}

} // namespace

// On Windows, MSWindowsFixedSizeDialogHint gives the fixed single border
// (WS_DLGFRAME); without it Qt gives even a fixed-size window a resizing
// border (WS_THICKFRAME). Other platforms ignore it.
Pimarok::Pimarok(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    createDesignedControls();
    Form_Load();
}

// The controls outlive this body: QWidget's destructor clears the focus and
// deletes them after it, and a control may still signal then (an input
// method commits its open composition as the entry box loses the focus).
// Nothing of the window may answer by then, so every connection from a
// control to the window, or to its notice, ends here first.
Pimarok::~Pimarok()
{
    for (QObject *child : children()) {
        child->disconnect(this);
        if (notice)
            child->disconnect(notice);
    }
}

void Pimarok::createDesignedControls()
{
    setObjectName(QStringLiteral("Pimarok"));
    setWindowTitle(QStringLiteral(PIMAROK_PUBLISHER_ADDRESS "  ") + CaptionTitle);
    // The icon's pixels are compiled in: reading even a named PNG makes Qt
    // load its image format plugins at start-up.
    setWindowIcon(QIcon(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(PimarokIcon::Pixels),
                                                  PimarokIcon::Size, PimarokIcon::Size, QImage::Format_ARGB32))));
    setFixedSize(twipsToPixels(ClientWidth), twipsToPixels(ClientHeight));
    QFont font(FontFamily, FontPointSize, QFont::Normal, false);
    font.setFamilies(FontFamilies);
    setFont(font);

    // Created from the bottom of the stacking order up: labels under every box and button.
    Label1[0] = createHeading(this, QStringLiteral("Label1_0"), Title, TitleText);
    Label1[1] = createHeading(this, QStringLiteral("Label1_1"), ListHeading, ListHeadingText);
    Label2[0] = new CellLabel(0, this);
    Label2[0]->setPlaceTwips(FirstCell);
    // Caption and border; the copies take the first cell's palette.
    setDesignedInk(Label2[0], QPalette::WindowText);
    Label1[2] = createHeading(this, QStringLiteral("Label1_2"), EntryHeading, EntryHeadingText);

    Text1[0] = ApplicationFontScope::construct<QPlainTextEdit>(font, this);
    Text1[0]->setObjectName(QStringLiteral("Text1_0"));
    Text1[0]->setGeometry(pixelRect(StatementBox));
    Text1[0]->setReadOnly(true);
    // Read-only still has a caret that the keys move and that selects with Shift.
    Text1[0]->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1[0]->setTabChangesFocus(true);
    Text1[0]->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text goes into the document directly: the box's own setPlainText
    // lays out the text at once to show the cursor, before the box has its
    // final width, and all of that is laid out again for the first frame.
    // Filling the document leaves the (unseen) cursor at the end; showEvent
    // puts it at the start.
    Text1[0]->document()->setPlainText(StatementText);
    // Each paragraph keeps its shaped glyphs from layout to painting; without
    // this Qt shapes every visible line a second time to paint it.
    for (QTextBlock block = Text1[0]->document()->firstBlock(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    Text1[0]->setAccessibleName(QStringLiteral("Условие на задачата"));
    Text1[0]->setAccessibleDescription(
        QStringLiteral("Текстът на задачата; може да се чете и копира, но не и да се променя. "
                       "F5 чете полетата от следващото начало нататък"));

    List1 = new AlwaysSelectedList(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(pixelRect(PositionList));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setSortingEnabled(false);
    for (int entry = 1; entry <= DesignedListEntries; ++entry)
        List1->addItem(QString::number(entry));
    List1->setAccessibleName(QStringLiteral("Начална позиция"));
    List1->setAccessibleDescription(QStringLiteral("Позицията от 1 до 25, от която започва следващата бележка"));

    Text2 = ApplicationFontScope::construct<CharacterLimitedLineEdit>(font, this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(pixelRect(EntryBox));
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setAccessibleName(EntryHeadingText);
    Text2->setAccessibleDescription(QStringLiteral("Текстът на бележката, до 25 знака"));

    Command1[0] = createButton(this, QStringLiteral("Command1_0"), EnterButton, EnterText, EnterButtonColour);
    Command1[0]->setAccessibleDescription(QStringLiteral("Извежда бележката в полетата от началната позиция"));
    Command1[1] = createButton(this, QStringLiteral("Command1_1"), ClearButton, ClearText, ClearButtonColour);
    Command1[1]->setAccessibleDescription(QStringLiteral("Изчиства всички полета и връща началото на позиция 1"));

    keepThemeControlsLegible();

    setTabOrder(Text1[0], List1);
    setTabOrder(List1, Text2);
    setTabOrder(Text2, Command1[0]);
    setTabOrder(Command1[0], Command1[1]);
    Text1[0]->setFocus();

    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
    // Every change of the selection, by the user or by the program, and only those.
    connect(List1, &QListWidget::itemSelectionChanged, this, &Pimarok::List1_Click);
    connectCell(Label2[0]);

    // Heard, not seen: what the buttons did and what the entry box refused.
    notice = new SpokenNotice(this);
    connect(Text2, &CharacterLimitedLineEdit::inputRefused, notice,
            [this] { notice->announce(Announcements::limitReached(Text2->maxCharacters())); });
    // The row in the order in which the notes go round it, on request from
    // any control: a screen reader reaches the cells only one by one, left
    // to right. A key no control of the window uses, so that every designed
    // key keeps its meaning.
    auto *rowReader = new QShortcut(QKeySequence(RowReadingKey), this);
    rowReader->setContext(Qt::WindowShortcut);
    connect(rowReader, &QShortcut::activated, notice, [this] {
        QStringList captions;
        for (const CellLabel *cell : Label2)
            captions.append(cell->text());
        notice->announce(Announcements::rowRead(captions, nextStart));
    });
}

void Pimarok::keepThemeControlsLegible()
{
    for (QWidget *control : std::initializer_list<QWidget *>{Text1[0], List1, Text2})
        keepThemeTextActive(control);
    keepSelectionVisible(List1);
}

// A new desktop palette while the program runs: the theme's controls take
// their inactive text colours from its active ones again.
void Pimarok::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && List1 != nullptr)
        keepThemeControlsLegible();
}

// The background is painted here rather than set in the palette, so that the
// list's and the statement's scroll bars keep their standard colours.
void Pimarok::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(Background));
}

// The statement's cursor goes to the start of its text when the window is
// first shown, before any key or reader can reach it: by then the box has its
// final width, so the layout that placing the cursor needs is the one the
// first frame paints from, rather than one at a passing width.
void Pimarok::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!statementCursorPlaced) {
        statementCursorPlaced = true;
        Text1[0]->moveCursor(QTextCursor::Start);
    }
}

void Pimarok::connectCell(CellLabel *cell)
{
    connect(cell, &CellLabel::clicked, this, [this, cell] { Label2_Click(cell->index()); });
}

void Pimarok::Form_Load()
{
    randomSource.seedFromClock();
    Text2->setMaxCharacters(MaxMessageLength);

    CellLabel *first = Label2[0];
    first->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    first->setSizeTwips(FirstCell.width, FirstCell.height);
    first->setFrameStyle(QFrame::Box | QFrame::Plain);
    first->setLineWidth(1);
    first->setVisible(true);

    for (qint16 i = 1; i < CellRow::Size; ++i) {
        CellLabel *cell = first->createCopy(i);
        cell->stackUnder(first);
        Label2.at(std::size_t(i)) = cell;
        connectCell(cell);
        const double w = widthTwips(first);
        const double l0 = leftTwips(first);
        setLeftTwips(cell, float((w + CellGap) * double(i) + l0));
        cell->setVisible(true);
        cell->setEnabled(true);
    }
    controls.emplace(Label2, List1, Text2);

    List1->clear();
    for (qint16 i = 0; i < CellRow::Size; ++i) {
        controls->setCellColour(i, IdleColour);
        List1->addItem(QString::number(i + 1));
    }
    controls->setSelection(0);
    nextStart = controls->selection();
}

void Pimarok::Command1_Click(qint16 Index)
{
    if (Index == 0) {
        PlaceMessage(*controls, randomSource, nextStart);
        // Said while the box still holds the message that was placed.
        notice->announce(Announcements::placed(controls->entryText(), controls->selection()));
        controls->setEntryText(QString());
    } else if (Index == 1) {
        const bool entryHeldText = !controls->entryText().isEmpty();
        ClearAll(*controls, nextStart);
        notice->announce(Announcements::cleared(entryHeldText));
    }
}

void Pimarok::Label2_Click(qint16 Index)
{
    if (Index >= 0 && Index < List1->count())
        controls->setSelection(Index);
}

void Pimarok::List1_Click() { nextStart = controls->selection(); }
