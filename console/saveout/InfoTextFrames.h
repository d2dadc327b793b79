// The frame numbers an information text file (the ".txt" a save writes beside
// its AVI) gives its video: the "Start Frame" and "End Frame" lines of the
// first camera described; and its frame rate.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace saveout {

// The number of the video's first frame: the first "Start Frame" line's
// whole number, when the first "End Frame" line after it makes the range
// exactly frameCount frames long and the numbers stay within 32 bits.
// Nothing when the text gives no such range (another video's file, a
// damaged or foreign text): the frames are then numbered from 0.
std::optional<std::int32_t> InfoTextStartFrame(const QByteArray &text, std::int32_t frameCount);

// The recording's frames a second: the first "Frame Rate" line's whole
// number, when it is from 1 to 1,000,000. Nothing otherwise.
std::optional<std::int32_t> InfoTextFrameRate(const QByteArray &text);

}  // namespace saveout
