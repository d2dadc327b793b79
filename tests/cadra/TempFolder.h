// A temporary folder removed with its files at the end of a test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace cadratest {

// Owns one fresh folder under the system temp directory for its lifetime; copying is deleted, so
// exactly one object removes it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cadra-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets the string's writable buffer.
        path_ = ::mkdtemp(pattern.data());
        path_ += '/';
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // Folder with a trailing '/'.
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + name; }

    void write(const std::string &name, const std::string &text) const {
        // The temporary stream closes, and its text is flushed, at the end of this statement.
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string read(const std::string &name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool exists(const std::string &name) const { return std::filesystem::exists(file(name)); }

  private:
    std::string path_;
};

}  // namespace cadratest
