// Whole-file reading and writing for tests, and folders that refuse to be
// written as a read-only folder or a full disk refuses.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A folder on a disk that is full, or has room for `room` bytes (rounded up
// to whole pages) and then is: files can be made there, but a write beyond
// the room fails with ENOSPC. It is a memory file system mounted over an
// empty folder in a mount namespace of a helper process of its own
// (`unshare`, as an unprivileged user may), and reached through that
// process's root, so that nothing else on the machine sees it. The helper
// ends, and the file system with it, when the object goes.
class FullDisk {
  public:
    explicit FullDisk(const std::string &emptyFolder, std::size_t room = 0) {
        std::filesystem::create_directories(emptyFolder);
        int toHelper[2], fromHelper[2];
        if (::pipe2(toHelper, O_CLOEXEC) != 0)
            return;
        if (::pipe2(fromHelper, O_CLOEXEC) != 0) {
            ::close(toHelper[0]);
            ::close(toHelper[1]);
            return;
        }
        // No room: one page, filled, so that the disk says 0 bytes free.
        const std::string script =
            room > 0 ? "mount -t tmpfs -o size=" + std::to_string(room) +
                           ",mode=0777 tmpfs \"$1\" && echo ready; exec cat"
                     : "mount -t tmpfs -o size=4k,mode=0777 tmpfs \"$1\" && "
                       "head -c 4096 /dev/zero > \"$1/.fill\" 2>/dev/null; "
                       "[ \"$(df -P \"$1\" | awk 'NR==2 {print $4}')\" = 0 ] && echo ready; "
                       "exec cat";
        const char *argv[] = {"unshare",      "--user", "--map-root-user",   "--mount", "sh", "-c",
                              script.c_str(), "sh",     emptyFolder.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toHelper[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromHelper[1], 1);
        const int spawned = ::posix_spawnp(&pid_, "unshare", &actions, nullptr,
                                           const_cast<char *const *>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toHelper[0]);
        ::close(fromHelper[1]);
        input_ = toHelper[1];
        if (spawned != 0) {
            pid_ = -1;
            ::close(fromHelper[0]);
            return;
        }
        // "ready" once the file system is mounted and full; end of output
        // (or ten seconds) when it cannot be.
        std::string said;
        pollfd wait{fromHelper[0], POLLIN, 0};
        char c;
        while (said.find('\n') == std::string::npos && ::poll(&wait, 1, 10000) == 1 &&
               ::read(fromHelper[0], &c, 1) == 1)
            said += c;
        ::close(fromHelper[0]);
        if (said == "ready\n")
            path_ = "/proc/" + std::to_string(pid_) + "/root" +
                    std::filesystem::absolute(emptyFolder).string();
    }
    ~FullDisk() {
        if (input_ >= 0)
            ::close(input_);  // the helper's cat ends, and the helper with it
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Empty when the full disk could not be made.
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    std::string path_;
};

}  // namespace testsupport
