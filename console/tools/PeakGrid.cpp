/*
 * Computes the pixel peak table's layout, its centre cell and scroll start, and each cell's text
 * and colour from a picture snapshot. Columns and Rows include the header row and column, so the
 * data area is one smaller in each direction.
 */
#include "PeakGrid.h"

#include <QColor>
#include <algorithm>

#include "ChannelValues.h"
#include "camera/Rounding.h"

namespace tools {

namespace {

// Halves through camera::RoundToInt: AreaHalf gives round(10 / 2) = 5 for 12 columns and 25 for
// 52. ScrollStartFor(30, 20) gives max(0, 30 - 10 + 1) = 21.
int roundHalf(int twice) {
    return static_cast<int>(camera::RoundToInt(twice / 2.0));
}

}  // namespace

PeakLayout PeakLayoutFor(bool wholeImageChosen, PeakSize size, QSize picture) {
    const PeakLayout whole{true, picture.width() + 1, picture.height() + 1, true};
    if (wholeImageChosen)
        return whole;
    const int side = size == PeakSize::Area11 ? 11 : 51;
    PeakLayout layout;
    // Area mode needs a picture at least side pixels in both directions, e.g. 11 x 11 or larger
    // for the small area.
    if (picture.width() > side - 1 && picture.height() > side - 1) {
        layout = {false, side + 1, side + 1, size == PeakSize::Area51};
    } else {
        layout = whole;
        // The whole-image size is used, but the table stays in area mode.
        layout.WholeImage = false;
        layout.ScrollBars = size == PeakSize::Area51;
    }
    return layout;
}

int AreaHalf(const PeakLayout &layout) {
    return roundHalf(layout.Columns - 2);
}

QPoint CentreCell(const PeakLayout &layout) {
    return {roundHalf(layout.Columns - 1), roundHalf(layout.Rows - 1)};
}

int ScrollStartFor(int pick, int visibleCells) {
    return std::max(0, pick - roundHalf(visibleCells) + 1);
}

QString PeakCellText(const PeakContent &content, int column, int row) {
    if (column == 0 && row == 0)
        return {};
    if (row == 0)
        return QString::number(content.Origin.x() + column - 1);
    if (column == 0)
        return QString::number(content.Origin.y() + row - 1);
    // Data cell (column, row) shows pixel origin + (column - 1, row - 1). The colour index is
    // clamped to 0 to 2, and a pixel with no value gives empty text.
    const std::optional<int> v =
        PixelValue(content.Picture, content.Origin.x() + column - 1, content.Origin.y() + row - 1,
                   ChannelFromIndex(std::clamp(content.Colour, 0, 2)));
    return v ? QString::number(*v) : QString();
}

QColor PeakTextColour(bool monochrome, int colour) {
    if (monochrome)
        return Qt::black;
    switch (colour) {
        case 1:
            return QColor(0, 128, 0);
        case 2:
            return QColor(0, 0, 255);
        default:
            return QColor(255, 0, 0);
    }
}

}  // namespace tools
