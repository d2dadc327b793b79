// The synthetic scene in front of the sensor: a still set with a turning
// fan and a ball flying across, seen through the captured window, plus the
// capture-number stamp in the top-left corner of every frame.
#pragma once

#include <cstdint>

#include "model.h"

namespace lumopci {

// A white light on part of the set (lumopci-ctl flash), in sensor pixels;
// an empty rectangle is no flash.
struct FlashRect {
    int16_t x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const FlashRect &) const = default;
};

// Everything that decides the pixels of one captured frame.
struct FrameShot {
    HeadModel model = HeadModel::M1280;
    bool colour = true;
    int width = 0, height = 0;          // captured frame size
    int sensorLeft = 0, sensorTop = 0;  // sensor position of the frame's top-left pixel
    double brightness = 1.0;            // exposure and gain relative to the nominal picture
    double sceneTime = 0;               // seconds since the library was opened
    uint32_t captureNumber = 0;
    FlashRect flash;  // painted white over the set, under the stamp
};

// Fills width x height bytes: 8-bit Bayer (R G / G B from even sensor rows
// and columns) for colour heads, 8-bit grey for monochrome ones.
void generateFrame(const FrameShot &shot, uint8_t *out);

// The same for rows [firstRow, endRow) only, out still pointing at the
// frame's first row: bands made apart, even at the same time, give the
// bytes of the whole frame.
void generateRows(const FrameShot &shot, uint8_t *out, int firstRow, int endRow);

// The same for rows [firstRow, endRow) into band, which holds only those
// rows: the bytes of part of a frame without making the rest.
void generateBand(const FrameShot &shot, uint8_t *band, int firstRow, int endRow);

// Writes the stamp: 32 blocks of 8 x 8 pixels, least significant bit first,
// 255 for a one and 0 for a zero, left to right and wrapping to the next
// block row when the frame is narrower than 256 pixels.
void writeStamp(uint32_t captureNumber, int width, int height, uint8_t *out);

// Reads a stamp back from an 8-bit frame (centre pixel of each block).
uint32_t readStamp(const uint8_t *frame, int width, int height);

inline constexpr int kStampBits = 32;
inline constexpr int kStampBlock = 8;

}  // namespace lumopci
