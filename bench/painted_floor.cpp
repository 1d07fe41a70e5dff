// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// The floor for start-up: the program's whole first frame drawn by one plain
// widget with QPainter alone: no child widgets, no models, no text document.
// Frames and scroll bars are drawn by the style into the same painter, as the
// program's widgets have them drawn; the rest is filled and written by hand.

#include "message_row.h"
#include "qt_colour.h"
#include "window_design.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

using namespace pimarok;

namespace {

using namespace WindowDesign;

class PaintedFloor : public QWidget
{
    Q_OBJECT

public:
    explicit PaintedFloor(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(twipsToPixels(ClientWidth), twipsToPixels(ClientHeight));
        setFont(QFont(FontFamily, FontPointSize, QFont::Normal, false));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(Background));
        paintHeading(painter, Title, TitleText);
        paintHeading(painter, ListHeading, ListHeadingText);
        paintHeading(painter, EntryHeading, EntryHeadingText);
        paintCells(painter);
        paintList(painter);
        paintEntryBox(painter);
        paintButton(painter, EnterButton, EnterText, EnterButtonColour);
        paintButton(painter, ClearButton, ClearText, ClearButtonColour);
        paintStatement(painter);
    }

private:
    void paintHeading(QPainter &painter, TwipsRect place, const QString &text) const
    {
        const QRect area = pixelRect(place);
        painter.fillRect(area, toQColor(HeadingColour));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, text);
    }

    void paintCells(QPainter &painter) const
    {
        const QRect first = pixelRect(FirstCell);
        painter.setPen(palette().color(QPalette::WindowText));
        for (int i = 0; i < CellRow::Size; ++i) {
            const double left = (first.width() * TwipsPerPixel + CellGap) * i + first.x() * TwipsPerPixel;
            const QRect cell(twipsToPixels(left), first.y(), first.width(), first.height());
            painter.fillRect(cell, toQColor(IdleColour));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }

    // A sunken frame with a white inside, as item views and text boxes have.
    void paintFrame(QPainter &painter, QRect area) const
    {
        painter.fillRect(area, palette().color(QPalette::Base));
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = area;
        frame.frameShape = QFrame::StyledPanel;
        frame.state |= QStyle::State_Sunken;
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    }

    // A vertical scroll bar at its top; `maximum` and `pageStep` size the
    // slider as the program's box or list has it at its first frame.
    void paintScrollBar(QPainter &painter, QRect area, int maximum, int pageStep) const
    {
        QStyleOptionSlider bar;
        bar.initFrom(this);
        // The style places a scroll bar's parts from its own origin.
        bar.rect = QRect(QPoint(0, 0), area.size());
        bar.orientation = Qt::Vertical;
        bar.minimum = 0;
        bar.maximum = maximum;
        bar.pageStep = pageStep;
        bar.singleStep = 1;
        bar.sliderPosition = 0;
        bar.sliderValue = 0;
        bar.subControls = QStyle::SC_All;
        painter.save();
        painter.translate(area.topLeft());
        style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter, this);
        painter.restore();
    }

    int scrollBarWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

    void paintList(QPainter &painter) const
    {
        const QRect area = pixelRect(PositionList);
        paintFrame(painter, area);
        const QRect inside = area.adjusted(1, 1, -1, -1);
        const QRect rows = inside.adjusted(0, 0, -scrollBarWidth(), 0);
        paintScrollBar(painter, QRect(rows.right() + 1, inside.top(), scrollBarWidth(), inside.height()), 1, 7);

        painter.save();
        painter.setClipRect(rows);
        const int rowHeight = fontMetrics().height() + 1;
        for (int row = 0; row * rowHeight < rows.height(); ++row) {
            const QRect entry(rows.left(), rows.top() + row * rowHeight, rows.width(), rowHeight);
            if (row == 0) {
                painter.fillRect(entry, palette().color(QPalette::Highlight));
                painter.setPen(palette().color(QPalette::HighlightedText));
            } else {
                painter.setPen(palette().color(QPalette::Text));
            }
            painter.drawText(entry.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::number(row + 1));
        }
        painter.restore();
    }

    void paintEntryBox(QPainter &painter) const
    {
        const QRect area = pixelRect(EntryBox);
        painter.fillRect(area, palette().color(QPalette::Base));
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = area;
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    }

    // A face in the button's colour, lit on its top and left edges.
    void paintButton(QPainter &painter, TwipsRect place, const QString &text, RgbColour colour) const
    {
        const QRect area = pixelRect(place);
        const QColor face = toQColor(colour);
        painter.fillRect(area, face);
        const QColor light = face.lighter();
        painter.fillRect(QRect(area.left(), area.top(), area.width() - 1, 2), light);
        painter.fillRect(QRect(area.left(), area.top(), 2, area.height() - 1), light);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(area, Qt::AlignCenter, text);
    }

    void paintStatement(QPainter &painter) const
    {
        const QRect area = pixelRect(StatementBox);
        paintFrame(painter, area);
        const QRect inside = area.adjusted(1, 1, -1, -1);
        paintScrollBar(painter,
                       QRect(inside.right() + 1 - scrollBarWidth(), inside.top(), scrollBarWidth(), inside.height()), 2,
                       11);
        constexpr int margin = 4;
        const QRect text = inside.adjusted(margin, margin, -scrollBarWidth() - margin, -margin);
        painter.save();
        painter.setClipRect(inside.adjusted(0, 0, -scrollBarWidth(), 0));
        painter.setPen(palette().color(QPalette::Text));
        QString paragraphs = StatementText;
        paragraphs.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Laid out in full, as the box lays out its text, and clipped to the box.
        painter.drawText(text.adjusted(0, 0, 0, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, paragraphs);
        painter.restore();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    PaintedFloor window;
    window.show();
    return application.exec();
}

#include "painted_floor.moc"
