// The trigger input while the ring still fills its part before the trigger:
// the capture ends early and the board stops on its last buffer, as a board
// whose head was lost does, but no head counts as lost: the arming goes on to
// its recording.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTimer>

#include "RecordFixture.h"

using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using window::CaptureModes;

namespace {

TEST(EarlyTriggerInput, EndsTheArmingInARecordingWithNoHeadLost) {
    RecordFixture fx("[global]\nboards=1\n[board1]\nmemory_mib=64\n", 40);
    fx.storeInventory({{1, "Left"}});
    // 40 frames before the trigger ("End") at 60 frames a second: 0.67 s.
    fx.setInt("DFPS", 60);
    fx.setInt("DSHUT", 60);
    fx.setInt("TMode", 2);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    bool fired = false;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!fired && form.CaptureMode == CaptureModes::Arm && form.ArmingProgress->isVisible()) {
            fired = true;
            testsupport::steer({"trigger", "1"});
        }
    });
    look.start();
    form.VABut->click();  // VIEW
    form.VABut->click();  // arms; returns when the recording is made
    ASSERT_TRUE(fired);
    EXPECT_EQ(fx.statuses(form), QStringList{"RECORDED"});
    const camera::SegmentRecord &seg = RecordFixture::segment(form, 0);
    EXPECT_EQ(seg.Recorded, 1);
    EXPECT_EQ(seg.LastFrame, 0);
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front().toStdString();
}

}  // namespace
