/*
 * Keeps marks tagged with the key of the picture they were drawn on, and paints them over the
 * image view. Add appends a mark. Replace first drops every mark of the same kind, so at most one
 * such mark remains. Current erases the marks of any other key before it returns copies. Paint
 * goes through Current, so the first paint of a new picture discards the previous picture's marks.
 * View-space kinds are drawn here in view pixels; the other kinds go through drawImageSpace under
 * a zoom-and-scroll transform.
 */
#include "ImageMarks.h"

#include <QPainter>
#include <algorithm>

namespace tools {

namespace {

constexpr int kCrossArm = 5;

// The painter is moved by the scrolled origin times zoom and then scaled by zoom, so image point
// (x, y) lands at ((x - Left) * Zoom, (y - Top) * Zoom), like ImageToView but unrounded. The pen
// width scales too, so Pen counts image pixels. Example: Zoom 2, Left 10 puts image x 15 at view x
// 10.
void drawImageSpace(QPainter &p, const ViewGeometry &g, const Mark &m, QSize picture) {
    // save and restore keep this transform, pen and brush from carrying over to the next mark or
    // other painting.
    p.save();
    p.translate(-g.Left * g.Zoom, -g.Top * g.Zoom);
    p.scale(g.Zoom, g.Zoom);
    p.setPen(QPen(m.Colour, m.Pen, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QPointF a = m.A;
    switch (m.Kind) {
        case MarkKind::ImageCross:
            p.drawLine(QPointF(a.x() - kCrossArm, a.y()), QPointF(a.x() + kCrossArm, a.y()));
            p.drawLine(QPointF(a.x(), a.y() - kCrossArm), QPointF(a.x(), a.y() + kCrossArm));
            break;
        case MarkKind::ImageOutline:
            // B is the corner just past the last pixel, so callers pass right + 1 and bottom + 1
            // to enclose whole pixels.
            p.drawRect(QRectF(a, m.B));
            break;
        case MarkKind::RowLine:
            // Row and column lines span the whole picture, from 0 to the width or height passed
            // in.
            p.drawLine(QPointF(0, a.y()), QPointF(picture.width(), a.y()));
            break;
        case MarkKind::ColumnLine:
            p.drawLine(QPointF(a.x(), 0), QPointF(a.x(), picture.height()));
            break;
        default:
            break;
    }
    p.restore();
}

}  // namespace

void ImageMarks::Add(const Mark &mark, qint64 pictureKey) {
    marks_.push_back({mark, pictureKey});
}

void ImageMarks::Replace(const Mark &mark, qint64 pictureKey) {
    RemoveKind(mark.Kind);
    Add(mark, pictureKey);
}

void ImageMarks::RemoveKind(MarkKind kind) {
    // Removes marks of this kind whatever picture key they carry.
    std::erase_if(marks_, [kind](const Entry &e) { return e.mark.Kind == kind; });
}

std::vector<Mark> ImageMarks::Current(qint64 pictureKey) {
    // Other pictures' entries are erased for good, not just filtered out, so returning to an
    // earlier key finds no marks.
    std::erase_if(marks_, [pictureKey](const Entry &e) { return e.key != pictureKey; });
    std::vector<Mark> out;
    for (const Entry &e : marks_)
        out.push_back(e.mark);
    return out;
}

void ImageMarks::Paint(QPainter &p, const ViewGeometry &g, qint64 pictureKey, QSize picture) {
    for (const Mark &m : Current(pictureKey)) {
        switch (m.Kind) {
            case MarkKind::ViewCross: {
                // The arms stay kCrossArm view pixels at any zoom, unlike ImageCross, whose arms
                // scale with the picture.
                const QPoint v = ImageToView(m.A, g);
                p.setPen(QPen(m.Colour, m.Pen));
                p.drawLine(v.x() - kCrossArm, v.y(), v.x() + kCrossArm, v.y());
                p.drawLine(v.x(), v.y() - kCrossArm, v.x(), v.y() + kCrossArm);
                break;
            }
            case MarkKind::MeasureLine:
                p.setPen(QPen(m.Colour, m.Pen));
                p.drawLine(ImageToView(m.A, g), ImageToView(m.B, g));
                break;
            case MarkKind::RubberBand: {
                // Rubber band points are already view points and need no conversion. normalized
                // gives positive width and height for a drag in any direction. The white solid
                // rectangle shows through the gaps of the black dashed one drawn over it.
                const QRect band = QRect(m.A.toPoint(), m.B.toPoint()).normalized();
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(Qt::white, 1));
                p.drawRect(band);
                p.setPen(QPen(Qt::black, 1, Qt::DashLine));
                p.drawRect(band);
                break;
            }
            default:
                drawImageSpace(p, g, m, picture);
                break;
        }
    }
}

}  // namespace tools
