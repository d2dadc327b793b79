/*
 * Reads the simulator's INI-style configuration and builds each head's information memory image.
 * parseConfig walks the lines, tracks the current section and passes each key=value to
 * applyGlobalKey or applyBoardKey. Those validate through the small parsers and return an error
 * text, and the first error stops parsing with its line number. loadConfig takes the path from
 * LUMOPCI_CONFIG, falls back to a single board when it is unset or empty, and resolves relative
 * file paths against the configuration's folder. buildInfoMemory lays head fields out as
 * fixed-width text unless raw bytes are given.
 */
#include "config.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumopci {

// Counts present boards wherever they sit in the array, so boards 1 and 3 alone count as 2.
int SimConfig::boardCount() const {
    int n = 0;
    for (const auto &b : boards)
        n += b.present ? 1 : 0;
    return n;
}

namespace {

// Size of the information memory image; a longer info_hex is rejected.
constexpr size_t kInfoMemoryBytes = 4096;
// Bytes 0..90 hold the text fields and are the shortest info_hex accepted.
constexpr size_t kInfoBytesUsed = 91;

// Strips whitespace at both ends; an all-space line becomes empty.
std::string trim(const std::string &s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

std::string lower(std::string s) {
    // The unsigned char cast keeps tolower defined for bytes above 127.
    for (auto &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A decimal number within [min, max]; no sign but '-', no other base, no
// value that does not fit.
bool parseNumber(const std::string &v, long min, long max, long &out) {
    long value = 0;
    const char *end = v.data() + v.size();
    // from_chars takes a leading '-' but not '+' or spaces. ptr != end rejects trailing text such
    // as "12x", and out is untouched on any failure.
    const auto [ptr, ec] = std::from_chars(v.data(), end, value, 10);
    if (v.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        return false;
    out = value;
    return true;
}

// The digits of a date part: only digits, count between minDigits and
// maxDigits.
bool datePart(const std::string &v, size_t minDigits, size_t maxDigits, int &out) {
    // With 4..4 digits, "2024" yields 2024 while "24" or "20a4" fail.
    if (v.size() < minDigits || v.size() > maxDigits)
        return false;
    out = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

bool parseBool(const std::string &v, bool &out) {
    const std::string l = lower(v);
    // The comma expression stores the value and then reports success; spellings match in any case.
    if (l == "1" || l == "yes" || l == "true" || l == "on")
        return out = true, true;
    if (l == "0" || l == "no" || l == "false" || l == "off")
        return out = false, true;
    return false;
}

// Whitespace anywhere is ignored, so "0A 1b" gives {0x0A, 0x1B}. An odd digit count fails before
// out is cleared, but a bad digit fails after it.
bool parseHexBytes(const std::string &v, std::vector<uint8_t> &out) {
    std::string digits;
    for (char c : v)
        if (!std::isspace(static_cast<unsigned char>(c)))
            digits += c;
    if (digits.size() % 2 != 0)
        return false;
    out.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(digits[i])) ||
            !std::isxdigit(static_cast<unsigned char>(digits[i + 1])))
            return false;
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return true;
}

// "YYYY-MM-DD" (month and day may have one digit), a day that exists; the
// memory keeps two year digits, so 2000..2099.
bool parseDate(const std::string &v, HeadConfig &h) {
    const size_t a = v.find('-');
    // b is npos when a is, so one check covers a missing first or second dash. For "2024-2-29": a
    // = 4, b = 6, y = 2024, m = 2, d = 29, accepted as a leap day. "2023-02-29" is rejected.
    const size_t b = a == std::string::npos ? a : v.find('-', a + 1);
    if (b == std::string::npos)
        return false;
    int y = 0, m = 0, d = 0;
    if (!datePart(v.substr(0, a), 4, 4, y) || !datePart(v.substr(a + 1, b - a - 1), 1, 2, m) ||
        !datePart(v.substr(b + 1), 1, 2, d))
        return false;
    if (y < 2000 || y > 2099 || m < 1 || m > 12 || d < 1)
        return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = y % 4 == 0;  // in 2000..2099 every fourth year, 2000 included
    if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    // Fields change only when the whole date is valid.
    h.year = y, h.month = m, h.day = d;
    return true;
}

// Applies one [boardN] key; returns an error text or "" when accepted.
std::string applyBoardKey(BoardConfig &b, const std::string &key, const std::string &value) {
    HeadConfig &h = b.head;
    long n = 0;
    if (key == "present")
        return parseBool(value, b.present) ? "" : "present must be 0 or 1";
    if (key == "model") {
        // Matches the trimmed value exactly, so "0512" or "M512" are rejected.
        if (value == "1280")
            return h.model = HeadModel::M1280, "";
        if (value == "512")
            return h.model = HeadModel::M512, "";
        return "model must be 1280 or 512";
    }
    if (key == "colour" || key == "color") {
        const std::string l = lower(value);
        // Both mono spellings are tested case-insensitively before falling back to the 1/0 forms.
        if (l == "mono" || l == "monochrome")
            return h.colour = false, "";
        return parseBool(value, h.colour) ? "" : "colour must be 1 or 0";
    }
    if (key == "answers")
        return parseBool(value, h.answers) ? "" : "answers must be 1 or 0";
    if (key == "memory_mib") {
        if (!parseNumber(value, 1, 65536, n))
            return "memory_mib must be 1..65536";
        // The comma expression stores the value and then returns "" as the accepted result.
        return b.memoryMiB = n, "";
    }
    if (key == "memory_file") {
        if (value.empty())
            return "memory_file needs a path";
        return b.memoryFile = value, "";
    }
    if (key == "info_file") {
        if (value.empty())
            return "info_file needs a path";
        return h.infoFile = value, "";
    }
    if (key == "column_offset") {
        if (!parseNumber(value, 0, 63, n))
            return "column_offset must be 0..63";
        return h.columnOffset = static_cast<int>(n), "";
    }
    if (key == "model_name") {
        // The limit equals the width putText gives the name (bytes 0..4); the serial below gets 4
        // (bytes 10..13).
        if (value.size() > 5)
            return "model_name has at most 5 characters";
        return h.modelName = value, "";
    }
    if (key == "serial") {
        if (value.size() > 4)
            return "serial has at most 4 characters";
        return h.serial = value, "";
    }
    if (key == "date")
        return parseDate(value, h) ? ""
                                   : "date must be YYYY-MM-DD, a day that exists in 2000..2099";
    if (key == "info_hex") {
        if (!parseHexBytes(value, h.rawInfo) || h.rawInfo.size() < kInfoBytesUsed ||
            h.rawInfo.size() > kInfoMemoryBytes)
            return "info_hex must hold 91 to 4096 bytes as hexadecimal digits";
        return "";
    }
    return "unknown key '" + key + "'";
}

std::string applyGlobalKey(SimConfig &cfg, const std::string &key, const std::string &value,
                           bool &boardsGiven) {
    long n = 0;
    if (key == "boards") {
        if (!parseNumber(value, 0, kMaxBoards, n))
            return "boards must be 0.." + std::to_string(kMaxBoards);
        // Marks the first n boards present and the rest absent. A later present key can still
        // change a board, since keys apply in file order.
        for (int i = 0; i < kMaxBoards; ++i)
            cfg.boards[i].present = i < n;
        // Stops parseConfig from forcing board 1 present.
        boardsGiven = true;
        return "";
    }
    if (key == "serial_timing") {
        const std::string l = lower(value);
        if (l == "instant")
            return cfg.serialTiming = SerialTiming::Instant, "";
        if (l == "real")
            return cfg.serialTiming = SerialTiming::Real, "";
        return "serial_timing must be instant or real";
    }
    if (key == "auto_trigger_ms") {
        if (!parseNumber(value, 0, 3600000, n))
            return "auto_trigger_ms must be 0..3600000";
        return cfg.autoTriggerMs = static_cast<int>(n), "";
    }
    if (key == "eeprom_write_ms") {
        if (!parseNumber(value, 0, 1000, n))
            return "eeprom_write_ms must be 0..1000";
        return cfg.eepromWriteMs = static_cast<int>(n), "";
    }
    return "unknown key '" + key + "'";
}

void putText(std::vector<uint8_t> &mem, size_t at, size_t width, const std::string &text) {
    for (size_t i = 0; i < width; ++i)
        mem[at + i] = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
}

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

}  // namespace

std::optional<SimConfig> parseConfig(const std::string &text, std::string &error) {
    SimConfig cfg;
    std::istringstream in(text);
    std::string line, section;
    int lineNo = 0;
    bool boardsGiven = false;
    // Prefixes the reason with the current line number and returns an empty SimConfig optional.
    auto fail = [&](const std::string &why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        line = trim(line);
        // Comments are recognised only at the start of a trimmed line; text after a value is kept
        // as part of it.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            // A lone "[" fails here because its last character is not ']'; "[]" passes and yields
            // an empty section, rejected below.
            if (line.back() != ']')
                return fail("unterminated section header");
            section = lower(trim(line.substr(1, line.size() - 2)));
            // Only the "board" prefix is checked here. The number is checked at the section's
            // first key, so a bad board section with no keys passes.
            if (section != "global" && section.rfind("board", 0) != 0)
                return fail("unknown section [" + section + "]");
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            return fail("expected key=value");
        const std::string key = lower(trim(line.substr(0, eq)));
        const std::string value = trim(line.substr(eq + 1));
        std::string why;
        // Keys before any section header are global.
        if (section == "global" || section.empty()) {
            why = applyGlobalKey(cfg, key, value, boardsGiven);
        } else {
            long idx = 0;
            // "board3" yields 3, which addresses boards[2]; numbering in the file starts at 1.
            if (!parseNumber(section.substr(5), 1, kMaxBoards, idx))
                return fail("unknown section [" + section + "]");
            why = applyBoardKey(cfg.boards[idx - 1], key, value);
            // An accepted present key also counts, so board 1 is not forced on.
            if (why.empty() && key == "present")
                boardsGiven = true;
        }
        if (!why.empty())
            return fail(why);
    }
    // Without a boards or present key, board 1 alone is present.
    if (!boardsGiven)
        cfg.boards[0].present = true;
    return cfg;
}

std::optional<SimConfig> loadConfig(std::string &error) {
    const char *path = std::getenv("LUMOPCI_CONFIG");
    // An unset or empty variable gives the defaults with board 1 present, not an error.
    if (!path || !*path) {
        SimConfig c;
        c.boards[0].present = true;
        return c;
    }
    std::ifstream f(path);
    if (!f) {
        error = std::string("cannot read configuration ") + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    auto cfg = parseConfig(ss.str(), error);
    if (!cfg) {
        error = std::string(path) + ": " + error;
        return cfg;
    }
    // Memory files named relative to the configuration live beside it.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (auto &b : cfg->boards)
        if (!b.memoryFile.empty() && std::filesystem::path(b.memoryFile).is_relative())
            b.memoryFile = (folder / b.memoryFile).string();
    for (auto &b : cfg->boards)
        if (!b.head.infoFile.empty() && std::filesystem::path(b.head.infoFile).is_relative())
            b.head.infoFile = (folder / b.head.infoFile).string();
    return cfg;
}

std::vector<uint8_t> buildInfoMemory(const HeadConfig &head, int boardIndex) {
    // Unprogrammed cells of a serial EEPROM read as 0xFF.
    std::vector<uint8_t> mem(kInfoMemoryBytes, 0xFF);
    // Raw bytes overwrite the start and the rest stays 0xFF; the field settings below are ignored.
    // parseConfig limits info_hex to 4096 bytes, which fits mem.
    if (!head.rawInfo.empty()) {
        std::copy(head.rawInfo.begin(), head.rawInfo.end(), mem.begin());
        return mem;
    }
    // Filling bytes 0..90 with spaces makes the gaps between fields (8..9 and 20..90) read as
    // spaces.
    std::fill(mem.begin(), mem.begin() + kInfoBytesUsed, ' ');
    putText(mem, 0, 5, head.modelName);
    putText(mem, 5, 2, head.model == HeadModel::M512 ? "02" : "13");
    putText(mem, 7, 1, head.colour ? "C" : "M");
    const std::string serial =
        head.serial.empty() ? "S00" + std::to_string(boardIndex + 1) : head.serial;
    putText(mem, 10, 4, serial);
    // Month, day and year sit at 14, 16 and 18, where CameraHead::usesNewScheme reads two digits
    // each; twoDigits turns 2024 into "24".
    putText(mem, 14, 2, twoDigits(head.month));
    putText(mem, 16, 2, twoDigits(head.day));
    putText(mem, 18, 2, twoDigits(head.year));
    return mem;
}

}  // namespace lumopci
