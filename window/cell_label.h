#pragma once

#include <QLabel>

// One cell of the row: a label with an opaque background that reports clicks
// and tells screen readers its position and letter.
class CellLabel : public QLabel
{
    Q_OBJECT

public:
    CellLabel(qint16 index, QWidget *parent);

    qint16 index() const { return m_index; }

    // A new, hidden cell with the given index that takes the current value of
    // each of this cell's settings.
    CellLabel *createCopy(qint16 index) const;

    void setCaption(const QString &caption);
    void setBackground(const QColor &colour);
    QColor background() const { return m_background; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void describe();

    qint16 m_index;
    QColor m_background;
    bool m_pressed = false;
};
