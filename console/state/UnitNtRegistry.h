// Registry access in the manner of the Windows registry class the console was
// written against: a root key, a current key opened by path, typed reads and
// writes that throw RegistryError with the registry layer's reason texts.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "registry/RegistryStore.h"

namespace state {

class RegistryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Error codes returned by OpenKey (Windows values).
inline constexpr int kErrorSuccess = 0;
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorBadDatabase = 1009;

class TRegistry {
  public:
    // Uses the store at RegistryStore::defaultPath() unless one is given.
    explicit TRegistry(std::shared_ptr<registry::RegistryStore> store = nullptr);

    void SetRootKey(const std::string &root) { root_ = root; }
    const std::string &RootKey() const { return root_; }

    // Opens a key: a path beginning with a backslash is absolute, otherwise
    // relative to the current key. With create set a missing key is created.
    // Without it the key is opened for reading and writing, or read-only
    // when the store may not be written. Returns 0 or a Windows error code;
    // on success the key becomes the current key.
    int OpenKey(const std::string &key, bool create);
    void CloseKey();
    // Current key path below the root, without leading backslash.
    const std::string &CurrentPath() const { return currentPath_; }
    bool ReadOnly() const { return readOnly_; }
    bool ValueExists(const std::string &name) const;

    std::int32_t ReadInteger(const std::string &name) const;
    bool ReadBool(const std::string &name) const;
    std::string ReadString(const std::string &name) const;

    void WriteInteger(const std::string &name, std::int32_t v);
    void WriteBool(const std::string &name, bool v);
    void WriteString(const std::string &name, const std::string &v);

    registry::RegistryStore &Store() { return *store_; }

  private:
    std::string fullKey() const;
    registry::RegValue readRaw(const std::string &name, registry::RegValue::Type type) const;
    void writeRaw(const std::string &name, const registry::RegValue &v);

    std::shared_ptr<registry::RegistryStore> store_;
    std::string root_ = "HKEY_CURRENT_USER";
    std::string currentPath_;
    bool open_ = false;
    bool readOnly_ = false;
};

// "Failed to get data for '%s'" and the other reason texts.
std::string RegistryReason(const char *format, const std::string &name);

}  // namespace state
