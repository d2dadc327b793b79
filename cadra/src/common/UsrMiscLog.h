// The control's own diagnostic log: "usrmisc.log" in the host program's
// folder, limited in size by "usrmisc.ini" and rotated into numbered backups
// (usrmisc0.log is the oldest). One lock covers rotation and writing, so
// lines from several threads stay whole.
#pragma once

#include <cstdint>
#include <istream>
#include <mutex>
#include <string>

namespace cadra {

struct LogSettings {
    std::int64_t maxSize = 50000;  // bytes
    std::int32_t backupCount = 5;
};

// Reads section "LOG" ("LOGMAX", "BACKUPNUM") of an ini file; missing or
// non-positive values fall back to the defaults.
LogSettings ReadLogSettings(const std::string &iniPath);
// The same from the file's text.
LogSettings ParseLogSettings(std::istream &ini);

class UsrMiscLog {
  public:
    static constexpr const char *kLogName = "usrmisc.log";
    static constexpr const char *kIniName = "usrmisc.ini";

    // `folder` ends with '/'; `hostName` is the host program's file name.
    UsrMiscLog(std::string folder, LogSettings settings, std::string hostName);

    // Appends one time-stamped line, rotating first when the log is full.
    // A line that cannot be written is dropped.
    void write(const std::string &message);

    const std::string &folder() const { return folder_; }
    std::string logPath() const { return folder_ + kLogName; }
    const LogSettings &settings() const { return settings_; }

  private:
    void rotate();

    std::mutex mutex_;
    std::string folder_;
    LogSettings settings_;
    std::string hostName_;
};

// Folder (with trailing '/') and file name of the running executable; empty
// when they cannot be found.
std::string HostProgramFolder();
std::string HostProgramName();

// The log of the loaded module, or null when logging is off.
UsrMiscLog *ModuleLog();
// Replaces the module log (the module installs its own at load; tests use a
// log in a temporary folder). Returns the previous one.
UsrMiscLog *SetModuleLog(UsrMiscLog *log);

}  // namespace cadra
