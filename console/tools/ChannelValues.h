// The value of a pixel under the channel option shared by every pixel
// analysis tool ("Display Options For All Tools"), read from a 24-bit
// picture, and the chart styling of each option.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace tools {

enum class Channel { Red = 0, Green = 1, Blue = 2, Average = 3, Luma = 4 };

// The items of the option list, in index order.
QStringList ChannelItems();
Channel ChannelFromIndex(int index);

// Red, green or blue byte; (R + G + B) div 3; or
// round(0.299 R + 0.587 G + 0.114 B), halves to even.
int ChannelValue(int red, int green, int blue, Channel channel);

// The value of pixel (x, y) of the picture; nothing outside the picture.
std::optional<int> PixelValue(const QImage &picture, int x, int y, Channel channel);

// Line colour and subtitle of a chart drawn under the option.
QColor ChannelColour(Channel channel);
QString ChannelSubtitle(Channel channel);

}  // namespace tools
