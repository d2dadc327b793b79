// The register protocol, information memory, timing and DAC writes against
// the simulated boards and heads of the grabber library: what the console
// sends is checked by what the simulated head decoded.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cctype>
#include <cstring>

#include "TestSupport.h"
#include "camera/DacWriter.h"
#include "camera/HeadProtocol.h"
#include "camera/ImageAdjustment.h"
#include "camera/InfoMemory.h"
#include "camera/ModelConstants.h"
#include "camera/SensorWindow.h"
#include "camera/TimingWriter.h"
#include "lumopci.h"

using camera::HeadProtocol;

namespace {

// Opens the library on a simulation set up by an INI text, with its own
// control socket, and closes it at the end.
class SimulationTest : public ::testing::Test {
  protected:
    // The -DM mask decides which boards are present. The environment points the library at the INI
    // file and at a control socket inside this test's temporary directory.
    void Open(const std::string &ini, int boardMask = 1) {
        const QString config = dir.filePath("sim.ini");
        testsupport::writeFile(config.toStdString(), ini);
        qputenv("LUMOPCI_CONFIG", config.toLocal8Bit());
        qputenv("LUMOPCI_CONTROL", dir.filePath("ctl.sock").toLocal8Bit());
        const std::string options = " -IM 64 -DM " + std::to_string(boardMask);
        ASSERT_EQ(pxd_PIXCIopen(options.c_str(), "", ""), 0);
        open = true;
    }
    // Closing only what Open opened keeps TearDown harmless for tests that failed before the
    // library was up.
    void TearDown() override {
        if (open)
            pxd_PIXCIclose();
        qunsetenv("LUMOPCI_CONFIG");
    }

    // The simulation's status, as its control tool prints it.
    QString Status() {
        QProcess ctl;
        // Runs the control tool and waits up to ten seconds for it; if the tool does not finish,
        // the test fails but still gets whatever output the tool gave.
        ctl.start(QStringLiteral(LUMOPCI_CTL), {QStringLiteral("status")});
        EXPECT_TRUE(ctl.waitForFinished(10000));
        return QString::fromLocal8Bit(ctl.readAllStandardOutput());
    }
    // One board's part of the status.
    QString BoardStatus(int board) {
        const QString all = Status();
        // The slice runs from this board's heading to the next board's heading, or to the end of
        // the text for the last board; an absent board gives an empty string.
        const int from = all.indexOf(QStringLiteral("board %1\n").arg(board));
        if (from < 0)
            return {};
        const int to = all.indexOf(QStringLiteral("board %1\n").arg(board + 1), from);
        return all.mid(from, to < 0 ? -1 : to - from);
    }
    std::vector<int> DacCodes(int board) {
        const QString s = BoardStatus(board);
        // Takes the numbers after "dac codes:" and splits them on spaces; if that line is absent,
        // the list is empty.
        const auto m = QRegularExpression(QStringLiteral("dac codes:([ 0-9]*)")).match(s);
        std::vector<int> codes;
        for (const QString &c : m.captured(1).split(u' ', Qt::SkipEmptyParts))
            codes.push_back(c.toInt());
        return codes;
    }

    QTemporaryDir dir;
    bool open = false;
    testsupport::NoPauses noPauses;
    testsupport::MessageRecorder boxes;
};

// Builds the timing inputs for a model: the largest window the sensor allows at the given rate,
// starting at the origin, and a shutter of twice the rate.
camera::TimingPlan PlanFor(int model, int frameRate, bool newScheme, int gainMode = 0) {
    const auto m = camera::ModelDefaults(model).value();
    const camera::SensorGeometry g{m.SensorWidth, m.SensorHeight, m.ColumnStep, m.FullFrameRate};
    const camera::TWindowRect w = camera::MaxWindowForRate(frameRate, 0, 0, 0, g);
    camera::TimingInputs in;
    in.AoiLeft = w.Left;
    in.AoiTop = w.Top;
    in.AoiRight = w.Right;
    in.AoiBottom = w.Bottom;
    in.ColumnStep = m.ColumnStep;
    in.SensorClock = m.SensorClock;
    in.MinRowClocks = m.MinRowClocks;
    in.FrameRate = frameRate;
    in.Shutter = frameRate * 2;
    in.ModelType = model;
    in.GainMode = gainMode;
    return newScheme ? camera::NewerSchemeTiming(in) : camera::OlderSchemeTiming(in);
}

TEST_F(SimulationTest, RegistersAnswerWithTheComplementAndRegister17WithItsContent) {
    Open("");
    HeadProtocol head(1);
    ASSERT_TRUE(head.ConfigureSerial());
    std::uint8_t reply = 0;
    // A head answers a command byte with its bitwise complement: select 5 is 0x8B, so the expected
    // reply is 0x74.
    ASSERT_TRUE(head.SendCommandByte(HeadProtocol::SelectCommand(5), reply, 200));
    EXPECT_EQ(reply, static_cast<std::uint8_t>(~HeadProtocol::SelectCommand(5)));
    EXPECT_TRUE(head.SetRegister(5, 70));
    EXPECT_TRUE(head.SetRegister(0, 0));

    // With the bus released (stop condition) the data line reads high: the
    // reply is the register's content, which the complement of the select
    // command (0x5C) is not.
    ASSERT_TRUE(head.I2cStart());
    ASSERT_TRUE(head.I2cStop());
    std::uint8_t content = 0;
    ASSERT_TRUE(head.SelectRegister(17, &content));
    EXPECT_EQ(content & 1, 1);
}

TEST_F(SimulationTest, MasterAndSlaveThroughRegisterZero) {
    Open("");
    HeadProtocol head(1);
    ASSERT_TRUE(head.ConfigureSerial());
    // Writing 4 to register 0 makes the board a slave, and writing 0 makes it a master again, as
    // the simulated status reports.
    ASSERT_TRUE(head.SetRegister(0, 4));
    EXPECT_TRUE(BoardStatus(1).contains("slave")) << BoardStatus(1).toStdString();
    ASSERT_TRUE(head.SetRegister(0, 0));
    EXPECT_TRUE(BoardStatus(1).contains("master")) << BoardStatus(1).toStdString();
}

TEST_F(SimulationTest, InformationMemoryOfTheDefaultHead) {
    Open("");
    HeadProtocol head(1);
    ASSERT_TRUE(head.ConfigureSerial());
    // The information memory is 91 bytes, held one per int.
    std::vector<int> info(91, 0);
    ASSERT_TRUE(head.ReadInfoMemory(info));
    // With no INI settings the head reads as a colour 1280 head whose date selects the newer
    // timing scheme.
    EXPECT_EQ(camera::DecideModel(info), camera::kModel1280);
    EXPECT_EQ(camera::InfoText(info, 0), "TARVO 1280");
    EXPECT_EQ(camera::InfoText(info, 2), "Color");
    const auto date = camera::InfoDate(info);
    ASSERT_TRUE(date.has_value());
    EXPECT_TRUE(camera::UsesNewTimingScheme(*date));
}

TEST_F(SimulationTest, InformationMemoryOfAConfiguredHead) {
    Open(
        "[board1]\npresent=1\nmodel=512\ncolour=mono\nmodel_name=QUENX\nserial=X042\n"
        "date=2004-12-31\n");
    HeadProtocol head(1);
    ASSERT_TRUE(head.ConfigureSerial());
    std::vector<int> info(91, 0);
    ASSERT_TRUE(head.ReadInfoMemory(info));
    EXPECT_EQ(camera::InfoText(info, 0), "QUENX 512");
    EXPECT_EQ(camera::InfoText(info, 1), "X042");
    EXPECT_EQ(camera::InfoText(info, 2), "Monochrome");
    EXPECT_EQ(camera::InfoDate(info), QDate(2004, 12, 31));
    // The date 2004-12-31 falls before the newer timing scheme.
    EXPECT_FALSE(camera::UsesNewTimingScheme(*camera::InfoDate(info)));
    EXPECT_EQ(camera::DecideModel(info), camera::kModel512);
    // On a console set up for the 1280 model this head is warned about; on
    // one set up for the 512 model it is not.
    EXPECT_FALSE(camera::ModelWarning(camera::DecideModel(info), 0).isEmpty());
    EXPECT_TRUE(camera::ModelWarning(camera::DecideModel(info), 1).isEmpty());
}

TEST_F(SimulationTest, InformationMemoryWrittenAndReadBack) {
    // A simulated write cycle of 3 ms keeps the acknowledge polling short.
    Open("[global]\neeprom_write_ms=3\n");
    HeadProtocol head(1);
    ASSERT_TRUE(head.ConfigureSerial());
    std::vector<int> info(91, 0);
    ASSERT_TRUE(head.ReadInfoMemory(info));

    std::vector<int> changed = info;
    const char serial[] = "W123";
    // Bytes 10 to 13 hold the serial text that reads back as InfoText field 1; byte 90, the last,
    // is changed too.
    for (int i = 0; i < 4; ++i)
        changed[static_cast<std::size_t>(10 + i)] = serial[i];
    changed[90] = 0xA5;
    // Every byte waits for the memory's write cycle by acknowledge polling.
    ASSERT_TRUE(head.WriteInfoMemory(changed));

    std::vector<int> back(91, 0);
    ASSERT_TRUE(head.ReadInfoMemory(back));
    EXPECT_EQ(back, changed);
    EXPECT_EQ(camera::InfoText(back, 1), "W123");

    // One byte alone, straight after another write: the second waits.
    ASSERT_TRUE(head.WriteInfoByte(11, 'Z'));
    ASSERT_TRUE(head.WriteInfoByte(12, 'Y'));
    ASSERT_TRUE(head.ReadInfoMemory(back));
    EXPECT_EQ(camera::InfoText(back, 1), "WZY3");
}

TEST_F(SimulationTest, AHeadThatNeverAnswersFailsEveryOperation) {
    Open("[board1]\npresent=1\nanswers=0\n");
    HeadProtocol head(1);
    // Its result is not checked; only the exchanges after it are expected to fail.
    head.ConfigureSerial();
    std::vector<int> info(91, 0);
    EXPECT_FALSE(head.ReadInfoMemory(info));
    // The failed read leaves the buffer as it was.
    EXPECT_EQ(info, std::vector<int>(91, 0));
    EXPECT_FALSE(head.SetRegister(0, 1));
    EXPECT_FALSE(head.WriteInfoByte(0, 'T'));
    EXPECT_FALSE(head.WriteInfoMemory(info));
    // Timing stops at its first row write and, with messages on, shows exactly one box.
    EXPECT_EQ(camera::WriteTimingPlan(head, PlanFor(camera::kModel1280, 500, true), true), -1);
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"Error setting first row."});
}

struct TimingCase {
    const char *what;
    const char *ini;
    int model;
    int frameRate;
    bool newScheme;
    const char *window;
    double fps;
};

// Lets the parameterised test print a case by its description rather than its raw bytes.
void PrintTo(const TimingCase &c, std::ostream *os) {
    *os << c.what;
}

class TimingOnTheHead : public SimulationTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TimingOnTheHead, HeadDecodesTheProgrammedWindowAndRate) {
    const TimingCase &c = GetParam();
    Open(c.ini);
    HeadProtocol head(1);
    ASSERT_TRUE(head.ConfigureSerial());
    // The plan must be written in full (0) with messages off before the status is read.
    ASSERT_EQ(camera::WriteTimingPlan(head, PlanFor(c.model, c.frameRate, c.newScheme), false), 0);
    const QString status = BoardStatus(1);
    EXPECT_TRUE(status.contains(c.window)) << c.what << "\n" << status.toStdString();
    const auto m = QRegularExpression("frame rate: ([0-9.]+) fps").match(status);
    ASSERT_TRUE(m.hasMatch()) << status.toStdString();
    // The decoded rate may differ from the expected one by up to one percent of it.
    EXPECT_NEAR(m.captured(1).toDouble(), c.fps, c.fps * 0.01) << c.what;
    EXPECT_TRUE(status.contains(c.newScheme ? "timing scheme: newer" : "timing scheme: older"))
        << status.toStdString();
}

// Each case pairs an INI head with a model, rate and scheme; the older-scheme case gives the head
// a 2004 date so that it expects that scheme.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimingOnTheHead,
    ::testing::Values(TimingCase{"1280 at 500", "", 0, 500, true, "(1280 x 1024)", 500},
                      TimingCase{"1280 at 1000", "", 0, 1000, true, "rows 256-767 (1280 x 512)",
                                 1000},
                      TimingCase{"1280 at 2000 runs at 1998's period", "", 0, 2000, true,
                                 "(1280 x 256)", 1994.16},
                      TimingCase{"older scheme at 500", "[board1]\npresent=1\ndate=2004-06-01\n", 0,
                                 500, false, "(1280 x 1024)", 500},
                      TimingCase{"512 at 2250", "[board1]\npresent=1\nmodel=512\n", 1, 2250, true,
                                 "(416 x 512)", 2250}),
    [](const auto &info) {
        // A test name from the case's description: letters and digits only.
        std::string name;
        for (const char *c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST_F(SimulationTest, GainCodeOfThe512Model) {
    Open("[board1]\npresent=1\nmodel=512\n");
    HeadProtocol head(1);
    ASSERT_TRUE(head.ConfigureSerial());
    // On the 512 model, gain mode 3 shows on the head as gain code 4 and gain mode 1 as gain code
    // 3.
    ASSERT_EQ(camera::WriteTimingPlan(head, PlanFor(camera::kModel512, 2250, true, 3), false), 0);
    EXPECT_TRUE(BoardStatus(1).contains("gain code: 4")) << BoardStatus(1).toStdString();
    ASSERT_EQ(camera::WriteTimingPlan(head, PlanFor(camera::kModel512, 2250, true, 1), false), 0);
    EXPECT_TRUE(BoardStatus(1).contains("gain code: 3")) << BoardStatus(1).toStdString();
}

// Each entry is 256 zero bytes (an empty name and kind 0), then the limits 0 and full scale, then
// the value: 280 bytes per entry.
QByteArray DacFileBytes(double fullScale, const std::vector<double> &values) {
    auto put = [](QByteArray &out, double d) {
        char b[8];
        std::memcpy(b, &d, 8);
        out.append(b, 8);
    };
    QByteArray out;
    put(out, fullScale);
    for (double v : values) {
        out.append(QByteArray(256, '\0'));
        put(out, 0.0);
        put(out, fullScale);
        put(out, v);
    }
    return out;
}

TEST_F(SimulationTest, DacChainLatchesTheCodesOfBothChips) {
    Open("[board1]\npresent=1\nmodel=512\n");
    HeadProtocol head(1);
    ASSERT_TRUE(head.ConfigureSerial());
    std::vector<double> values(14, 0.0);
    // Values run from 0.1 to 1.4 in steps of 0.1, so each channel gets a distinct code.
    for (int k = 0; k < 14; ++k)
        values[static_cast<std::size_t>(k)] = 0.1 * (k + 1);
    values[3] = 1.25;  // code 512
    values[11] = 3.0;  // beyond full scale: 1023
    const QString path = dir.filePath("DefaultDac512.bin");
    testsupport::writeFile(path.toStdString(), DacFileBytes(2.5, values).toStdString());
    camera::DacTable table;
    ASSERT_TRUE(table.LoadDacFile(path, 14));
    camera::DacGeometry g = camera::InitialDacGeometry();
    // With 14 channels, channel 11 exists and takes its own code in the pair.
    g.DacChannels = 14;

    // Channel 3 alone programs channel 3 and its partner 11.
    ASSERT_TRUE(camera::WriteDacChannel(head, table, g, 3));
    std::vector<int> codes = DacCodes(1);
    // The head reports sixteen codes, eight per chip, including the two channels beyond the
    // fourteen.
    ASSERT_EQ(codes.size(), 16u);
    EXPECT_EQ(codes[3], 512);
    EXPECT_EQ(codes[11], 1023);

    ASSERT_TRUE(camera::WriteAllDacs(head, table, g));
    codes = DacCodes(1);
    ASSERT_EQ(codes.size(), 16u);
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(codes[static_cast<std::size_t>(k)], table.DacCode(k, g)) << k;
    // Channel 15 lies outside the 14 channels and is refused.
    EXPECT_FALSE(camera::WriteDacChannel(head, table, g, 15));
}

TEST_F(SimulationTest, TwoBoardsAreAddressedByTheirOwnMasks) {
    // Mask 3 opens boards 1 and 2; each HeadProtocol addresses its own board by its number.
    Open("[global]\nboards=2\n[board1]\npresent=1\n[board2]\npresent=1\nmodel=512\nserial=B002\n",
         3);
    HeadProtocol first(1), second(2);
    ASSERT_TRUE(first.ConfigureSerial());
    ASSERT_TRUE(second.ConfigureSerial());
    std::vector<int> a(91, 0), b(91, 0);
    ASSERT_TRUE(first.ReadInfoMemory(a));
    ASSERT_TRUE(second.ReadInfoMemory(b));
    EXPECT_EQ(camera::DecideModel(a), camera::kModel1280);
    EXPECT_EQ(camera::DecideModel(b), camera::kModel512);
    EXPECT_EQ(camera::InfoText(b, 1), "B002");
}

TEST_F(SimulationTest, BalanceAndGammaReachTheGrabber) {
    Open("");
    double gamma = 0;
    // A gamma of 0 comes back as 1.0, and a non-zero gamma is kept.
    EXPECT_TRUE(camera::ApplyBalance(1, 2, false, 0, 0, 0, gamma));
    EXPECT_EQ(gamma, 1.0);
    gamma = 1.4;
    EXPECT_TRUE(camera::ApplyBalance(1, 4, false, 200, 150, 100, gamma));
    EXPECT_EQ(gamma, 1.4);
    // A unit without a board is refused.
    EXPECT_FALSE(camera::ApplyBalance(8, 1, false, 0, 0, 0, gamma));
}

TEST_F(SimulationTest, WideValuesGoLeastSignificantSixBitsFirst) {
    Open("");
    HeadProtocol head(1);
    ASSERT_TRUE(head.ConfigureSerial());
    ASSERT_EQ(camera::WriteTimingPlan(head, PlanFor(camera::kModel1280, 500, true), false), 0);
    // First column 32 (320 pixels) and end column 96 (960 pixels).
    ASSERT_TRUE(head.SetRegisterValue(11, 2, 32));
    ASSERT_TRUE(head.SetRegisterValue(13, 2, 96));
    EXPECT_TRUE(BoardStatus(1).contains("columns 320-959")) << BoardStatus(1).toStdString();
}

// Whether a head answers is asked with a select, a command every head
// knows; a head unplugged, or one that never answers, fails it. The head
// sees no byte that is no command.
TEST_F(SimulationTest, AHeadIsAskedWhetherItAnswersWithItsOwnCommands) {
    // Board 2 is present but never answers; board 1 is the default head.
    Open("[global]\nboards=2\n[board2]\npresent=1\nanswers=0\n", 3);
    HeadProtocol head(1), mute(2);
    ASSERT_TRUE(head.ConfigureSerial());
    mute.ConfigureSerial();
    EXPECT_TRUE(head.Answers());
    EXPECT_FALSE(mute.Answers());
    QProcess ctl;
    // Runs a control step against board 1 and reports whether the tool finished within ten seconds
    // with exit code 0.
    const auto control = [&](const char *step) {
        ctl.start(QStringLiteral(LUMOPCI_CTL), {QString::fromLatin1(step), QStringLiteral("1")});
        return ctl.waitForFinished(10000) && ctl.exitCode() == 0;
    };
    ASSERT_TRUE(control("unplug"));
    EXPECT_FALSE(head.Answers());
    ASSERT_TRUE(control("replug"));
    EXPECT_TRUE(head.Answers());
    // Zero protocol errors on both boards show that neither board received a byte outside the
    // command set, whether or not it answered.
    for (int board : {1, 2})
        EXPECT_TRUE(BoardStatus(board).contains("  protocol errors: 0\n"))
            << BoardStatus(board).toStdString();
}

}  // namespace
