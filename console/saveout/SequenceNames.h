// How the file name of one image of a sequence becomes the sequence: the
// folder and base name shared by its files, the frame number of the chosen
// file and the digits its numbers are padded to. The save-out writes the
// names as base name, optional "-", zero-padded frame number, extension.
#pragma once

#include <QString>
#include <cstdint>

namespace saveout {

class TAVIinfo;

// Sets the prefix (folder + "/" + the characters before the number), the
// first frame and the digit count (a leading "-" counts) from the chosen
// file name: 1 numbered sequence; 2 single image (no frame number in the
// name; first frame 0, digit count 1).
int ParseSequenceName(TAVIinfo &info, const QString &fileName);

// The frame number padded with "0" to the digit count, after a leading "-"
// for negative numbers; kept in the info's number text too. A number with
// more characters than the digit count is not cut.
QString FormatFrameNumber(TAVIinfo &info, std::int32_t n);

// "-" characters of the file name without its folder.
int MinusCount(const QString &fileName);

}  // namespace saveout
