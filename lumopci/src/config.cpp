#include "config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lumopci {

int SimConfig::boardCount() const {
    int n = 0;
    for (const auto &b : boards) n += b.present ? 1 : 0;
    return n;
}

namespace {

std::string trim(const std::string &s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::string lower(std::string s) {
    for (auto &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool parseInt(const std::string &v, long &out) {
    if (v.empty()) return false;
    char *end = nullptr;
    out = std::strtol(v.c_str(), &end, 0);
    return end && *end == '\0';
}

bool parseBool(const std::string &v, bool &out) {
    const std::string l = lower(v);
    if (l == "1" || l == "yes" || l == "true" || l == "on") return out = true, true;
    if (l == "0" || l == "no" || l == "false" || l == "off") return out = false, true;
    return false;
}

SimConfig defaultConfig() {
    SimConfig c;
    c.boards[0].present = true;
    return c;
}

}  // namespace

std::optional<SimConfig> parseConfig(const std::string &text, std::string &error) {
    SimConfig cfg;
    std::istringstream in(text);
    std::string line, section;
    int lineNo = 0;
    bool boardsGiven = false;
    auto fail = [&](const std::string &why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return fail("unterminated section header");
            section = lower(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) return fail("expected key=value");
        const std::string key = lower(trim(line.substr(0, eq)));
        const std::string value = trim(line.substr(eq + 1));
        if (section == "global" || section.empty()) {
            if (key == "boards") {
                long n = 0;
                if (!parseInt(value, n) || n < 0 || n > kMaxBoards)
                    return fail("boards must be 0.." + std::to_string(kMaxBoards));
                for (int i = 0; i < kMaxBoards; ++i) cfg.boards[i].present = i < n;
                boardsGiven = true;
            }
            continue;  // other global keys belong to later layers
        }
        if (section.rfind("board", 0) == 0) {
            long idx = 0;
            if (!parseInt(section.substr(5), idx) || idx < 1 || idx > kMaxBoards)
                return fail("unknown section [" + section + "]");
            BoardConfig &b = cfg.boards[idx - 1];
            if (key == "present") {
                if (!parseBool(value, b.present)) return fail("present must be 0 or 1");
                boardsGiven = true;
            }
            continue;
        }
        return fail("unknown section [" + section + "]");
    }
    if (!boardsGiven) cfg.boards[0].present = true;
    return cfg;
}

std::optional<SimConfig> loadConfig(std::string &error) {
    const char *path = std::getenv("LUMOPCI_CONFIG");
    if (!path || !*path) return defaultConfig();
    std::ifstream f(path);
    if (!f) {
        error = std::string("cannot read configuration ") + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    auto cfg = parseConfig(ss.str(), error);
    if (!cfg) error = std::string(path) + ": " + error;
    return cfg;
}

}  // namespace lumopci
