#include "cell_label.h"

#include <QMouseEvent>
#include <QPainter>

CellLabel::CellLabel(qint16 index, QWidget *parent)
    : QLabel(parent)
    , m_index(index)
{
    setObjectName(QStringLiteral("Label2_%1").arg(index));
    setTextFormat(Qt::PlainText);
    // The cell paints its whole rectangle itself: cheaper than a palette of
    // its own, which Qt resolves and propagates on every change of colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_background = palette().color(QPalette::Window);
    setAccessibleDescription(
        QStringLiteral("Поле %1 от 25 на въртележката; щракване го прави начало на следващата бележка").arg(index + 1));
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
    copy->setBackground(m_background);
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
    if (colour == m_background)
        return;
    m_background = colour;
    update();
}

void CellLabel::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(rect(), m_background);
    QLabel::paintEvent(event);
}

// A screen reader reads the name, so it carries the cell's position and letter.
void CellLabel::describe()
{
    const int position = m_index + 1;
    const QString name = text().isEmpty() ? QStringLiteral("Поле %1: празно").arg(position)
                                          : QStringLiteral("Поле %1: %2").arg(position).arg(text());
    // Qt announces every call as a change of name, also with the same name.
    if (name != accessibleName())
        setAccessibleName(name);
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
