// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "caption_fit.h"

#include <QCache>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <utility>

namespace pimarok {

namespace {

// The bounding box of every pixel that is not fully transparent.
QRect inkBounds(const QImage &image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// One fitting: the font, the screen's scale and the inside's size decide it
// along with the text; where the inside lies does not, as it lies on whole
// device pixels.
class Fitting
{
public:
    Fitting(const QFont &font, const QString &text, QRect inside, qreal ratio)
        : m_font(font)
        , m_text(text)
        , m_ratio(ratio)
        , m_inside(QPoint(0, 0), inside.size())
        , m_room(m_inside.adjusted(1, 1, -1, -1))
    {
        // A label's rule for a framed label with no indent of its own, in
        // whole logical pixels as the label has it.
        const int inset = QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2;
        m_fit.textRect = QRectF(0, inset, inside.width() / ratio, inside.height() / ratio - inset);
    }

    CaptionFit fit()
    {
        if (!m_text.isEmpty() && !m_inside.isEmpty() && !fitsForSure())
            m_fit.narrowing = measureFit();
        return m_fit;
    }

private:
    // The font's own glyph box, cheap to ask for: a caption of one plain
    // character whose box keeps two device pixels more than needed from the
    // border needs no drawing to know that it fits, whatever hinting and
    // antialiasing add. Qt's box of several glyphs leaves out where a
    // combining mark is moved to, so those are always drawn to be measured.
    bool fitsForSure() const
    {
        if (m_text.size() != 1)
            return false;
        const QFontMetricsF metrics(m_font);
        const QRectF box = metrics.tightBoundingRect(m_text);
        const QRectF &area = m_fit.textRect;
        const QPointF start(area.left() + (area.width() - metrics.horizontalAdvance(m_text)) / 2,
                            area.top() + metrics.ascent());
        const QRectF ink(box.translated(start).topLeft() * m_ratio, box.size() * m_ratio);
        constexpr qreal reserve = 2;
        return ink.left() - reserve >= m_room.left() && ink.right() + reserve <= m_room.right() + 1
            && ink.top() - reserve >= m_room.top() && ink.bottom() + reserve <= m_room.bottom() + 1;
    }

    // The caption's ink drawn with `narrowing`, in device pixels from the
    // inside's top left: drawn unclipped into an image a few cells wide
    // around the inside, which lies on whole device pixels in it as on the
    // screen, so every glyph falls on the same fractions of a pixel.
    QRect ink(const QTransform &narrowing) const
    {
        const int marginX = 2 * m_inside.width() + 8;
        const int marginY = m_inside.height();
        const QRect area = m_inside.adjusted(-marginX, -marginY, marginX, marginY);
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(m_ratio);
        {
            QPainter painter(&image);
            painter.setFont(m_font);
            painter.translate(QPointF(-area.topLeft()) / m_ratio);
            drawCaption(painter, m_text, {m_fit.textRect, narrowing});
        }
        const QRect bounds = inkBounds(image);
        return bounds.isNull() ? bounds : bounds.translated(area.topLeft());
    }

    QTransform measureFit() const
    {
        const QRect drawnAsIs = ink(QTransform());
        if (drawnAsIs.isNull() || m_room.contains(drawnAsIs))
            return {};

        // In logical pixels: the inside's and the ink's centres.
        const QPointF centre = QRectF(m_inside).center() / m_ratio;
        const QPointF inkCentre = QRectF(drawnAsIs).center() / m_ratio;
        const bool narrow = drawnAsIs.left() < m_room.left() || drawnAsIs.right() > m_room.right();
        const bool squeeze = drawnAsIs.height() > m_room.height();
        // From the scale that would just fit the ink as measured, down in
        // small steps, as antialiasing may spread a narrowed glyph over a
        // pixel more.
        qreal scaleX = narrow ? std::min(1.0, qreal(m_room.width()) / drawnAsIs.width()) : 1.0;
        qreal scaleY = squeeze ? qreal(m_room.height()) / drawnAsIs.height() : 1.0;
        qreal shiftY = 0;
        if (!squeeze && drawnAsIs.top() < m_room.top())
            shiftY = m_room.top() - drawnAsIs.top();
        else if (!squeeze && drawnAsIs.bottom() > m_room.bottom())
            shiftY = m_room.bottom() - drawnAsIs.bottom();
        QTransform fit;
        for (int attempt = 0; attempt < 10; ++attempt) {
            fit.reset();
            fit.translate(narrow ? centre.x() : 0, squeeze ? centre.y() : shiftY / m_ratio);
            fit.scale(scaleX, scaleY);
            fit.translate(narrow ? -inkCentre.x() : 0, squeeze ? -inkCentre.y() : 0);
            const QRect drawn = ink(fit);
            if (m_room.contains(drawn))
                return fit;
            if (drawn.left() < m_room.left() || drawn.right() > m_room.right())
                scaleX *= std::min(0.97, qreal(m_room.width()) / drawn.width());
            if (squeeze && (drawn.top() < m_room.top() || drawn.bottom() > m_room.bottom()))
                scaleY *= std::min(0.97, qreal(m_room.height()) / drawn.height());
            else if (drawn.top() < m_room.top())
                shiftY += m_room.top() - drawn.top();
            else if (drawn.bottom() > m_room.bottom())
                shiftY += m_room.bottom() - drawn.bottom();
        }
        return fit;
    }

    const QFont &m_font;
    const QString &m_text;
    const qreal m_ratio;
    const QRect m_inside;
    const QRect m_room;
    CaptionFit m_fit;
};

} // namespace

namespace {

// What a fit depends on, compared and hashed as Qt compares and hashes fonts
// (by what was asked for): no key text is built for a lookup.
struct FitKey
{
    QString text;
    QFont font;
    qreal ratio;
    QSize inside;

    friend bool operator==(const FitKey &, const FitKey &) = default;
};

size_t qHash(const FitKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.font, key.ratio, key.inside.width(), key.inside.height());
}

} // namespace

CaptionFit fitCaption(const QFont &font, const QString &text, QRect inside, qreal ratio)
{
    // An empty cell draws nothing, so it has nothing to fit.
    if (text.isEmpty())
        return {};
    static QCache<FitKey, CaptionFit> known(4096);
    FitKey key{text, font, ratio, inside.size()};
    if (const CaptionFit *fit = known.object(key))
        return *fit;
    const CaptionFit fit = Fitting(font, text, inside, ratio).fit();
    known.insert(std::move(key), new CaptionFit(fit));
    return fit;
}

void drawCaption(QPainter &painter, const QString &text, const CaptionFit &fit)
{
    if (text.isEmpty())
        return;
    painter.setTransform(fit.narrowing, true);
    // Unclipped: Qt would cut a caption wider than the rectangle at its edges.
    painter.drawText(fit.textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
}

} // namespace pimarok
