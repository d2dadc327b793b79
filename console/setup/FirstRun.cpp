/*
 * Performs the first-run install: it makes the recordings and log folders under the user's home,
 * fills the settings key in the registry store with first values, and writes format files, the two
 * DAC tables and the user manual into the program folder. InstallDefaults only adds what is
 * missing, leaving existing values and files as they are. Failures are collected in the report
 * instead of stopping the run, except that the first failed registry write ends the value loop.
 * RegisterSliderControl is separate and hands the library path to the registry's component
 * registration.
 */
#include "FirstRun.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>
#include <variant>

#include "UserManual.h"
#include "camera/DacTable.h"
#include "registry/ComponentHost.h"
#include "registry/RegistryStore.h"
#include "state/Settings.h"

namespace setup {

namespace {

// Packs four characters little-endian, with the first character in the low byte, the way a
// four-character code is stored in a 32-bit word.
constexpr std::uint32_t fourcc(const char (&c)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c[3])) << 24;
}

using FirstValue = std::variant<std::int32_t, std::string>;

struct NamedValue {
    const char *name;
    FirstValue value;
};

// Each value is either a DWORD-sized int32 or a string, and SavePath and dbpath take the folders
// made by InstallDefaults. Handler and CodecFCC both hold the code of "DIB ", cast to signed so it
// fits the variant and cast back to unsigned when written.
std::vector<NamedValue> firstValues(const QString &savePath, const QString &logPath) {
    const auto dib = static_cast<std::int32_t>(fourcc("DIB "));
    return {
        {"WBMode", 0},
        {"TMode", 1},
        {"TOFF", 100},
        {"SyncMode", 0},
        {"Finfo", 1},
        {"DFPS", 500},
        {"DSHUT", 1000},
        {"FSIZE", 12},
        {"CR", 0},
        {"dbon", 0},
        {"dbpath", logPath.toStdString()},
        {"Top", 0},
        {"Bottom", 1023},
        {"Left", 0},
        {"Right", 1280},
        {"BufferCount", 0},
        {"CPri", 1},
        {"SStat", 0},
        {"ArmView", 0},
        {"AdvDebug", 0},
        {"Beta", 0},
        {"AutoInc", 0},
        {"NumSegs", 1},
        {"CustomLen", std::string("10")},
        {"CustomUnits", 1},
        {"Last", 1},
        {"SavePath", savePath.toStdString()},
        {"AutoDownload", 0},
        {"AutoSF", 0},
        {"AutoEF", 0},
        {"AutoFileInc", 0},
        {"AutoFileType", 0},
        {"AutoFilename", std::string("Tarvo")},
        {"Handler", dib},
        {"Quality", 10000},
        {"CodecName", std::string("Full Frames (Uncompressed)")},
        {"CodecQual", 10000},
        {"CodecFCC", dib},
        {"DefTop", 0},
        {"DefBottom", 1024},
        {"DefLeft", 0},
        {"DefRight", 1280},
        {"DateTime", 0},
        {"CRRate", 134},
        {"CRFC", 0},
        {"BasicView", 0},
        {"ARUN", 0},
        {"DefCamType", 0},
        {"BackCol", 0},
        {"SpecialFeature", 0},
        {"ImgTrig", 0},
        {"ImgTrigLeft", state::kImgTrigFirstRegion[0]},
        {"ImgTrigTop", state::kImgTrigFirstRegion[1]},
        {"ImgTrigRight", state::kImgTrigFirstRegion[2]},
        {"ImgTrigBottom", state::kImgTrigFirstRegion[3]},
        {"ImgTrigLevel", state::kImgTrigFirstLevel},
        {"ImgTrigArea", state::kImgTrigFirstArea},
    };
}

// Format files: the grabber library needs only that they exist; their text
// names the video format they stand for.
const std::pair<const char *, const char *> kFormatFiles[] = {
    {"ColTarvo.fmt", "; lumopci video format\nname=ColTarvo\nsensor=bayer\nmodel=1280\n"},
    {"MonTarvo.fmt", "; lumopci video format\nname=MonTarvo\nsensor=mono\nmodel=1280\n"},
    {"quen512colour.fmt", "; lumopci video format\nname=quen512colour\nsensor=bayer\nmodel=512\n"},
    {"quen.fmt", "; lumopci video format\nname=quen\nsensor=any\n"},
};

// Creates a file only when nothing exists at path, so a file the user edited survives a rerun.
// QSaveFile writes to a temporary file that commit renames into place, so a failed write leaves no
// partial file. Returns true when the file already existed or was written.
bool writeFileOnce(const QString &path, const QByteArray &bytes, FirstRunReport &report) {
    if (QFile::exists(path))
        return true;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        report.errors << QStringLiteral("Cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    report.filesWritten << path;
    return true;
}

}  // namespace

QByteArray DefaultDac1280() {
    // Entry 0 is the gain reference (1.0 = 0 db), entry 7 follows it at a
    // quarter; the others are the sensor's bias voltages.
    return camera::DacFileBytes(2.5, {
                                         {"Gain Reference", 0, 0.0, 2.5, 1.0},
                                         {"Black Level", 0, 0.0, 2.5, 1.25},
                                         {"Pixel Bias", 0, 0.0, 2.5, 0.9},
                                         {"Column Bias", 0, 0.0, 2.5, 1.1},
                                         {"Precharge", 0, 0.0, 2.5, 1.6},
                                         {"Ramp Offset", 0, 0.0, 2.5, 0.5},
                                         {"Clamp", 0, 0.0, 2.5, 1.3},
                                         {"Gain Reference Low", 0, 0.0, 2.5, 0.25},
                                         {"Anti Blooming", 0, 0.0, 2.5, 0.7},
                                         {"Reset Level", 0, 0.0, 2.5, 2.0},
                                     });
}

// Fourteen entries built with the same middle fields as DefaultDac1280's, differing only in name
// and value; names[i] pairs with values[i].
QByteArray DefaultDac512() {
    std::vector<camera::DacEntry> entries;
    const double values[14] = {1.25, 1.0, 0.9, 1.1, 1.6, 0.5, 1.3,
                               0.8,  0.7, 2.0, 1.2, 1.4, 0.6, 1.0};
    const char *names[14] = {"Black Level",   "Vref High",   "Vref Low",    "Pixel Bias",
                             "Column Bias",   "Ramp Offset", "Clamp",       "Precharge",
                             "Anti Blooming", "Reset Level", "ADC Ref Top", "ADC Ref Bottom",
                             "Column Load",   "Output Bias"};
    for (int i = 0; i < 14; ++i)
        entries.push_back({names[i], 0, 0.0, 2.5, values[i]});
    return camera::DacFileBytes(2.5, entries);
}

FirstRunReport InstallDefaults(registry::RegistryStore &store, const QString &programDir,
                               const QString &home) {
    FirstRunReport report;
    const QString savePath = QDir(home).filePath(QStringLiteral("Tarvo/Recordings"));
    const QString logPath = QDir(home).filePath(QStringLiteral("Tarvo/Logs"));
    // A folder that cannot be made is reported, but the run goes on.
    for (const QString &folder : {savePath, logPath})
        if (!QDir().mkpath(folder))
            report.errors << QStringLiteral("Cannot create %1").arg(folder);

    const std::string key = std::string(state::kSettingsRoot) + "\\" + state::kSettingsKey;
    // A store that reported a load error gets no values written, though the files below are still
    // created.
    if (!store.loadError().empty()) {
        report.errors << QString::fromStdString(store.loadError());
    } else if (!store.keyExists(key) && !store.createKey(key)) {
        report.errors << QString::fromStdString(store.lastError());
    } else {
        for (const NamedValue &nv : firstValues(savePath, logPath)) {
            // Presence is checked name by name, so a rerun after a new name is added to
            // firstValues creates just that one.
            if (store.value(key, nv.name))
                continue;  // never overwrite
            const registry::RegValue v =
                std::holds_alternative<std::string>(nv.value)
                    ? registry::RegValue::fromString(std::get<std::string>(nv.value))
                    : registry::RegValue::fromDword(
                          static_cast<std::uint32_t>(std::get<std::int32_t>(nv.value)));
            // The first failed write stops the loop, so the later names stay missing until the
            // next run.
            if (!store.setValue(key, nv.name, v)) {
                report.errors << QString::fromStdString(store.lastError());
                break;
            }
            report.valuesAdded << QString::fromLatin1(nv.name);
        }
    }

    QDir dir(programDir);
    for (const auto &[name, text] : kFormatFiles)
        writeFileOnce(dir.filePath(QString::fromLatin1(name)), QByteArray(text), report);
    writeFileOnce(dir.filePath(QStringLiteral("DefaultDac1280.bin")), DefaultDac1280(), report);
    writeFileOnce(dir.filePath(QStringLiteral("DefaultDac512.bin")), DefaultDac512(), report);
    const QString manual = dir.filePath(QString::fromLatin1(kUserManualName));
    // The manual is handled apart from writeFileOnce because WriteUserManual renders through its
    // own writer instead of taking bytes.
    if (!QFile::exists(manual)) {
        if (WriteUserManual(manual))
            report.filesWritten << manual;
        else
            report.errors << QStringLiteral("Cannot write %1").arg(manual);
    }
    return report;
}

bool RegisterSliderControl(const QString &libraryPath, QString *error) {
    std::string why;
    // A zero return from the registration call means success; any other value gives false, with
    // the call's reason passed back through error.
    if (registry::RegisterComponentLibrary(libraryPath.toStdString(), &why) == 0)
        return true;
    if (error)
        *error = QString::fromStdString(why);
    return false;
}

}  // namespace setup
