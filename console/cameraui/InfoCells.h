// One byte of the information memory in the editor's four representations:
// decimal, two hexadecimal digits, eight binary digits (most significant
// first) and the character with that code.
#pragma once

#include <QString>

namespace cameraui {

enum class InfoColumn { Dig, Hex, Bin, Char };

struct InfoCellTexts {
    QString dig, hex, bin, chr;
    bool operator==(const InfoCellTexts &) const = default;
};

// The texts of every representation of a byte (value cut to its low 8 bits).
InfoCellTexts CellTexts(int value);

// The byte a cell's text stands for: the trimmed text read as decimal,
// hexadecimal, binary (every "1" a set bit, anything else a clear bit) or
// the code of its first character. A text that does not convert gives 0; the
// result is cut to its low 8 bits.
int CellValue(InfoColumn column, const QString &text);

}  // namespace cameraui
