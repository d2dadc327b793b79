// The head's bias DACs: the table read from the model's DAC file, the codes
// derived from it and the words shifted into the DAC chain.
//
// DAC file, little-endian, no header: the full-scale value (8-byte double),
// then one 280-byte entry per channel: name (length byte and 254
// characters), kind (1 byte), two limits and the value (doubles). Only the
// value is used; the rest is kept with the entry.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace camera {

inline constexpr int kDacEntryBytes = 280;
inline constexpr int kDacHeaderBytes = 8;
inline constexpr int kDacNameChars = 254;  // after the length byte

struct DacEntry {
    QByteArray Name;  // the characters of the length-prefixed text
    std::uint8_t Kind = 0;
    double LowLimit = 0;
    double HighLimit = 0;
    double Value = 0;
};

// Shape of the DAC chain: chips of DacPerChip channels, DacBits each.
struct DacGeometry {
    int DacChannels = 10;
    int DacPerChip = 8;
    int DacChips = 2;
    int DacBits = 10;
    int DacLevels = 1024;
    bool DacReverse = false;
    int DacPortBase = 0;
};

// The geometry a new camera starts with: 10 channels on two 8-channel chips.
DacGeometry InitialDacGeometry();

class DacTable {
  public:
    // Reads the file once per table. Returns whether the table is available.
    // A missing file shows "The Filename does not exists."; a short file, or
    // one whose full-scale value or channel values are not usable numbers,
    // is refused with an error box and leaves no table. A later call does not
    // read or report again and returns the same answer.
    bool LoadDacFile(const QString &path, int entryCount);
    // LoadDacFile for the bytes read from the file at path (named in the
    // error about unusable values), with the same checks and messages.
    bool LoadDacBytes(const QByteArray &data, const QString &path, int entryCount);

    bool DacLoaded() const { return attempted_; }
    bool Available() const { return available_; }
    double DacFullScale() const { return fullScale_; }
    const std::vector<DacEntry> &Entries() const { return entries_; }

    // An entry's value; 0 for a channel the table does not have.
    double Value(int channel) const;
    // Changes an entry's value in memory (the file is never written); false
    // for a channel the table does not have.
    bool SetValue(int channel, double value);

    // The 10-bit code of a channel: value / full scale x levels, rounded
    // (halves to even), limited to the code range. Channels at or beyond
    // dacChannels give 0; without a table every code is 0.
    int DacCode(int channel, const DacGeometry &g) const;

  private:
    bool takeBytes(const QByteArray &data, const QString &path, int entryCount);

    bool attempted_ = false;
    bool available_ = false;
    double fullScale_ = 0;
    std::vector<DacEntry> entries_;
};

// The bytes of a DAC file holding the full-scale value and the entries; names
// are kept to 254 characters.
QByteArray DacFileBytes(double fullScale, const std::vector<DacEntry> &entries);

// The 16-bit word of one chip: channel address 1..8 in bits 15..12, the code
// in bits 11..2.
std::uint16_t DacChipWord(int channelOnChip, int code);

// The chain word that programs channel number k % DacPerChip on every chip:
// chip position c occupies bits 16c..16c+15, so the highest position travels
// first when shifted out most significant bit first.
std::uint64_t DacChainWord(int k, const DacTable &table, const DacGeometry &g);

}  // namespace camera
