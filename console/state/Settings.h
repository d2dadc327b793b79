// The program-wide settings block and its registry mirror under
// HKEY_LOCAL_MACHINE\SOFTWARE\quen\Tarvo\.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace registry {
class RegistryStore;
}

namespace state {

inline constexpr const char *kSettingsKey = "SOFTWARE\\quen\\Tarvo\\";
inline constexpr const char *kSettingsRoot = "HKEY_LOCAL_MACHINE";

// The image trigger's first values: off, the centre 256 x 256 of the
// 1280 x 1024 sensor, a level of 32 and 5 % of the region.
inline constexpr std::int32_t kImgTrigFirstRegion[4] = {512, 384, 768, 640};
inline constexpr std::int32_t kImgTrigFirstLevel = 32;
inline constexpr std::int32_t kImgTrigFirstArea = 5;

// One field per registry value, named like the value.
struct TLumoregistry {
    std::int32_t WBMode = 0;
    std::int32_t TMode = 0;
    std::int32_t TOFF = 0;
    std::int32_t SyncMode = 0;
    std::int32_t Finfo = 0;
    std::int32_t DFPS = 0;
    std::int32_t DSHUT = 0;
    std::int32_t FSIZE = 0;
    std::int32_t CR = 0;
    bool dbon = false;
    std::string dbpath;
    std::int32_t Top = 0;
    std::int32_t Bottom = 0;
    std::int32_t Left = 0;
    std::int32_t Right = 0;
    std::int32_t BufferCount = 0;
    std::int32_t CPri = 0;
    bool SStat = false;
    bool ArmView = false;
    std::int32_t AdvDebug = 0;
    std::int32_t Beta = 0;
    bool AutoInc = false;
    std::int32_t NumSegs = 0;
    std::string CustomLen;
    bool CustomUnits = false;
    std::int32_t Last = 0;
    std::string SavePath;
    bool AutoDownload = false;
    std::int32_t AutoSF = 0;
    std::int32_t AutoEF = 0;
    bool AutoFileInc = false;
    std::int32_t AutoFileType = 0;
    std::string AutoFilename;
    std::int32_t Handler = 0;
    std::int32_t Quality = 0;
    std::string CodecName;
    std::int32_t CodecQual = 0;
    std::int32_t CodecFCC = 0;
    std::int32_t DefTop = 0;
    std::int32_t DefBottom = 0;
    std::int32_t DefLeft = 0;
    std::int32_t DefRight = 0;
    bool DateTime = false;
    std::int32_t CRRate = 0;
    std::int32_t CRFC = 0;
    bool BasicView = false;
    bool ARUN = false;
    std::uint8_t DefCamType = 0;  // low byte of the stored integer
    std::int32_t BackCol = 0;
    std::int32_t SpecialFeature = 0;
    // Image trigger: on, its region in sensor pixels (right and bottom
    // exclusive), the change of a pixel's grey level that makes it active
    // (1..255) and the percentage of the region's pixels that must be
    // active (1..100).
    bool ImgTrig = false;
    std::int32_t ImgTrigLeft = kImgTrigFirstRegion[0];
    std::int32_t ImgTrigTop = kImgTrigFirstRegion[1];
    std::int32_t ImgTrigRight = kImgTrigFirstRegion[2];
    std::int32_t ImgTrigBottom = kImgTrigFirstRegion[3];
    std::int32_t ImgTrigLevel = kImgTrigFirstLevel;
    std::int32_t ImgTrigArea = kImgTrigFirstArea;
    // Scripts may drive the console over its local socket (tarvo-remote).
    // Read and written on its own after the values above; missing means on.
    bool RemoteOn = true;
};

// Describes one registry value: its name and the field it mirrors.
struct SettingField {
    enum class Kind { Integer, Flag, Text, LowByte };
    const char *name;
    Kind kind;
    std::function<void(TLumoregistry &, std::int32_t)> setInt;
    std::function<std::int32_t(const TLumoregistry &)> getInt;
    std::function<void(TLumoregistry &, const std::string &)> setText;
    std::function<std::string(const TLumoregistry &)> getText;
};

// The 50 values in read order, and the write order (no CRRate and CRFC,
// Last directly after Beta).
const std::vector<SettingField> &SettingsReadOrder();
const std::vector<SettingField> &SettingsWriteOrder();
// Values added since (the image trigger's): read after those, each on its
// own, a missing or unusable one taking its first value; written after
// them.
const std::vector<SettingField> &AddedSettings();

// The program-wide settings block.
TLumoregistry &Lumoreg();

// Custom-trigger percentage of the record settings; -1 = unset.
extern int CustomTriggerPercent;

// Registry store used by ReadSettings and WriteSettings (default store when
// none was set). Tests point it at a temporary file.
void SetSettingsStore(std::shared_ptr<registry::RegistryStore> store);
std::shared_ptr<registry::RegistryStore> SettingsStore();

// Reads every setting; failures are reported to the user.
void ReadSettings();
// Writes every setting; the first failure stops the write and is reported.
void WriteSettings();

}  // namespace state
