/*
 * Holds a DAC file's full-scale value and named channel entries, and turns them into words for the
 * DAC chips. A channel's value becomes a code scaled by fullScale_ to DacLevels. DacChipWord packs
 * one code with its position on a chip, and DacChainWord puts up to four chips' words into one
 * 64-bit word. LoadDacFile and LoadDacBytes set attempted_ first, so every later call returns the
 * first outcome. DacFileBytes writes the fields in the order takeBytes reads them.
 */
#include "DacTable.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "BinaryFields.h"
#include "Rounding.h"
#include "platform/MessageBox.h"

namespace camera {

DacGeometry InitialDacGeometry() {
    DacGeometry g;
    g.DacChannels = 10;
    g.DacPerChip = 8;
    // 17 / 8 = 2.125 rounds to 2 chips for 10 channels, and DacLevels is 1 << 10 = 1024.
    g.DacChips = static_cast<int>(RoundHalfEven(
        static_cast<double>(g.DacChannels + g.DacPerChip - 1) / static_cast<double>(g.DacPerChip)));
    g.DacPortBase = 0;
    g.DacBits = 10;
    g.DacLevels = 1 << g.DacBits;
    g.DacReverse = false;
    return g;
}

bool DacTable::LoadDacFile(const QString &path, int entryCount) {
    if (attempted_)
        return available_;
    attempted_ = true;

    QFile file(path);
    if (!file.exists()) {
        platform::ShowError(QStringLiteral("The Filename does not exists."));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        platform::ShowError(file.errorString());
        return false;
    }
    // A negative entryCount counts as zero, so only the header is read.
    const qsizetype needed =
        kDacHeaderBytes + static_cast<qsizetype>(std::max(entryCount, 0)) * kDacEntryBytes;
    return takeBytes(file.read(needed), path, entryCount);
}

bool DacTable::LoadDacBytes(const QByteArray &data, const QString &path, int entryCount) {
    if (attempted_)
        return available_;
    attempted_ = true;
    return takeBytes(data, path, entryCount);
}

bool DacTable::takeBytes(const QByteArray &data, const QString &path, int entryCount) {
    const qsizetype needed =
        kDacHeaderBytes + static_cast<qsizetype>(std::max(entryCount, 0)) * kDacEntryBytes;
    if (data.size() < needed) {
        platform::ShowError(QStringLiteral("Read beyond end of file"));
        return false;
    }

    const double fullScale = DoubleAt(data, 0);
    std::vector<DacEntry> entries;
    // The loop stops at the first non-finite value. Nothing is kept unless the full scale is
    // positive and finite and every value read is finite.
    bool usable = std::isfinite(fullScale) && fullScale > 0;
    for (int i = 0; i < entryCount && usable; ++i) {
        const qsizetype at = kDacHeaderBytes + static_cast<qsizetype>(i) * kDacEntryBytes;
        DacEntry e;
        // The stored length byte is capped at kDacNameChars, so a large length cannot pull in the
        // following fields.
        const int nameLength = std::min<int>(ByteAt(data, at), kDacNameChars);
        e.Name = data.mid(at + 1, nameLength);
        e.Kind = ByteAt(data, at + 1 + kDacNameChars);
        e.LowLimit = DoubleAt(data, at + 256);
        e.HighLimit = DoubleAt(data, at + 264);
        e.Value = DoubleAt(data, at + 272);
        usable = std::isfinite(e.Value);
        entries.push_back(std::move(e));
    }
    if (!usable) {
        platform::ShowError(QStringLiteral("The DAC file holds no usable values: ") + path);
        return false;
    }

    fullScale_ = fullScale;
    entries_ = std::move(entries);
    available_ = true;
    return true;
}

double DacTable::Value(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(entries_.size()))
        return 0;
    return entries_[static_cast<std::size_t>(channel)].Value;
}

bool DacTable::SetValue(int channel, double value) {
    if (channel < 0 || channel >= static_cast<int>(entries_.size()))
        return false;
    entries_[static_cast<std::size_t>(channel)].Value = value;
    return true;
}

int DacTable::DacCode(int channel, const DacGeometry &g) const {
    if (!available_)
        return 0;
    const double v = channel < g.DacChannels ? Value(channel) : 0.0;
    // Example: fullScale 5, value 2.5 and 1024 levels give 512. Results are clamped to 0..1023,
    // and channels at or beyond DacChannels give 0.
    const std::int64_t code = RoundToInt(v / fullScale_ * g.DacLevels);
    return static_cast<int>(std::clamp<std::int64_t>(code, 0, g.DacLevels - 1));
}

std::uint16_t DacChipWord(int channelOnChip, int code) {
    // Channel 0 on the chip with code 512 gives 4096 + 2048 = 6144.
    return static_cast<std::uint16_t>((channelOnChip + 1) * 4096 + code * 4);
}

std::uint64_t DacChainWord(int k, const DacTable &table, const DacGeometry &g) {
    const int a = k % g.DacPerChip;
    std::uint64_t word = 0;
    // Each chip takes 16 bits, so chips past the fourth are dropped. DacReverse takes the codes
    // from the chips in reverse order while keeping the shift of position c.
    for (int c = 0; c < g.DacChips && c < 4; ++c) {
        const int d = g.DacReverse ? g.DacChips - 1 - c : c;
        // For k = 3 and two chips of eight, the channels are 3 and 11; 11 lies beyond the 10
        // channels, so it gives code 0.
        const int channel = a + d * g.DacPerChip;
        word |= static_cast<std::uint64_t>(DacChipWord(a, table.DacCode(channel, g))) << (16 * c);
    }
    return word;
}

QByteArray DacFileBytes(double fullScale, const std::vector<DacEntry> &entries) {
    QByteArray out;
    AppendDouble(out, fullScale);
    for (const DacEntry &e : entries) {
        const QByteArray name = e.Name.left(kDacNameChars);
        AppendByte(out, static_cast<std::uint8_t>(name.size()));
        out.append(name);
        out.append(QByteArray(kDacNameChars - name.size(), '\0'));
        AppendByte(out, e.Kind);
        AppendDouble(out, e.LowLimit);
        AppendDouble(out, e.HighLimit);
        AppendDouble(out, e.Value);
    }
    return out;
}

}  // namespace camera
