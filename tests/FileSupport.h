// Whole-file reading and writing for tests, and folders and files that
// refuse to be written as a read-only folder or a full disk refuses.
#pragma once

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline std::string readFile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string &path, const std::string &text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

// While alive, this thread cannot write into the folder: it may only be
// read and searched. A process running as root passes over permissions, so
// this thread then also takes an unprivileged user's file-system identity
// (the folders above are opened for searching by group and others, so that
// the folder is still reached whichever group counts). Everything else of
// the process is untouched.
class NoWriteAccess {
  public:
    explicit NoWriteAccess(const std::string &folder) {
        namespace fs = std::filesystem;
        keep(folder, 0555);
        for (fs::path p = fs::absolute(folder).parent_path(); p != p.root_path();
             p = p.parent_path()) {
            struct stat st {};
            constexpr mode_t search = S_IXGRP | S_IXOTH;
            if (::stat(p.c_str(), &st) == 0 && (st.st_mode & search) != search)
                keep(p.string(), (st.st_mode & 07777) | search);
        }
        if (::geteuid() == 0)
            oldFsuid_ = ::setfsuid(kNobody);
    }
    ~NoWriteAccess() {
        if (oldFsuid_ >= 0)
            ::setfsuid(static_cast<uid_t>(oldFsuid_));
        for (auto it = modes_.rbegin(); it != modes_.rend(); ++it)
            ::chmod(it->first.c_str(), it->second);
    }
    NoWriteAccess(const NoWriteAccess &) = delete;
    NoWriteAccess &operator=(const NoWriteAccess &) = delete;

  private:
    static constexpr uid_t kNobody = 65534;
    void keep(const std::string &path, mode_t mode) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return;
        modes_.emplace_back(path, st.st_mode & 07777);
        ::chmod(path.c_str(), mode);
    }
    std::vector<std::pair<std::string, mode_t>> modes_;
    int oldFsuid_ = -1;
};

// Makes path a link to /dev/full: every write into it fails with ENOSPC, as
// on a full disk. False when the link could not be made.
inline bool linkToFullDisk(const std::string &path) {
    std::error_code ec;
    std::filesystem::create_symlink("/dev/full", path, ec);
    return !ec;
}

}  // namespace testsupport
