// The names a save gives its files: the numbered files of an image
// sequence, the file a typed name stands for, the files that go with an AVI
// or a raw file, and the frame-range fields of the file chooser.
#pragma once

#include <QString>
#include <cstdint>

namespace saveout {

// Image types of a sequence, numbered as the savers take them.
enum class ImageType { Bmp = 1, Tif = 2, Jpg = 3 };

// The extension of an image type's files: ".bmp", ".tif" or ".jpg".
QString ImageExtension(ImageType type);

// Characters of the decimal text of last - first: the digits every frame
// number of a sequence is padded to (3 for -100..50, 1 for -3..5).
int SequenceDigitCount(std::int32_t first, std::int32_t last);

// base + |frame| padded with "0" to digits, "-" in front of a negative
// frame: ("shot", -5, 2) is "shot-05", ("shot", 0, 3) "shot000".
QString SequenceName(const QString &base, std::int32_t frame, int digits);

// The name typed into a file chooser without its extension: a name with a
// "." loses its last four characters ("shot.avi" is "shot").
QString NameWithoutExtension(const QString &typed);

// A file name with its last four characters replaced: the information text
// beside an AVI (".txt") and the header beside a raw file (".HDC").
QString InfoTextPathFor(const QString &aviPath);
QString HeaderPathFor(const QString &binPath);

// What a frame-range field shows after an edit: characters other than
// digits and "-" go, so does everything from the first "." on and any "-"
// but a leading one; a number is clamped to minimum..maximum. An empty text
// and a lone "-" stay as they are, so a negative number can be typed.
QString RangeFieldText(const QString &typed, std::int32_t minimum, std::int32_t maximum);

}  // namespace saveout
