// One byte of the information memory in the editor's four representations:
// decimal, two hexadecimal digits, eight binary digits (most significant
// first) and the character with that code.
#pragma once

#include <QString>
#include <optional>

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
// the code of its first character. A text that does not convert gives 0.
// A value outside 0..255 gives nothing: cutting it to a byte would store
// another value than the one typed (300 would become 44).
std::optional<int> CellValue(InfoColumn column, const QString &text);

// The message refusing a typed text whose value is outside 0..255.
QString CellOutOfRange(const QString &text);

}  // namespace cameraui
