// Time stamps of recording blocks: a calendar date with time of day
// (YMDhms) and the same with milliseconds and sub-millisecond counts
// (AbsTime). Out-of-range content raises the type's Invalid_arg after one
// line has been written to the module log.
#pragma once

#include <cstdint>
#include <string>

namespace cadra {

// Source name used in error reports of this module.
inline constexpr const char *kDateTimeSource = "common/datetime";

// Error codes and the source lines they are reported with.
inline constexpr std::uint32_t kYmdhmsAssignInvalid = 0x00030001;
inline constexpr int kYmdhmsAssignLine = 198;
inline constexpr std::uint32_t kAbsTimeReadInvalid = 0x00030004;
inline constexpr int kAbsTimeReadLine = 429;
inline constexpr std::uint32_t kAbsTimeAssignInvalid = 0x00030006;
inline constexpr int kAbsTimeAssignLine = 481;

// Sub-millisecond counts per millisecond.
inline constexpr std::int32_t kCountsPerMillisecond = 840;

// The error of both time types: carries the code and source line reported.
class DateTimeError {
  public:
    DateTimeError(std::uint32_t code, int line) : code_(code), line_(line) {}
    std::uint32_t code() const { return code_; }
    int line() const { return line_; }

  private:
    std::uint32_t code_;
    int line_;
};

// Writes " line:%d, code:0x%08X" after the source name to the module log.
void ReportDateTimeError(std::uint32_t code, int line);
// The text of such a report (exposed for tests).
std::string DateTimeErrorText(std::uint32_t code, int line);

struct YMDhms {
    class Invalid_arg : public DateTimeError {
        using DateTimeError::DateTimeError;
    };

    std::int32_t year = 0;   // two digits as given
    std::int32_t month = 0;  // 0 = day-of-year form
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;

    YMDhms() = default;
    YMDhms(std::int32_t y, std::int32_t mo, std::int32_t d, std::int32_t h, std::int32_t mi,
           std::int32_t s)
        : year(y), month(mo), day(d), hour(h), minute(mi), second(s) {}
    YMDhms(const YMDhms &) = default;
    // Takes over another value after checking it; invalid content is
    // reported and raises Invalid_arg (the target is left unchanged).
    YMDhms &operator=(const YMDhms &other);

    bool isValid() const;
    static bool isLeapYear(std::int32_t year);
    // Days allowed in `month` (0 = day of year) of `year`; 0 for a bad month.
    static std::int32_t daysInMonth(std::int32_t year, std::int32_t month);
};

struct AbsTime {
    class Invalid_arg : public DateTimeError {
        using DateTimeError::DateTimeError;
    };

    YMDhms ymdhms;
    std::int32_t millisecond = 0;  // 0..999
    std::int32_t count = 0;        // 0..839 sub-millisecond counts

    AbsTime() = default;
    AbsTime(const AbsTime &) = default;
    AbsTime &operator=(const AbsTime &other);

    // Reads "YYMMDDhhmmss", milliseconds and counts. Shorter or empty texts
    // leave the value all zero. Invalid content is reported and raises
    // Invalid_arg.
    static AbsTime fromTexts(const std::string &dateTime, const std::string &millisecond,
                             const std::string &count);

    bool isValid() const;
    // "YYMMDDhhmmss mmm ccc", the three texts fromTexts reads.
    std::string text() const;
};

}  // namespace cadra
