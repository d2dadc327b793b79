#include "YuvConversion.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Coefficients in units of 1/65536. Each set is rounded so that it sums to
// exactly what the full-scale value needs: white gives the top luma, and
// every grey gives chroma 128.
struct Coefficients {
    int yr, yg, yb, yOffset;  // luma = (yr R + yg G + yb B) / 65536 + yOffset
    int ur, ug, ub;           // Cb - 128
    int vr, vg, vb;           // Cr - 128
};

constexpr int fixed(double v) {
    return static_cast<int>(v * 65536.0 + (v < 0 ? -0.5 : 0.5));
}

constexpr Coefficients coefficientsFor(double lumaScale, double chromaScale, int yOffset) {
    Coefficients c{};
    c.yr = fixed(0.299 * lumaScale);
    c.yb = fixed(0.114 * lumaScale);
    c.yg = fixed(lumaScale) - c.yr - c.yb;
    c.yOffset = yOffset;
    c.ub = fixed(0.5 * chromaScale);
    c.ur = fixed(-0.168736 * chromaScale);
    c.ug = -c.ub - c.ur;
    c.vr = fixed(0.5 * chromaScale);
    c.vb = fixed(-0.081312 * chromaScale);
    c.vg = -c.vr - c.vb;
    return c;
}

constexpr Coefficients kFull = coefficientsFor(1.0, 1.0, 0);
constexpr Coefficients kVideo = coefficientsFor(219.0 / 255.0, 224.0 / 255.0, 16);

inline std::uint8_t clampByte(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

inline std::uint8_t luma(const Coefficients &c, const std::uint8_t *bgr) {
    return clampByte(((c.yr * bgr[2] + c.yg * bgr[1] + c.yb * bgr[0] + 32768) >> 16) + c.yOffset);
}

// r, g, b: sums over a block, scaled to four pixels.
inline void chroma(const Coefficients &c, int r, int g, int b, std::uint8_t *u, std::uint8_t *v) {
    constexpr int kOffset = (128 << 18) + (1 << 17);  // 128, and the rounding
    *u = clampByte((c.ur * r + c.ug * g + c.ub * b + kOffset) >> 18);
    *v = clampByte((c.vr * r + c.vg * g + c.vb * b + kOffset) >> 18);
}

// One pair of rows. b is a itself for the last row of an odd height (yb
// null then), so that row counts twice in its chroma.
void convertRows(const Coefficients &c, const std::uint8_t *a, const std::uint8_t *b, int width,
                 std::uint8_t *ya, std::uint8_t *yb, std::uint8_t *u, std::uint8_t *v) {
    const int pairs = width / 2;
    for (int i = 0; i < pairs; ++i) {
        const std::uint8_t *a0 = a + 6 * i, *b0 = b + 6 * i;
        ya[2 * i] = luma(c, a0);
        ya[2 * i + 1] = luma(c, a0 + 3);
        if (yb) {
            yb[2 * i] = luma(c, b0);
            yb[2 * i + 1] = luma(c, b0 + 3);
        }
        const int r = a0[2] + a0[5] + b0[2] + b0[5];
        const int g = a0[1] + a0[4] + b0[1] + b0[4];
        const int bl = a0[0] + a0[3] + b0[0] + b0[3];
        chroma(c, r, g, bl, u + i, v + i);
    }
    if (width % 2) {
        // The last column alone: its pixels count twice.
        const std::uint8_t *a0 = a + 6 * pairs, *b0 = b + 6 * pairs;
        ya[2 * pairs] = luma(c, a0);
        if (yb)
            yb[2 * pairs] = luma(c, b0);
        chroma(c, (a0[2] + b0[2]) * 2, (a0[1] + b0[1]) * 2, (a0[0] + b0[0]) * 2, u + pairs,
               v + pairs);
    }
}

}  // namespace

void BgrToYuv420(const std::uint8_t *bgr, int bgrStride, int width, int height, YuvRange range,
                 const YuvPlanes &out) {
    const Coefficients &c = range == YuvRange::Full ? kFull : kVideo;
    for (int row = 0; row < height; row += 2) {
        const std::uint8_t *a = bgr + static_cast<std::ptrdiff_t>(row) * bgrStride;
        const bool pair = row + 1 < height;
        const std::uint8_t *b = pair ? a + bgrStride : a;
        std::uint8_t *ya = out.y + static_cast<std::ptrdiff_t>(row) * out.yStride;
        std::uint8_t *yb = pair ? ya + out.yStride : nullptr;
        const int half = row / 2;
        convertRows(c, a, b, width, ya, yb, out.u + static_cast<std::ptrdiff_t>(half) * out.uStride,
                    out.v + static_cast<std::ptrdiff_t>(half) * out.vStride);
    }
}

}  // namespace platform
