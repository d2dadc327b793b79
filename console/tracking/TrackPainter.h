// Drawing the points' tracks over a picture: for each point the last 50
// positions up to the frame as a line, and its position on the frame as
// its template box (solid, with its name) and its search box (dashed). The
// same drawing serves the main image, the full-screen image and the frames
// burnt into saves; only the mapping from picture pixels to the surface
// differs.
#pragma once

#include <QColor>
#include <QPointF>
#include <QTransform>
#include <cstdint>
#include <optional>
#include <vector>

#include "TrackPoint.h"

class QPainter;

namespace tracking {

inline constexpr int kTrailFrames = 50;

// The colour of point n: a few colours that stand out on most pictures.
QColor PointColour(int number);

struct TrackDrawing {
    std::int32_t Frame = 0;
    // Points without a position on the frame are shown at their nearest
    // tracked position, dashed (so a lost point can be taken and placed
    // again); off for saved frames.
    bool ShowUntracked = false;
    // A point being dragged, drawn at its new place instead.
    std::optional<int> Dragged;
    QPointF DraggedTo;
};

// Where a point is drawn on the frame: its position there, else (with
// ShowUntracked) its nearest tracked position; nothing when neither.
std::optional<QPointF> DrawnPosition(const TrackPoint &point, const TrackDrawing &d);

// picture: maps picture coordinates (pixel x covering [x, x + 1)) to the
// painter's surface.
void PaintTracks(QPainter &p, const std::vector<TrackPoint> &points, const TrackDrawing &d,
                 const QTransform &picture);

}  // namespace tracking
