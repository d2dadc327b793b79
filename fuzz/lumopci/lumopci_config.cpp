// The simulation's INI reader: any text either fails with "line N: ..." or
// yields a configuration whose every field is in its range, and which,
// written out again as INI, reads back to the same configuration.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config.h"

using lumopci::BoardConfig;
using lumopci::HeadModel;
using lumopci::SimConfig;

namespace {

// Prints the named property before aborting, so a crash report says which property the input
// broke.
void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

// Accepts only real days from 2000 to 2099. In that range every year divisible by 4 is a leap
// year, so 2024-02-29 passes (28 + 1) and 2023-02-29 fails. The day lookup runs only after the
// month is checked to be 1..12, so the index into the table stays in bounds.
bool realDay(int y, int m, int d) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return y >= 2000 && y <= 2099 && m >= 1 && m <= 12 && d >= 1 &&
           d <= days[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
}

// Checks all kMaxBoards boards, not only the present ones, so the fields of absent boards must
// also lie in their ranges.
void checkRanges(const SimConfig &c) {
    check(c.boardCount() >= 0 && c.boardCount() <= lumopci::kMaxBoards, "board count");
    check(c.autoTriggerMs >= 0 && c.autoTriggerMs <= 3600000, "auto_trigger_ms range");
    check(c.eepromWriteMs >= 0 && c.eepromWriteMs <= 1000, "eeprom_write_ms range");
    for (int i = 0; i < lumopci::kMaxBoards; ++i) {
        const BoardConfig &b = c.boards[i];
        // A memoryMiB of 0 means no size was given; written() leaves that key out.
        check(b.memoryMiB == 0 || (b.memoryMiB >= 1 && b.memoryMiB <= 65536), "memory_mib range");
        check(b.head.columnOffset >= 0 && b.head.columnOffset <= 63, "column_offset range");
        check(b.head.modelName.size() <= 5 && b.head.serial.size() <= 4, "text lengths");
        check(realDay(b.head.year, b.head.month, b.head.day), "date is a real day");
        check(b.head.rawInfo.empty() ||
                  (b.head.rawInfo.size() >= 91 && b.head.rawInfo.size() <= 4096),
              "info_hex length");
        // Whatever rawInfo holds, the information memory built for each board must come to exactly
        // 4096 bytes.
        check(lumopci::buildInfoMemory(b.head, i).size() == 4096, "information memory size");
    }
}

// Writes two lowercase digits per byte, high nibble first, so the byte 0xA3 becomes "a3".
std::string hex(const std::vector<uint8_t> &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// The configuration as INI text, every key given.
std::string written(const SimConfig &c) {
    // Writes every key except memory_mib, memory_file and info_hex, which are left out when they
    // are 0 or empty. For same() to pass, the reader must then leave those fields 0 or empty.
    std::string s = "[global]\n";
    s += std::string("serial_timing=") +
         (c.serialTiming == lumopci::SerialTiming::Real ? "real" : "instant") + "\n";
    s += "auto_trigger_ms=" + std::to_string(c.autoTriggerMs) + "\n";
    s += "eeprom_write_ms=" + std::to_string(c.eepromWriteMs) + "\n";
    for (int i = 0; i < lumopci::kMaxBoards; ++i) {
        const BoardConfig &b = c.boards[i];
        char date[32];
        // A year of 2000..2099 with two-digit month and day gives ten characters, well within the
        // buffer.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", b.head.year, b.head.month, b.head.day);
        // Section names count from 1, so board index 0 is written as [board1].
        s += "[board" + std::to_string(i + 1) + "]\n";
        s += std::string("present=") + (b.present ? "1" : "0") + "\n";
        s += std::string("model=") + (b.head.model == HeadModel::M512 ? "512" : "1280") + "\n";
        s += std::string("colour=") + (b.head.colour ? "1" : "0") + "\n";
        s += std::string("answers=") + (b.head.answers ? "1" : "0") + "\n";
        if (b.memoryMiB > 0)
            s += "memory_mib=" + std::to_string(b.memoryMiB) + "\n";
        if (!b.memoryFile.empty())
            s += "memory_file=" + b.memoryFile + "\n";
        s += "column_offset=" + std::to_string(b.head.columnOffset) + "\n";
        s += "model_name=" + b.head.modelName + "\n";
        s += "serial=" + b.head.serial + "\n";
        s += std::string("date=") + date + "\n";
        if (!b.head.rawInfo.empty())
            s += "info_hex=" + hex(b.head.rawInfo) + "\n";
    }
    return s;
}

// Compares every field that written() emits, so any field lost or changed in the round trip makes
// the configuration differ.
bool same(const SimConfig &a, const SimConfig &b) {
    if (a.serialTiming != b.serialTiming || a.autoTriggerMs != b.autoTriggerMs ||
        a.eepromWriteMs != b.eepromWriteMs)
        return false;
    for (int i = 0; i < lumopci::kMaxBoards; ++i) {
        const BoardConfig &x = a.boards[i], &y = b.boards[i];
        if (x.present != y.present || x.memoryMiB != y.memoryMiB || x.memoryFile != y.memoryFile ||
            x.head.model != y.head.model || x.head.colour != y.head.colour ||
            x.head.answers != y.head.answers || x.head.columnOffset != y.head.columnOffset ||
            x.head.modelName != y.head.modelName || x.head.serial != y.head.serial ||
            x.head.year != y.head.year || x.head.month != y.head.month ||
            x.head.day != y.head.day || x.head.rawInfo != y.head.rawInfo)
            return false;
    }
    return true;
}

}  // namespace

// A refused text only has to name its line. An accepted one must be in range, and its written form
// must read back equal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::string error;
    const auto cfg = lumopci::parseConfig(text, error);
    if (!cfg) {
        // rfind with position 0 tests that the error starts with "line ".
        check(error.rfind("line ", 0) == 0, "a refusal names its line");
        return 0;
    }
    checkRanges(*cfg);
    const std::string out = written(*cfg);
    // Reuses error, because only success matters here; a refusal of the reader's own output
    // already breaks the next check.
    const auto again = lumopci::parseConfig(out, error);
    check(again.has_value(), "the written configuration reads back");
    check(same(*cfg, *again), "the written configuration reads back the same");
    return 0;
}
