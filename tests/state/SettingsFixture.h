// A temporary registry store holding the settings key, for tests of the
// settings block and of the main window.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "TestSupport.h"
#include "registry/RegistryStore.h"
#include "state/Settings.h"

namespace testsupport {

class SettingsStoreFixture {
  public:
    SettingsStoreFixture() {
        path = dir.filePath("registry.reg").toStdString();
        store = std::make_shared<registry::RegistryStore>(path);
        state::SetSettingsStore(store);
        state::Lumoreg() = state::TLumoregistry{};
    }
    ~SettingsStoreFixture() { state::SetSettingsStore(nullptr); }

    // Appended rather than joined with +: GCC 12 warns falsely (-Warray-bounds)
    // on the inlined operator+ of a temporary string.
    static std::string key() {
        std::string key = "HKEY_LOCAL_MACHINE\\";
        key += state::kSettingsKey;
        return key;
    }

    // Stores every value of a complete first set-up.
    void storeAll() {
        store->createKey(key());
        for (const auto &f : state::SettingsReadOrder()) {
            if (f.kind == state::SettingField::Kind::Text)
                store->setValue(key(), f.name,
                                registry::RegValue::fromString(std::string("t-") + f.name));
            else
                store->setValue(key(), f.name, registry::RegValue::fromDword(1));
        }
        setInt("FSIZE", 12);
        setText("dbpath", dir.path().toStdString());
    }
    void setInt(const char *name, std::uint32_t v) {
        store->setValue(key(), name, registry::RegValue::fromDword(v));
    }
    void setText(const char *name, const std::string &v) {
        store->setValue(key(), name, registry::RegValue::fromString(v));
    }
    void remove(const char *name) { store->deleteValue(key(), name); }
    std::optional<registry::RegValue> stored(const char *name) const {
        return registry::RegistryStore(path).value(key(), name);
    }

    QTemporaryDir dir;
    std::string path;
    std::shared_ptr<registry::RegistryStore> store;
};

}  // namespace testsupport
