// Frames for the save and read measurements: count 1280 x 1024 colour
// pictures snapped from the simulated grabber and rendered as BGR.
#pragma once

#include <QImage>
#include <vector>

namespace bench {

inline constexpr int kFrameWidth = 1280;
inline constexpr int kFrameHeight = 1024;

// Opens the grabber library, renders count frames into frames, closes it;
// false (with a message on stderr) when the library fails.
bool RenderGrabberFrames(int count, std::vector<QImage> &frames);

}  // namespace bench
