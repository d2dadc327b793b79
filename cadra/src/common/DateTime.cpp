/*
 * Checks and converts block time stamps. Assignment and fromTexts test the value with isValid.
 * Invalid content is first logged through ReportDateTimeError and then raises the type's
 * Invalid_arg. The log line is skipped when no module log is set. text() writes the three texts
 * that fromTexts reads back.
 */
#include "common/DateTime.h"

#include <cstdio>

#include "common/TextNumbers.h"
#include "common/UsrMiscLog.h"

namespace cadra {

std::string DateTimeErrorText(std::uint32_t code, int line) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " line:%d, code:0x%08X", line, static_cast<unsigned>(code));
    return std::string(kDateTimeSource) + buf;
}

void ReportDateTimeError(std::uint32_t code, int line) {
    if (UsrMiscLog *log = ModuleLog())
        log->write(DateTimeErrorText(code, line));
}

// Applied to the two-digit year as stored, so year 0 counts as leap (0 % 400 == 0), and so does
// 24.
bool YMDhms::isLeapYear(std::int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int32_t YMDhms::daysInMonth(std::int32_t year, std::int32_t month) {
    // Index 0 holds the length of a whole year for the day-of-year form (month 0).
    static constexpr std::int32_t kDays[13] = {365, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 0 || month > 12)
        return 0;
    const bool leap = isLeapYear(year);
    if (month == 0)
        return kDays[0] + (leap ? 1 : 0);
    if (month == 2)
        return kDays[2] + (leap ? 1 : 0);
    return kDays[month];
}

bool YMDhms::isValid() const {
    if (month < 0 || month > 12)
        return false;
    // Day 0 passes, so the all-zero value is valid.
    if (day < 0 || day > daysInMonth(year, month))
        return false;
    // Hours are checked against 59 like minutes and seconds.
    auto sixty = [](std::int32_t v) { return v >= 0 && v <= 59; };
    return sixty(hour) && sixty(minute) && sixty(second);
}

YMDhms &YMDhms::operator=(const YMDhms &other) {
    // Checking before any field is copied leaves the target unchanged when it throws.
    if (!other.isValid()) {
        ReportDateTimeError(kYmdhmsAssignInvalid, kYmdhmsAssignLine);
        throw Invalid_arg(kYmdhmsAssignInvalid, kYmdhmsAssignLine);
    }
    year = other.year;
    month = other.month;
    day = other.day;
    hour = other.hour;
    minute = other.minute;
    second = other.second;
    return *this;
}

bool AbsTime::isValid() const {
    return ymdhms.isValid() && millisecond >= 0 && millisecond <= 999 && count >= 0 &&
           count < kCountsPerMillisecond;
}

AbsTime &AbsTime::operator=(const AbsTime &other) {
    if (!other.isValid()) {
        ReportDateTimeError(kAbsTimeAssignInvalid, kAbsTimeAssignLine);
        throw Invalid_arg(kAbsTimeAssignInvalid, kAbsTimeAssignLine);
    }
    ymdhms = other.ymdhms;
    millisecond = other.millisecond;
    count = other.count;
    return *this;
}

AbsTime AbsTime::fromTexts(const std::string &dateTime, const std::string &millisecond,
                           const std::string &count) {
    AbsTime t;
    // Shorter or missing texts skip reading and leave all zeros, which isValid accepts. Such input
    // does not throw.
    if (dateTime.size() >= 12 && !millisecond.empty() && !count.empty()) {
        // Each field is two characters: "240315101500" gives year 24, month 3, day 15, 10:15:00.
        auto pair = [&](size_t at) { return ReadLeadingInt(dateTime.substr(at, 2)); };
        t.ymdhms.year = pair(0);
        t.ymdhms.month = pair(2);
        t.ymdhms.day = pair(4);
        t.ymdhms.hour = pair(6);
        t.ymdhms.minute = pair(8);
        t.ymdhms.second = pair(10);
        t.millisecond = ReadLeadingInt(millisecond);
        t.count = ReadLeadingInt(count);
    }
    if (!t.isValid()) {
        ReportDateTimeError(kAbsTimeReadInvalid, kAbsTimeReadLine);
        throw Invalid_arg(kAbsTimeReadInvalid, kAbsTimeReadLine);
    }
    return t;
}

std::string AbsTime::text() const {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d%02d%02d %03d %03d", ymdhms.year, ymdhms.month,
                  ymdhms.day, ymdhms.hour, ymdhms.minute, ymdhms.second, millisecond, count);
    return buf;
}

}  // namespace cadra
