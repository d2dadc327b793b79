/*
 * Builds 256-entry lookup tables from brightness, contrast and per-channel gain settings and
 * applies them in place to 24-bit images. Equal gains share one table, and a result that maps
 * every value to itself leaves the image alone. When all three tables are the same, it is applied
 * byte by byte without regard to channel order.
 */
#include "ImageEnhance.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kMaxBrightness = 255;
constexpr int kMaxContrast = 125;
constexpr int kMaxGainTenths = 40;

// Negative contrast flattens toward mid-grey: -125 gives a slope of 0. Positive contrast divides
// 125 by what is left, so 100 gives 125/25 = 5, and 125 reaches the 0.25 floor, a slope of 500.
double contrastSlope(int contrast) {
    if (contrast <= 0)
        return (kMaxContrast + contrast) / double(kMaxContrast);
    // At full contrast the slope is steep enough that every value but
    // mid-grey goes to black or white.
    return kMaxContrast / std::max(double(kMaxContrast - contrast), 0.25);
}

bool isIdentity(const EnhanceTable &t) {
    for (int v = 0; v < 256; ++v)
        if (t[static_cast<size_t>(v)] != v)
            return false;
    return true;
}

// One table for all three bytes of every pixel.
void applyToBytes(QImage &image, const EnhanceTable &t) {
    const qsizetype rowBytes = 3 * static_cast<qsizetype>(image.width());
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t *p = image.scanLine(y);
        for (qsizetype i = 0; i < rowBytes; ++i)
            p[i] = t[p[i]];
    }
}

// Tables by byte position within a pixel.
void applyToPixels(QImage &image, const EnhanceTable &first, const EnhanceTable &second,
                   const EnhanceTable &third) {
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t *p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 3) {
            p[0] = first[p[0]];
            p[1] = second[p[1]];
            p[2] = third[p[2]];
        }
    }
}

}  // namespace

EnhanceTable MakeEnhanceTable(int brightness, int contrast, int gainTenths) {
    brightness = std::clamp(brightness, -kMaxBrightness, kMaxBrightness);
    contrast = std::clamp(contrast, -kMaxContrast, kMaxContrast);
    const double gain = std::clamp(gainTenths, 0, kMaxGainTenths) / 10.0;
    const double slope = contrastSlope(contrast);
    EnhanceTable t{};
    for (int v = 0; v < 256; ++v) {
        // Each value pivots about 127.5, brightness is added, gain multiplies the sum, and the
        // result is rounded and clamped. With contrast 0, brightness 0 and gain 10 tenths, v maps
        // to itself; with gain 5 tenths, 200 becomes (127.5 + 72.5) * 0.5 = 100.
        const double out = (127.5 + (v - 127.5) * slope + brightness) * gain;
        t[static_cast<size_t>(v)] =
            static_cast<std::uint8_t>(std::clamp(std::lround(out), 0L, 255L));
    }
    return t;
}

EnhanceTables MakeEnhanceTables(const EnhanceSettings &s) {
    EnhanceTables t;
    t.Red = MakeEnhanceTable(s.Brightness, s.Contrast, s.RedTenths);
    // Green and blue reuse the red table when their gains match, which also lets Enhance take the
    // shared-table path.
    t.Green = s.GreenTenths == s.RedTenths
                  ? t.Red
                  : MakeEnhanceTable(s.Brightness, s.Contrast, s.GreenTenths);
    t.Blue = s.BlueTenths == s.RedTenths ? t.Red
                                         : MakeEnhanceTable(s.Brightness, s.Contrast, s.BlueTenths);
    t.Identity = isIdentity(t.Red) && isIdentity(t.Green) && isIdentity(t.Blue);
    return t;
}

bool Enhance(QImage &image, const EnhanceSettings &settings) {
    const QImage::Format format = image.format();
    // Only 24-bit RGB or BGR images are changed; any other format returns false with the image
    // untouched.
    if (image.isNull() || (format != QImage::Format_BGR888 && format != QImage::Format_RGB888))
        return false;
    const EnhanceTables t = MakeEnhanceTables(settings);
    if (t.Identity)
        return true;
    if (t.Red == t.Green && t.Red == t.Blue)
        applyToBytes(image, t.Red);
    else if (format == QImage::Format_BGR888)
        applyToPixels(image, t.Blue, t.Green, t.Red);
    else
        applyToPixels(image, t.Red, t.Green, t.Blue);
    return true;
}

}  // namespace platform
