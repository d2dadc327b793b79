// The area-of-interest arithmetic of the record settings: preset sizes,
// the custom resolution's checks and the window an area selected on the
// image gives.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

#include "camera/SensorWindow.h"
#include "tools/RubberBand.h"

namespace acquisition {

// Width and height of a preset entry: the number before the first space and
// the number after "x " ("640 x 480" gives 640 and 480); nothing for
// "Custom" or any text that does not hold two numbers greater than 0.
std::optional<QSize> PresetSize(const QString &entry);

// A whole number greater than 0, or nothing.
std::optional<int> PositiveWholeNumber(const QString &text);

// Whether a custom resolution fits the largest window computed for the
// camera (its AoiWidth and AoiHeight).
bool FitsLargestWindow(QSize wanted, int aoiWidth, int aoiHeight);

// The window an area selected on the picture (the tools' rubber band)
// gives: the area offset by the window the picture was captured with.
camera::TWindowRect WindowForArea(const tools::PixelRect &area, int aoiLeft, int aoiTop);

}  // namespace acquisition
