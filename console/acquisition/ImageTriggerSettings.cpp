/*
 * Converts the image trigger settings to and from the registry, checks them against a camera's
 * window, and moves the region from sensor pixels to frame pixels. All of these are pure functions
 * of their arguments.
 */
#include "ImageTriggerSettings.h"

#include "state/Settings.h"

namespace acquisition {

ImageTriggerSettings ImageTriggerFromSettings(const state::TLumoregistry &r) {
    ImageTriggerSettings s;
    s.On = r.ImgTrig;
    s.Left = r.ImgTrigLeft;
    s.Top = r.ImgTrigTop;
    s.Right = r.ImgTrigRight;
    s.Bottom = r.ImgTrigBottom;
    s.Level = r.ImgTrigLevel;
    s.Area = r.ImgTrigArea;
    return s;
}

void StoreImageTrigger(const ImageTriggerSettings &s, state::TLumoregistry &r) {
    r.ImgTrig = s.On;
    r.ImgTrigLeft = s.Left;
    r.ImgTrigTop = s.Top;
    r.ImgTrigRight = s.Right;
    r.ImgTrigBottom = s.Bottom;
    r.ImgTrigLevel = s.Level;
    r.ImgTrigArea = s.Area;
}

tools::PixelRect CapturedArea(int aoiLeft, int aoiTop, int imageWidth, int imageHeight) {
    return {aoiLeft, aoiTop, aoiLeft + imageWidth, aoiTop + imageHeight};
}

// Only the first failing check is reported, in this order: empty region, window, level, then area.
// So an empty region is reported as empty even when the trigger is switched off.
std::optional<QString> ImageTriggerError(const ImageTriggerSettings &s,
                                         const tools::PixelRect &window) {
    if (s.Right <= s.Left || s.Bottom <= s.Top)
        return QStringLiteral(
                   "The image trigger region is empty: right must be greater than left and "
                   "bottom greater than top (left %1, top %2, right %3, bottom %4).")
            .arg(s.Left)
            .arg(s.Top)
            .arg(s.Right)
            .arg(s.Bottom);
    // Right and bottom are exclusive, so the message shows the last column as Right - 1. For
    // example, window {64, 32, 704, 512} gives columns 64 to 703, with right allowed to reach 704.
    if (s.Left < window.Left || s.Top < window.Top || s.Right > window.Right ||
        s.Bottom > window.Bottom)
        return QStringLiteral(
                   "The image trigger region (left %1, top %2, right %3, bottom %4) is outside "
                   "the camera's window: it must lie within columns %5 to %6 and rows %7 to %8 "
                   "(right and bottom may reach %9 and %10).")
            .arg(s.Left)
            .arg(s.Top)
            .arg(s.Right)
            .arg(s.Bottom)
            .arg(window.Left)
            .arg(window.Right - 1)
            .arg(window.Top)
            .arg(window.Bottom - 1)
            .arg(window.Right)
            .arg(window.Bottom);
    if (s.Level < ImageTriggerSettings::kMinLevel || s.Level > ImageTriggerSettings::kMaxLevel)
        return QStringLiteral("The image trigger level must be %1 to %2, not %3.")
            .arg(ImageTriggerSettings::kMinLevel)
            .arg(ImageTriggerSettings::kMaxLevel)
            .arg(s.Level);
    if (s.Area < ImageTriggerSettings::kMinArea || s.Area > ImageTriggerSettings::kMaxArea)
        return QStringLiteral("The image trigger area must be %1 to %2 %, not %3.")
            .arg(ImageTriggerSettings::kMinArea)
            .arg(ImageTriggerSettings::kMaxArea)
            .arg(s.Area);
    return std::nullopt;
}

// For example, region {100, 50, 200, 150} in a window starting at (64, 32) becomes {36, 18, 136,
// 118}.
tools::PixelRect RegionInFrame(const ImageTriggerSettings &s, const tools::PixelRect &window) {
    return {s.Left - window.Left, s.Top - window.Top, s.Right - window.Left, s.Bottom - window.Top};
}

}  // namespace acquisition
