#include "TemplateMatch.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace tracking {

namespace {

// The picture's pixels as an OpenCV matrix, without a copy.
cv::Mat matOf(const GreyPicture &p) {
    return cv::Mat(p.height, p.width, CV_8UC1, const_cast<std::uint8_t *>(p.pixels.data()));
}

// The vertex of the parabola through (-1, a), (0, b), (1, c), within half a
// pixel; 0 when the three values make no peak.
double parabolaPeak(double a, double b, double c) {
    const double curvature = a - 2 * b + c;
    if (!(curvature < 0))
        return 0;
    return std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5);
}

}  // namespace

QPointF QuadraticPeak(const float v[9]) {
    // f(x, y) = k + bx + cy + dx^2 + exy + fy^2 fitted to x, y in -1..1;
    // the sums are the least-squares coefficients over that grid.
    double b = 0, c = 0, d = 0, e = 0, f = 0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            const double r = v[(y + 1) * 3 + (x + 1)];
            b += x * r / 6;
            c += y * r / 6;
            e += x * y * r / 4;
            d += (x * x - 2.0 / 3) * r / 2;
            f += (y * y - 2.0 / 3) * r / 2;
        }
    // Its maximum: the gradient is zero where [2d e; e 2f] (x, y) = -(b, c),
    // a maximum when that matrix is negative definite.
    const double det = 4 * d * f - e * e;
    if (d < 0 && det > 0) {
        const double x = (-b * 2 * f + c * e) / det;
        const double y = (-c * 2 * d + b * e) / det;
        if (std::fabs(x) <= 1 && std::fabs(y) <= 1)
            return {x, y};
    }
    return {parabolaPeak(v[3], v[4], v[5]), parabolaPeak(v[1], v[4], v[7])};
}

TemplateFit FitTemplate(const GreyPicture &search, const GreyPicture &templ) {
    TemplateFit fit;
    if (templ.Empty() || search.width < templ.width || search.height < templ.height)
        return fit;
    fit.Fits = true;
    cv::Mat scores;
    cv::matchTemplate(matOf(search), matOf(templ), scores, cv::TM_CCOEFF_NORMED);
    double best = 0;
    cv::Point at;
    cv::minMaxLoc(scores, nullptr, &best, nullptr, &at);
    fit.Score = best;
    fit.TopLeft = QPointF(at.x, at.y);
    fit.Inside = at.x > 0 && at.y > 0 && at.x < scores.cols - 1 && at.y < scores.rows - 1;
    if (!fit.Inside)
        return fit;
    auto peakAround = [&](cv::Point c) {
        float around[9];
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                around[(y + 1) * 3 + (x + 1)] = scores.at<float>(c.y + y, c.x + x);
        return QuadraticPeak(around);
    };
    QPointF peak = peakAround(at);
    // A peak half-way between two places is fitted again around the place
    // nearer to it, which has it inside its own neighbourhood.
    const cv::Point nearer(at.x + static_cast<int>(std::lround(peak.x())),
                           at.y + static_cast<int>(std::lround(peak.y())));
    if (nearer != at && nearer.x > 0 && nearer.y > 0 && nearer.x < scores.cols - 1 &&
        nearer.y < scores.rows - 1) {
        const QPointF again = peakAround(nearer);
        if (std::fabs(again.x()) <= 0.5 && std::fabs(again.y()) <= 0.5) {
            fit.TopLeft = QPointF(nearer.x, nearer.y);
            peak = again;
        }
    }
    fit.TopLeft += peak;
    return fit;
}

double Spread(const GreyPicture &picture) {
    if (picture.Empty())
        return 0;
    cv::Scalar mean, deviation;
    cv::meanStdDev(matOf(picture), mean, deviation);
    return deviation[0];
}

}  // namespace tracking
