// What goes wrong around arming is handled: unsaved recordings are not
// overwritten without asking, Stop and closing the window end every wait, a
// head that delivers nothing ends arming with a message naming it, and
// automatic re-arming does not nest.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QTimer>

#include "RecordFixture.h"
#include "acquisition/UnsavedRecording.h"
#include "state/Globals.h"

using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using window::CaptureModes;

namespace {

// Built by the acquisition code's own function for a frame-rate change, so the checks compare
// against its wording rather than a copy; each unsaved-recording prompt in these tests is expected
// to read exactly this.
const QString kQuestion =
    acquisition::UnsavedRecordingQuestion(acquisition::GuardedChange::FrameRate);

// A recording of the selected segment that was never saved.
void markUnsaved(shell::TMasterForm &form) {
    // Segment 0 is made to look recorded and not yet saved: Recorded 1 over frames 0..59, with the
    // trigger in its first buffer. The tests read Recorded back, expecting 1 when the recording
    // was kept and 0 when a new arming took the segment.
    camera::SegmentRecord &seg = RecordFixture::segment(form, 0);
    seg.Recorded = 1;
    seg.TriggerBuffer = seg.FirstBuffer;
    seg.FirstFrame = 0;
    seg.LastFrame = 59;
}

// One case per command that can start over a recording; `name` becomes the suffix of the test's
// name through the naming lambda of the instantiation below.
struct UnsavedCase {
    const char *name;
    bool arm;  // the menu Arm instead of View/Arm
};

class UnsavedRecording : public ::testing::TestWithParam<UnsavedCase> {};

// Answered No, the single question, shown with the information icon, must leave everything as it
// was: the segment still recorded, the mode Idle, the board not live and its capture count
// unchanged.
TEST_P(UnsavedRecording, IsKeptWhenTheAnswerIsNo) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes(platform::MessageAnswer::No);
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    markUnsaved(form);
    // Read before the command so a later read can show whether the board went on to capture into
    // memory.
    const long long captures = testsupport::boardStatus(1, "capture count");
    if (GetParam().arm)
        form.Arm1->trigger();
    else
        form.VABut->click();
    ASSERT_EQ(boxes.texts(), std::vector<QString>{kQuestion});
    EXPECT_EQ(boxes.icons[0], platform::MessageIcon::Information);
    EXPECT_EQ(fx.segment(form, 0).Recorded, 1);
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    // Gives a capture that started in spite of the No 30 ms to raise the count before it is read
    // again.
    QThread::msleep(30);
    EXPECT_EQ(testsupport::boardStatus(1, "capture count"), captures) << "the memory was written";
    EXPECT_EQ(testsupport::boardStatus(1, "live"), 0);
    form.FormClose();
}

// Runs the test twice: through the View/Arm button and through the Arm menu action.
INSTANTIATE_TEST_SUITE_P(Commands, UnsavedRecording,
                         ::testing::Values(UnsavedCase{"View", false}, UnsavedCase{"Arm", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UnsavedRecordingQuestion, YesGoesOnAndIsAskedOnlyOnce) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes(platform::MessageAnswer::Yes);
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    markUnsaved(form);
    form.VABut->click();
    EXPECT_EQ(form.CaptureMode, CaptureModes::View);
    EXPECT_EQ(fx.segment(form, 0).Recorded, 0);
    // After Stop the segment is made unsaved again; because Yes was given once, the next click
    // must go on without a second box, so the list still holds just one question.
    form.StopBut->click();
    markUnsaved(form);
    form.VABut->click();  // answered already
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kQuestion});
    form.StopBut->click();
    form.FormClose();
}

TEST(StopWhileArming, AbandonsTheArmingAndLeavesTheSegmentEmpty) {
    RecordFixture fx("[global]\nboards=1\n", 400);  // 800 ms before the trigger
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.TRiggerCombo->setCurrentIndex(2);  // End
    markUnsaved(form);
    // With Warned already set, the click goes on without asking, so only Stop decides what becomes
    // of the unsaved segment, which must end empty.
    form.Warned = true;
    // The first click enters View; the second click, below, arms.
    form.VABut->click();
    QTimer stopper;
    stopper.setInterval(5);
    bool pressed = false;
    // Runs from the event loop that turns inside the arming click. It presses Stop only once, the
    // first time the arming progress bar is shown, so Stop lands while arming is under way rather
    // than before or after it.
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (!pressed && form.ArmingProgress->isVisible()) {
            pressed = true;
            form.StopBut->click();
        }
    });
    stopper.start();
    form.VABut->click();  // returns once the arming is given up
    stopper.stop();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
    EXPECT_EQ(fx.segment(form, 0).Recorded, 0);
    EXPECT_FALSE(form.ArmingProgress->isVisible());
    EXPECT_FALSE(form.ArmLabel->isEnabled());
    EXPECT_FALSE(form.TrigLabel->isEnabled());
    EXPECT_EQ(testsupport::boardStatus(1, "live"), 0);
    // Nothing still waits: a trigger now records nothing.
    testsupport::steer({"trigger", "1"});
    // A predicate that never holds just keeps the event loop running for 100 ms, time enough for a
    // leftover wait to pick up the trigger and change the status.
    fx.waitFor([] { return false; }, 100);
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
    form.FormClose();
}

TEST(ArmWait, TicksThatComeEarlyDoNotEndItBeforeTheRingHoldsItsFirstFrames) {
    RecordFixture fx("[global]\nboards=1\n", 200);  // Center: frames -99..100, 200 ms before
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.TRiggerCombo->setCurrentIndex(1);
    // The arming timer ticks as fast as the event loop runs, as a timer that
    // fires early would over a longer wait.
    QTimer early;
    early.setInterval(1);
    // While the arming delay timer is active, its timeout signal is emitted by name every
    // millisecond without waiting out its interval, so the arming code sees its ticks far sooner
    // than it asked for them.
    QObject::connect(&early, &QTimer::timeout, [&] {
        if (form.DelayForArm->isActive())
            QMetaObject::invokeMethod(form.DelayForArm, "timeout");
    });
    early.start();
    form.VABut->click();  // VIEW
    // The forcing timer is stopped first, so no forced tick follows the arming; then the software
    // trigger is sent.
    fx.whenArmed(form, [&] {
        early.stop();
        testsupport::steer({"trigger", "1"});
    });
    form.VABut->click();  // arms, waits for the trigger, records

    const camera::SegmentRecord &seg = fx.segment(form, 0);
    ASSERT_EQ(seg.Recorded, 1);
    ASSERT_EQ(seg.FirstFrame, -99);
    // This is the stamp of frame 0. Every checked frame must carry that stamp plus its own number.
    // For frame -99, quint32(-99) wraps, so the sum is zero minus 99 modulo 2^32. A frame shown
    // before the ring held it would break this run of consecutive stamps.
    const quint32 zero = fx.shownStamp(form, 0, 0);
    for (int f : {seg.FirstFrame, seg.FirstFrame + 1, -1, seg.LastFrame})
        EXPECT_EQ(fx.shownStamp(form, 0, f), zero + quint32(f)) << "frame " << f;
    form.FormClose();
}

// The head is unplugged before arming, so arming must end by itself with the message and status
// naming camera Left on board 1. It must then work again once the head is plugged back.
TEST(GoingLive, AHeadThatDeliversNoFrameEndsArmingWithAMessageNamingIt) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    testsupport::steer({"unplug", "1"});
    form.Arm1->trigger();  // returns once arming is given up
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{"Camera Left on board 1 is not responding. Please check "
                                   "cables and power connections."});
    EXPECT_EQ(fx.statuses(form), QStringList{"Not Responding"});
    EXPECT_EQ(testsupport::boardStatus(1, "live"), 0);
    EXPECT_FALSE(form.ArmLabel->isEnabled());

    // Plugged back, the camera arms and records again.
    testsupport::steer({"replug", "1"});
    form.SnapBut->click();
    fx.whenArmed(form, [] { testsupport::steer({"trigger", "1"}); });
    form.Arm1->trigger();
    EXPECT_EQ(fx.statuses(form), QStringList{"RECORDED"});
    form.FormClose();
}

TEST(GoingLive, StopEndsTheWaitForAFirstFrame) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("dbon", 1);
    // dbpath points at the fixture folder, where the test later reads Tarvo.log.
    fx.setText("dbpath", fx.dir.path().toStdString());
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    // Arming checks the head before it programs it; the head goes away after
    // that, while it is programmed, so the grabber never delivers a frame.
    bool unplugged = false;
    // Replaces the recorder's responder for the rest of the test. The head is unplugged at the
    // first box whose text starts with nearestfps, and every box is answered Ok.
    platform::SetMessageResponder([&](const platform::MessageRequest &r) {
        if (!unplugged && r.text.startsWith(QStringLiteral("nearestfps"))) {
            unplugged = true;
            testsupport::steer({"unplug", "1"});
        }
        return platform::MessageAnswer::Ok;
    });
    QTimer stopper;
    stopper.setInterval(5);
    bool pressed = false;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        // Stop is pressed once, when the trigger image shows Wait, that is, while the first frame
        // is awaited.
        if (!pressed && form.TrigImage->property("picture") == QStringLiteral("Wait")) {
            pressed = true;
            form.StopBut->click();
        }
    });
    stopper.start();
    form.Arm1->trigger();
    stopper.stop();
    ASSERT_TRUE(unplugged);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(testsupport::boardStatus(1, "live"), 0);
    QFile log(fx.dir.filePath("Tarvo.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("arming abandoned")) << "arming went on after Stop";
    form.FormClose();
}

// With AutoInc set, each recording re-arms the next segment. The test starts two before the last
// segment and allows three triggers, so three segments are recorded and the series ends at the
// last one.
TEST(AutoIncrement, ReArmsTheNextSegmentFromTheEventQueue) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("AutoInc", 1);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    // At least three segments are needed for last - 2 to be a valid starting index.
    const int last = form.MemSegCB->count() - 1;
    ASSERT_GE(last, 2);
    form.MemSegCB->setCurrentIndex(last - 2);
    fx.whenArmed(
        form,
        [] {
            testsupport::steer({"trigger", "1"});
        },
        3);
    form.Arm1->trigger();
    // The first recording returns before the next arming starts.
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(form.MemSegCB->currentIndex(), last - 1);
    EXPECT_EQ(camera::CameraInSlot(0)->Segments()[size_t(last - 2)].Recorded, 1);
    EXPECT_FALSE(form.TrigLabel->isEnabled());

    // The queue arms twice more; the last segment stays shown.
    ASSERT_TRUE(fx.waitFor([&] {
        return camera::CameraInSlot(0)->Segments()[size_t(last)].Recorded == 1 &&
               form.CaptureMode == CaptureModes::Idle;
    }));
    EXPECT_EQ(camera::CameraInSlot(0)->Segments()[size_t(last - 1)].Recorded, 1);
    EXPECT_EQ(form.MemSegCB->currentIndex(), last);
    // Another 100 ms of event loop shows that no fourth arming follows the last segment.
    fx.waitFor([] { return false; }, 100);
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(fx.statuses(form), QStringList{"RECORDED"});
    EXPECT_TRUE(boxes.texts().empty());
    form.FormClose();
}

struct CloseCase {
    const char *name;
    bool armed;  // ready for the trigger; else still arming
};

class CloseWhileArming : public ::testing::TestWithParam<CloseCase> {};

// Closing the window at either stage must end the blocking Arm action, release every camera object
// and the library, and still store the buffer count. The window is closed through close(), so
// FormClose is not called at the end.
TEST_P(CloseWhileArming, EndsTheWaitAndClosesInOrder) {
    RecordFixture fx("[global]\nboards=1\n", 400);
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.TRiggerCombo->setCurrentIndex(2);
    QTimer closer;
    closer.setInterval(5);
    bool closed = false;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Armed is recognised by the trigger image showing Good, and arming by the visible
        // progress bar; the `closed` flag keeps it to a single close.
        const bool now = GetParam().armed
                             ? form.TrigImage->property("picture") == QStringLiteral("Good")
                             : form.ArmingProgress->isVisible();
        if (!closed && now) {
            closed = true;
            form.close();
        }
    });
    closer.start();
    form.Arm1->trigger();
    closer.stop();
    ASSERT_TRUE(closed);
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(camera::LiveCameraObjects(), 0);
    EXPECT_FALSE(state::State().LibraryOpen);
    const auto bufferCount = fx.stored("BufferCount");  // written by arming and at close
    ASSERT_TRUE(bufferCount.has_value());
    // 400 is the ring size given to the fixture above.
    EXPECT_EQ(bufferCount->dword, 400u);
    EXPECT_TRUE(boxes.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(States, CloseWhileArming,
                         ::testing::Values(CloseCase{"Arming", false}, CloseCase{"Armed", true}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
