/*
 * Converts between the settings block and the dialog's values, using the lists the dialog's combos
 * show. The frame-rate and shutter lists hold text, so a setting becomes a list position by
 * matching its text and turns back into a number by parsing the entry. Values that the lists or
 * ranges cannot show become -1 or are clamped when loading, and StoreValues leaves a setting alone
 * when its position is -1.
 */
#include "PrefsValues.h"

#include <algorithm>

#include "state/Settings.h"

namespace prefs {

namespace {

constexpr std::int32_t kMaxRow = 1024;
constexpr std::int32_t kMaxColumn = 1280;
constexpr std::int32_t kMinFontSize = 10;
constexpr std::int32_t kMaxFontSize = 40;
constexpr std::int32_t kBetaChecked = 2;

// A list position that exists in a list of count entries, else -1.
int entryWithin(int entry, int count) {
    return entry >= 0 && entry < count ? entry : -1;
}

}  // namespace

bool ServiceMode(const state::TLumoregistry &reg) {
    return reg.AdvDebug == kServiceModeCode;
}

QStringList FrameRateEntries() {
    return {"60", "125", "250", "500", "1000", "2000", "3000", "5000", "10000", "15000", "20000"};
}

QStringList ShutterEntries() {
    return {"1/60",   "1/125",   "1/250",   "1/500",   "1/1000",  "1/2000",   "1/3000",  "1/5000",
            "1/8000", "1/10000", "1/15000", "1/20000", "1/50000", "1/100000", "1/200000"};
}

QStringList TriggerEntries() {
    return {"Start", "Centre (50%)", "End", "Custom"};
}

QStringList WhiteBalanceEntries() {
    return {"OFF", "Tungsten", "Daylight", "Fluorescent", "User Defined"};
}

QStringList CaptureUpdateEntries() {
    return {"Lowest", "Low", "Normal", "High", "Highest", "Time Critical"};
}

int FrameRateEntryOf(std::int32_t fps) {
    // Matching is by text: 1000 finds "1000" at position 4, while 400 has no entry and gives -1.
    return static_cast<int>(FrameRateEntries().indexOf(QString::number(fps)));
}

int ShutterEntryOf(std::int32_t denominator) {
    return static_cast<int>(
        ShutterEntries().indexOf(QStringLiteral("1/") + QString::number(denominator)));
}

std::int32_t FrameRateOfEntry(const QString &entry) {
    return entry.toInt();
}

std::int32_t ShutterOfEntry(const QString &entry) {
    // "1/500" gives 500; "Custom" or any entry without the "1/" prefix gives 0.
    if (!entry.startsWith(QStringLiteral("1/")))
        return 0;
    return entry.mid(2).toInt();
}

int CoupledShutterEntry(int frameRateEntry, int shutterEntry) {
    if (frameRateEntry < 0)
        return shutterEntry;
    // Positions are compared directly: frame-rate entry 4 ("1000") with shutter entry 2 ("1/250")
    // moves the shutter to 4 ("1/1000"), while a shutter at 6 stays.
    return std::max(shutterEntry, frameRateEntry);
}

bool AllDigits(const QString &text) {
    // all_of over an empty text is true, so an emptied edit passes.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

PresetArea OrderedPresetArea(PresetArea a) {
    a.top = std::clamp(a.top, 0, kMaxRow);
    a.bottom = std::clamp(a.bottom, 0, kMaxRow);
    a.left = std::clamp(a.left, 0, kMaxColumn);
    a.right = std::clamp(a.right, 0, kMaxColumn);
    // Clamping comes first: left 2000 and right -5 become 1280 and 0, then are swapped to 0 and
    // 1280; top 900 and bottom 100 become 100 and 900.
    if (a.left >= a.right)
        std::swap(a.left, a.right);
    if (a.bottom < a.top)
        std::swap(a.top, a.bottom);
    return a;
}

PresetParse ParsePresetEdits(const QString &top, const QString &left, const QString &right,
                             const QString &bottom) {
    PresetArea area;
    const std::pair<const QString *, std::int32_t *> edits[] = {
        {&top, &area.top}, {&left, &area.left}, {&right, &area.right}, {&bottom, &area.bottom}};
    // Edits are read in the order top, left, right, bottom, and the first one toInt rejects, an
    // empty one included, ends the parse with its text in the message.
    for (const auto &[text, field] : edits) {
        bool ok = false;
        *field = text->toInt(&ok);
        if (!ok)
            return {std::nullopt, QStringLiteral("'%1' is not a valid integer value.").arg(*text)};
    }
    return {area, {}};
}

PrefsValues ValuesFromSettings(const state::TLumoregistry &reg) {
    PrefsValues v;
    v.frameRateEntry = FrameRateEntryOf(reg.DFPS);
    v.shutterEntry = ShutterEntryOf(reg.DSHUT);
    v.triggerEntry = entryWithin(reg.TMode, static_cast<int>(TriggerEntries().size()));
    v.triggerFrames = reg.TOFF;
    v.triggerPercent = state::CustomTriggerPercent;
    v.whiteBalanceEntry = entryWithin(reg.WBMode, static_cast<int>(WhiteBalanceEntries().size()));
    v.syncMode = reg.SyncMode != 0 ? 1 : 0;
    v.frameInfo = reg.Finfo != 0 ? 1 : 0;
    // A stored size of 8 loads as 10 and 60 as 40; StoreValues clamps the same way.
    v.fontSize = std::clamp(reg.FSIZE, kMinFontSize, kMaxFontSize);
    v.cutRes = reg.CR != 0 ? 1 : 0;
    v.basicView = reg.BasicView;
    v.autoRun = reg.ARUN;
    v.debugOn = reg.dbon;
    v.debugPath = QString::fromStdString(reg.dbpath);
    v.savePath = QString::fromStdString(reg.SavePath);
    v.backColour = reg.BackCol;
    v.preset = {reg.DefTop, reg.DefLeft, reg.DefRight, reg.DefBottom};
    // Only the value 2 counts as checked, and storing writes 2 or 0.
    v.beta = reg.Beta == kBetaChecked;
    return v;
}

void StoreValues(const PrefsValues &v, state::TLumoregistry &reg) {
    reg.BasicView = v.basicView;
    reg.BackCol = v.backColour;
    reg.SyncMode = v.syncMode;
    reg.Finfo = v.frameInfo;
    reg.ARUN = v.autoRun;
    // A frame rate whose setting had no list entry stays -1 and leaves DFPS as it was.
    if (const int e = entryWithin(v.frameRateEntry, static_cast<int>(FrameRateEntries().size()));
        e >= 0)
        reg.DFPS = FrameRateOfEntry(FrameRateEntries()[e]);
    if (const int e = entryWithin(v.shutterEntry, static_cast<int>(ShutterEntries().size()));
        e >= 0)
        reg.DSHUT = ShutterOfEntry(ShutterEntries()[e]);
    reg.FSIZE = std::clamp(v.fontSize, kMinFontSize, kMaxFontSize);
    if (v.whiteBalanceEntry >= 0)
        reg.WBMode = v.whiteBalanceEntry;
    if (v.triggerEntry >= 0)
        reg.TMode = v.triggerEntry;
    // Unlike the list settings, TOFF and the custom trigger percent are always written, even when
    // unset.
    reg.TOFF = v.triggerFrames;
    state::CustomTriggerPercent = v.triggerPercent;
    reg.CR = v.cutRes;
    reg.DefTop = v.preset.top;
    reg.DefLeft = v.preset.left;
    reg.DefRight = v.preset.right;
    reg.DefBottom = v.preset.bottom;
    reg.dbon = v.debugOn;
    reg.dbpath = v.debugPath.toStdString();
    reg.SavePath = v.savePath.toStdString();
    reg.Beta = v.beta ? kBetaChecked : 0;
}

QString NotConnectedText(const QString &name) {
    return name +
           QStringLiteral(" not connected yet, but changes will take effect when connected.");
}

}  // namespace prefs
