// The start time of a block as its three texts (date-time "YYMMDDhhmmss",
// milliseconds, sub-millisecond counts), given here as the lines of the
// input: reading either gives a valid time whose text form reads back to the
// same time, or refuses it with the reading error; short texts never fail.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "common/DateTime.h"
#include "common/TextNumbers.h"

using namespace cadra;

namespace {

bool sameTime(const AbsTime &a, const AbsTime &b) {
    const YMDhms &x = a.ymdhms, &y = b.ymdhms;
    return x.year == y.year && x.month == y.month && x.day == y.day && x.hour == y.hour &&
           x.minute == y.minute && x.second == y.second && a.millisecond == b.millisecond &&
           a.count == b.count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    std::string texts[3];
    size_t at = 0;
    for (int i = 0; i < 3 && at <= input.size(); ++i) {
        const size_t end = std::min(input.find('\n', at), input.size());
        texts[i] = input.substr(at, end - at);
        at = end + 1;
    }
    const bool complete = texts[0].size() >= 12 && !texts[1].empty() && !texts[2].empty();

    AbsTime t;
    try {
        t = AbsTime::fromTexts(texts[0], texts[1], texts[2]);
    } catch (const AbsTime::Invalid_arg &e) {
        FUZZ_CHECK(complete);
        FUZZ_CHECK(e.code() == kAbsTimeReadInvalid && e.line() == kAbsTimeReadLine);
        return 0;
    }
    FUZZ_CHECK(t.isValid());
    if (!complete)
        FUZZ_CHECK(sameTime(t, AbsTime()));

    // "YYMMDDhhmmss mmm ccc" reads back to the same time.
    const auto parts = SplitRuns(t.text(), ' ');
    FUZZ_CHECK(parts.size() == 3 && parts[0].size() == 12);
    const AbsTime again = AbsTime::fromTexts(parts[0], parts[1], parts[2]);
    FUZZ_CHECK(sameTime(again, t));

    // A valid time is taken over by assignment, field for field.
    AbsTime copy;
    copy = t;
    FUZZ_CHECK(sameTime(copy, t));
    YMDhms date;
    date = t.ymdhms;
    FUZZ_CHECK(date.day == t.ymdhms.day && date.second == t.ymdhms.second);
    return 0;
}
