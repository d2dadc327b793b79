#include "renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "worker_pool.h"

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

static_assert(std::endian::native == std::endian::little,
              "pixels are written as little-endian words");

int reflect(int i, int n) {
    if (i < 0)
        return std::min(-i, n - 1);
    if (i >= n)
        return std::max(2 * n - 2 - i, 0);
    return i;
}

// The balance tables packed so that a B,G,R pixel is one word: the red
// table's output in byte 2, green in byte 1, blue in byte 0.
struct PackedTables {
    std::array<uint32_t, 256> r, g, b, grey;
    explicit PackedTables(const ChannelTables &t) {
        for (int v = 0; v < 256; ++v) {
            r[v] = static_cast<uint32_t>(t[0][v]) << 16;
            g[v] = static_cast<uint32_t>(t[1][v]) << 8;
            b[v] = t[2][v];
            grey[v] = r[v] | g[v] | b[v];
        }
    }
    uint32_t pixel(unsigned red, unsigned green, unsigned blue) const {
        return r[red] | g[green] | b[blue];
    }
};

// A pixel's three bytes.
inline void put3(uint8_t *p, uint32_t bgr) {
    p[0] = static_cast<uint8_t>(bgr);
    p[1] = static_cast<uint8_t>(bgr >> 8);
    p[2] = static_cast<uint8_t>(bgr >> 16);
}

// The same in one store, which also writes the first byte of the next
// pixel: only for pixels whose right neighbour is written afterwards.
inline void put4(uint8_t *p, uint32_t bgr) {
    std::memcpy(p, &bgr, 4);
}

// The interior of a row in pairs of sites, from column i (an even sensor
// column) while i + 1 < end. u, m and d are the rows above, at and below,
// readable from i - 1 to end; pixel end must be written after. Returns the
// first column not written.
int redRowPairs(const uint8_t *__restrict u, const uint8_t *__restrict m,
                const uint8_t *__restrict d, const PackedTables &t, uint8_t *__restrict o, int i,
                int end) {
    for (; i + 1 < end; i += 2) {
        // R site, then G site.
        const unsigned g0 = (m[i - 1] + m[i + 1] + u[i] + d[i] + 2) >> 2;
        const unsigned b0 = (u[i - 1] + u[i + 1] + d[i - 1] + d[i + 1] + 2) >> 2;
        const unsigned r1 = (m[i] + m[i + 2] + 1) >> 1;
        const unsigned b1 = (u[i + 1] + d[i + 1] + 1) >> 1;
        put4(o + 3 * i, t.pixel(m[i], g0, b0));
        put4(o + 3 * i + 3, t.pixel(r1, m[i + 1], b1));
    }
    return i;
}

int blueRowPairs(const uint8_t *__restrict u, const uint8_t *__restrict m,
                 const uint8_t *__restrict d, const PackedTables &t, uint8_t *__restrict o, int i,
                 int end) {
    for (; i + 1 < end; i += 2) {
        // G site, then B site.
        const unsigned r0 = (u[i] + d[i] + 1) >> 1;
        const unsigned b0 = (m[i - 1] + m[i + 1] + 1) >> 1;
        const unsigned r1 = (u[i] + u[i + 2] + d[i] + d[i + 2] + 2) >> 2;
        const unsigned g1 = (m[i] + m[i + 2] + u[i + 1] + d[i + 1] + 2) >> 2;
        put4(o + 3 * i, t.pixel(r0, m[i], b0));
        put4(o + 3 * i + 3, t.pixel(r1, g1, m[i + 1]));
    }
    return i;
}

// One source row as B,G,R bytes (after the tables) for columns [x0, x1).
class RowDebayer {
  public:
    RowDebayer(const SourceFrame &src, const PackedTables &t, int x0, int x1)
        : src_(src),
          t_(t),
          x0_(x0),
          x1_(x1),
          up_(x1 - x0 + 2),
          mid_(x1 - x0 + 2),
          down_(x1 - x0 + 2),
          out_(3 * static_cast<size_t>(x1 - x0)) {}

    // Row y into out (3 bytes per column), or into the own buffer when out
    // is null; returns where it went. Writes nothing outside the row.
    const uint8_t *row(int y, uint8_t *out = nullptr) {
        uint8_t *o = out ? out : out_.data();
        const int n = x1_ - x0_;
        if (!src_.bayer) {
            const uint8_t *s = src_.row(y) + x0_;
            greyRow(s, o, n);
            return o;
        }
        // Interior columns read the source rows in place; the two edge
        // columns (if inside the area) go through reflected copies.
        const int w = src_.width;
        const uint8_t *su = src_.row(reflect(y - 1, src_.height));
        const uint8_t *sm = src_.row(y);
        const uint8_t *sd = src_.row(reflect(y + 1, src_.height));
        const bool redRow = (y & 1) == 0;
        const int first = x0_ == 0 ? 1 : 0, last = x1_ == w ? n - 1 : n;
        const Rows in{su + x0_, sm + x0_, sd + x0_};
        int i = first;
        if (i < last && ((x0_ + i) & 1))
            site(in, o, redRow, i++, false);
        // The pairs stop short of the row's last pixel, which the word
        // stores must not pass.
        const int pairsEnd = std::min(last, n - 1);
        i = redRow ? redRowPairs(in.u, in.m, in.d, t_, o, i, pairsEnd)
                   : blueRowPairs(in.u, in.m, in.d, t_, o, i, pairsEnd);
        for (; i < last; ++i)
            site(in, o, redRow, i, ((x0_ + i) & 1) == 0);
        // Edge columns: the same sums over rows copied with reflection.
        if (first == 1 || last == n - 1) {
            load(up_, reflect(y - 1, src_.height));
            load(mid_, y);
            load(down_, reflect(y + 1, src_.height));
            const Rows copies{up_.data() + 1, mid_.data() + 1, down_.data() + 1};
            if (first == 1)
                site(copies, o, redRow, 0, (x0_ & 1) == 0);
            if (last == n - 1 && n > 1)
                site(copies, o, redRow, n - 1, ((x1_ - 1) & 1) == 0);
        }
        return o;
    }

  private:
    struct Rows {
        const uint8_t *u, *m, *d;  // above, at, below; column 0 is x0
    };

    void greyRow(const uint8_t *__restrict s, uint8_t *__restrict o, int n) const {
        const uint32_t *grey = t_.grey.data();
        int x = 0;
        for (; x + 1 < n; ++x)
            put4(o + 3 * x, grey[s[x]]);
        if (x < n)
            put3(o + 3 * x, grey[s[x]]);
    }

    // One site with three single-byte stores: the row's ends and edges.
    void site(const Rows &r, uint8_t *o, bool redRow, int k, bool evenColumn) const {
        const uint8_t *u = r.u, *m = r.m, *d = r.d;
        const int cross = (m[k - 1] + m[k + 1] + u[k] + d[k] + 2) >> 2;
        const int diagonal = (u[k - 1] + u[k + 1] + d[k - 1] + d[k + 1] + 2) >> 2;
        const int horizontal = (m[k - 1] + m[k + 1] + 1) >> 1;
        const int vertical = (u[k] + d[k] + 1) >> 1;
        // Sites: red rows R G R G ..., blue rows G B G B ...
        uint32_t bgr;
        if (redRow)
            bgr =
                evenColumn ? t_.pixel(m[k], cross, diagonal) : t_.pixel(horizontal, m[k], vertical);
        else
            bgr =
                evenColumn ? t_.pixel(vertical, m[k], horizontal) : t_.pixel(diagonal, cross, m[k]);
        put3(o + 3 * k, bgr);
    }

    // Columns x0 - 1 .. x1 of row y, reflected at the frame edges.
    void load(std::vector<uint8_t> &buf, int y) {
        const uint8_t *s = src_.row(y);
        buf[0] = s[reflect(x0_ - 1, src_.width)];
        std::copy(s + x0_, s + x1_, buf.begin() + 1);
        buf[x1_ - x0_ + 1] = s[reflect(x1_, src_.width)];
    }

    const SourceFrame &src_;
    const PackedTables &t_;
    int x0_, x1_;
    std::vector<uint8_t> up_, mid_, down_, out_;
};

}  // namespace

void render(const SourceFrame &src, const Area &area, const ChannelTables &tables,
            const TargetImage &dst, const Rect &rect, WorkerPool *pool) {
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
    const PackedTables packed(tables);
    // Same size and whole rows visible: debayer straight into the target.
    const bool direct =
        areaW == rect.width && areaH == rect.height && tx0 == 0 && tx1 == rect.width;

    // Target rows [from, to): each band has its own row buffers, so bands
    // may run at the same time.
    auto band = [&](int from, int to) {
        RowDebayer debayer(src, packed, area.left, area.right);
        int loadedRow = -1;
        const uint8_t *bgr = nullptr;
        for (int ty = from; ty < to; ++ty) {
            const int sy =
                area.top + static_cast<int>((2LL * ty + 1) * areaH / (2LL * rect.height));
            uint8_t *out = dst.bits + static_cast<size_t>(y + ty) * dst.stride +
                           3 * static_cast<size_t>(x + tx0);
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
    };
    if (!pool) {
        band(ty0, ty1);
        return;
    }
    // Bands of at least 16 rows or 16 K pixels, so a small render stays on
    // the calling thread.
    const int minRows = std::max(16, (1 << 14) / std::max(tx1 - tx0, 1));
    const RowBands bands(ty1 - ty0, pool->threads(), minRows);
    pool->run(bands.pieces(), [&](int i) { band(ty0 + bands.first(i), ty0 + bands.end(i)); });
}

}  // namespace lumopci
