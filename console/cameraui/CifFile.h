// Camera Info Files (.CIF): copies of a head's information memory. Packed
// little-endian: a 32-bit count (91) followed by that many 32-bit values,
// one per byte of the memory (0..255); 368 bytes in all.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace cameraui {

inline constexpr int kCifValueCount = 91;
inline constexpr int kCifFileSize = 4 + 4 * kCifValueCount;

// The file's bytes for 91 memory bytes (missing ones count as 0, each value
// cut to its low 8 bits).
QByteArray CifBytes(const std::vector<int> &infoBytes);

// The 91 memory bytes of a file's contents, or nothing with the reason in
// error: only a whole file as the console writes it is taken (368 bytes,
// count 91, every value 0..255), so a damaged file never reaches a head.
std::optional<std::vector<int>> ParseCif(const QByteArray &data, QString &error);

// Writes the file; false with the reason in error.
bool SaveCif(const QString &path, const std::vector<int> &infoBytes, QString &error);

// Reads and checks a file; nothing with the reason in error.
std::optional<std::vector<int>> LoadCif(const QString &path, QString &error);

}  // namespace cameraui
