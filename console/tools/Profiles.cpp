/*
 * Reads lines and rectangles of a picture as channel values. Profiles take one PixelValue per
 * pixel along a row or column. The averages sum those values in 64 bits and round with
 * camera::RoundToInt.
 */
#include "Profiles.h"

#include <algorithm>
#include <cstdint>

#include "camera/Rounding.h"

namespace tools {

namespace {

std::optional<int> lineAverage(const std::vector<int> &values) {
    if (values.empty())
        return std::nullopt;
    std::int64_t sum = 0;
    for (int v : values)
        sum += v;
    const double mean = static_cast<double>(sum) / static_cast<double>(values.size());
    // The line average is one below the mean; for example values 3, 4 and 5 have mean 4 and give
    // 3.
    return static_cast<int>(camera::RoundToInt(mean - 1));
}

}  // namespace

std::vector<int> RowProfile(const QImage &picture, int row, Channel channel) {
    std::vector<int> out;
    // The bounds test keeps every read inside the picture, so the PixelValue result is
    // dereferenced unchecked.
    if (row < 0 || row >= picture.height())
        return out;
    out.reserve(static_cast<size_t>(picture.width()));
    for (int x = 0; x < picture.width(); ++x)
        out.push_back(*PixelValue(picture, x, row, channel));
    return out;
}

std::vector<int> ColumnProfile(const QImage &picture, int column, Channel channel) {
    std::vector<int> out;
    if (column < 0 || column >= picture.width())
        return out;
    out.reserve(static_cast<size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        out.push_back(*PixelValue(picture, column, y, channel));
    return out;
}

std::optional<int> RowAverage(const QImage &picture, int row, Channel channel) {
    return lineAverage(RowProfile(picture, row, channel));
}

std::optional<int> ColumnAverage(const QImage &picture, int column, Channel channel) {
    return lineAverage(ColumnProfile(picture, column, channel));
}

std::optional<int> AreaAverage(const QImage &picture, const PixelRect &area, Channel channel) {
    // The area is clipped to the picture; for example Left -3 to Right 5 on a picture 4 wide reads
    // x from 0 to 3.
    const int left = std::max(area.Left, 0), top = std::max(area.Top, 0);
    const int right = std::min(area.Right, picture.width() - 1);
    const int bottom = std::min(area.Bottom, picture.height() - 1);
    if (left > right || top > bottom)
        return std::nullopt;
    std::int64_t sum = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            sum += *PixelValue(picture, x, y, channel);
    // The count is taken in 64 bits like the sum. Unlike the line averages, nothing is subtracted
    // from the mean here.
    const std::int64_t count = std::int64_t{right - left + 1} * (bottom - top + 1);
    return static_cast<int>(
        camera::RoundToInt(static_cast<double>(sum) / static_cast<double>(count)));
}

}  // namespace tools
