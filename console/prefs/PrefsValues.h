// What the Default Settings dialog edits, apart from its widgets: the list
// entries, the frame-rate / shutter coupling, the check and ordering of the
// preset area, and moving the values between the dialog and the settings
// block.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace state {
struct TLumoregistry;
}

namespace prefs {

// AdvDebug value that opens the service functions of the dialog.
inline constexpr std::int32_t kServiceModeCode = 5827;
bool ServiceMode(const state::TLumoregistry &reg);

QStringList FrameRateEntries();  // "60" .. "20000"
QStringList ShutterEntries();    // "1/60" .. "1/200000"
QStringList TriggerEntries();    // "Start", "Centre (50%)", "End", "Custom"
QStringList WhiteBalanceEntries();
QStringList CaptureUpdateEntries();  // "Lowest" .. "Time Critical"
inline constexpr int kCustomTriggerEntry = 3;

// List position of a frame rate or shutter denominator; -1 when the list
// has no such entry.
int FrameRateEntryOf(std::int32_t fps);
int ShutterEntryOf(std::int32_t denominator);
// The number an entry stands for ("1000" -> 1000, "1/500" -> 500); 0 for an
// entry that is not one.
std::int32_t FrameRateOfEntry(const QString &entry);
std::int32_t ShutterOfEntry(const QString &entry);

// The shutter list position after either list changed: the shutter may not
// lie before the frame rate's position (no exposure longer than a frame).
// Without a frame-rate selection (-1) the shutter stays.
int CoupledShutterEntry(int frameRateEntry, int shutterEntry);

// Only digits (an empty text counts: the edit is being cleared).
bool AllDigits(const QString &text);

// The "Preset AOI" rectangle.
struct PresetArea {
    std::int32_t top = 0, left = 0, right = 0, bottom = 0;
    friend bool operator==(const PresetArea &, const PresetArea &) = default;
};
// Negatives become 0, rows are limited to 1024 and columns to 1280, and
// left/right and top/bottom are put in order.
PresetArea OrderedPresetArea(PresetArea area);

// The four preset edits as numbers; on failure, the message of the first
// edit that is not a whole number.
struct PresetParse {
    std::optional<PresetArea> area;
    QString error;
};
PresetParse ParsePresetEdits(const QString &top, const QString &left, const QString &right,
                             const QString &bottom);

// Everything the dialog's OK stores into the settings block. List entries
// are positions (-1: nothing chosen, the setting keeps its value).
struct PrefsValues {
    int frameRateEntry = -1;
    int shutterEntry = -1;
    int triggerEntry = -1;
    std::int32_t triggerFrames = 0;  // TOFF
    int triggerPercent = -1;         // share before the trigger, -1 unset
    int whiteBalanceEntry = -1;
    std::int32_t syncMode = 0;
    std::int32_t frameInfo = 0;
    std::int32_t fontSize = 10;
    std::int32_t cutRes = 0;
    bool basicView = false;
    bool autoRun = false;
    bool debugOn = false;
    QString debugPath;
    QString savePath;
    std::int32_t backColour = 0;
    PresetArea preset;
    bool beta = false;
};

// The dialog's starting values from the settings.
PrefsValues ValuesFromSettings(const state::TLumoregistry &reg);
// Stores the dialog's values into the settings block.
void StoreValues(const PrefsValues &values, state::TLumoregistry &reg);

// The question for a listed camera without a camera object.
QString NotConnectedText(const QString &name);

}  // namespace prefs
