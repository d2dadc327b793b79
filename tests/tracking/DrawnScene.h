// Pictures for the tracker's tests: a scene drawn frame by frame from a
// function of the position, sampled at the pixel centres, so motion by any
// fraction of a pixel is in the pictures exactly as drawn.
#pragma once

#include <QSize>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tracking/PictureSource.h"

namespace tracktest {

// The grey level at a point of the picture (pixel centres at whole
// numbers) on a frame.
using Scene = std::function<double(std::int32_t frame, double x, double y)>;

class DrawnScene : public tracking::PictureSource {
  public:
    DrawnScene(QSize size, Scene scene) : size_(size), scene_(std::move(scene)) {}

    QSize Size() const override { return size_; }
    bool Read(std::int32_t frame, const QRect &area, tracking::GreyPicture &out,
              QString &error) override {
        ++reads;
        if (!QRect(QPoint(0, 0), size_).contains(area)) {
            error = QStringLiteral("area outside the picture");
            outside = true;
            return false;
        }
        out.Resize(area.width(), area.height());
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const double v = scene_(frame, area.left() + x, area.top() + y);
                out.Row(y)[x] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        return true;
    }

    int reads = 0;
    bool outside = false;  // an area outside the picture was asked for

  private:
    QSize size_;
    Scene scene_;
};

// 0 outside radius r + 1, 1 inside r - 1, smooth between: a disc edge two
// pixels wide, so fractions of a pixel show in the sampled picture.
inline double discCover(double distance, double r) {
    const double t = std::clamp((r + 1 - distance) / 2, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A smooth texture: a few slanted waves.
inline double texture(double u, double v, double phase = 0) {
    return 128 + 45 * std::sin(0.41 * u + 0.23 * v + phase) +
           35 * std::cos(0.19 * u - 0.37 * v + 1.3 + phase) + 20 * std::sin(0.29 * (u + v));
}

// A textured disc of radius r centred on (cx, cy) over a background of 40.
inline double texturedDisc(double x, double y, double cx, double cy, double r, double phase = 0) {
    const double u = x - cx, v = y - cy;
    const double cover = discCover(std::hypot(u, v), r);
    return 40 + cover * (texture(u, v, phase) - 40);
}

}  // namespace tracktest
