/*
 * Tests the brightness and contrast enhancement of 24-bit pictures. It covers the lookup curve
 * built from each setting, that no curve reverses the order of values, and that each byte is
 * mapped through its channel's table in the picture's byte order. It also checks that zero
 * settings and unsupported formats leave the image as it was. The ramp picture supplies every byte
 * value in each channel.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ImageEnhance.h"

using platform::EnhanceSettings;
using platform::MakeEnhanceTable;

namespace {

// A BGR picture whose bytes run through every value 0..255.
QImage ramp() {
    QImage img(256, 4, QImage::Format_BGR888);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            uchar *p = img.scanLine(y) + 3 * x;
            // Blue runs up, green runs down and red is x XOR 0x55, so the three channels differ at
            // most pixels and a swapped channel shows.
            p[0] = uchar(x), p[1] = uchar(255 - x), p[2] = uchar(x ^ 0x55);
        }
    return img;
}

TEST(ImageEnhance, ZeroBrightnessAndContrastLeaveThePictureUntouched) {
    QImage img = ramp();
    const QImage shared = img;  // a view still showing it
    ASSERT_TRUE(platform::Enhance(img, {}));
    // Comparing bit pointers with a second handle shows that the identity path never detached the
    // picture, which would have made Qt copy the shared data.
    EXPECT_EQ(img.constBits(), shared.constBits()) << "the identity copied the picture";
    EXPECT_EQ(img, ramp());
    EXPECT_TRUE(platform::MakeEnhanceTables({}).Identity);
}

// Contrast 62 steepens the curve about mid-grey, so 63 falls to 0 and 192 rises to 255. At 125 it
// becomes a threshold between 127 and 128. Values beyond ±255 and ±125 behave as the range ends.
TEST(ImageEnhance, TablesAtTheEndsOfTheRanges) {
    const struct {
        int brightness, contrast;
        int in, out;
    } cases[] = {
        {255, 0, 0, 255},  {-255, 0, 255, 0},    // full brightness: white, black
        {20, 0, 100, 120}, {-20, 0, 100, 80},    // brightness shifts
        {20, 0, 250, 255}, {-20, 0, 5, 0},       // and saturates
        {0, -125, 0, 128}, {0, -125, 255, 128},  // no contrast: flat mid-grey
        {0, 125, 127, 0},  {0, 125, 128, 255},   // full contrast: a threshold
        {0, 62, 63, 0},    {0, 62, 192, 255},    // steeper about mid-grey
        {0, -62, 0, 63},   {0, -62, 255, 192},   // flatter about mid-grey
        {1000, 0, 0, 255}, {0, -1000, 0, 128},   // out of range: clamped
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeEnhanceTable(c.brightness, c.contrast, 10)[size_t(c.in)], c.out)
            << "brightness " << c.brightness << " contrast " << c.contrast << " at " << c.in;
}

// Steps of 15 and 5 land exactly on the range ends, -255..255 and -125..125, and every adjacent
// pair of input values is compared.
TEST(ImageEnhance, EveryCurveKeepsTheOrderOfValues) {
    for (int b = -255; b <= 255; b += 15)
        for (int c = -125; c <= 125; c += 5) {
            const auto t = MakeEnhanceTable(b, c, 10);
            for (int v = 1; v < 256; ++v)
                ASSERT_LE(t[size_t(v - 1)], t[size_t(v)]) << b << "/" << c << " at " << v;
        }
}

TEST(ImageEnhance, PictureTakesTheTablesInItsByteOrder) {
    const EnhanceSettings brighter{40, 10};
    const auto t = MakeEnhanceTable(40, 10, 10);
    QImage img = ramp();
    ASSERT_TRUE(platform::Enhance(img, brighter));
    const QImage before = ramp();
    for (int x = 0; x < 256; ++x)
        for (int byte = 0; byte < 3; ++byte)
            ASSERT_EQ(img.constScanLine(2)[3 * x + byte], t[before.constScanLine(2)[3 * x + byte]]);

    // A red gain reaches only the red byte: the last of BGR, the first of RGB.
    const EnhanceSettings redder{0, 0, 20, 10, 10};
    // With 20 in the red field and 10 in the other two, red doubles from 100 to 200 while green
    // and blue stay. This holds in both byte orders, so the format decides which byte is treated
    // as red.
    for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB888}) {
        QImage px(1, 1, format);
        uchar *p = px.scanLine(0);
        p[0] = p[1] = p[2] = 100;
        ASSERT_TRUE(platform::Enhance(px, redder));
        const QColor c = px.pixelColor(0, 0);
        EXPECT_EQ(c.red(), 200) << format;
        EXPECT_EQ(c.green(), 100) << format;
        EXPECT_EQ(c.blue(), 100) << format;
    }
}

TEST(ImageEnhance, OtherFormatsAreRefusedUnchanged) {
    QImage argb(4, 4, QImage::Format_ARGB32);
    argb.fill(Qt::gray);
    const QImage before = argb.copy();
    // Enhance returns false and leaves the pixels unchanged for ARGB32, and also returns false for
    // a null image.
    EXPECT_FALSE(platform::Enhance(argb, {50, 50}));
    EXPECT_EQ(argb, before);
    QImage none;
    EXPECT_FALSE(platform::Enhance(none, {50, 50}));
}

}  // namespace
