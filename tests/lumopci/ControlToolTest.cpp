// lumopci-ctl against a simulation running in this process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "LumopciSupport.h"
#include "control_commands.h"

namespace {

using lumotest::ConfigFile;
using lumotest::OpenLibrary;
using lumotest::ScratchDir;

// exit stays -1 when the tool cannot be started or does not end through exit.
struct CtlRun {
    int exit;
    std::string output;  // standard output and error together
};

// Runs the tool through the shell with its error output joined to standard output. It reads until
// the pipe closes, then decodes pclose's status.
CtlRun ctl(const std::string &args) {
    const std::string command = std::string(LUMOPCI_CTL_PATH) + " " + args + " 2>&1";
    FILE *p = popen(command.c_str(), "r");
    CtlRun r{-1, ""};
    if (!p)
        return r;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        r.output.append(buf, n);
    const int status = pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The socket path is exported before any test opens the library, so the simulation and the tool
// meet at the same socket. The 1 overwrites any earlier value.
class ControlTool : public ::testing::Test {
  protected:
    ControlTool() : socket_(dir_.file("ctl.sock")) {
        setenv("LUMOPCI_CONTROL", socket_.c_str(), 1);
    }
    ScratchDir dir_;
    std::string socket_;
};

// The socket must be private to its owner (0600). One snap into buffer 9 shows as captured buffer
// 9 with count 1, and board 2's block includes a gain code line.
TEST_F(ControlTool, StatusShowsEveryBoard) {
    ConfigFile cfg("[global]\nboards=2\n[board2]\nmodel=512\n");
    OpenLibrary lib;
    ASSERT_EQ(lib.result, 0);
    struct stat st {};
    ASSERT_EQ(stat(socket_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(pxd_goSnap(1, 9), 0);
    const CtlRun r = ctl("status");
    EXPECT_EQ(r.exit, 0) << r.output;
    for (const char *line :
         {"board 1\n", "  head: 1280 colour, answering, master\n", "  live: no\n",
          "  captured buffer: 9\n", "  capture count: 1\n", "  last trigger capture: 0\n",
          "  window: columns 0-1279, rows 0-1023 (1280 x 1024)\n", "  frame rate: 500.00 fps\n",
          "  exposure: 999.0 us\n", "  dac codes: 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "board 2\n",
          "  head: 512 colour, answering, master\n", "  gain code: 1\n"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "in\n" << r.output;
}

// The lines of one board's block in the status output.
std::string boardBlock(const std::string &status, int board) {
    // The block runs from "board N" through the newline before the next "board ", or to the end of
    // the output. An absent board gives empty text.
    const std::string head = "board " + std::to_string(board) + "\n";
    const auto at = status.find(head);
    if (at == std::string::npos)
        return "";
    const auto next = status.find("\nboard ", at);
    return status.substr(at, next == std::string::npos ? std::string::npos : next - at + 1);
}

// Mask 3 snaps boards 1 and 2 at once, giving board 1 two snaps and board 2 one. Refused snaps and
// renders are not counted, and reopening the library starts the counts from zero.
TEST_F(ControlTool, StatusCountsSnapsAndRendersSinceOpening) {
    ConfigFile cfg("[global]\nboards=2\n");
    {
        OpenLibrary lib;
        ASSERT_EQ(lib.result, 0);
        ASSERT_EQ(pxd_goSnap(1, 1), 0);
        ASSERT_EQ(pxd_goSnap(3, 2), 0);            // one frame on each board
        ASSERT_EQ(pxd_goSnap(1, 0), PXERBADPARM);  // refused: not served
        for (int i = 0; i < 3; ++i)
            lumotest::renderBuffer(2, 2, 64, 64);
        int refused = 0;
        lumotest::renderBuffer(2, 0, 64, 64, &refused);
        ASSERT_EQ(refused, PXERBADPARM);
        const CtlRun r = ctl("status");
        ASSERT_EQ(r.exit, 0) << r.output;
        const std::string one = boardBlock(r.output, 1), two = boardBlock(r.output, 2);
        EXPECT_NE(one.find("  snaps served: 2\n  renders served: 0\n"), std::string::npos) << one;
        EXPECT_NE(two.find("  snaps served: 1\n  renders served: 3\n"), std::string::npos) << two;
    }
    OpenLibrary again;
    ASSERT_EQ(again.result, 0);
    const CtlRun r = ctl("status");
    EXPECT_NE(boardBlock(r.output, 1).find("  snaps served: 0\n  renders served: 0\n"),
              std::string::npos)
        << r.output;
}

// A bare trigger acts on board 1 and each trigger flips its input: 1, then 0. While unplugged,
// head commands fail and a second unplug exits 1. Replugging restores the same head driver.
TEST_F(ControlTool, TriggerUnplugAndReplug) {
    OpenLibrary lib;
    EXPECT_EQ(ctl("trigger").exit, 0);
    EXPECT_EQ(pxd_getGPIn(1, 0), 1);
    EXPECT_EQ(ctl("trigger 1").exit, 0);
    EXPECT_EQ(pxd_getGPIn(1, 0), 0);

    EXPECT_EQ(ctl("unplug 1").exit, 0);
    lumotest::HeadDriver head(1);
    uint8_t reply = 0;
    EXPECT_FALSE(head.sendCommand(0x81, reply));
    EXPECT_NE(ctl("status").output.find("unplugged"), std::string::npos);
    const CtlRun again = ctl("unplug 1");
    EXPECT_EQ(again.exit, 1);
    EXPECT_NE(again.output.find("unplugged already"), std::string::npos) << again.output;
    EXPECT_EQ(ctl("replug 1").exit, 0);
    EXPECT_TRUE(head.sendCommand(0x81, reply));
}

// After one snap the flash lands on the next capture, 2. Malformed arguments exit 2 and values out
// of range exit 1. A flash at x 1200 with width 128 reaches column 1328, off the 1280-column
// sensor.
TEST_F(ControlTool, FlashSaysFromWhichCapture) {
    OpenLibrary lib;
    ASSERT_EQ(pxd_goSnap(1, 1), 0);
    const CtlRun r = ctl("flash 1 850 750 128 128");
    EXPECT_EQ(r.exit, 0) << r.output;
    EXPECT_EQ(r.output, "flash from capture 2\n");
    const struct {
        const char *args;
        int exit;
        const char *says;
    } refused[] = {{"flash", 2, "usage"},
                   {"flash 1 2 3", 2, "usage"},
                   {"flash 1 10 10 10 10 10 10", 2, "usage"},
                   {"flash 5", 2, "board must be 1..4"},
                   {"flash 1 -5", 2, "'-5' is not a whole number"},
                   {"flash 1 0", 1, "the flash lasts 1..3600000 ms, not '0'"},
                   {"flash 1 1200 0 128 128", 1, "the flash must lie on the sensor"},
                   {"flash 1 0 0 0 10", 1, "W and H 1 or more"},
                   {"flash 2", 1, "board 2 is not open"}};
    for (const auto &c : refused) {
        const CtlRun e = ctl(c.args);
        EXPECT_EQ(e.exit, c.exit) << c.args;
        EXPECT_NE(e.output.find(c.says), std::string::npos) << c.args << ": " << e.output;
    }
}

// Usage mistakes exit 2 and refusals by the running simulation exit 1. Once the library is closed,
// status finds no simulation and exits 1.
TEST_F(ControlTool, ErrorsAreClearAndNonZero) {
    {
        OpenLibrary lib;
        const struct {
            const char *args;
            int exit;
            const char *says;
        } cases[] = {{"trigger 2", 1, "board 2 is not open"},
                     {"trigger 9", 2, "board must be 1..4"},
                     {"unplug", 2, "usage"},
                     {"launch", 2, "unknown command 'launch'"},
                     {"", 2, "usage"}};
        for (const auto &c : cases) {
            const CtlRun r = ctl(c.args);
            EXPECT_EQ(r.exit, c.exit) << c.args;
            EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
        }
    }
    const CtlRun closed = ctl("status");
    EXPECT_EQ(closed.exit, 1);
    EXPECT_NE(closed.output.find("no simulation"), std::string::npos) << closed.output;
}

// Leading and trailing blanks, tabs and a carriage return are dropped, and a missing board means
// 1. Leading zeros, signs, an embedded NUL, numbers that overflow, extra arguments and capitalised
// words are refused, each with a message starting "error: ".
TEST(ControlRequests, OnlyWholeRequestsParseAndTheyFormatBack) {
    using Kind = lumopci::ControlCommand::Kind;
    const struct {
        std::string line;
        bool parses;
        Kind kind;
        int board;
    } cases[] = {
        {"status", true, Kind::Status, 1},
        {"  trigger\t", true, Kind::Trigger, 1},
        {"trigger 3", true, Kind::Trigger, 3},
        {"unplug 4\r", true, Kind::Unplug, 4},
        {"replug 2", true, Kind::Replug, 2},
        {"ping", true, Kind::Ping, 1},
        {"flash 1", true, Kind::Flash, 1},
        {"flash 2 40", true, Kind::Flash, 2},
        {"flash 3 0 0 1 1", true, Kind::Flash, 3},
        {"flash 4 8192 8192 8192 8192 3600000", true, Kind::Flash, 4},
        {"flash", false, Kind::Ping, 0},
        {"flash 1 0", false, Kind::Ping, 0},
        {"flash 1 3600001", false, Kind::Ping, 0},
        {"flash 1 1 2", false, Kind::Ping, 0},
        {"flash 1 1 2 3", false, Kind::Ping, 0},
        {"flash 1 1 2 0 4", false, Kind::Ping, 0},
        {"flash 1 8193 0 1 1", false, Kind::Ping, 0},
        {"flash 1 01 2 3 4", false, Kind::Ping, 0},
        {"flash 1 1 2 3 4 5 6", false, Kind::Ping, 0},
        {"flash 1 1 2 3 +4", false, Kind::Ping, 0},
        {std::string("trigger 1\0junk", 14), false, Kind::Ping, 0},  // not the number 1
        {"trigger 01x", false, Kind::Ping, 0},
        {"unplug 04", false, Kind::Ping, 0},  // only what lumopci-ctl sends
        {"trigger +1", false, Kind::Ping, 0},
        {"trigger 99999999999999999999", false, Kind::Ping, 0},
        {"unplug", false, Kind::Ping, 0},
        {"status 1", false, Kind::Ping, 0},
        {"ping 1", false, Kind::Ping, 0},
        {"trigger 1 2", false, Kind::Ping, 0},
        {"Status", false, Kind::Ping, 0},
        {"", false, Kind::Ping, 0},
    };
    for (const auto &c : cases) {
        std::string error;
        const auto parsed = lumopci::parseControlCommand(c.line, error);
        ASSERT_EQ(parsed.has_value(), c.parses) << c.line;
        if (!parsed) {
            EXPECT_EQ(error.rfind("error: ", 0), 0u) << error;
            continue;
        }
        EXPECT_EQ(parsed->kind, c.kind) << c.line;
        EXPECT_EQ(parsed->board, c.board) << c.line;
        // Whatever parses must format back into a line that parses to an equal command.
        const auto again =
            lumopci::parseControlCommand(lumopci::controlRequestLine(*parsed), error);
        ASSERT_TRUE(again) << c.line;
        EXPECT_EQ(*again, *parsed) << c.line;
    }
}

// All four rectangle numbers and the time are kept as given. A bare flash has no rectangle and
// lasts 300 ms.
TEST(ControlRequests, FlashKeepsItsRectangleAndTime) {
    std::string error;
    const auto c = lumopci::parseControlCommand("flash 2 850 750 128 96 40", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->board, 2);
    EXPECT_TRUE(c->flashRectGiven);
    EXPECT_EQ(c->flashX, 850);
    EXPECT_EQ(c->flashY, 750);
    EXPECT_EQ(c->flashWidth, 128);
    EXPECT_EQ(c->flashHeight, 96);
    EXPECT_EQ(c->flashMs, 40);
    const auto plain = lumopci::parseControlCommand("flash 1", error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->flashRectGiven);
    EXPECT_EQ(plain->flashMs, 300);
}

}  // namespace
