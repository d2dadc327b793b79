/*
 * Paints the play-button icons and the play-indicator pictures at run time, with no image files.
 * Each picture starts from a transparent square from blank(), and triangle() gives every arrow
 * shape; PlayIndicatorName gives each indicator state its design name.
 */
#include "PlaybackPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace playback {

namespace {

// Side in pixels of each button icon; drawButton works inside a 4-pixel margin, so its shapes are
// 12 pixels high.
constexpr int kIconSize = 20;
constexpr int kIndicatorSize = 24;

// A triangle pointing right (or left) inside the box x..x+w, y..y+h.
QPolygonF triangle(double x, double y, double w, double h, bool left) {
    // For a left triangle the base is the box's right edge and the tip is at x, halfway down.
    if (left)
        return QPolygonF({QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h / 2)});
    return QPolygonF({QPointF(x, y), QPointF(x, y + h), QPointF(x + w, y + h / 2)});
}

QPixmap blank(int size) {
    QPixmap pm(size, size);
    // A transparent fill means only the painted shapes show over the button's own background.
    pm.fill(Qt::transparent);
    return pm;
}

void drawButton(QPainter &p, PlayButtonPicture which) {
    // With s = 20 and m = 4, h = 12. For Rewind that gives a bar at x 4..6, then two 6-wide
    // triangles from 6..12 and 12..18.
    const double s = kIconSize, m = 4, h = s - 2 * m;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    switch (which) {
        case PlayButtonPicture::Rewind:
            p.drawRect(QRectF(m, m, 2, h));
            p.drawPolygon(triangle(m + 2, m, h / 2, h, true));
            p.drawPolygon(triangle(m + 2 + h / 2, m, h / 2, h, true));
            break;
        case PlayButtonPicture::StepBack:
            p.drawRect(QRectF(m + 1, m, 2, h));
            p.drawPolygon(triangle(m + 4, m, h * 0.7, h, true));
            break;
        case PlayButtonPicture::PlayBack:
            p.drawPolygon(triangle(m + 1, m, h * 0.8, h, true));
            break;
        case PlayButtonPicture::Play:
            p.drawPolygon(triangle(m + 2, m, h * 0.8, h, false));
            break;
        case PlayButtonPicture::StepForward:
            p.drawPolygon(triangle(m + 1, m, h * 0.7, h, false));
            p.drawRect(QRectF(s - m - 3, m, 2, h));
            break;
        // End mirrors Rewind: triangles over 4..10 and 10..16, then the bar at 16..18.
        case PlayButtonPicture::End:
            p.drawPolygon(triangle(m, m, h / 2, h, false));
            p.drawPolygon(triangle(m + h / 2, m, h / 2, h, false));
            p.drawRect(QRectF(m + h, m, 2, h));
            break;
        case PlayButtonPicture::MarkIn:
        case PlayButtonPicture::MarkOut: {
            // A bracket over a short bar: "[" for in, "]" for out.
            const bool in = which == PlayButtonPicture::MarkIn;
            p.setBrush(QColor(0, 90, 200));
            // The bracket's upright sits near the left edge for MarkIn and near the right edge for
            // MarkOut. The two short arms extend 4 pixels inwards from it.
            const double x = in ? m + 2 : s - m - 4;
            p.drawRect(QRectF(x, m, 2, h));
            p.drawRect(QRectF(in ? x : x - 4, m, 6, 2));
            p.drawRect(QRectF(in ? x : x - 4, m + h - 2, 6, 2));
            break;
        }
    }
}

}  // namespace

QIcon PlayButtonIcon(PlayButtonPicture which) {
    QPixmap pm = blank(kIconSize);
    {
        // The painter lives in its own block so it is finished with the pixmap before the pixmap
        // is copied into the icon.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawButton(p, which);
    }
    return QIcon(pm);
}

QPixmap PlayIndicatorPicture(PlayIndicator which) {
    QPixmap pm = blank(kIndicatorSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = kIndicatorSize;
    switch (which) {
        case PlayIndicator::NoPlay:
            p.setPen(QPen(QColor(120, 120, 120), 2));
            p.setBrush(Qt::NoBrush);
            // The stopped state is a grey ring inset by 3 pixels: 18 pixels across in a 24-pixel
            // picture.
            p.drawEllipse(QRectF(3, 3, s - 6, s - 6));
            break;
        case PlayIndicator::PlayForwards:
        case PlayIndicator::PlayBackwards:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 160, 0));
            // The same green triangle serves both play directions; only the flag that says which
            // way it points changes.
            p.drawPolygon(triangle(5, 4, s - 10, s - 8, which == PlayIndicator::PlayBackwards));
            break;
        case PlayIndicator::LoopForwards:
        case PlayIndicator::LoopBackwards: {
            // A circular arrow, clockwise for forwards.
            const bool forwards = which == PlayIndicator::LoopForwards;
            p.setPen(QPen(QColor(0, 120, 220), 2.5));
            p.setBrush(Qt::NoBrush);
            const QRectF ring(4, 4, s - 8, s - 8);
            // Qt gives arc angles in sixteenths of a degree. The arc spans 300 of the circle's 360
            // degrees, and the arrowhead is drawn in the gap near the top.
            p.drawArc(ring, forwards ? 120 * 16 : 60 * 16, 300 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 120, 220));
            const double tipX = forwards ? s / 2 - 3 : s / 2 + 3;
            p.drawPolygon(triangle(tipX - 3, 0.5, 6, 7, !forwards));
            break;
        }
    }
    return pm;
}

QString PlayIndicatorName(PlayIndicator which) {
    switch (which) {
        case PlayIndicator::NoPlay:
            return QStringLiteral("noplayimage");
        case PlayIndicator::PlayForwards:
            return QStringLiteral("Playfimage");
        case PlayIndicator::PlayBackwards:
            return QStringLiteral("playbimage");
        case PlayIndicator::LoopForwards:
            return QStringLiteral("loopfImage");
        case PlayIndicator::LoopBackwards:
            return QStringLiteral("loopbImage");
    }
    // Only reached for a value outside the enumerators; it returns an empty name.
    return {};
}

}  // namespace playback
