// The diagnostic log's "usrmisc.ini": whatever the file holds, the settings
// read are a positive size and backup count, and settings written in the
// file's form read back the same; a "LOG" section appended to any file
// decides both values.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "common/UsrMiscLog.h"

using namespace cadra;

namespace {

LogSettings parse(const std::string &text) {
    std::istringstream in(text);
    return ParseLogSettings(in);
}

std::string written(const LogSettings &s) {
    return "[LOG]\nLOGMAX=" + std::to_string(s.maxSize) +
           "\nBACKUPNUM=" + std::to_string(s.backupCount) + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const LogSettings s = parse(text);
    FUZZ_CHECK(s.maxSize > 0 && s.backupCount > 0);

    const LogSettings again = parse(written(s));
    FUZZ_CHECK(again.maxSize == s.maxSize && again.backupCount == s.backupCount);

    const LogSettings last = parse(text + "\n" + written({1234, 3}));
    FUZZ_CHECK(last.maxSize == 1234 && last.backupCount == 3);
    return 0;
}
