// Geometry of the sensor window (area of interest).
//
// Columns run from Left to Right, right exclusive, in multiples of the
// column step. Rows run from Top to Bottom with Bottom exclusive, except when
// Top is 0: then Bottom is the last row itself, so 0..1023 covers a
// 1024-row sensor. The captured image therefore has one more row when Top
// is 0.
#pragma once

#include <QString>
#include <QStringList>

namespace camera {

// A window record: left, top, right, bottom.
struct TWindowRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TWindowRect &) const = default;
};

struct SensorGeometry {
    int SensorWidth;
    int SensorHeight;
    int ColumnStep;
    int FullFrameRate;
};

struct ImageSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const ImageSize &) const = default;
};

// Size of the image a window captures.
ImageSize CapturedSize(const TWindowRect &w);

// Snaps the columns down to the column step and keeps the window on the
// sensor. A window starting at row 0 ends at the last row at most, so it
// never captures more rows than the sensor has.
TWindowRect ClampWindow(const TWindowRect &w, const SensorGeometry &g);

// The largest centred window for a frame rate. cutRes: 0 full, 1 half,
// 2 quarter; cr 1 cuts rows as well as columns; defCamType 1 limits the rows
// to 416.
TWindowRect MaxWindowForRate(int frameRate, int cutRes, int cr, int defCamType,
                             const SensorGeometry &g);

// A window of the given size centred on the sensor, clamped.
TWindowRect CentreWindow(int width, int height, const SensorGeometry &g);

// Preset size texts ("w x h") derived from the applied window's size,
// ending with "Custom".
QStringList PresetSizes(int aoiWidth, int aoiHeight, int columnStep);

// Rows of the 1280 model's sensor that fit a frame at the given rate.
int MaxRows1280(int frameRate);

}  // namespace camera
