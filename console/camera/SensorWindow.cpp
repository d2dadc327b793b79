/*
 * Computes sensor windows for a SensorGeometry. MaxWindowForRate and CentreWindow both build a raw
 * window and pass it through ClampWindow as their last step. CapturedSize and CentreWindow follow
 * the rule that a window starting at row 0 has an inclusive bottom row.
 */
#include "SensorWindow.h"

#include <algorithm>

#include "Rounding.h"

namespace camera {

namespace {

int SnapDown(int value, int step) {
    // Integer division truncates toward zero, so a negative value snaps up. For example, -5 at
    // step 4 becomes -4, which the clamps in ClampWindow then raise to 0. A step of 0 or below
    // leaves the value unchanged.
    return step > 0 ? value / step * step : value;
}

}  // namespace

ImageSize CapturedSize(const TWindowRect &w) {
    // Example: Top 0 and Bottom 1023 give 1024 rows; Top 2 and Bottom 1024 give 1022 rows.
    return {w.Right - w.Left, w.Bottom - w.Top + (w.Top == 0 ? 1 : 0)};
}

TWindowRect ClampWindow(const TWindowRect &in, const SensorGeometry &g) {
    TWindowRect w = in;
    w.Left = SnapDown(w.Left, g.ColumnStep);
    w.Right = SnapDown(w.Right, g.ColumnStep);

    if (w.Left < 0)
        w.Left = 0;
    // Left is clamped before Right, so that at least one column step fits. With width 1280 and
    // step 4, Left is at most 1276 and Right then at least 1280.
    if (w.Left > g.SensorWidth - g.ColumnStep)
        w.Left = g.SensorWidth - g.ColumnStep;
    if (w.Right <= w.Left)
        w.Right = w.Left + g.ColumnStep;
    if (w.Right > g.SensorWidth)
        w.Right = g.SensorWidth;

    if (w.Top < 0)
        w.Top = 0;
    if (w.Top > g.SensorHeight - 1)
        w.Top = g.SensorHeight - 1;
    if (w.Bottom <= w.Top)
        w.Bottom = w.Top + 1;
    // With Top 0 the bottom is an inclusive row, so its limit is the last row.
    const int bottomLimit = w.Top == 0 ? g.SensorHeight - 1 : g.SensorHeight;
    if (w.Bottom > bottomLimit)
        w.Bottom = bottomLimit;
    return w;
}

TWindowRect MaxWindowForRate(int frameRate, int cutRes, int cr, int defCamType,
                             const SensorGeometry &g) {
    // The rate is never below the full-frame rate, so rows never exceed the sensor height.
    // Example: 1024 rows at a full rate of 500 and a rate of 750 give 1024 / 1.5 = 682.67, which
    // rounds to 683.
    const double rate = std::max(frameRate, g.FullFrameRate);
    int rows = static_cast<int>(
        RoundToInt(g.SensorHeight / (rate / static_cast<double>(g.FullFrameRate))));
    if (defCamType == 1 && rows > 416)
        rows = 416;

    if (cr == 1) {
        if (cutRes == 1)
            rows /= 2;
        if (cutRes == 2)
            rows /= 4;
    }

    int margin = 0;
    // Example: a 1280-wide sensor at half resolution gives a margin of (1280 - 640) / 2 = 320, so
    // the columns run 321..960 before ClampWindow snaps Left down (321 becomes 320 at step 4).
    if (cutRes == 1)
        margin = (g.SensorWidth - g.SensorWidth / 2) / 2;
    if (cutRes == 2)
        margin = (g.SensorWidth - g.SensorWidth / 4) / 2;

    // Continuing the example, 683 rows give top 512 - 341 = 171. That is odd, so top becomes 170
    // and bottom becomes 170 + 683 - 1 = 852. With a full 1024 rows, top is 0 and rows drop to
    // 1023, so the inclusive bottom is 1023.
    int top = g.SensorHeight / 2 - rows / 2;
    // A window from row 0 includes its bottom row.
    if (top == 0)
        rows -= 1;
    int bottomTrim = 0;
    // The sensor starts windows on even rows.
    if (top % 2 != 0) {
        top -= 1;
        bottomTrim = 1;
    }

    TWindowRect w{margin + 1, top, g.SensorWidth - margin, top + rows - bottomTrim};
    return ClampWindow(w, g);
}

TWindowRect CentreWindow(int width, int height, const SensorGeometry &g) {
    TWindowRect w;
    w.Top = g.SensorHeight / 2 - height / 2;
    w.Left = g.SensorWidth / 2 - width / 2;
    w.Right = w.Left + width;
    // Example: height 1024 on a 1024-row sensor gives top 0 and bottom 1023.
    w.Bottom = w.Top + height - (w.Top == 0 ? 1 : 0);
    return ClampWindow(w, g);
}

QStringList PresetSizes(int aoiWidth, int aoiHeight, int columnStep) {
    QStringList sizes;
    QString last;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            // Example with 1280 x 1024 and step 4, for i = 1: 1280 x 1024, 1280 x 512, 1280 x 340
            // (341 snapped down), 1280 x 256. Only a text equal to the one just added is skipped.
            const int w = SnapDown(aoiWidth / i, columnStep);
            // Heights snap to the column step too.
            const int h = j == 1 ? aoiHeight : SnapDown(aoiHeight / j, columnStep);
            if (w == 0 || h == 0)
                continue;
            const QString text = QStringLiteral("%1 x %2").arg(w).arg(h);
            if (text == last)
                continue;
            sizes << text;
            last = text;
        }
    }
    sizes << QStringLiteral("Custom");
    return sizes;
}

int MaxRows1280(int frameRate) {
    const double rate = std::max(frameRate, 500);
    // 1024 rows at 500 fps; 1000 fps gives 512, and any rate below 500 counts as 500, giving 1024.
    return static_cast<int>(RoundToInt(1024.0 / (rate / 500.0)));
}

}  // namespace camera
