// Transient marks the tools draw over the main image: click markers, the
// measure line, the rubber band, and the lines and outlines of the pixel
// analysis. Each mark belongs to the picture it was drawn on and vanishes
// when another picture is shown (as marks drawn straight onto the view's
// surface did), or when a tool shows the picture again.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <vector>

#include "ImagePoint.h"

class QPainter;

namespace tools {

enum class MarkKind {
    ViewCross,     // cross of +-5 view pixels around an image point
    ImageCross,    // cross of +-5 image pixels around an image point
    MeasureLine,   // line between two image points, 1 view pixel wide
    ImageOutline,  // rectangle of image pixels, pen in image pixels
    RowLine,       // full-width line through an image row
    ColumnLine,    // full-height line through an image column
    RubberBand,    // rectangle between two view points
};

struct Mark {
    MarkKind Kind;
    QPointF A, B;  // image points (view points for the rubber band)
    QColor Colour;
    int Pen = 1;  // pen width, in the units of the mark
};

class ImageMarks {
  public:
    // Adds a mark to the picture identified by pictureKey.
    void Add(const Mark &mark, qint64 pictureKey);
    // Replaces the marks of a kind by this one (the dragged line, the band).
    void Replace(const Mark &mark, qint64 pictureKey);
    void RemoveKind(MarkKind kind);
    void Clear() { marks_.clear(); }
    // The marks of the picture shown now; those of other pictures are dropped.
    std::vector<Mark> Current(qint64 pictureKey);

    // Draws the marks of the shown picture (of the given size) in view
    // coordinates.
    void Paint(QPainter &p, const ViewGeometry &g, qint64 pictureKey, QSize picture);

  private:
    struct Entry {
        Mark mark;
        qint64 key;
    };
    std::vector<Entry> marks_;
};

}  // namespace tools
