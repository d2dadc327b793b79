// The image trigger's settings as one value (on or off, the region in
// sensor pixels with right and bottom exclusive, the level and the area
// percentage), their place in the settings block, and the checks of a
// region against a camera's window. No window, no grabber calls.
#pragma once

#include <QString>
#include <optional>

#include "tools/RubberBand.h"

namespace state {
struct TLumoregistry;
}

namespace acquisition {

struct ImageTriggerSettings {
    bool On = false;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // sensor pixels
    int Level = 32;                                // 1..255
    int Area = 5;                                  // percent, 1..100
    bool operator==(const ImageTriggerSettings &) const = default;

    static constexpr int kMinLevel = 1, kMaxLevel = 255;
    static constexpr int kMinArea = 1, kMaxArea = 100;
};

ImageTriggerSettings ImageTriggerFromSettings(const state::TLumoregistry &r);
void StoreImageTrigger(const ImageTriggerSettings &s, state::TLumoregistry &r);

// The sensor pixels a camera captures: its window's left and top, and the
// captured image size from there (right and bottom exclusive).
tools::PixelRect CapturedArea(int aoiLeft, int aoiTop, int imageWidth, int imageHeight);

// Why the settings cannot be used with a camera capturing `window` (sensor
// pixels, right and bottom exclusive); nothing when they can. The region
// is checked whether the trigger is on or off, so what is stored is always
// usable.
std::optional<QString> ImageTriggerError(const ImageTriggerSettings &s,
                                         const tools::PixelRect &window);

// The region in the pixels of a captured frame of that window.
tools::PixelRect RegionInFrame(const ImageTriggerSettings &s, const tools::PixelRect &window);

}  // namespace acquisition
