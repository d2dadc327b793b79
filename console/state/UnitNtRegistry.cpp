/*
 * Implements TRegistry, a key-and-value reader and writer over a shared RegistryStore. OpenKey
 * resolves a key name against the root and, for a relative name, against the open key, then
 * records that key as open. Every read and write after that addresses the root plus that path, and
 * CloseKey clears it. Reads check the stored type and throw RegistryError on a missing or mistyped
 * value. Writes throw on a closed or read-only key or on a write the store refuses.
 */
#include "UnitNtRegistry.h"

#include <cstdio>
#include <vector>

namespace state {

// Formats twice: the first snprintf call, with a null buffer, returns the length used to size the
// buffer exactly. format must take exactly one %s, as in "Failed to get data for '%s'".
std::string RegistryReason(const char *format, const std::string &name) {
    const int n = std::snprintf(nullptr, 0, format, name.c_str());
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), format, name.c_str());
    return std::string(buf.data(), static_cast<size_t>(n));
}

// A null store is replaced by a fresh default store, so store_ is never null.
TRegistry::TRegistry(std::shared_ptr<registry::RegistryStore> store)
    : store_(store ? std::move(store) : std::make_shared<registry::RegistryStore>()) {}

std::string TRegistry::fullKey() const {
    return currentPath_.empty() ? root_ : root_ + "\\" + currentPath_;
}

int TRegistry::OpenKey(const std::string &key, bool create) {
    if (!store_->loadError().empty())
        return kErrorBadDatabase;
    std::string path;
    // A leading backslash makes the name absolute from the root. Otherwise the name is taken
    // relative to the open key, or to the root when no key is open. With A open, OpenKey("B")
    // resolves to A\B after normaliseKey.
    if (!key.empty() && key[0] == '\\') {
        path = registry::RegistryStore::normaliseKey(key);
    } else if (open_ && !currentPath_.empty()) {
        path = registry::RegistryStore::normaliseKey(currentPath_ + "\\" + key);
    } else {
        path = registry::RegistryStore::normaliseKey(key);
    }
    const std::string full = path.empty() ? root_ : root_ + "\\" + path;
    bool readOnly = false;
    // A missing key is created; failure reports access denied when the store is not writable, and
    // a bad database otherwise.
    if (create) {
        if (!store_->keyExists(full) && !store_->createKey(full))
            return store_->writable() ? kErrorBadDatabase : kErrorAccessDenied;
    } else {
        if (!store_->keyExists(full))
            return kErrorFileNotFound;
        // Read-write access refused for this user: fall back to reading only.
        readOnly = !store_->writable();
    }
    // State changes only on success, so a failed OpenKey leaves any earlier open key as it was.
    currentPath_ = path;
    open_ = true;
    readOnly_ = readOnly;
    return kErrorSuccess;
}

void TRegistry::CloseKey() {
    open_ = false;
    readOnly_ = false;
    currentPath_.clear();
}

bool TRegistry::ValueExists(const std::string &name) const {
    return open_ && store_->value(fullKey(), name).has_value();
}

registry::RegValue TRegistry::readRaw(const std::string &name,
                                      registry::RegValue::Type type) const {
    // A closed key behaves like a missing value.
    const auto v = open_ ? store_->value(fullKey(), name) : std::nullopt;
    if (!v)
        throw RegistryError(RegistryReason("Failed to get data for '%s'", name));
    if (v->type != type)
        throw RegistryError(RegistryReason("Invalid data type for '%s'", name));
    return *v;
}

std::int32_t TRegistry::ReadInteger(const std::string &name) const {
    return static_cast<std::int32_t>(readRaw(name, registry::RegValue::Type::Dword).dword);
}

bool TRegistry::ReadBool(const std::string &name) const {
    return ReadInteger(name) != 0;
}

std::string TRegistry::ReadString(const std::string &name) const {
    return readRaw(name, registry::RegValue::Type::String).text;
}

void TRegistry::writeRaw(const std::string &name, const registry::RegValue &v) {
    if (!open_ || readOnly_ || !store_->setValue(fullKey(), name, v))
        throw RegistryError(RegistryReason("Failed to set data for '%s'", name));
}

// A negative value is stored as its two's-complement DWORD, for example -1 as 0xFFFFFFFF, and
// ReadInteger casts it back to -1.
void TRegistry::WriteInteger(const std::string &name, std::int32_t v) {
    writeRaw(name, registry::RegValue::fromDword(static_cast<std::uint32_t>(v)));
}

void TRegistry::WriteBool(const std::string &name, bool v) {
    WriteInteger(name, v ? 1 : 0);
}

void TRegistry::WriteString(const std::string &name, const std::string &v) {
    writeRaw(name, registry::RegValue::fromString(v));
}

}  // namespace state
