/*
 * Checks the calendar date-time value and the time built on it from a millisecond and a count. It
 * covers which field combinations are valid, how the three texts are read and written back, and
 * which input raises Invalid_arg. Errors are reported to the module log installed with
 * SetModuleLog. The fixture points that log at a temporary folder and restores the previous log
 * afterwards, so the tests can look for the source line and code of each error.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "common/DateTime.h"
#include "common/UsrMiscLog.h"

namespace {

using cadra::AbsTime;
using cadra::YMDhms;

struct ValidityCase {
    const char *name;
    YMDhms value;
    bool valid;
};

class CadraYmdhmsValidity : public testing::TestWithParam<ValidityCase> {};

// Hours, minutes and seconds accept 0..59, and day 0 is accepted. Month 0 turns the day into a day
// of the year, up to 366 in a leap year. Years 4, 0 and 2000 count as leap; 5 and 1900 do not.
TEST_P(CadraYmdhmsValidity, FollowsTheCalendarRules) {
    EXPECT_EQ(GetParam().value.isValid(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CadraYmdhmsValidity,
    testing::Values(ValidityCase{"AllZero", {0, 0, 0, 0, 0, 0}, true},
                    ValidityCase{"Ordinary", {98, 7, 15, 12, 30, 45}, true},
                    ValidityCase{"Hour30Accepted", {98, 7, 15, 30, 0, 0}, true},
                    ValidityCase{"Hour59Accepted", {98, 7, 15, 59, 0, 0}, true},
                    ValidityCase{"Hour60Rejected", {98, 7, 15, 60, 0, 0}, false},
                    ValidityCase{"Minute60Rejected", {98, 7, 15, 12, 60, 0}, false},
                    ValidityCase{"Second60Rejected", {98, 7, 15, 12, 0, 60}, false},
                    ValidityCase{"NegativeHour", {98, 7, 15, -1, 0, 0}, false},
                    ValidityCase{"Month13", {98, 13, 1, 0, 0, 0}, false},
                    ValidityCase{"MonthNegative", {98, -1, 1, 0, 0, 0}, false},
                    ValidityCase{"Day0", {98, 5, 0, 0, 0, 0}, true},
                    ValidityCase{"DayNegative", {98, 5, -1, 0, 0, 0}, false},
                    ValidityCase{"April31", {98, 4, 31, 0, 0, 0}, false},
                    ValidityCase{"May31", {98, 5, 31, 0, 0, 0}, true},
                    ValidityCase{"Feb29LeapYear04", {4, 2, 29, 0, 0, 0}, true},
                    ValidityCase{"Feb29Year05", {5, 2, 29, 0, 0, 0}, false},
                    ValidityCase{"Feb29Year00CountsAsLeap", {0, 2, 29, 0, 0, 0}, true},
                    ValidityCase{"Feb29Year1900", {1900, 2, 29, 0, 0, 0}, false},
                    ValidityCase{"Feb29Year2000", {2000, 2, 29, 0, 0, 0}, true},
                    ValidityCase{"DayOfYear366In04", {4, 0, 366, 0, 0, 0}, true},
                    ValidityCase{"DayOfYear366In05", {5, 0, 366, 0, 0, 0}, false},
                    ValidityCase{"DayOfYear365In05", {5, 0, 365, 0, 0, 0}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// millisecond must lie in 0..999 and count in 0..839, so 1000, -1 and 840 each make the time
// invalid.
TEST(CadraAbsTime, MillisecondAndCountLimits) {
    AbsTime t;
    t.millisecond = 999;
    t.count = 839;
    EXPECT_TRUE(t.isValid());
    t.count = 840;
    EXPECT_FALSE(t.isValid());
    t.count = 0;
    t.millisecond = 1000;
    EXPECT_FALSE(t.isValid());
    t.millisecond = -1;
    EXPECT_FALSE(t.isValid());
}

// Collects what the time module reports into a log in a temporary folder.
class CadraDateTimeWithLog : public testing::Test {
  protected:
    void SetUp() override { previous_ = cadra::SetModuleLog(&log_); }
    void TearDown() override { cadra::SetModuleLog(previous_); }
    std::string logText() const { return folder_.read("usrmisc.log"); }

    // folder_ is declared before log_, and members are initialised in declaration order, so the
    // folder already exists when the log is built inside it.
    cadratest::TempFolder folder_;
    cadra::UsrMiscLog log_{folder_.path(), cadra::LogSettings{}, "host"};
    cadra::UsrMiscLog *previous_ = nullptr;
};

TEST_F(CadraDateTimeWithLog, ReadsTheThreeTexts) {
    // The first text holds two digits each for year, month, day, hour, minute and second. text()
    // joins the three parts with spaces, and a valid read leaves the log empty.
    const AbsTime t = AbsTime::fromTexts("040229235958", "123", "456");
    EXPECT_EQ(t.ymdhms.year, 4);
    EXPECT_EQ(t.ymdhms.month, 2);
    EXPECT_EQ(t.ymdhms.day, 29);
    EXPECT_EQ(t.ymdhms.hour, 23);
    EXPECT_EQ(t.ymdhms.minute, 59);
    EXPECT_EQ(t.ymdhms.second, 58);
    EXPECT_EQ(t.millisecond, 123);
    EXPECT_EQ(t.count, 456);
    EXPECT_EQ(t.text(), "040229235958 123 456");
    EXPECT_EQ(logText(), "");
}

TEST_F(CadraDateTimeWithLog, ShortOrEmptyTextsGiveZero) {
    for (const auto &[dt, ms, cnt] :
         {std::tuple{"04022923595", "1", "1"}, std::tuple{"040229235958", "", "1"},
          std::tuple{"040229235958", "1", ""}}) {
        // An 11-digit date, or an empty millisecond or count text, raises nothing; the whole time
        // comes back as zeros.
        const AbsTime t = AbsTime::fromTexts(dt, ms, cnt);
        EXPECT_EQ(t.text(), "000000000000 000 000") << dt << "," << ms << "," << cnt;
    }
}

TEST_F(CadraDateTimeWithLog, Month13RaisesAndLogsLine429) {
    try {
        // An invalid month raises Invalid_arg carrying a code and a source line, and the same pair
        // is written to the log in the form checked below.
        AbsTime::fromTexts("981301000000", "0", "0");
        FAIL() << "no Invalid_arg";
    } catch (const AbsTime::Invalid_arg &e) {
        EXPECT_EQ(e.code(), 0x00030004u);
        EXPECT_EQ(e.line(), 429);
    }
    EXPECT_NE(logText().find("common/datetime line:429, code:0x00030004\n"), std::string::npos)
        << logText();
}

TEST_F(CadraDateTimeWithLog, CountOf840IsRejectedWhenRead) {
    EXPECT_THROW(AbsTime::fromTexts("980101000000", "0", "840"), AbsTime::Invalid_arg);
    EXPECT_NO_THROW(AbsTime::fromTexts("980101000000", "0", "839"));
}

TEST_F(CadraDateTimeWithLog, AssigningInvalidValuesRaisesWithTheirCodes) {
    AbsTime bad;
    bad.millisecond = 1000;
    AbsTime target;
    try {
        // Assignment checks the source first. An invalid value raises and the target keeps its
        // previous contents, for AbsTime and YMDhms alike, each with its own code and line in the
        // log.
        target = bad;
        FAIL() << "no Invalid_arg";
    } catch (const AbsTime::Invalid_arg &e) {
        EXPECT_EQ(e.code(), 0x00030006u);
        EXPECT_EQ(e.line(), 481);
    }
    EXPECT_EQ(target.millisecond, 0);

    YMDhms badDate{98, 7, 1, 0, 60, 0};
    YMDhms date;
    try {
        date = badDate;
        FAIL() << "no Invalid_arg";
    } catch (const YMDhms::Invalid_arg &e) {
        EXPECT_EQ(e.code(), 0x00030001u);
        EXPECT_EQ(e.line(), 198);
    }
    EXPECT_EQ(date.minute, 0);
    const std::string log = logText();
    EXPECT_NE(log.find("common/datetime line:481, code:0x00030006\n"), std::string::npos) << log;
    EXPECT_NE(log.find("common/datetime line:198, code:0x00030001\n"), std::string::npos) << log;
}

TEST(CadraDateTime, ReportsNothingWithoutALog) {
    // Removing the log does not stop the exception, and the previous log is put back afterwards.
    cadra::UsrMiscLog *previous = cadra::SetModuleLog(nullptr);
    EXPECT_THROW(AbsTime::fromTexts("981301000000", "0", "0"), AbsTime::Invalid_arg);
    cadra::SetModuleLog(previous);
}

}  // namespace
