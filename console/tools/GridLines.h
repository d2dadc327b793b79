// The measuring grid: families of parallel lines ("X", "Y", both) or
// circles ("Polar") around a centre, at a spacing and rotation, worked out
// in the coordinates they are drawn in (the view, or a saved frame at 1:1).
#pragma once

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QSize>
#include <vector>

class QPainter;

namespace tools {

enum class GridType { X = 0, Y = 1, XAndY = 2, Polar = 3 };

// What the grid tool holds (and the save-out reads to burn it in).
struct GridSettings {
    bool Shown = false;
    GridType Type = GridType::X;
    QPoint Centre;       // image pixel; (0, 0) = not set
    double Spacing = 0;  // image pixels between lines; 0 = no grid
    int Rotation = 0;    // degrees, 0 .. 89
    QColor Colour = Qt::yellow;
};

// The grid in drawing coordinates.
struct GridLayout {
    QPoint Centre;     // where the grid's centre is drawn
    QSize Area;        // W x H: the picture in drawing coordinates
    double Step = 0;   // spacing in drawing units (spacing x zoom)
    int Rotation = 0;  // degrees
};

struct GridShapes {
    std::vector<QLine> Lines;
    std::vector<int> Radii;  // circles around the centre
};

// Lines of type X run from the left edge to the right edge, rotated by the
// rotation; lines of type Y from the top to the bottom edge; both families
// pass through the centre and lie Step apart measured across them. Polar:
// a circle of radius 1, then circles at every multiple of round(Step) up to
// the first that reaches the width or height. A step that rounds below one
// unit gives only the centre line (or the centre circles), so the drawing
// always ends.
GridShapes GridShapesFor(GridType type, const GridLayout &layout);

void DrawGridShapes(QPainter &p, const GridShapes &shapes, QPoint centre, const QColor &colour,
                    int penWidth);

// The layout of the grid on a picture of this size at 1:1, as the save-out
// burns it in: a centre outside the picture (x >= width or y >= height)
// moves to (width div 2, height div 2) first.
GridLayout BurnInLayout(const GridSettings &grid, QSize picture);

// Draws a shown grid over a picture at 1:1 in the colour, one pixel wide.
void DrawGridBurnIn(QPainter &p, QSize picture, const GridSettings &grid, const QColor &colour);

// Draws a shown grid over a saved frame whose top-left `requested` area
// holds the picture stretched from `picture` size: the grid is laid out on
// the picture at 1:1 (BurnInLayout) and stretched with it, one pixel wide,
// and kept inside that area. At the picture's own size this is
// DrawGridBurnIn.
void DrawGridOnSavedFrame(QPainter &p, QSize requested, QSize picture, const GridSettings &grid,
                          const QColor &colour);

}  // namespace tools
