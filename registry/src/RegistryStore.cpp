/*
 * Keeps registry keys in memory in a map indexed by the lower-cased full path, and mirrors them to
 * a .reg text file. The constructor and reload parse the whole file. The readers only look at that
 * in-memory map. Every change goes through modify: it takes the lock file and re-parses the store
 * only when the file's stat stamp differs from the one recorded at the last read or write. It then
 * applies a lambda that reports Failed, Unchanged or Changed, and writes a temporary file and
 * renames it over the store only for Changed.
 */
#include "registry/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace registry {

namespace {

constexpr const char *kHeader = "Windows Registry Editor Version 5.00";

// Lower-cases byte by byte. Every map index and every name comparison below goes through this.
std::string lower(std::string s) {
    for (auto &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool iequals(const std::string &a, const std::string &b) {
    return lower(a) == lower(b);
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// For example, "reg" gives ".", "/x" gives "/" and "/a/b" gives "/a".
std::string parentFolder(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Creates missing ancestors first, recursively, with mode 0700. EEXIST is accepted because another
// process may create the same folder in between. An existing path that is not a folder returns
// false.
bool makeFolders(const std::string &folder) {
    if (folder.empty() || folder == "/" || folder == ".")
        return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (!makeFolders(parentFolder(folder)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Escapes backslash and double quote with a backslash, and turns a newline into the two characters
// \n. These are exactly the escapes unquote accepts, so any text can be written and read back.
std::string quote(const std::string &s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the
// closing quote.
bool unquote(const std::string &text, size_t &pos, std::string &out) {
    if (pos >= text.size() || text[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= text.size())
                return false;
            c = text[pos];
            if (c == 'n')
                c = '\n';
            else if (c != '\\' && c != '"')
                return false;
        }
        out += c;
    }
    return false;
}

// An exclusive lock on "<store>.lock" held for one read-modify-write.
class FileLock {
  public:
    explicit FileLock(const std::string &path) {
        // The lock is taken on a separate file because the store itself is replaced by rename. A
        // lock on the store file would stay on the old inode. If the open fails, the change goes
        // ahead without a lock.
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~FileLock() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

  private:
    int fd_ = -1;
};

}  // namespace

std::string RegistryStore::defaultPath() {
    // Empty environment values count as unset. With HOME unset too, the path becomes
    // ./.config/tarvo/registry.reg.
    if (const char *p = std::getenv("TARVO_REGISTRY"); p && *p)
        return p;
    std::string base;
    if (const char *x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        base = x;
    } else {
        const char *home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.config";
    }
    return base + "/tarvo/registry.reg";
}

RegistryStore::RegistryStore(std::string path) : path_(std::move(path)) {
    reload();
}

bool RegistryStore::isValidKey(const std::string &normalised) {
    // A key line "[-...]" deletes a key in the .reg format, and an empty or
    // control-character name cannot be written as one line: such keys could
    // be stored but never read back.
    if (normalised.empty() || normalised.front() == '-')
        return false;
    for (char c : normalised)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string RegistryStore::normaliseKey(const std::string &key) {
    std::string out;
    for (char c : key) {
        if (c == '/')
            c = '\\';
        // Turns forward slashes into backslashes and drops separators at the start and doubled
        // ones. For example, "/HKEY_CURRENT_USER//Software/" becomes "HKEY_CURRENT_USER\Software"
        // once the trailing separator below is dropped.
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

RegistryStore::FileStamp RegistryStore::currentStamp() const {
    FileStamp st;
    struct stat sb {};
    if (::stat(path_.c_str(), &sb) != 0)
        return st;
    st.exists = true;
    st.device = sb.st_dev;
    st.inode = sb.st_ino;
    st.size = static_cast<unsigned long long>(sb.st_size);
    st.mtimeNs = static_cast<long long>(sb.st_mtim.tv_sec) * 1000000000LL + sb.st_mtim.tv_nsec;
    return st;
}

bool RegistryStore::reload() {
    // The stamp is cleared first, so a failed reload leaves no stamp and the next change parses
    // the file again. The stamp is taken before the read: if the file changes in between, the
    // stamp is older than the data, and the next change re-reads instead of trusting it.
    stamp_.reset();
    const FileStamp stamp = currentStamp();
    KeyMap keys;
    std::string error;
    if (!loadFromFile(keys, error)) {
        loadError_ = error;
        return false;
    }
    keys_ = std::move(keys);
    loadError_.clear();
    stamp_ = stamp;
    return true;
}

bool RegistryStore::writable() const {
    if (!loadError_.empty())
        return false;
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
        // A file without write bits is read-only for everyone, root included.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return false;
        // The folder must be writable too, because a change writes a temporary file beside the
        // store and renames it over the store.
        return ::access(path_.c_str(), W_OK) == 0 &&
               ::access(parentFolder(path_).c_str(), W_OK) == 0;
    }
    // A new file: its folder (or the nearest existing ancestor) must be writable.
    std::string folder = parentFolder(path_);
    // Walks up to the nearest existing ancestor. For "/a/b/c.reg" with only /a present, it checks
    // /a/b, then /a. Reaching a fixed point such as "." or "/" without finding one returns false.
    while (::stat(folder.c_str(), &st) != 0) {
        const std::string up = parentFolder(folder);
        if (up == folder)
            return false;
        folder = up;
    }
    return S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK) == 0;
}

bool RegistryStore::keyExists(const std::string &key) const {
    return keys_.count(lower(normaliseKey(key))) != 0;
}

std::optional<RegValue> RegistryStore::value(const std::string &key,
                                             const std::string &name) const {
    const auto it = keys_.find(lower(normaliseKey(key)));
    if (it == keys_.end())
        return std::nullopt;
    // The first value whose name matches, ignoring case, wins. The empty name is the unnamed
    // value.
    for (const auto &[n, v] : it->second.values)
        if (iequals(n, name))
            return v;
    return std::nullopt;
}

std::vector<std::string> RegistryStore::valueNames(const std::string &key) const {
    std::vector<std::string> names;
    const auto it = keys_.find(lower(normaliseKey(key)));
    if (it != keys_.end())
        for (const auto &[n, v] : it->second.values)
            names.push_back(n);
    return names;
}

std::vector<std::string> RegistryStore::subKeys(const std::string &key) const {
    const std::string prefix = lower(normaliseKey(key)) + "\\";
    std::vector<std::string> out;
    for (const auto &[k, entry] : keys_) {
        // Keeps only direct children, in their stored spelling. Under "A", "a\b" gives "B" but
        // "a\b\c" is skipped. The result is ordered by the lower-cased path.
        if (k.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = entry.name.substr(prefix.size());
        if (rest.find('\\') == std::string::npos)
            out.push_back(rest);
    }
    return out;
}

void RegistryStore::ensureKey(KeyMap &keys, const std::string &key) {
    // Creating a key creates its ancestors, as the registry does.
    const std::string norm = normaliseKey(key);
    size_t pos = 0;
    while (true) {
        pos = norm.find('\\', pos);
        const std::string part = pos == std::string::npos ? norm : norm.substr(0, pos);
        const std::string id = lower(part);
        // An existing key keeps the name it was first written with. Only missing levels get this
        // spelling.
        if (!keys.count(id))
            keys[id] = Key{part, {}};
        if (pos == std::string::npos)
            break;
        ++pos;
    }
}

template <typename Change>
bool RegistryStore::modify(Change change) {
    lastError_.clear();
    if (!loadError_.empty()) {
        lastError_ = "the store " + path_ + " could not be read: " + loadError_;
        return false;
    }
    if (!writable()) {
        lastError_ = "the store " + path_ + " is read-only";
        return false;
    }
    if (!makeFolders(parentFolder(path_))) {
        lastError_ = "cannot create the folder of " + path_;
        return false;
    }
    FileLock lock(path_);
    KeyMap current;
    std::string error;
    const FileStamp stamp = currentStamp();
    // The file is the one last read or written, so the in-memory keys are copied instead of
    // parsing the file again under the lock.
    if (stamp_ && *stamp_ == stamp) {
        current = keys_;  // nobody changed the file since it was read or written
    } else if (!loadFromFile(current, error)) {
        loadError_ = error;
        lastError_ = error;
        return false;
    }
    stamp_ = stamp;
    const Outcome outcome = change(current);
    // Unchanged and Failed still keep the freshly read keys, so a failed change refreshes the
    // view. Only Unchanged counts as success.
    if (outcome != Outcome::Changed) {
        // Nothing to replace: the file already holds what was asked for.
        keys_ = std::move(current);
        return outcome == Outcome::Unchanged;
    }
    if (!writeFile(current, error)) {
        lastError_ = error;
        return false;
    }
    keys_ = std::move(current);
    // The stamp is taken after the rename, so this process's own write is not taken as someone
    // else's change at the next modify.
    stamp_ = currentStamp();
    return true;
}

bool RegistryStore::createKey(const std::string &key) {
    // Checked before the lock because such a key could be stored but not written as a key line.
    if (!isValidKey(normaliseKey(key))) {
        lastError_ = "invalid key name \"" + key + "\"";
        return false;
    }
    return modify([&](KeyMap &keys) {
        // An existing key leaves the file untouched and still returns true.
        if (keys.count(lower(normaliseKey(key))))
            return Outcome::Unchanged;
        ensureKey(keys, key);
        return Outcome::Changed;
    });
}

bool RegistryStore::setValue(const std::string &key, const std::string &name, const RegValue &v) {
    return modify([&](KeyMap &keys) {
        const std::string id = lower(normaliseKey(key));
        // The key must already exist; setValue never creates it.
        if (!keys.count(id)) {
            lastError_ = "no such key " + key;
            return Outcome::Failed;
        }
        auto &values = keys[id].values;
        for (auto &[n, old] : values) {
            if (iequals(n, name)) {
                // Setting a value to what it already holds does not rewrite the file.
                if (old == v)
                    return Outcome::Unchanged;
                old = v;
                return Outcome::Changed;
            }
        }
        values.emplace_back(name, v);
        return Outcome::Changed;
    });
}

bool RegistryStore::deleteValue(const std::string &key, const std::string &name) {
    return modify([&](KeyMap &keys) {
        const auto it = keys.find(lower(normaliseKey(key)));
        if (it == keys.end())
            return Outcome::Failed;
        auto &values = it->second.values;
        const auto before = values.size();
        std::erase_if(values, [&](const auto &p) { return iequals(p.first, name); });
        // Returns Failed when the key or the value is absent, so deleting a missing value returns
        // false.
        return values.size() != before ? Outcome::Changed : Outcome::Failed;
    });
}

bool RegistryStore::deleteKey(const std::string &key) {
    return modify([&](KeyMap &keys) {
        const std::string id = lower(normaliseKey(key));
        if (!keys.count(id))
            return Outcome::Failed;
        std::erase_if(
            keys, [&](const auto &p) { return p.first == id || p.first.rfind(id + "\\", 0) == 0; });
        return Outcome::Changed;
    });
}

bool RegistryStore::loadFromFile(KeyMap &into, std::string &error) const {
    FILE *f = std::fopen(path_.c_str(), "rb");
    if (!f) {
        // A store file that does not exist yet reads as an empty store.
        if (errno == ENOENT) {
            into.clear();
            return true;
        }
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    const bool readError = std::ferror(f);
    std::fclose(f);
    if (readError) {
        error = path_ + ": read error";
        return false;
    }
    RegistryStore parsed("");
    // The scratch store's keys are cleared, so only what parse produces is returned.
    parsed.keys_.clear();
    if (!parse(text, parsed, error)) {
        error = path_ + ": " + error;
        return false;
    }
    into = std::move(parsed.keys_);
    return true;
}

bool RegistryStore::parse(const std::string &text, RegistryStore &into, std::string &error) {
    KeyMap keys;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool headerSeen = false;
    std::string current;  // lower-case id of the current key
    auto fail = [&](const std::string &why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        line = trimRight(line);
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (line.empty() || line[0] == ';')
            continue;
        if (!headerSeen) {
            // The header must be the first line that is neither blank nor a comment. Both header
            // forms are accepted on reading, but serialize always writes kHeader.
            if (line != kHeader && line != "REGEDIT4")
                return fail("not a registry file");
            headerSeen = true;
            continue;
        }
        if (line[0] == '[') {
            // Rejects "[]" and "[-...]", the key-deleting form of the format.
            if (line.back() != ']' || line.size() < 3 || line[1] == '-')
                return fail("bad key line");
            const std::string key = normaliseKey(line.substr(1, line.size() - 2));
            if (!isValidKey(key))
                return fail("bad key line");
            // A key line also creates its ancestors, so subKeys can list every level.
            ensureKey(keys, key);
            current = lower(key);
            continue;
        }
        if (current.empty())
            return fail("value outside a key");
        std::string name;
        size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;
        } else if (!unquote(line, pos, name)) {
            return fail("bad value name");
        }
        if (pos >= line.size() || line[pos] != '=')
            return fail("expected '='");
        ++pos;
        RegValue v;
        if (line.compare(pos, 6, "dword:") == 0) {
            const std::string hex = line.substr(pos + 6);
            // Exactly eight hex digits are required. For example, "dword:0000002a" reads as 42.
            if (hex.size() != 8 ||
                hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return fail("bad dword");
            v = RegValue::fromDword(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
        } else if (pos < line.size() && line[pos] == '"') {
            std::string s;
            if (!unquote(line, pos, s) || pos != line.size())
                return fail("bad string value");
            v = RegValue::fromString(s);
        } else {
            return fail("unsupported value type");
        }
        auto &values = keys[current].values;
        // A later line for the same name, ignoring case, replaces the earlier value and moves it
        // to the end of the key's list.
        std::erase_if(values, [&](const auto &p) { return iequals(p.first, name); });
        values.emplace_back(name, v);
    }
    if (!headerSeen && lineNo > 0) {
        // A file of only blank lines or comments is an empty store.
    }
    into.keys_ = std::move(keys);
    return true;
}

std::string RegistryStore::serialize() const {
    return serialize(keys_);
}

std::string RegistryStore::serialize(const KeyMap &keys) {
    std::ostringstream out;
    out << kHeader << "\n";
    // Keys are written in the order of their lower-cased paths, so a parent always comes before
    // its children. Values are written in their stored order.
    for (const auto &[id, key] : keys) {
        out << "\n[" << key.name << "]\n";
        for (const auto &[name, v] : key.values) {
            out << (name.empty() ? std::string("@") : quote(name)) << "=";
            if (v.type == RegValue::Type::Dword) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "dword:%08x", v.dword);
                out << hex << "\n";
            } else {
                out << quote(v.text) << "\n";
            }
        }
    }
    return out.str();
}

bool RegistryStore::writeFile(const KeyMap &keys, std::string &error) const {
    const std::string text = serialize(keys);
    // mkstemp makes the temporary file in the store's own folder, so the rename below stays on one
    // file system and swaps the whole file in one step.
    std::string tmp = path_ + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    ::fchmod(fd, ::stat(path_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            error = path_ + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(name.data());
            return false;
        }
        done += static_cast<size_t>(w);
    }
    // fsync runs before the rename, so the name never points at a file whose contents are not yet
    // on disk.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = path_ + ": " + std::strerror(errno);
        ::unlink(name.data());
        return false;
    }
    if (::rename(name.data(), path_.c_str()) != 0) {
        error = path_ + ": " + std::strerror(errno);
        ::unlink(name.data());
        return false;
    }
    return true;
}

}  // namespace registry
