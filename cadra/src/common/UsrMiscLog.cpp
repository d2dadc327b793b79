/*
 * Provides the module's text log and its settings. ParseLogSettings reads LOGMAX and BACKUPNUM
 * from the [LOG] section of an ini stream. A UsrMiscLog appends time-stamped lines under a mutex
 * and rotates the file into numbered backups once it reaches maxSize. One process-wide log pointer
 * is held atomically and handed out by ModuleLog; a null pointer means nothing is logged.
 */
#include "common/UsrMiscLog.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "common/TextNumbers.h"

namespace cadra {

namespace {

std::string trim(const std::string &s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool iequals(const std::string &a, const std::string &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isRegularFile(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::atomic<UsrMiscLog *> g_moduleLog{nullptr};

}  // namespace

LogSettings ReadLogSettings(const std::string &iniPath) {
    std::ifstream in(iniPath);
    return ParseLogSettings(in);
}

// Section and key names compare without case, and a later key overrides an earlier one. Lines
// starting with ';' and lines without '=' are skipped.
LogSettings ParseLogSettings(std::istream &in) {
    LogSettings s;
    std::string line, section;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        if (!iequals(section, "LOG"))
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        if (iequals(key, "LOGMAX"))
            s.maxSize = ReadLeadingInt(value);
        if (iequals(key, "BACKUPNUM"))
            s.backupCount = ReadLeadingInt(value);
    }
    // Missing, zero or negative values fall back to 50000 bytes and 5 backups.
    if (s.maxSize <= 0)
        s.maxSize = 50000;
    if (s.backupCount <= 0)
        s.backupCount = 5;
    return s;
}

UsrMiscLog::UsrMiscLog(std::string folder, LogSettings settings, std::string hostName)
    : folder_(std::move(folder)), settings_(settings), hostName_(std::move(hostName)) {}

void UsrMiscLog::write(const std::string &message) {
    std::lock_guard lock(mutex_);
    const std::string path = logPath();
    struct stat st {};
    // Rotation happens before the append, so the new line starts a fresh file once the old one has
    // reached maxSize.
    if (::stat(path.c_str(), &st) == 0 && st.st_size >= settings_.maxSize)
        rotate();

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp is month/day/two-digit year, then the time, followed by a space.
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d ", local.tm_mon + 1,
                  local.tm_mday, local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
    // The host name is followed by a space so it does not run into the message.
    const std::string line = stamp + hostName_ + " " + message + "\n";
    if (std::FILE *f = std::fopen(path.c_str(), "a")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
}

void UsrMiscLog::rotate() {
    const std::string name = kLogName;
    // The backup base is the log name up to its first dot.
    const std::string base = name.substr(0, name.find('.'));
    DIR *dir = ::opendir(folder_.c_str());
    if (!dir)
        return;
    const std::string pattern = base + "*.log";
    int count = 0;
    while (dirent *entry = ::readdir(dir)) {
        // folder_ is joined to names without a separator, so it must end with '/' for this test
        // and the paths below to work.
        if (::fnmatch(pattern.c_str(), entry->d_name, 0) == 0 &&
            isRegularFile(folder_ + entry->d_name))
            ++count;
    }
    ::closedir(dir);

    // With 6 matching files and backupCount 5, the current log becomes base5.log. Then base0.log
    // is removed and base1..base5 move down to base0..base4.
    auto numbered = [&](int n) { return folder_ + base + std::to_string(n) + ".log"; };
    // Failed renames and deletions are ignored: the log must never stop the control.
    std::rename(logPath().c_str(), numbered(count - 1).c_str());
    if (count - 1 >= settings_.backupCount) {
        std::remove(numbered(0).c_str());
        for (int n = 1; n <= count - 1; ++n)
            std::rename(numbered(n).c_str(), numbered(n - 1).c_str());
    }
}

std::string HostProgramFolder() {
    char buf[4096];
    // readlink does not add a terminator, so the text is built from the returned length n.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string HostProgramName() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, static_cast<size_t>(n));
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is returned.
    return path.substr(path.rfind('/') + 1);
}

UsrMiscLog *ModuleLog() {
    return g_moduleLog.load();
}

// Returns the previous pointer so the caller can restore or dispose of it.
UsrMiscLog *SetModuleLog(UsrMiscLog *log) {
    return g_moduleLog.exchange(log);
}

}  // namespace cadra
