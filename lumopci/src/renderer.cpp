#include "renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumopci {

ChannelTables balanceTables(const Balance &b) {
    ChannelTables t;
    const double gamma = b.gamma > 0 ? b.gamma : 1.0;
    for (int c = 0; c < 3; ++c) {
        const double darkIn = b.darkReference[c], darkOut = b.darkTarget[c];
        double gain = 1.0;
        // Zeros mean no balance for that channel.
        if (b.brightReference[c] != 0 && b.brightTarget[c] != 0 &&
            b.brightReference[c] > b.darkReference[c])
            gain = (b.brightTarget[c] - darkOut) / (b.brightReference[c] - darkIn);
        for (int v = 0; v < 256; ++v) {
            const double linear = std::clamp(darkOut + (v - darkIn) * gain, 0.0, 255.0);
            const double out = 255.0 * std::pow(linear / 255.0, 1.0 / gamma);
            t[c][v] = static_cast<uint8_t>(std::clamp(std::lround(out), 0L, 255L));
        }
    }
    return t;
}

namespace {

int reflect(int i, int n) {
    if (i < 0)
        return std::min(-i, n - 1);
    if (i >= n)
        return std::max(2 * n - 2 - i, 0);
    return i;
}

// One source row as B,G,R bytes (after the tables) for columns [x0, x1).
class RowDebayer {
  public:
    RowDebayer(const SourceFrame &src, const ChannelTables &t, int x0, int x1)
        : src_(src),
          t_(t),
          x0_(x0),
          x1_(x1),
          up_(x1 - x0 + 2),
          mid_(x1 - x0 + 2),
          down_(x1 - x0 + 2),
          out_(3 * static_cast<size_t>(x1 - x0)) {}

    // Row y into out (3 bytes per column), or into the own buffer when out
    // is null; returns where it went.
    const uint8_t *row(int y, uint8_t *out = nullptr) {
        uint8_t *o = out ? out : out_.data();
        if (!src_.bayer) {
            const uint8_t *s = src_.pixels + static_cast<size_t>(y) * src_.width;
            uint8_t *p = o;
            for (int x = x0_; x < x1_; ++x, p += 3) {
                p[0] = t_[2][s[x]];
                p[1] = t_[1][s[x]];
                p[2] = t_[0][s[x]];
            }
            return o;
        }
        // Interior columns read the source rows in place; the two edge
        // columns (if inside the area) go through reflected copies.
        const int w = src_.width;
        const uint8_t *su = src_.pixels + static_cast<size_t>(reflect(y - 1, src_.height)) * w;
        const uint8_t *sm = src_.pixels + static_cast<size_t>(y) * w;
        const uint8_t *sd = src_.pixels + static_cast<size_t>(reflect(y + 1, src_.height)) * w;
        const uint8_t *u = su + x0_, *m = sm + x0_, *d = sd + x0_;
        const uint8_t *tr = t_[0].data(), *tg = t_[1].data(), *tb = t_[2].data();
        const bool redRow = (y & 1) == 0;
        const int n = x1_ - x0_;
        const int first = x0_ == 0 ? 1 : 0, last = x1_ == w ? n - 1 : n;
        auto put = [&](int at, int r, int g, int b) {
            uint8_t *p = o + 3 * at;
            p[0] = tb[b];
            p[1] = tg[g];
            p[2] = tr[r];
        };
        auto cross = [&](int k) { return (m[k - 1] + m[k + 1] + u[k] + d[k] + 2) >> 2; };
        auto diagonal = [&](int k) { return (u[k - 1] + u[k + 1] + d[k - 1] + d[k + 1] + 2) >> 2; };
        auto horizontal = [&](int k) { return (m[k - 1] + m[k + 1] + 1) >> 1; };
        auto vertical = [&](int k) { return (u[k] + d[k] + 1) >> 1; };
        // Sites: red rows R G R G ..., blue rows G B G B ...
        auto site = [&](int k, bool evenColumn) {
            if (redRow) {
                if (evenColumn)
                    put(k, m[k], cross(k), diagonal(k));
                else
                    put(k, horizontal(k), m[k], vertical(k));
            } else {
                if (evenColumn)
                    put(k, vertical(k), m[k], horizontal(k));
                else
                    put(k, diagonal(k), cross(k), m[k]);
            }
        };
        int i = first;
        if (i < last && ((x0_ + i) & 1))
            site(i++, false);
        if (redRow) {
            for (; i + 1 < last; i += 2) {
                put(i, m[i], cross(i), diagonal(i));
                put(i + 1, horizontal(i + 1), m[i + 1], vertical(i + 1));
            }
        } else {
            for (; i + 1 < last; i += 2) {
                put(i, vertical(i), m[i], horizontal(i));
                put(i + 1, diagonal(i + 1), cross(i + 1), m[i + 1]);
            }
        }
        if (i < last)
            site(i, ((x0_ + i) & 1) == 0);
        // Edge columns: the same sums over rows copied with reflection.
        if (first == 1 || last == n - 1) {
            load(up_, reflect(y - 1, src_.height));
            load(mid_, y);
            load(down_, reflect(y + 1, src_.height));
            u = up_.data() + 1, m = mid_.data() + 1, d = down_.data() + 1;
            if (first == 1)
                site(0, (x0_ & 1) == 0);
            if (last == n - 1 && n > 1)
                site(n - 1, ((x1_ - 1) & 1) == 0);
        }
        return o;
    }

  private:
    // Columns x0 - 1 .. x1 of row y, reflected at the frame edges.
    void load(std::vector<uint8_t> &buf, int y) {
        const uint8_t *s = src_.pixels + static_cast<size_t>(y) * src_.width;
        buf[0] = s[reflect(x0_ - 1, src_.width)];
        std::copy(s + x0_, s + x1_, buf.begin() + 1);
        buf[x1_ - x0_ + 1] = s[reflect(x1_, src_.width)];
    }

    const SourceFrame &src_;
    const ChannelTables &t_;
    int x0_, x1_;
    std::vector<uint8_t> up_, mid_, down_, out_;
};

}  // namespace

void render(const SourceFrame &src, const Area &area, const ChannelTables &tables,
            const TargetImage &dst, const Rect &rect) {
    const int areaW = area.right - area.left, areaH = area.bottom - area.top;
    if (areaW <= 0 || areaH <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    // The part of the rectangle inside the target, in rectangle coordinates;
    // 64-bit, as the rectangle may reach far outside.
    const int64_t x = rect.x, y = rect.y;
    const int64_t left = std::max<int64_t>(0, -x),
                  right = std::min<int64_t>(rect.width, dst.width - x);
    const int64_t top = std::max<int64_t>(0, -y),
                  bottom = std::min<int64_t>(rect.height, dst.height - y);
    if (left >= right || top >= bottom)
        return;
    // Now all within [0, rect size].
    const int tx0 = static_cast<int>(left), tx1 = static_cast<int>(right);
    const int ty0 = static_cast<int>(top), ty1 = static_cast<int>(bottom);

    // Source column of every visible target column: the pixel under its centre.
    std::vector<int> columns(tx1 - tx0);
    for (int tx = tx0; tx < tx1; ++tx)
        columns[tx - tx0] = static_cast<int>((2LL * tx + 1) * areaW / (2LL * rect.width));
    RowDebayer debayer(src, tables, area.left, area.right);
    // Same size and whole rows visible: debayer straight into the target.
    const bool direct =
        areaW == rect.width && areaH == rect.height && tx0 == 0 && tx1 == rect.width;
    int loadedRow = -1;
    const uint8_t *bgr = nullptr;
    for (int ty = ty0; ty < ty1; ++ty) {
        const int sy = area.top + static_cast<int>((2LL * ty + 1) * areaH / (2LL * rect.height));
        uint8_t *out =
            dst.bits + static_cast<size_t>(y + ty) * dst.stride + 3 * static_cast<size_t>(x + tx0);
        if (direct) {
            debayer.row(sy, out);
            continue;
        }
        if (sy != loadedRow) {
            bgr = debayer.row(sy);
            loadedRow = sy;
        }
        for (int tx = tx0; tx < tx1; ++tx, out += 3) {
            const uint8_t *in = bgr + 3 * static_cast<size_t>(columns[tx - tx0]);
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

}  // namespace lumopci
