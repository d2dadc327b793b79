// The image files of a sequence: standard BMP, uncompressed TIFF and JPEG
// at quality 100, written from a 24-bit frame in colour, or in 8-bit grey
// (the green of each pixel, as the 8-bit AVI frames take it).
#pragma once

#include <QString>

#include "SaveNames.h"

class QImage;

namespace saveout {

// The 8-bit grey picture of a 24-bit frame.
QImage GreyImageOf(const QImage &frame);

// Writes the frame to path. False, with the cause (no permission, disk
// full, folder missing, ...), when the file could not be written whole; a
// part written is removed.
bool WriteImageFile(const QImage &frame, const QString &path, ImageType type, bool eightBitGrey,
                    QString *error = nullptr);

}  // namespace saveout
