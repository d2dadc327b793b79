/*
 * Converts between a head's information-memory bytes and the fixed .CIF layout, and reads and
 * writes such files. CifBytes and ParseCif are the two directions of one layout, built on
 * little-endian 32-bit helpers. SaveCif writes through CifBytes. LoadCif reads at most one byte
 * past the fixed size and then hands the data to ParseCif, so ParseCif's checks hold for every
 * loaded file.
 */
#include "CifFile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstdint>

namespace cameraui {

namespace {

// Low byte first: 0x01020304 is appended as 04 03 02 01.
void putInt32(QByteArray &out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t int32At(const QByteArray &data, int offset) {
    std::uint32_t v = 0;
    // Reads from the highest byte down, shifting each into place, which undoes putInt32. The
    // caller keeps offset + 3 inside the data.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(data[offset + i]);
    return v;
}

}  // namespace

QByteArray CifBytes(const std::vector<int> &infoBytes) {
    QByteArray out;
    out.reserve(kCifFileSize);
    putInt32(out, kCifValueCount);
    for (int a = 0; a < kCifValueCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        // Positions beyond the vector are written as 0, and each value keeps only its low 8 bits,
        // so 300 is written as 44.
        putInt32(out, static_cast<std::uint32_t>(i < infoBytes.size() ? infoBytes[i] & 0xFF : 0));
    }
    return out;
}

std::optional<std::vector<int>> ParseCif(const QByteArray &data, QString &error) {
    if (data.size() != kCifFileSize) {
        error = QStringLiteral("It holds %1 bytes; a Camera Info File holds %2.")
                    .arg(data.size())
                    .arg(kCifFileSize);
        return std::nullopt;
    }
    const std::uint32_t count = int32At(data, 0);
    if (count != kCifValueCount) {
        error = QStringLiteral("It claims %1 values; a Camera Info File holds %2.")
                    .arg(count)
                    .arg(kCifValueCount);
        return std::nullopt;
    }
    std::vector<int> bytes(kCifValueCount);
    for (int a = 0; a < kCifValueCount; ++a) {
        const std::uint32_t v = int32At(data, 4 + 4 * a);
        if (v > 0xFF) {
            // Values are checked in order, so the error names the first byte out of range,
            // counting from 0.
            error = QStringLiteral("The value of byte %1 is %2, not 0..255.").arg(a).arg(v);
            return std::nullopt;
        }
        bytes[static_cast<std::size_t>(a)] = static_cast<int>(v);
    }
    return bytes;
}

bool SaveCif(const QString &path, const std::vector<int> &infoBytes, QString &error) {
    // Written aside and renamed, so a failed save leaves an older file whole.
    QSaveFile file(path);
    const QByteArray data = CifBytes(infoBytes);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

std::optional<std::vector<int>> LoadCif(const QString &path, QString &error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    // One byte more than a whole file is enough to see it is too long.
    const QByteArray data = file.read(kCifFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    if (data.size() > kCifFileSize) {
        error = QStringLiteral("It holds %1 bytes; a Camera Info File holds %2.")
                    .arg(std::max<qint64>(file.size(), data.size()))
                    .arg(kCifFileSize);
        return std::nullopt;
    }
    return ParseCif(data, error);
}

}  // namespace cameraui
