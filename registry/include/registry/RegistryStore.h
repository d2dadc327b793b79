// A typed key/value store kept in one text file in the Windows .reg export
// format. It stands in for the Windows registry: keys are paths such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\quen\Tarvo", values are DWORDs or strings,
// names compare without regard to case.
//
// Every change re-reads the file under an exclusive lock, applies itself and,
// when it changed anything, replaces the file atomically (temporary file, flush, rename), so
// several processes may share one store and a crash never leaves half a file. A file that cannot be
// parsed is never written: the store stays read-only and loadError() says why.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace registry {

struct RegValue {
    enum class Type { Dword, String };
    Type type = Type::Dword;
    std::uint32_t dword = 0;
    std::string text;

    static RegValue fromDword(std::uint32_t v) { return {Type::Dword, v, {}}; }
    static RegValue fromString(std::string s) { return {Type::String, 0, std::move(s)}; }
    bool operator==(const RegValue &) const = default;
};

class RegistryStore {
  public:
    // The store file: $TARVO_REGISTRY, else $XDG_CONFIG_HOME/tarvo/registry.reg
    // (~/.config/tarvo/registry.reg when XDG_CONFIG_HOME is unset).
    static std::string defaultPath();

    explicit RegistryStore(std::string path = defaultPath());

    const std::string &path() const { return path_; }
    // Empty when the file was read (or does not exist yet); else the reason.
    const std::string &loadError() const { return loadError_; }
    // True when changes can be written: the file parsed and the file (or its
    // folder, for a new file) is writable by this user.
    bool writable() const;

    // Re-reads the file. Returns false (and sets loadError) on a parse error.
    bool reload();

    bool keyExists(const std::string &key) const;
    std::optional<RegValue> value(const std::string &key, const std::string &name) const;
    std::vector<std::string> valueNames(const std::string &key) const;
    std::vector<std::string> subKeys(const std::string &key) const;

    // Changes; each returns false when the store could not be written.
    bool createKey(const std::string &key);
    bool setValue(const std::string &key, const std::string &name, const RegValue &v);
    bool deleteValue(const std::string &key, const std::string &name);
    // Deletes the key with its values and every sub-key.
    bool deleteKey(const std::string &key);
    // Reason of the last failed change.
    const std::string &lastError() const { return lastError_; }

    // Text form (exposed for tests and tools).
    std::string serialize() const;
    static bool parse(const std::string &text, RegistryStore &into, std::string &error);

    // Normalises a key path: backslash separators, no doubled, leading or
    // trailing separators.
    static std::string normaliseKey(const std::string &key);
    // Whether a normalised key can be written and read back: not empty, not
    // starting with '-', no control characters.
    static bool isValidKey(const std::string &normalised);

  private:
    struct Key {
        std::string name;  // full path as first written
        std::vector<std::pair<std::string, RegValue>> values;
    };
    using KeyMap = std::map<std::string, Key>;  // by lower-case full path

    // What a change did to the keys: a change that leaves them as they were
    // does not rewrite the file.
    enum class Outcome { Failed, Unchanged, Changed };
    template <typename Change>
    bool modify(Change change);
    bool loadFromFile(KeyMap &into, std::string &error) const;
    bool writeFile(const KeyMap &keys, std::string &error) const;
    static std::string serialize(const KeyMap &keys);
    static void ensureKey(KeyMap &keys, const std::string &key);

    // Identity of the file as last read or written; a file still matching it
    // need not be parsed again before a change.
    struct FileStamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long mtimeNs = 0;
        bool operator==(const FileStamp &) const = default;
    };
    FileStamp currentStamp() const;

    std::string path_;
    KeyMap keys_;
    std::optional<FileStamp> stamp_;
    std::string loadError_;
    std::string lastError_;
};

}  // namespace registry
