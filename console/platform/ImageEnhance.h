// Brightness and contrast enhancement of a 24-bit picture by lookup tables,
// with the inputs of the imaging library's "Enhance": brightness -255..255,
// contrast -125..125 and three further values, here the red, green and blue
// gain in tenths (10 = unchanged). Values outside their range are clamped.
//
// The curve, per channel value v (0..255), rounded and limited to 0..255:
//   s   = (125 + contrast) / 125          for contrast <= 0 (down to flat grey)
//       = 125 / (125 - contrast)          for contrast > 0  (125: a threshold)
//   out = (127.5 + (v - 127.5) * s + brightness) * gain / 10
// Contrast turns about mid-grey, so it keeps the mean of a balanced picture;
// brightness then shifts every value. Brightness 0, contrast 0 and gains of
// 10 give the identity, which leaves the picture untouched without a pass.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>

namespace platform {

struct EnhanceSettings {
    int Brightness = 0;
    int Contrast = 0;
    int RedTenths = 10, GreenTenths = 10, BlueTenths = 10;
};

using EnhanceTable = std::array<std::uint8_t, 256>;

struct EnhanceTables {
    EnhanceTable Red, Green, Blue;
    bool Identity = false;  // every table maps v to v
};

// One channel's table for a brightness, contrast and gain.
EnhanceTable MakeEnhanceTable(int brightness, int contrast, int gainTenths);
EnhanceTables MakeEnhanceTables(const EnhanceSettings &settings);

// Enhances the whole picture in place. Works on 24-bit pictures
// (Format_BGR888, Format_RGB888); false for any other format or a null one.
// The identity returns at once.
bool Enhance(QImage &image, const EnhanceSettings &settings);

}  // namespace platform
