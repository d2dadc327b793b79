/*
 * Turns the channel option into a number per pixel: ChannelFromIndex maps the list index from
 * ChannelItems to a Channel, PixelValue reads the pixel's red, green and blue and hands them to
 * ChannelValue, and ChannelColour and ChannelSubtitle style the chart drawn under that option.
 */
#include "ChannelValues.h"

#include "camera/Rounding.h"

namespace tools {

QStringList ChannelItems() {
    return {QStringLiteral("Red Chanel"), QStringLiteral("Green Chanel"),
            QStringLiteral("Blue Chanel"), QStringLiteral("Intensity 1 RGB / 3"),
            QStringLiteral("Intensity 2 RGB Formula")};
}

Channel ChannelFromIndex(int index) {
    // Any index outside 0..4, such as -1 for an empty list, falls back to Red.
    return index >= 0 && index <= 4 ? static_cast<Channel>(index) : Channel::Red;
}

int ChannelValue(int red, int green, int blue, Channel channel) {
    switch (channel) {
        case Channel::Red:
            return red;
        case Channel::Green:
            return green;
        case Channel::Blue:
            return blue;
        case Channel::Average:
            // Integer division truncates: (10 + 20 + 31) / 3 = 20.
            return (red + green + blue) / 3;
        case Channel::Luma:
            // Example: (100, 150, 200) gives 29.9 + 88.05 + 22.8 = 140.75, which rounds to 141.
            return static_cast<int>(camera::RoundToInt(0.299 * red + 0.587 * green + 0.114 * blue));
    }
    return red;
}

std::optional<int> PixelValue(const QImage &picture, int x, int y, Channel channel) {
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return std::nullopt;
    // For 24-bit BGR data the bytes are read straight from the scan line, blue first; every other
    // format goes through QImage::pixel.
    if (picture.format() == QImage::Format_BGR888) {
        const uchar *px = picture.constScanLine(y) + 3 * x;  // blue, green, red
        return ChannelValue(px[2], px[1], px[0], channel);
    }
    const QRgb c = picture.pixel(x, y);
    return ChannelValue(qRed(c), qGreen(c), qBlue(c), channel);
}

QColor ChannelColour(Channel channel) {
    switch (channel) {
        case Channel::Red:
            return QColor(255, 0, 0);
        case Channel::Green:
            return QColor(0, 128, 0);
        case Channel::Blue:
            return QColor(0, 0, 255);
        // Both intensity options draw in black.
        default:
            return QColor(0, 0, 0);
    }
}

QString ChannelSubtitle(Channel channel) {
    switch (channel) {
        case Channel::Red:
            return QStringLiteral("For the Red Chanel");
        case Channel::Green:
            return QStringLiteral("For the Green Chanel");
        case Channel::Blue:
            return QStringLiteral("For the Blue Chanel");
        case Channel::Average:
            return QStringLiteral("For All Chanels Divided By 3");
        case Channel::Luma:
            return QStringLiteral("For All Chanels Applying Intensity Formula");
    }
    return {};
}

}  // namespace tools
