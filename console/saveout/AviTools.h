// The frame-level AVI tools of the save-out: writing one frame bitmap,
// reporting an AVI result code, and turning a frame into 8-bit grey.
#pragma once

#include <QImage>
#include <QString>

#include "platform/AviErrors.h"

namespace platform {
class AviFile;
}

namespace saveout {

// Writes bitmap (24-bit BGR, or 8-bit from GreyPalette8) as frame `index`
// (0 for the first frame written, then 1, 2, ...) of the compressed
// stream; frame 0 also sets the stream format. 0 on success; -1 after a
// message: a bitmap that is no frame, a format the codec refuses, or a
// write the codec failed. -1 without a message when stream is null (its
// file was not created) or the file itself failed: closing the save tells
// that, once, with its cause.
int WriteAviFrame(platform::AviFile *stream, const QImage &bitmap, int index);

// For code 0 nothing is shown and the result is false. Otherwise shows
// caption + " : " + the code's name (or "Unknown Error " and the code in
// upper-case hexadecimal) and returns true.
bool ShowAviError(const QString &caption, platform::AviResult code);
// The text ShowAviError shows for a non-zero code.
QString AviErrorText(const QString &caption, platform::AviResult code);

// Converts a 24-bit frame bitmap in place into 8 bits per pixel with a
// table of 255 grey levels (entry i is red = green = blue = i); each pixel
// becomes the green byte of its colour, capped at 254.
void GreyPalette8(QImage &bitmap);

}  // namespace saveout
