#include "scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace lumopci {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float channelOf(Rgb c, int x, int y, bool colour) {
    if (!colour)
        return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const int site = (y & 1) * 2 + (x & 1);
    return site == 0 ? c.r : site == 3 ? c.b : c.g;
}

// The still set, in sensor coordinates normalised to the sensor height.
Rgb backgroundAt(float u, float v, float aspect) {
    const Rgb skyTop{70, 110, 190}, skyLow{175, 200, 225}, floorNear{95, 80, 60},
        floorFar{140, 125, 100};
    const float horizon = 0.68f;
    Rgb c = v < horizon ? mix(skyTop, skyLow, v / horizon)
                        : mix(floorFar, floorNear, (v - horizon) / (1 - horizon));
    if (v >= horizon) {
        // Floor tiles in perspective.
        const float depth = 0.08f / (v - horizon + 0.02f);
        const float across = (u - aspect / 2) * depth * 6;
        if ((static_cast<int>(std::floor(depth * 4)) + static_cast<int>(std::floor(across))) & 1)
            c = mix(c, Rgb{60, 50, 40}, 0.35f);
    }
    // The fan's mast, from its hub down to the floor.
    const float mastX = aspect * 0.32f;
    if (std::fabs(u - mastX) < 0.012f && v > 0.5f && v < 0.86f) {
        const float across = (u - mastX) / 0.012f;
        c = mix(Rgb{150, 150, 160}, Rgb{70, 70, 80}, across * across);
    }
    // A colour chart on the right wall: six patches.
    static const std::array<Rgb, 6> patches{{{200, 40, 40},
                                             {40, 170, 60},
                                             {40, 70, 200},
                                             {220, 200, 50},
                                             {230, 230, 230},
                                             {30, 30, 30}}};
    const float chartLeft = aspect - 0.36f, chartTop = 0.12f;
    if (u > chartLeft && u < chartLeft + 0.3f && v > chartTop && v < chartTop + 0.2f) {
        const int col = static_cast<int>((u - chartLeft) / 0.1f);
        const int row = static_cast<int>((v - chartTop) / 0.1f);
        c = patches[std::clamp(row * 3 + col, 0, 5)];
        const float fu = std::fmod(u - chartLeft, 0.1f), fv = std::fmod(v - chartTop, 0.1f);
        if (fu < 0.006f || fv < 0.006f)
            c = Rgb{20, 20, 20};
    }
    // Soft fall-off towards the corners, as a lens gives.
    const float du = u / aspect - 0.5f, dv = v - 0.5f;
    const float shade = 1.0f - 0.35f * (du * du + dv * dv) * 2;
    return {c.r * shade, c.g * shade, c.b * shade};
}

class Backgrounds {
  public:
    const std::vector<uint8_t> &get(HeadModel model, bool colour) {
        const int key = (model == HeadModel::M512 ? 2 : 0) + (colour ? 1 : 0);
        std::call_once(once_[key], [&] { images_[key] = build(traitsOf(model), colour); });
        return images_[key];
    }

    // The set under brightness table lut. Frames of one exposure share one
    // table, so the last few lit sets are kept and a frame's background is
    // copied row by row instead of looked up pixel by pixel.
    std::shared_ptr<const std::vector<uint8_t>> lit(HeadModel model, bool colour,
                                                    const std::array<uint8_t, 256> &lut) {
        const std::vector<uint8_t> &base = get(model, colour);
        std::lock_guard g(litMutex_);
        for (auto it = lit_.begin(); it != lit_.end(); ++it)
            if (it->model == model && it->colour == colour && it->lut == lut) {
                lit_.splice(lit_.begin(), lit_, it);
                return lit_.front().image;
            }
        auto image = std::make_shared<std::vector<uint8_t>>(base.size());
        std::transform(base.begin(), base.end(), image->begin(), [&](uint8_t v) { return lut[v]; });
        lit_.push_front({model, colour, lut, std::move(image)});
        if (lit_.size() > kLitKept)
            lit_.pop_back();
        return lit_.front().image;
    }

  private:
    struct Lit {
        HeadModel model;
        bool colour;
        std::array<uint8_t, 256> lut;
        std::shared_ptr<const std::vector<uint8_t>> image;
    };
    static constexpr size_t kLitKept = 4;

    static std::vector<uint8_t> build(const ModelTraits &m, bool colour) {
        std::vector<uint8_t> img(static_cast<size_t>(m.sensorWidth) * m.sensorHeight);
        const float scale = 1.0f / m.sensorHeight;
        const float aspect = m.sensorWidth * scale;
        for (int y = 0; y < m.sensorHeight; ++y)
            for (int x = 0; x < m.sensorWidth; ++x) {
                const Rgb c = backgroundAt(x * scale, y * scale, aspect);
                img[static_cast<size_t>(y) * m.sensorWidth + x] =
                    static_cast<uint8_t>(std::clamp(channelOf(c, x, y, colour), 0.0f, 255.0f));
            }
        return img;
    }

    std::array<std::once_flag, 4> once_;
    std::array<std::vector<uint8_t>, 4> images_;
    std::mutex litMutex_;
    std::list<Lit> lit_;  // most recently used first
};

Backgrounds &backgrounds() {
    static Backgrounds b;
    return b;
}

struct Canvas {
    const FrameShot &shot;
    uint8_t *out;  // frame row outRow; rows before it are not held
    int outRow;
    const std::array<uint8_t, 256> &lut;
    bool identityLut;
    int firstRow, endRow;  // the frame rows being made

    // Calls paint(sensorX, sensorY) -> optional colour for every frame pixel
    // inside the sensor box [x0, x1) x [y0, y1) and the rows being made.
    template <typename Paint>
    void fill(float x0, float y0, float x1, float y1, Paint paint) const {
        // One span a row, with no sure part: every pixel gets the full test.
        auto box = [&](float, std::array<Span, kMaxSpans> &spans) {
            spans[0] = Span{x0, x1};
            return 1;
        };
        fillSpans(y0, y1, box, paint, [](int, uint8_t *, int, int, int) {});
    }

    // Where on a row a shape may paint, in sensor x: every pixel paint
    // would colour lies in [lo, hi); pixels in [sureLo, sureHi) are surely
    // shape `shape`'s and nothing else's, so they skip the full test.
    struct Span {
        float lo = 0, hi = 0;
        float sureLo = 0, sureHi = 0;
        int shape = 0;
        bool operator<(const Span &o) const { return lo < o.lo; }
    };

    // Like fill, for shapes that know per row where they may paint: for
    // each frame row, spansOf(sensorY, spans) lists the spans of that row
    // and returns their number; paint is asked about the pixels of the
    // spans only, and sure(shape, row, fx0, fx1, sensorY) fills the sure
    // columns [fx0, fx1) of a row.
    template <typename SpansOf, typename Paint, typename Sure>
    void fillSpans(float y0, float y1, SpansOf spansOf, Paint paint, Sure sure) const {
        const int fy0 = std::max(firstRow, static_cast<int>(std::floor(y0)) - shot.sensorTop);
        const int fy1 = std::min(endRow, static_cast<int>(std::ceil(y1)) - shot.sensorTop);
        std::array<Span, kMaxSpans> spans;
        for (int fy = fy0; fy < fy1; ++fy) {
            const int sy = fy + shot.sensorTop;
            const int count = spansOf(sy + 0.5f, spans);
            for (int i = 1; i < count; ++i)  // at most four: insertion sort
                for (int j = i; j > 0 && spans[j] < spans[j - 1]; --j)
                    std::swap(spans[j], spans[j - 1]);
            uint8_t *row = out + static_cast<size_t>(fy - outRow) * shot.width;
            auto put = [&](int fx, const Rgb &c) {
                const float v =
                    std::clamp(channelOf(c, fx + shot.sensorLeft, sy, shot.colour), 0.0f, 255.0f);
                row[fx] = lut[static_cast<uint8_t>(v)];
            };
            auto test = [&](int from, int to) {
                for (int fx = from; fx < to; ++fx) {
                    Rgb c;
                    if (paint(fx + shot.sensorLeft + 0.5f, sy + 0.5f, c))
                        put(fx, c);
                }
            };
            int next = 0;  // first frame column not yet asked about on this row
            for (int i = 0; i < count; ++i) {
                const Span &s = spans[i];
                const int fx0 =
                    std::max({next, 0, static_cast<int>(std::floor(s.lo)) - shot.sensorLeft});
                const int fx1 =
                    std::min(shot.width, static_cast<int>(std::ceil(s.hi)) - shot.sensorLeft);
                // Sure columns: pixel centres inside [sureLo, sureHi).
                const int sure0 =
                    std::clamp(static_cast<int>(std::ceil(s.sureLo)) - shot.sensorLeft, fx0,
                               std::max(fx0, fx1));
                const int sure1 =
                    std::clamp(static_cast<int>(std::floor(s.sureHi)) - 1 - shot.sensorLeft, sure0,
                               std::max(sure0, fx1));
                test(fx0, sure0);
                if (sure0 < sure1)
                    sure(s.shape, row, sure0, sure1, sy);
                test(sure1, fx1);
                next = std::max(next, fx1);
            }
        }
    }
    static constexpr int kMaxSpans = 4;

    // Frame columns [fx0, fx1) of sensor row sy, coloured colourAt(sensor x
    // of the pixel centre) without any test. The same arithmetic as put,
    // written so that the compiler can do many pixels at once.
    template <typename ColourAt>
    void putRun(uint8_t *row, int fx0, int fx1, int sy, ColourAt colourAt) const {
        const int oddRow = sy & 1;
        auto store = [&](int fx, float v) {
            row[fx] = static_cast<uint8_t>(std::min(std::max(v, 0.0f), 255.0f));
        };
        if (!shot.colour) {
            for (int fx = fx0; fx < fx1; ++fx) {
                const Rgb c = colourAt(fx + shot.sensorLeft + 0.5f);
                store(fx, 0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
            }
        } else {
            for (int fx = fx0; fx < fx1; ++fx) {
                const int sx = fx + shot.sensorLeft;
                const Rgb c = colourAt(sx + 0.5f);
                const float onEven = oddRow ? c.g : c.r, onOdd = oddRow ? c.b : c.g;
                store(fx, (sx & 1) ? onOdd : onEven);
            }
        }
        if (!identityLut)
            for (int fx = fx0; fx < fx1; ++fx)
                row[fx] = lut[row[fx]];
    }
};

// The dx (x - centre) where a * dx < b holds, as [low, high).
std::pair<float, float> halfLine(float a, float b) {
    constexpr float kAll = 1e30f;
    if (a > 0)
        return {-kAll, b / a};
    if (a < 0)
        return {b / a, kAll};
    return b > 0 ? std::pair{-kAll, kAll} : std::pair{kAll, -kAll};
}

// A three-bladed fan turning at seven turns a second.
void drawFan(const Canvas &canvas, const ModelTraits &m, double t) {
    const float h = static_cast<float>(m.sensorHeight);
    const float cx = m.sensorWidth * 0.32f, cy = h * 0.5f, radius = h * 0.3f;
    const double turn = std::fmod(t * 7.0, 1.0) * 2 * M_PI;
    std::array<std::array<float, 2>, 3> dirs;
    for (int i = 0; i < 3; ++i)
        dirs[i] = {static_cast<float>(std::cos(turn + i * 2 * M_PI / 3)),
                   static_cast<float>(std::sin(turn + i * 2 * M_PI / 3))};
    const float hub = radius * 0.14f, bladeHalfWidth = radius * 0.16f;
    // On each row only the hub and the blades can change a pixel: each is
    // bounded by straight edges (or the hub's circle), so their intervals are
    // solved for. Widened by two pixels against rounding they hold every
    // pixel the full test below may colour; narrowed by two, and apart from
    // the others, they hold pixels that are surely one blade's.
    const float slope = bladeHalfWidth / radius;
    using Span = Canvas::Span;
    auto spansOf = [&](float y, std::array<Span, Canvas::kMaxSpans> &spans) {
        const float dy = y - cy;
        if (dy * dy > radius * radius)
            return 0;
        const float inside = std::sqrt(radius * radius - dy * dy);
        int count = 0;
        // shape -1, the hub, has no sure part: its pixels are always tested.
        auto add = [&](float lo, float hi, int shape) {
            Span s;
            s.shape = shape;
            s.lo = cx + std::max(lo - 2, -inside - 2);
            s.hi = cx + std::min(hi + 2, inside + 2);
            s.sureLo = cx + std::max(lo + 2, -inside + 2);
            s.sureHi = shape < 0 ? s.sureLo : cx + std::min(hi - 2, inside - 2);
            if (s.lo < s.hi)
                spans[count++] = s;
        };
        if (dy * dy < hub * hub) {
            const float half = std::sqrt(hub * hub - dy * dy);
            add(-half, half, -1);
        }
        for (int i = 0; i < 3; ++i) {
            const auto [dc, ds] = dirs[i];
            // along > 0; across < w (0.5 + along / r); -across < w (0.5 + along / r)
            const auto a = halfLine(-dc, dy * ds);
            const auto b =
                halfLine(-ds - slope * dc, bladeHalfWidth * 0.5f + slope * dy * ds - dy * dc);
            const auto d =
                halfLine(ds - slope * dc, bladeHalfWidth * 0.5f + slope * dy * ds + dy * dc);
            add(std::max({a.first, b.first, d.first}), std::min({a.second, b.second, d.second}), i);
        }
        // Sure only where no other shape may paint: another shape's span is
        // cut off the sure part, keeping the larger piece when it splits it.
        for (int i = 0; i < count; ++i) {
            Span &s = spans[i];
            for (int j = 0; j < count; ++j) {
                const Span &o = spans[j];
                if (i == j || !(o.lo < s.sureHi && s.sureLo < o.hi))
                    continue;
                if (o.lo <= s.sureLo)
                    s.sureLo = o.hi;
                else if (o.hi >= s.sureHi)
                    s.sureHi = o.lo;
                else if (o.lo - s.sureLo >= s.sureHi - o.hi)
                    s.sureHi = o.lo;
                else
                    s.sureLo = o.hi;
            }
            if (s.sureHi < s.sureLo)
                s.sureHi = s.sureLo;
        }
        return count;
    };
    // Blades are shaded along their length; the first is a deeper orange.
    auto bladeColour = [](int i) { return i == 0 ? Rgb{250, 120, 20} : Rgb{240, 170, 40}; };
    auto shaded = [&](Rgb k, float alongX, float alongY) {
        const float shade = 0.75f + 0.25f * (alongX + alongY) / radius;
        return Rgb{k.r * shade, k.g * shade, k.b * shade};
    };
    auto blade = [&](int i, float dx, float dy, Rgb &c) {
        c = shaded(bladeColour(i), dx * dirs[i][0], dy * dirs[i][1]);
    };
    auto sureBlade = [&](int i, uint8_t *row, int fx0, int fx1, int sy) {
        const Rgb k = bladeColour(i);
        const float dc = dirs[i][0], alongY = (sy + 0.5f - cy) * dirs[i][1];
        canvas.putRun(row, fx0, fx1, sy, [&](float x) { return shaded(k, (x - cx) * dc, alongY); });
    };
    auto paint = [&](float x, float y, Rgb &c) {
        const float dx = x - cx, dy = y - cy;
        const float r2 = dx * dx + dy * dy;
        if (r2 > radius * radius)
            return false;
        if (r2 < hub * hub) {
            c = {90, 90, 100};
            return true;
        }
        for (int i = 0; i < 3; ++i) {
            const float along = dx * dirs[i][0] + dy * dirs[i][1];
            const float across = -dx * dirs[i][1] + dy * dirs[i][0];
            // Blades widen towards their tips.
            if (along > 0 && std::fabs(across) < bladeHalfWidth * (0.5f + along / radius)) {
                blade(i, dx, dy, c);
                return true;
            }
        }
        return false;
    };
    canvas.fillSpans(cy - radius, cy + radius, spansOf, paint, sureBlade);
}

// A ball thrown across the set once every 1.5 s, on a parabola.
void drawBall(const Canvas &canvas, const ModelTraits &m, double t) {
    const float w = static_cast<float>(m.sensorWidth), h = static_cast<float>(m.sensorHeight);
    const float phase = static_cast<float>(std::fmod(t / 1.5, 1.0));
    const float radius = h * 0.06f;
    const float cx = -radius + phase * (w + 2 * radius);
    const float cy = h * (0.2f + 2.2f * (phase - 0.5f) * (phase - 0.5f));
    canvas.fill(cx - radius, cy - radius, cx + radius, cy + radius, [&](float x, float y, Rgb &c) {
        const float dx = (x - cx) / radius, dy = (y - cy) / radius;
        const float r2 = dx * dx + dy * dy;
        if (r2 > 1)
            return false;
        // Lit from the upper left.
        const float light =
            std::clamp(0.55f - 0.45f * (dx + dy) * 0.7f + 0.45f * std::sqrt(1 - r2), 0.0f, 1.2f);
        c = {235 * light, 50 * light, 60 * light};
        return true;
    });
}

// The flash's white rectangle in rows [firstRow, endRow) of a frame whose
// row outRow is at out.
void drawFlash(const FrameShot &shot, uint8_t *out, int outRow, int firstRow, int endRow) {
    if (shot.flash.empty())
        return;
    const int x0 = std::max(0, shot.flash.x - shot.sensorLeft);
    const int x1 = std::min(shot.width, shot.flash.x + shot.flash.width - shot.sensorLeft);
    const int y0 = std::max(firstRow, shot.flash.y - shot.sensorTop);
    const int y1 = std::min(endRow, shot.flash.y + shot.flash.height - shot.sensorTop);
    for (int y = y0; y < y1 && x0 < x1; ++y) {
        uint8_t *row = out + static_cast<size_t>(y - outRow) * shot.width;
        std::fill(row + x0, row + x1, uint8_t{255});
    }
}

// The stamp's pixels in rows [firstRow, endRow) of a frame whose row outRow
// is at out.
void writeStampRows(uint32_t captureNumber, int width, int height, uint8_t *out, int outRow,
                    int firstRow, int endRow) {
    const int perRow = std::max(1, width / kStampBlock);
    for (int bit = 0; bit < kStampBits; ++bit) {
        const int bx = (bit % perRow) * kStampBlock, by = (bit / perRow) * kStampBlock;
        const uint8_t value = (captureNumber >> bit) & 1 ? 255 : 0;
        const int y1 = std::min({by + kStampBlock, height, endRow});
        for (int y = std::max(by, firstRow); y < y1; ++y)
            for (int x = bx; x < std::min(bx + kStampBlock, width); ++x)
                out[static_cast<size_t>(y - outRow) * width + x] = value;
    }
}

// Rows [firstRow, endRow) of the frame, into out holding frame rows from
// outRow on.
void makeRows(const FrameShot &shot, uint8_t *out, int outRow, int firstRow, int endRow) {
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, shot.height);
    if (firstRow >= endRow)
        return;
    const ModelTraits &m = traitsOf(shot.model);
    const std::vector<uint8_t> &bg = backgrounds().get(shot.model, shot.colour);
    std::array<uint8_t, 256> lut;
    for (int i = 0; i < 256; ++i)
        lut[i] = static_cast<uint8_t>(std::clamp(std::lround(i * shot.brightness), 0L, 255L));
    bool identity = true;
    for (int i = 0; i < 256; ++i)
        identity = identity && lut[i] == i;
    // A window of a quarter of the sensor or more copies from the lit set;
    // a smaller one looks its own pixels up.
    std::shared_ptr<const std::vector<uint8_t>> lit;
    if (!identity &&
        int64_t{shot.width} * shot.height * 4 >= int64_t{m.sensorWidth} * m.sensorHeight)
        lit = backgrounds().lit(shot.model, shot.colour, lut);
    const uint8_t *set = lit ? lit->data() : bg.data();
    const bool copyRows = identity || lit;

    for (int y = firstRow; y < endRow; ++y) {
        uint8_t *row = out + static_cast<size_t>(y - outRow) * shot.width;
        const int sy = y + shot.sensorTop;
        if (sy < 0 || sy >= m.sensorHeight) {
            std::fill(row, row + shot.width, 0);
            continue;
        }
        const uint8_t *src = set + static_cast<size_t>(sy) * m.sensorWidth;
        if (copyRows && shot.sensorLeft >= 0 && shot.sensorLeft + shot.width <= m.sensorWidth) {
            std::copy(src + shot.sensorLeft, src + shot.sensorLeft + shot.width, row);
            continue;
        }
        for (int x = 0; x < shot.width; ++x) {
            const int sx = x + shot.sensorLeft;
            row[x] = (sx >= 0 && sx < m.sensorWidth) ? (copyRows ? src[sx] : lut[src[sx]]) : 0;
        }
    }
    const Canvas canvas{shot, out, outRow, lut, identity, firstRow, endRow};
    drawFan(canvas, m, shot.sceneTime);
    drawBall(canvas, m, shot.sceneTime);
    drawFlash(shot, out, outRow, firstRow, endRow);
    writeStampRows(shot.captureNumber, shot.width, shot.height, out, outRow, firstRow, endRow);
}

}  // namespace

void generateRows(const FrameShot &shot, uint8_t *out, int firstRow, int endRow) {
    makeRows(shot, out, 0, firstRow, endRow);
}

void generateBand(const FrameShot &shot, uint8_t *band, int firstRow, int endRow) {
    makeRows(shot, band, std::max(firstRow, 0), firstRow, endRow);
}

void generateFrame(const FrameShot &shot, uint8_t *out) {
    generateRows(shot, out, 0, shot.height);
}

void writeStamp(uint32_t captureNumber, int width, int height, uint8_t *out) {
    writeStampRows(captureNumber, width, height, out, 0, 0, height);
}

uint32_t readStamp(const uint8_t *frame, int width, int height) {
    const int perRow = std::max(1, width / kStampBlock);
    uint32_t v = 0;
    for (int bit = 0; bit < kStampBits; ++bit) {
        const int x = (bit % perRow) * kStampBlock + kStampBlock / 2;
        const int y = (bit / perRow) * kStampBlock + kStampBlock / 2;
        if (x < width && y < height && frame[static_cast<size_t>(y) * width + x] >= 128)
            v |= 1u << bit;
    }
    return v;
}

}  // namespace lumopci
