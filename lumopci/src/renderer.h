// Turns an 8-bit sensor frame into B,G,R pixels: bilinear debayering of
// colour frames, per-channel dark and bright balance, gamma, and a
// nearest-pixel stretch of an area of the frame into a target rectangle.
// The result depends only on the frame, the area, the tables and the
// rectangle: not on how many threads share the rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumopci {

class WorkerPool;

struct Balance {
    std::array<unsigned, 3> darkReference{}, darkTarget{};
    std::array<unsigned, 3> brightReference{}, brightTarget{};
    double gamma = 1.0;
};

struct SourceFrame {
    const uint8_t *pixels;  // frame row firstRow, then the rows after it
    int width, height;      // of the whole frame
    bool bayer;             // R G / G B starting at the frame's top-left pixel
    int firstRow = 0;       // a band of a frame holds rows firstRow on

    const uint8_t *row(int y) const {
        return pixels + static_cast<std::size_t>(y - firstRow) * static_cast<std::size_t>(width);
    }
};

struct Area {
    int left, top, right, bottom;  // right and bottom exclusive
};

struct TargetImage {
    uint8_t *bits;
    int width, height, stride;
};

struct Rect {
    int x, y, width, height;
};

// Per-channel tables (R, G, B) mapping a sensor value to an output value.
using ChannelTables = std::array<std::array<uint8_t, 256>, 3>;
ChannelTables balanceTables(const Balance &b);

// Draws the area of src into the part of rect that lies inside dst; the
// rest of dst is left as it was. A band of a frame must hold the area's
// rows and the row above and below each (inside the frame), which the
// debayering reads. With a pool the rows are shared with its
// helpers.
void render(const SourceFrame &src, const Area &area, const ChannelTables &tables,
            const TargetImage &dst, const Rect &rect, WorkerPool *pool = nullptr);

}  // namespace lumopci
