// Values of a whole row, column or rectangle of a picture under the channel
// option: the row/column profile and the per-frame averages of the time
// series. Only pixels inside the picture are ever read.
#pragma once

#include <QImage>
#include <optional>
#include <vector>

#include "ChannelValues.h"
#include "RubberBand.h"

namespace tools {

// One value per picture column of the row (empty for a row outside).
std::vector<int> RowProfile(const QImage &picture, int row, Channel channel);
// One value per picture row of the column (empty for a column outside).
std::vector<int> ColumnProfile(const QImage &picture, int column, Channel channel);

// The per-frame value of the "Row" and "Column" averages:
// round(sum / count - 1), halves to even, one less than the mean as the
// console has always shown it. Nothing for a line outside the picture.
std::optional<int> RowAverage(const QImage &picture, int row, Channel channel);
std::optional<int> ColumnAverage(const QImage &picture, int column, Channel channel);

// The per-frame value of the "Area of Interest" average: round(sum /
// count) over left <= x <= right and top <= y <= bottom, the part inside
// the picture only. Nothing when no pixel of the area lies inside.
std::optional<int> AreaAverage(const QImage &picture, const PixelRect &area, Channel channel);

}  // namespace tools
