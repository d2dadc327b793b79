/*
 * Covers the usrmisc log. ReadLogSettings takes the size limit and backup count from the [LOG]
 * section of an ini file, or falls back to 50000 and 5. UsrMiscLog appends one time-stamped line
 * per write, naming the host, to usrmisc.log in its folder. When the live file is already over its
 * limit before a write, it is rotated into numbered backups from usrmisc0.log upward, and the
 * oldest is dropped. Each test runs in its own TempFolder.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "TempFolder.h"
#include "common/UsrMiscLog.h"

namespace {

using cadra::LogSettings;
using cadra::ReadLogSettings;
using cadra::UsrMiscLog;

// A null ini means no file is written, so the defaults apply.
struct SettingsCase {
    const char *name;
    const char *ini;
    long long maxSize;
    int backups;
};

class CadraLogSettingsFile : public testing::TestWithParam<SettingsCase> {};

TEST_P(CadraLogSettingsFile, AreReadWithDefaults) {
    cadratest::TempFolder folder;
    if (GetParam().ini)
        folder.write("usrmisc.ini", GetParam().ini);
    const LogSettings s = ReadLogSettings(folder.file("usrmisc.ini"));
    EXPECT_EQ(s.maxSize, GetParam().maxSize);
    EXPECT_EQ(s.backupCount, GetParam().backups);
}

// Section and key names match in any case, with blanks and CRLF line ends allowed; zero or
// negative values fall back to the defaults; a LOGMAX under another section is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, CadraLogSettingsFile,
    testing::Values(
        SettingsCase{"NoFile", nullptr, 50000, 5},
        SettingsCase{"Given", "[LOG]\nLOGMAX=1200\nBACKUPNUM=2\n", 1200, 2},
        SettingsCase{"CaseAndBlanks", "[log]\r\n logmax = 300 \r\nbackupnum=7\r\n", 300, 7},
        SettingsCase{"ZeroAndNegative", "[LOG]\nLOGMAX=0\nBACKUPNUM=-3\n", 50000, 5},
        SettingsCase{"OtherSection", "[OTHER]\nLOGMAX=10\n[LOG]\nBACKUPNUM=3\n", 50000, 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CadraUsrMiscLog, WritesTimeStampedLinesNamingTheHost) {
    cadratest::TempFolder folder;
    // Empty braces give the default settings.
    UsrMiscLog log(folder.path(), {}, "tarvo");
    log.write("first");
    log.write("second");
    const std::string text = folder.read("usrmisc.log");
    // A 17-character time stamp, then the host and the message, each after one space.
    const std::regex line(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d tarvo (first|second)\n)");
    std::istringstream in(text);
    std::string l;
    int lines = 0;
    while (std::getline(in, l)) {
        EXPECT_TRUE(std::regex_match(l + "\n", line)) << l;
        ++lines;
    }
    EXPECT_EQ(lines, 2);
}

TEST(CadraUsrMiscLog, RotatesWithTwoBackupsKeepingTheNewestTwo) {
    cadratest::TempFolder folder;
    folder.write("usrmisc.log", std::string(100, 'L') + "\n");
    folder.write("usrmisc0.log", "oldest\n");
    folder.write("usrmisc1.log", "older\n");
    // Limit of 100 bytes and two backups; the live file already holds 101 bytes, so this write
    // rotates first.
    UsrMiscLog log(folder.path(), {100, 2}, "host");
    log.write("fresh");

    // Rotation shifts each backup down by one: the old usrmisc0 is dropped, usrmisc1 becomes
    // usrmisc0, the full live file becomes usrmisc1, and the new line starts an empty live file.
    EXPECT_EQ(folder.read("usrmisc0.log"), "older\n");
    EXPECT_EQ(folder.read("usrmisc1.log"), std::string(100, 'L') + "\n");
    EXPECT_FALSE(folder.exists("usrmisc2.log"));
    const std::string live = folder.read("usrmisc.log");
    EXPECT_NE(live.find("host fresh\n"), std::string::npos);
    EXPECT_EQ(live.find('L'), std::string::npos);
}

TEST(CadraUsrMiscLog, FirstRotationsNumberBackupsFromZero) {
    cadratest::TempFolder folder;
    UsrMiscLog log(folder.path(), {10, 3}, "h");
    // The line is 18 bytes of stamp and space, 2 of host and space, 3 of message and a newline: 24
    // bytes, over the limit of 10.
    log.write("one");    // grows past 10 bytes
    log.write("two");    // rotates "one" into usrmisc0.log
    log.write("three");  // rotates "two" into usrmisc1.log
    EXPECT_NE(folder.read("usrmisc0.log").find("one"), std::string::npos);
    EXPECT_NE(folder.read("usrmisc1.log").find("two"), std::string::npos);
    EXPECT_NE(folder.read("usrmisc.log").find("three"), std::string::npos);
}

TEST(CadraUsrMiscLog, SmallLogIsNotRotated) {
    cadratest::TempFolder folder;
    UsrMiscLog log(folder.path(), {1000, 2}, "h");
    log.write("a");
    log.write("b");
    // Two lines of 22 bytes each stay under the limit of 1000.
    EXPECT_FALSE(folder.exists("usrmisc0.log"));
}

TEST(CadraUsrMiscLog, ConcurrentWritersProduceWholeLines) {
    cadratest::TempFolder folder;
    // 400 lines of 220 bytes plus newline make 88400 bytes, under the limit of 1 << 20, so all the
    // output stays in usrmisc.log.
    UsrMiscLog log(folder.path(), {1 << 20, 5}, "h");
    const std::string a(200, 'a'), b(200, 'b');
    std::thread ta([&] {
        for (int i = 0; i < 200; ++i)
            log.write(a);
    });
    std::thread tb([&] {
        for (int i = 0; i < 200; ++i)
            log.write(b);
    });
    ta.join();
    tb.join();
    std::istringstream in(folder.read("usrmisc.log"));
    std::string l;
    int lines = 0;
    while (std::getline(in, l)) {
        // A line mixing the two writers would end in a tail that is neither all a nor all b.
        const std::string message = l.substr(l.size() - 200);
        EXPECT_TRUE(message == a || message == b) << l;
        // Stamp and space make 18, host and space 2, message 200.
        EXPECT_EQ(l.size(), 18 + 2 + 200u) << l;
        ++lines;
    }
    EXPECT_EQ(lines, 400);
}

}  // namespace
