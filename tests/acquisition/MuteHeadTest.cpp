// A head that does not answer its control line is never treated as healthy:
// its row keeps "Not Responding", View/Arm asks once before going on without
// it, its board is never set live and nothing is recorded for it.
#include <gtest/gtest.h>

#include <QAction>
#include <QSet>

#include "RecordFixture.h"

using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using window::CaptureModes;

namespace {

// Two simulated boards, the second set to answers=0, so after connecting the tests built on it
// expect its row to read "Not Responding".
const char *const kSecondMute = "[global]\nboards=2\n[board2]\nanswers=0\n";
// Compared as the whole text, so the wording and the inventory name "Right" given to board 2 must
// match exactly.
const QString kRecordWithTheOthersQuestion = QStringLiteral(
    "Camera Right on board 2 is not responding. Please check cables and power connections.\n"
    "Record with the other cameras?");

// Every status a camera row shows while the watch runs.
class RowWatch {
  public:
    // Samples the row's status every millisecond into seen, but only while events are processed,
    // as inside waitFor or the window's own waits. It captures the form by reference; in the test
    // it is declared after the form, so it is destroyed first.
    RowWatch(shell::TMasterForm &form, int row) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [&form, row, this] {
            seen << form.InputGrid->topLevelItem(row)->text(window::StatusColumn);
        });
        timer_.start();
    }
    // A set, so repeated samples collapse; the test only checks that no healthy status was ever
    // added.
    QSet<QString> seen;

  private:
    QTimer timer_;
};

// Exact matches only, so the same question asked twice counts 2.
long long count(const std::vector<QString> &texts, const QString &text) {
    return std::count(texts.begin(), texts.end(), text);
}

struct RoadCase {
    const char *name;
    bool autoRun;      // Auto Run arms after connecting; else two View/Arm presses
    bool softTrigger;  // the Trigger button; else the trigger input of board 1
};

class MuteHead : public ::testing::TestWithParam<RoadCase> {};

TEST_P(MuteHead, IsLeftOutOfViewArmAndRecording) {
    const RoadCase &c = GetParam();
    RecordFixture fx(kSecondMute);
    fx.storeInventory({{1, "Left"}, {2, "Right"}});
    fx.setInt("ARUN", c.autoRun ? 1 : 0);
    MessageRecorder boxes;  // Yes: record with the other cameras
    state::ReadSettings();
    shell::TMasterForm form;
    QStringList armedStatuses;
    // -1 means the armed step never ran; then the checks below fail instead of reading stale
    // values.
    long long secondLiveWhenArmed = -1;
    long long secondCaptures = -1;
    fx.whenArmed(form, [&] {
        armedStatuses = fx.statuses(form);
        secondLiveWhenArmed = testsupport::boardStatus(2, "live");
        // In the View/Arm road the baseline was already taken right after connecting; in the Auto
        // Run road the window arms before that point is reached, so the baseline is taken here, at
        // arming.
        if (secondCaptures < 0)
            secondCaptures = testsupport::boardStatus(2, "capture count");
        // The soft road presses the Trigger button; the other drives board 1's trigger input
        // through the simulation.
        if (c.softTrigger)
            form.TriggerBut->click();
        else
            testsupport::steer({"trigger", "1"});
    });

    // With Auto Run the whole road, connect, question, arm and trigger, runs from the events this
    // wait processes.
    if (c.autoRun) {
        // Shown, the window connects the inventory's cameras and arms them.
        form.show();
        ASSERT_TRUE(fx.waitFor([&] {
            return fx.statuses(form) == QStringList{"Ready", "Not Responding"};
        }));
    } else {
        fx.connect(form);
        ASSERT_EQ(fx.statuses(form), (QStringList{"Ready", "Not Responding"}));
        secondCaptures = testsupport::boardStatus(2, "capture count");
    }
    // Started only after connecting, so the "Not Responding" of the connection is the baseline and
    // any healthy status seen later is a failure.
    RowWatch watch(form, 1);

    if (c.autoRun) {
        ASSERT_TRUE(fx.waitFor([&] { return fx.statuses(form)[0] == "RECORDED"; }));
    } else {
        form.VABut->click();
        EXPECT_EQ(form.CaptureMode, CaptureModes::View);
        EXPECT_EQ(fx.statuses(form), (QStringList{"VIEW", "Not Responding"}));
        EXPECT_EQ(camera::CurrentCamera(), 0) << "the live view shows the answering camera";
        // Selecting the mute camera's row does not make it look healthy.
        form.InputGrid->setCurrentItem(form.InputGrid->topLevelItem(1));
        // A predicate that is never true just processes events for 50 ms, so the selection change
        // takes effect and the watch samples the row.
        fx.waitFor([] { return false; }, 50);
        EXPECT_EQ(fx.statuses(form)[1], "Not Responding");
        form.InputGrid->setCurrentItem(form.InputGrid->topLevelItem(0));
        // The armed step triggers from inside the window's wait, so this click returns only after
        // the recording.
        form.VABut->click();  // arms, waits for the trigger, records
    }
    // Lets late status updates land before they are checked.
    fx.waitFor([] { return false; }, 50);

    // The question is asked at the first command; a second View/Arm press or the arming after Auto
    // Run must not ask again.
    EXPECT_EQ(count(boxes.texts(), kRecordWithTheOthersQuestion), 1)
        << "one question for the whole road";
    EXPECT_EQ(armedStatuses, (QStringList{"ARMED", "Not Responding"}));
    EXPECT_EQ(secondLiveWhenArmed, 0);
    EXPECT_EQ(fx.statuses(form), (QStringList{"RECORDED", "Not Responding"}));
    for (const char *healthy : {"Ready", "VIEW", "ARM", "ARMED", "REC", "RECORDED"})
        EXPECT_FALSE(watch.seen.contains(QString::fromLatin1(healthy))) << healthy;
    EXPECT_EQ(testsupport::boardStatus(2, "capture count"), secondCaptures)
        << "board 2 captured while the other camera was viewed, armed or recorded";
    EXPECT_EQ(fx.segment(form, 1).Recorded, 0) << "a recording was made up for the mute head";

    // The answering camera recorded as ever: frame 0 is the trigger capture.
    const camera::SegmentRecord &seg = fx.segment(form, 0);
    ASSERT_EQ(seg.Recorded, 1);
    const quint32 zero = fx.shownStamp(form, 0, 0);
    // Only the hardware road has a trigger capture on board 1's input to compare with.
    if (!c.softTrigger) {
        EXPECT_EQ(zero, quint32(testsupport::boardStatus(1, "last trigger capture")));
    }
    // Frame numbers are relative to the trigger, so frame f carries stamp zero + f. For -1 the
    // unsigned sum wraps: with zero 500, quint32(-1) added gives 499.
    for (int f : {seg.FirstFrame, -1, 1, seg.LastFrame})
        EXPECT_EQ(fx.shownStamp(form, 0, f), zero + quint32(f)) << "frame " << f;
    form.FormClose();
}

INSTANTIATE_TEST_SUITE_P(Roads, MuteHead,
                         ::testing::Values(RoadCase{"ViewArmPresses", false, false},
                                           RoadCase{"AutoRun", true, false},
                                           RoadCase{"SoftwareTrigger", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct DeclineCase {
    const char *name;
    bool menuArm;  // menu Control, Arm; else the View/Arm button
};

class DeclinedQuestion : public ::testing::TestWithParam<DeclineCase> {};

TEST_P(DeclinedQuestion, ChangesNothing) {
    RecordFixture fx(kSecondMute);
    fx.storeInventory({{1, "Left"}, {2, "Right"}});
    state::ReadSettings();
    shell::TMasterForm form;
    // Every box is answered No, so the question is declined.
    MessageRecorder boxes(platform::MessageAnswer::No);
    fx.connect(form);
    // Drops boxes from connecting, so only the command's question is compared.
    boxes.boxes.clear();
    const long long captures = testsupport::boardStatus(1, "capture count");
    bool armed = false;
    // Were the arming reached, this would stop it; armed staying false shows it never was.
    fx.whenArmed(form, [&] {
        armed = true;
        form.StopBut->click();
    });
    if (GetParam().menuArm)
        form.Arm1->trigger();
    else
        form.VABut->click();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kRecordWithTheOthersQuestion});
    EXPECT_FALSE(armed);
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(fx.statuses(form), (QStringList{"Ready", "Not Responding"}));
    // Gives board 1 time to capture if it had been left running.
    fx.waitFor([] { return false; }, 30);
    EXPECT_EQ(testsupport::boardStatus(1, "capture count"), captures) << "board 1 went on";
    EXPECT_EQ(testsupport::boardStatus(1, "live"), 0);
    EXPECT_EQ(testsupport::boardStatus(2, "live"), 0);
    form.FormClose();
}

INSTANTIATE_TEST_SUITE_P(Commands, DeclinedQuestion,
                         ::testing::Values(DeclineCase{"ViewArm", false},
                                           DeclineCase{"MenuArm", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MuteHead, AnUntickedOneIsLeftOutWithoutAQuestion) {
    RecordFixture fx(kSecondMute);
    fx.storeInventory({{1, "Left"}, {2, "Right"}});
    MessageRecorder boxes(platform::MessageAnswer::No);
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    boxes.boxes.clear();
    // Unticking the mute camera leaves it out before the command, so no question is due, yet its
    // row keeps its status.
    form.InputGrid->topLevelItem(1)->setCheckState(window::NameColumn, Qt::Unchecked);
    form.VABut->click();
    // gtest evaluates the streamed text only on failure, when texts() is non-empty, so front() has
    // an element.
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front().toStdString();
    EXPECT_EQ(fx.statuses(form), (QStringList{"VIEW", "Not Responding"}));
    form.StopBut->click();
    form.FormClose();
}

// With the only camera mute there are no others to record with, so the plain message is shown with
// no question and nothing starts.
TEST(MuteHead, WithoutAnAnsweringCameraNothingStarts) {
    RecordFixture fx("[global]\nboards=1\n[board1]\nanswers=0\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    boxes.boxes.clear();
    const long long captures = testsupport::boardStatus(1, "capture count");
    bool armed = false;
    fx.whenArmed(form, [&] {
        armed = true;
        form.StopBut->click();
    });
    form.Arm1->trigger();
    EXPECT_FALSE(armed);
    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{"Camera Left on board 1 is not responding. Please check cables "
                                   "and power connections."});
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(fx.statuses(form), QStringList{"Not Responding"});
    EXPECT_EQ(testsupport::boardStatus(1, "capture count"), captures);
    form.FormClose();
}

// The master's head is mute: the other camera becomes the master, its
// board's trigger input ends the recording, and the mute board stays idle.
TEST(MuteHead, LeavingOutTheMasterMakesAnArmedCameraTheMaster) {
    RecordFixture fx("[global]\nboards=2\n[board1]\nanswers=0\n");
    fx.storeInventory({{1, "Left"}, {2, "Right", true, true}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    ASSERT_EQ(fx.statuses(form), (QStringList{"Not Responding", "Ready"}));
    const long long firstCaptures = testsupport::boardStatus(1, "capture count");
    // Started only after the trigger; 20 s later, if the window is still in Arm, Stop ends the
    // wait so the checks fail instead of hanging.
    QTimer fallback;  // ends the wait when the wrong board is watched
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&] {
        if (form.CaptureMode == CaptureModes::Arm)
            form.StopBut->click();
    });
    fx.whenArmed(form, [&] {
        // Board 2's input, since it is the master now.
        testsupport::steer({"trigger", "2"});
        fallback.start(20000);
    });
    form.Arm1->trigger();
    EXPECT_EQ(fx.statuses(form), (QStringList{"Not Responding", "RECORDED"}));
    EXPECT_EQ(testsupport::boardStatus(1, "capture count"), firstCaptures);
    const camera::SegmentRecord &seg = fx.segment(form, 1);
    ASSERT_EQ(seg.Recorded, 1);
    // Frame 0 of the recording is board 2's trigger capture.
    EXPECT_EQ(fx.shownStamp(form, 1, 0),
              quint32(testsupport::boardStatus(2, "last trigger capture")));
    EXPECT_EQ(fx.segment(form, 0).Recorded, 0);
    form.FormClose();
}

}  // namespace
