// The register protocol with the grabber library closed: every serial call
// fails, so every operation must fail at once and leave its outputs sound.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "camera/DacWriter.h"
#include "camera/HeadProtocol.h"
#include "camera/TimingWriter.h"
#include "lumopci.h"

using camera::HeadProtocol;

TEST(CommandBytes, SelectAndDataCommands) {
    // A select command is the register number shifted left by one, with the top and bottom bits
    // set: 17 gives 0x80 | 0x22 | 0x01 = 0xA3.
    EXPECT_EQ(HeadProtocol::SelectCommand(0), 0x81);
    EXPECT_EQ(HeadProtocol::SelectCommand(17), 0xA3);
    EXPECT_EQ(HeadProtocol::SelectCommand(63), 0xFF);
    // A data command is the six-bit value shifted left by one with the low bit set and the top bit
    // clear: 63 gives 0x7F.
    EXPECT_EQ(HeadProtocol::DataCommand(0), 0x01);
    EXPECT_EQ(HeadProtocol::DataCommand(63), 0x7F);
    // Only six bits are sent: 70 goes out as 6.
    EXPECT_EQ(HeadProtocol::DataCommand(70), HeadProtocol::DataCommand(6));
    EXPECT_EQ(HeadProtocol::DataCommand(70), 0x0D);
}

class ClosedLibraryTest : public ::testing::Test {
  protected:
    // Closing the library before each test makes every serial call fail, whatever state an earlier
    // test left.
    void SetUp() override { pxd_PIXCIclose(); }
    HeadProtocol head{1};
    testsupport::MessageRecorder boxes;
    testsupport::NoPauses noPauses;
};

TEST_F(ClosedLibraryTest, EveryOperationFails) {
    // The reply starts non-zero so the test can see the failed read clear it to 0.
    std::uint8_t reply = 0x55;
    EXPECT_FALSE(head.ConfigureSerial());
    EXPECT_FALSE(head.ReadByteReply(reply, 200));
    EXPECT_EQ(reply, 0);
    EXPECT_FALSE(head.SendCommandByte(0x81, reply, 200));
    EXPECT_FALSE(head.SelectRegister(17, &reply));
    EXPECT_FALSE(head.SetRegister(0, 1));
    EXPECT_FALSE(head.I2cStart());
    int bit = 0;
    EXPECT_FALSE(head.I2cReadBit(bit));
    EXPECT_EQ(bit, 1);  // a bit that could not be read never passes for an acknowledge
    EXPECT_FALSE(head.I2cWriteByte(162));
    EXPECT_FALSE(head.WriteInfoByte(0, 'T'));
    EXPECT_FALSE(head.WriteInfoMemory(std::vector<int>(91, 0)));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ClosedLibraryTest, InfoReadFailureKeepsTheBytes) {
    // A failed read leaves a 91-entry buffer untouched, but an empty one is still resized to 91
    // zeros.
    std::vector<int> bytes(91, 7);
    EXPECT_FALSE(head.ReadInfoMemory(bytes));
    EXPECT_EQ(bytes, std::vector<int>(91, 7));
    std::vector<int> empty;
    EXPECT_FALSE(head.ReadInfoMemory(empty));
    EXPECT_EQ(empty, std::vector<int>(91, 0));
}

TEST_F(ClosedLibraryTest, DacTransferReportsSuccessRegardless) {
    // The DAC shift-out returns true even with the library closed.
    EXPECT_TRUE(head.DacShiftOut(0x12345678, 32));
}

TEST_F(ClosedLibraryTest, TimingUpdateStopsAtTheFirstRow) {
    camera::TimingInputs in;
    in.AoiRight = 1280;
    in.AoiBottom = 1023;
    in.SensorClock = 68675000;
    in.MinRowClocks = 134;
    in.FrameRate = 500;
    in.Shutter = 1000;
    const camera::TimingPlan plan = camera::NewerSchemeTiming(in);

    // The last argument decides whether the failure shows a message box; either way -1 comes back.
    EXPECT_EQ(camera::WriteTimingPlan(head, plan, false), -1);
    EXPECT_TRUE(boxes.boxes.empty());

    EXPECT_EQ(camera::WriteTimingPlan(head, plan, true), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Error);
    EXPECT_EQ(boxes.boxes[0].second, "Error setting first row.");
}

TEST_F(ClosedLibraryTest, DacChannelsNeedATableAndAChannelInRange) {
    const camera::DacGeometry g = camera::InitialDacGeometry();
    camera::DacTable none;
    // Without a loaded table, both the single-channel write and the full write return false.
    EXPECT_FALSE(camera::WriteDacChannel(head, none, g, 0));
    EXPECT_FALSE(camera::WriteAllDacs(head, none, g));
}
