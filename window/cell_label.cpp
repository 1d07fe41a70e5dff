#include "cell_label.h"

#include <QMouseEvent>

CellLabel::CellLabel(qint16 index, QWidget *parent)
    : QLabel(parent), m_index(index)
{
    setObjectName(QStringLiteral("Label2_%1").arg(index));
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    setAccessibleDescription(
        QStringLiteral("Поле %1 от 25 на въртележката; щракване го прави начало на следващата бележка")
            .arg(index + 1));
    describe();
}

CellLabel *CellLabel::createCopy(qint16 index) const
{
    auto *copy = new CellLabel(index, parentWidget());
    copy->setVisible(false);
    copy->setGeometry(geometry());
    copy->setAlignment(alignment());
    copy->setFrameStyle(frameStyle());
    copy->setLineWidth(lineWidth());
    copy->setMargin(margin());
    copy->setIndent(indent());
    if (testAttribute(Qt::WA_SetFont))
        copy->setFont(font());
    copy->setPalette(palette());
    copy->setAutoFillBackground(autoFillBackground());
    copy->setEnabled(isEnabled());
    copy->setCaption(text());
    return copy;
}

void CellLabel::setCaption(const QString &caption)
{
    setText(caption);
    describe();
}

void CellLabel::setBackground(const QColor &colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
}

// A screen reader reads the name, so it carries the cell's position and letter.
void CellLabel::describe()
{
    const int position = m_index + 1;
    setAccessibleName(text().isEmpty() ? QStringLiteral("Поле %1: празно").arg(position)
                                       : QStringLiteral("Поле %1: %2").arg(position).arg(text()));
}

// A click is a press and a release of the left button over the cell.
void CellLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void CellLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
