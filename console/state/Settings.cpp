/*
 * Mirrors the TLumoregistry settings block to one registry key through TRegistry. Each stored
 * value is a SettingField built from the field's name by the INT_FIELD, FLAG_FIELD and TEXT_FIELD
 * macros. buildReadOrder fixes the 50 values in read order, SettingsWriteOrder derives the write
 * order from it, and AddedSettings keeps the image-trigger values apart. ReadSettings fills
 * Lumoreg from the store given by SettingsStore, and a value that fails to read keeps its previous
 * contents. WriteSettings writes the block back and stops at the first failure. The lists, the
 * block and the store slot are function-local statics built on first use.
 */
#include "Settings.h"

#include <QString>

#include "UnitNtRegistry.h"
#include "platform/MessageBox.h"
#include "registry/RegistryStore.h"

namespace state {

// ReadSettings sets this to -1 (unset) only after the settings key opens; nothing else in this
// file assigns it.
int CustomTriggerPercent = 0;

namespace {

using Kind = SettingField::Kind;

// Each macro turns the field name into a string that serves as the registry value name. It fills
// only the accessor pair its kind uses and leaves the other pair empty, so readField and
// writeField must call only the functions that match kind.
#define INT_FIELD(f)                                                                               \
    SettingField {                                                                                 \
#f, Kind::Integer,                                                                         \
            [](TLumoregistry & r,                                                                  \
               std::int32_t v) { r.f = v; },                                                       \
                                          [](const TLumoregistry &                                 \
                                                 r) { return static_cast<std::int32_t>(r.f); },    \
                                                                                             {}, { \
        }                                                                                          \
    }
// A flag is stored as an integer: any nonzero stored value reads as true, and it is written back
// as 1 or 0.
#define FLAG_FIELD(f)                                                                              \
    SettingField {                                                                                 \
#f, Kind::Flag,                                                                            \
            [](TLumoregistry & r,                                                                  \
               std::int32_t                                                                        \
                   v) { r.f = v != 0; }, [](const TLumoregistry &                                  \
                                                r) { return static_cast<std::int32_t>(r.f); }, {}, \
        {}                                                                                         \
    }
// Text fields carry only the string pair; their integer setter and getter are empty std::function
// objects.
#define TEXT_FIELD(f)                                                                              \
    SettingField {                                                                                 \
#f, Kind::Text,                                                                            \
            {}, {}, [](TLumoregistry & r,                                                          \
                       const std::string &v) { r.f = v; },                                         \
                                                        [](const TLumoregistry &r) { return r.f; } \
    }

// Order matters: ReadSettings reads the first 48 entries by index, through DefCamType, and reads
// the last two, BackCol and SpecialFeature, on their own. Inserting an entry changes which fields
// the loop covers.
std::vector<SettingField> buildReadOrder() {
    return {
        INT_FIELD(WBMode),
        INT_FIELD(TMode),
        INT_FIELD(TOFF),
        INT_FIELD(SyncMode),
        INT_FIELD(Finfo),
        INT_FIELD(DFPS),
        INT_FIELD(DSHUT),
        INT_FIELD(FSIZE),
        INT_FIELD(CR),
        FLAG_FIELD(dbon),
        TEXT_FIELD(dbpath),
        INT_FIELD(Top),
        INT_FIELD(Bottom),
        INT_FIELD(Left),
        INT_FIELD(Right),
        INT_FIELD(BufferCount),
        INT_FIELD(CPri),
        FLAG_FIELD(SStat),
        FLAG_FIELD(ArmView),
        INT_FIELD(AdvDebug),
        INT_FIELD(Beta),
        FLAG_FIELD(AutoInc),
        INT_FIELD(NumSegs),
        TEXT_FIELD(CustomLen),
        FLAG_FIELD(CustomUnits),
        INT_FIELD(Last),
        TEXT_FIELD(SavePath),
        FLAG_FIELD(AutoDownload),
        INT_FIELD(AutoSF),
        INT_FIELD(AutoEF),
        FLAG_FIELD(AutoFileInc),
        INT_FIELD(AutoFileType),
        TEXT_FIELD(AutoFilename),
        INT_FIELD(Handler),
        INT_FIELD(Quality),
        TEXT_FIELD(CodecName),
        INT_FIELD(CodecQual),
        INT_FIELD(CodecFCC),
        INT_FIELD(DefTop),
        INT_FIELD(DefBottom),
        INT_FIELD(DefLeft),
        INT_FIELD(DefRight),
        FLAG_FIELD(DateTime),
        INT_FIELD(CRRate),
        INT_FIELD(CRFC),
        FLAG_FIELD(BasicView),
        FLAG_FIELD(ARUN),
        SettingField{"DefCamType",
                     Kind::LowByte,
                     [](TLumoregistry &r, std::int32_t v) {
                         // Only the low byte is kept: a stored 0x1234 becomes 0x34.
                         r.DefCamType = static_cast<std::uint8_t>(v & 0xFF);
                     },
                     [](const TLumoregistry &r) { return static_cast<std::int32_t>(r.DefCamType); },
                     {},
                     {}},
        INT_FIELD(BackCol),
        INT_FIELD(SpecialFeature),
    };
}

// Kept out of the read order so that their absence in an older store cannot stop the main read.
std::vector<SettingField> buildAddedSettings() {
    return {
        FLAG_FIELD(ImgTrig),     INT_FIELD(ImgTrigLeft),   INT_FIELD(ImgTrigTop),
        INT_FIELD(ImgTrigRight), INT_FIELD(ImgTrigBottom), INT_FIELD(ImgTrigLevel),
        INT_FIELD(ImgTrigArea),
    };
}

// The added values as they are before anything is read: their first values.
void setAddedFirstValues(TLumoregistry &r) {
    // A default-constructed block supplies the first values, so they always follow the member
    // initialisers in TLumoregistry.
    const TLumoregistry first;
    r.ImgTrig = first.ImgTrig;
    r.ImgTrigLeft = first.ImgTrigLeft;
    r.ImgTrigTop = first.ImgTrigTop;
    r.ImgTrigRight = first.ImgTrigRight;
    r.ImgTrigBottom = first.ImgTrigBottom;
    r.ImgTrigLevel = first.ImgTrigLevel;
    r.ImgTrigArea = first.ImgTrigArea;
}

#undef INT_FIELD
#undef FLAG_FIELD
#undef TEXT_FIELD

// Stays empty until SetSettingsStore fills it or the first SettingsStore call creates a default
// store.
std::shared_ptr<registry::RegistryStore> &storeSlot() {
    static std::shared_ptr<registry::RegistryStore> s;
    return s;
}

// Dispatches on kind to the matching TRegistry reader. A missing or wrongly typed value throws
// RegistryError before the setter runs, so the field keeps its old value. LowByte reads a full
// integer and leaves the masking to its setter.
void readField(const TRegistry &reg, const SettingField &f, TLumoregistry &into) {
    switch (f.kind) {
        case Kind::Text:
            f.setText(into, reg.ReadString(f.name));
            break;
        case Kind::Flag:
            f.setInt(into, reg.ReadBool(f.name) ? 1 : 0);
            break;
        case Kind::Integer:
        case Kind::LowByte:
            f.setInt(into, reg.ReadInteger(f.name));
            break;
    }
}

// Flags go through WriteBool, so any nonzero value is stored as 1; a failed write throws
// RegistryError.
void writeField(TRegistry &reg, const SettingField &f, const TLumoregistry &from) {
    switch (f.kind) {
        case Kind::Text:
            reg.WriteString(f.name, f.getText(from));
            break;
        case Kind::Flag:
            reg.WriteBool(f.name, f.getInt(from) != 0);
            break;
        case Kind::Integer:
        case Kind::LowByte:
            reg.WriteInteger(f.name, f.getInt(from));
            break;
    }
}

// Linear search of the read order by name; an unknown name throws std::logic_error.
const SettingField &fieldNamed(const char *name) {
    for (const auto &f : SettingsReadOrder())
        if (std::string(f.name) == name)
            return f;
    throw std::logic_error(name);
}

}  // namespace

// Built once on the first call; the returned reference stays valid for the rest of the run.
const std::vector<SettingField> &SettingsReadOrder() {
    static const std::vector<SettingField> order = buildReadOrder();
    return order;
}

// Built once from the read order, with CRRate and CRFC dropped and Last moved, giving 47 entries.
// The stretch around Last reads Beta, Last, AutoInc, NumSegs, CustomLen, CustomUnits, SavePath.
const std::vector<SettingField> &SettingsWriteOrder() {
    static const std::vector<SettingField> order = [] {
        std::vector<SettingField> out;
        for (const auto &f : SettingsReadOrder()) {
            const std::string n = f.name;
            if (n == "CRRate" || n == "CRFC" || n == "Last")
                continue;
            out.push_back(f);
            if (n == "Beta")
                out.push_back(fieldNamed("Last"));
        }
        return out;
    }();
    return order;
}

const std::vector<SettingField> &AddedSettings() {
    static const std::vector<SettingField> added = buildAddedSettings();
    return added;
}

// The single block every caller shares; it holds the member initialisers' values until
// ReadSettings fills it.
TLumoregistry &Lumoreg() {
    static TLumoregistry block;
    return block;
}

void SetSettingsStore(std::shared_ptr<registry::RegistryStore> store) {
    storeSlot() = std::move(store);
}

// Creates a default RegistryStore when none was set and keeps it, so every later call returns the
// same store.
std::shared_ptr<registry::RegistryStore> SettingsStore() {
    if (!storeSlot())
        storeSlot() = std::make_shared<registry::RegistryStore>();
    return storeSlot();
}

void ReadSettings() {
    TLumoregistry &r = Lumoreg();
    const auto store = SettingsStore();
    if (!store->loadError().empty()) {
        // Say why before the key is reported missing; the file is left as it is.
        platform::ShowError(
            QStringLiteral("The settings file cannot be read and will not be changed: %1")
                .arg(QString::fromStdString(store->loadError())));
    }
    TRegistry reg(store);
    reg.SetRootKey(kSettingsRoot);
    // When the key cannot be opened nothing is read: the block keeps its values and
    // CustomTriggerPercent is not reset.
    if (reg.OpenKey(kSettingsKey, false) != kErrorSuccess) {
        platform::ShowInformation(QStringLiteral("Cannot read key") +
                                  QString::fromUtf8(kSettingsKey));
        return;
    }
    CustomTriggerPercent = -1;
    const auto &order = SettingsReadOrder();
    try {
        // Values 1..48 in order; the first missing or mistyped one stops the read.
        for (size_t i = 0; i < 48; ++i)
            readField(reg, order[i], r);
    } catch (const RegistryError &e) {
        // Fields read before the failure keep their new values and the rest keep their old ones;
        // the reads below still run.
        platform::ShowInformation(QStringLiteral("Unable to read to registry.\r") +
                                  QString::fromUtf8(e.what()));
    }
    // Read apart from the main loop, so a missing BackCol or SpecialFeature becomes 0 without a
    // box.
    for (const char *alone : {"BackCol", "SpecialFeature"}) {
        const SettingField &f = fieldNamed(alone);
        try {
            readField(reg, f, r);
        } catch (const RegistryError &) {
            f.setInt(r, 0);
        }
    }
    try {
        // A missing or non-integer RemoteOn counts as on.
        r.RemoteOn = reg.ReadBool("RemoteOn");
    } catch (const RegistryError &) {
        r.RemoteOn = true;
    }
    // Beta above 2 is reset to 0.
    if (r.Beta > 2)
        r.Beta = 0;
    // Values older installations do not have yet keep their first values.
    setAddedFirstValues(r);
    // Each added value is read on its own and its failure is ignored, so one missing value keeps
    // its first value without stopping the others.
    for (const SettingField &f : AddedSettings()) {
        try {
            readField(reg, f, r);
        } catch (const RegistryError &) {
        }
    }
    // An out-of-range trigger level or area falls back to its first value: a level of 0 or 300
    // becomes 32, and an area of 150 becomes 5.
    const TLumoregistry first;
    if (r.ImgTrigLevel < 1 || r.ImgTrigLevel > 255)
        r.ImgTrigLevel = first.ImgTrigLevel;
    if (r.ImgTrigArea < 1 || r.ImgTrigArea > 100)
        r.ImgTrigArea = first.ImgTrigArea;
    reg.CloseKey();
}

void WriteSettings() {
    const TLumoregistry &r = Lumoreg();
    TRegistry reg(SettingsStore());
    reg.SetRootKey(kSettingsRoot);
    reg.OpenKey(kSettingsKey, false);  // a failure shows as the first write's failure
    // Writes the 47 write-order values, then the 7 added ones, then RemoteOn. The first
    // RegistryError skips the rest, which keep their stored data.
    try {
        for (const auto &f : SettingsWriteOrder())
            writeField(reg, f, r);
        for (const auto &f : AddedSettings())
            writeField(reg, f, r);
        reg.WriteBool("RemoteOn", r.RemoteOn);
    } catch (const RegistryError &e) {
        // The key is closed on both the failure path and the normal path before returning.
        reg.CloseKey();
        platform::ShowInformation(QStringLiteral("Unable to write to registry.\r") +
                                  QString::fromUtf8(e.what()));
        return;
    }
    reg.CloseKey();
}

}  // namespace state
