// The table of the pixel peak window: its size for the chosen grid, which
// image pixel each cell shows, and how it follows a click. Cells are
// addressed (column, row) with the fixed header row 0 and header column 0,
// as the table shows them.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tools {

enum class PeakSize { Area11 = 0, Area51 = 1 };

struct PeakLayout {
    bool WholeImage = false;    // whole-image mode, else area mode
    int Columns = 0, Rows = 0;  // with the header row and column
    bool ScrollBars = false;
};

// "Whole Image Size": (height + 1) rows x (width + 1) columns with scroll
// bars. "Defined Area": area mode, 12 x 12 without scroll bars for 11 x 11
// on a picture wider and taller than 10 pixels, 52 x 52 with scroll bars for
// 51 x 51 on one wider and taller than 50; a smaller picture gets the
// whole-image grid (no scroll bars for 11, scroll bars for 51).
PeakLayout PeakLayoutFor(bool wholeImageChosen, PeakSize size, QSize picture);

// Half the side of the area around a picked pixel: round((columns - 2) / 2),
// 5 for 11 x 11, 25 for 51 x 51.
int AreaHalf(const PeakLayout &layout);

// The cell shown in the middle: (round((columns - 1) / 2),
// round((rows - 1) / 2)).
QPoint CentreCell(const PeakLayout &layout);

// The first row (or column) of the table's visible part that puts the
// picked row (or column) near the middle: max(0, pick - round(visible / 2) + 1).
int ScrollStartFor(int pick, int visibleCells);

// What the table shows: the image pixel of data cell (1, 1) is the origin;
// header row cells are image columns, header column cells image rows, data
// cells the value of their pixel in the colour (0 red, 1 green, 2 blue) or
// empty for a pixel outside the picture.
struct PeakContent {
    QImage Picture;
    QPoint Origin;
    int Colour = 0;
};
QString PeakCellText(const PeakContent &content, int column, int row);

// The table text colour for the colour choice: black for a monochrome
// camera, else red, green (0, 128, 0) or blue.
QColor PeakTextColour(bool monochrome, int colour);

}  // namespace tools
