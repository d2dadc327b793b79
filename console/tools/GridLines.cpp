/*
 * Works out grid shapes as plain lines and circle radii, then draws them. GridShapesFor builds
 * each line family with addFamily, or builds the polar radii, and DrawGridShapes paints the
 * result. The burn-in paths first build a 1:1 layout with BurnInLayout, then either draw it
 * directly or scale every point to the saved frame's size.
 */
#include "GridLines.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "camera/Rounding.h"

namespace tools {

namespace {

// Coordinates far outside any picture are brought into int range; a line
// with both ends there lies off the picture either way.
constexpr std::int64_t kFar = 1 << 26;

// Clamps to ±2^26, that is ±67108864, which is well inside int.
int drawable(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -kFar, kFar));
}

std::int64_t rounded(double v) {
    return camera::RoundToInt(v);
}

// One family of parallel lines: the centre line from (edge a) to (edge b),
// then lines stepping down while either end is at or above 0, then from the
// centre up while either end is at or below the far edge.
template <typename MakeLine>
void addFamily(std::vector<QLine> &out, std::int64_t a0, std::int64_t b0, std::int64_t step,
               std::int64_t farEdge, MakeLine makeLine) {
    // Example: a0 = 10, b0 = 30, step 20, stepping down, gives (-10, 10) and then (-30, -10),
    // where both ends are below 0 and the loop stops; the last line in each direction therefore
    // lies past the edge.
    out.push_back(makeLine(a0, b0));
    if (step < 1)
        return;
    std::int64_t a = a0, b = b0;
    while (a >= 0 || b >= 0) {
        a -= step;
        b -= step;
        out.push_back(makeLine(a, b));
    }
    a = a0;
    b = b0;
    while (a <= farEdge || b <= farEdge) {
        a += step;
        b += step;
        out.push_back(makeLine(a, b));
    }
}

}  // namespace

GridShapes GridShapesFor(GridType type, const GridLayout &layout) {
    GridShapes shapes;
    const double cx = layout.Centre.x(), cy = layout.Centre.y();
    const int W = layout.Area.width(), H = layout.Area.height();
    if (!(layout.Step > 0) || !std::isfinite(layout.Step))
        return shapes;
    const double theta = layout.Rotation * std::numbers::pi / 180.0;
    const double t = std::tan(theta);
    // u is the spacing along the edge the lines start from: lines Step apart across them cross a
    // vertical or horizontal edge Step / cos(theta) apart. Example: Step 20 at 60 degrees gives u
    // = 40.
    const double u = layout.Step / std::cos(theta);
    // Lines less than one unit apart would fill the picture: only the centre
    // line is drawn then.
    const std::int64_t step = rounded(layout.Step) < 1 ? 0 : rounded(u);

    if (type == GridType::X || type == GridType::XAndY)
        addFamily(
            shapes.Lines, rounded(cy - t * cx), rounded(cy + t * (W - cx)), step, H,
            [W](std::int64_t a, std::int64_t b) { return QLine(0, drawable(a), W, drawable(b)); });
    if (type == GridType::Y || type == GridType::XAndY)
        addFamily(
            shapes.Lines, rounded(cx + t * cy), rounded(cx - t * (H - cy)), step, W,
            [H](std::int64_t a, std::int64_t b) { return QLine(drawable(a), 0, drawable(b), H); });
    if (type == GridType::Polar) {
        shapes.Radii.push_back(1);
        const std::int64_t ring = rounded(layout.Step);
        if (ring < 1)
            return shapes;
        // k starts at 0, so a radius of 0 follows the radius-1 circle. Example: ring 50 on a 200 x
        // 120 area gives 1, 0, 50, 100, 150, stopping at the first radius that reaches the smaller
        // side.
        for (std::int64_t k = 0;; ++k) {
            const std::int64_t r = k * ring;
            shapes.Radii.push_back(drawable(r));
            if (r >= W || r >= H)
                break;
        }
    }
    return shapes;
}

void DrawGridShapes(QPainter &p, const GridShapes &shapes, QPoint centre, const QColor &colour,
                    int penWidth) {
    // save and restore keep this pen and brush from leaking into the caller's painter.
    p.save();
    p.setPen(QPen(colour, penWidth));
    p.setBrush(Qt::NoBrush);
    for (const QLine &line : shapes.Lines)
        p.drawLine(line);
    for (int r : shapes.Radii)
        p.drawEllipse(centre, r, r);
    p.restore();
}

GridLayout BurnInLayout(const GridSettings &grid, QSize picture) {
    GridLayout layout;
    layout.Centre = grid.Centre;
    // Only a coordinate at or past the far edge moves the centre; a negative one is kept.
    if (layout.Centre.x() >= picture.width() || layout.Centre.y() >= picture.height())
        layout.Centre = QPoint(picture.width() / 2, picture.height() / 2);
    layout.Area = picture;
    layout.Step = grid.Spacing;
    layout.Rotation = grid.Rotation;
    return layout;
}

void DrawGridBurnIn(QPainter &p, QSize picture, const GridSettings &grid, const QColor &colour) {
    if (!grid.Shown)
        return;
    const GridLayout layout = BurnInLayout(grid, picture);
    DrawGridShapes(p, GridShapesFor(grid.Type, layout), layout.Centre, colour, 1);
}

void DrawGridOnSavedFrame(QPainter &p, QSize requested, QSize picture, const GridSettings &grid,
                          const QColor &colour) {
    if (!grid.Shown || picture.isEmpty() || requested.isEmpty())
        return;
    const GridLayout layout = BurnInLayout(grid, picture);
    const GridShapes shapes = GridShapesFor(grid.Type, layout);
    // Example: a 640 x 480 picture saved at 1280 x 960 gives sx = sy = 2, so a line at x = 320
    // lands at 640; unequal factors turn circles into ellipses.
    const double sx = double(requested.width()) / picture.width();
    const double sy = double(requested.height()) / picture.height();
    auto at = [sx, sy](QPoint v) { return QPointF(v.x() * sx, v.y() * sy); };
    p.save();
    // Antialiasing is off and the clip is the requested area, so lines that run past the edges
    // never paint beyond it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(QRect(QPoint(0, 0), requested));
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    for (const QLine &line : shapes.Lines)
        p.drawLine(QLineF(at(line.p1()), at(line.p2())));
    for (int r : shapes.Radii)
        p.drawEllipse(at(layout.Centre), r * sx, r * sy);
    p.restore();
}

}  // namespace tools
