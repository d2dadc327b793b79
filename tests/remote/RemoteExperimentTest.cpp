// What a lab script needs for a whole experiment, through tarvo-remote on the
// simulated boards: a camera that does not answer is passed over, a trigger
// input during the arming still answers arm, the memory segments and the
// trigger position are set as their controls set them, the tools are
// calibrated, every save says which files it wrote, and no request outlasts
// its time limit.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

#include "../platform/TiffCheck.h"
#include "ScriptedConsoleFixture.h"
#include "platform/Pause.h"
#include "tools/ToolEntryPoints.h"
#include "window/CameraList.h"

using testsupport::ProgramReply;
using testsupport::RecordFixture;
using testsupport::runBeside;

namespace {

class ExperimentOneBoard : public testsupport::ScriptedConsoleFixture {
  protected:
    ExperimentOneBoard() : ScriptedConsoleFixture(testsupport::kOneBoard, {{1, "Cam1"}}) {}
};

class ExperimentSecondMute : public testsupport::ScriptedConsoleFixture {
  protected:
    ExperimentSecondMute()
        : ScriptedConsoleFixture(testsupport::kSecondBoardMute, {{1, "Cam1"}, {2, "Cam2"}}) {}
};

QStringList filesOf(const ProgramReply &save) {
    QStringList files;
    for (const QJsonValue &f : save.reply["files"].toArray())
        files << f.toString();
    return files;
}

bool allExist(const QJsonArray &files) {
    return !files.isEmpty() && std::all_of(files.begin(), files.end(), [](const QJsonValue &f) {
        return QFile::exists(f.toString());
    });
}

// Every state check passes over the camera whose row reads "Not Responding":
// arm --yes is answered once the others are armed, the trigger once they
// recorded, a wait for RECORDED ends, and the recording saves.
TEST_F(ExperimentSecondMute, ArmsTriggersWaitsAndSavesWithoutTheCameraThatDoesNotAnswer) {
    ProgramReply asked, arm, trigger, wait, save;
    runBeside([&] {
        asked = remote({"arm"});
        arm = remote({"arm", "--yes"});
        trigger = remote({"trigger"});
        wait = remote({"wait", "RECORDED", "10"});
        // Three frames of what was recorded (a software trigger's stop may
        // come late on a busy machine, which moves the range).
        const int first = trigger.reply["first_frame"].toInt();
        save = remote({"save", "--camera", "1", "--type", "bmp", "--from", QString::number(first),
                       "--to", QString::number(first + 2), out + "/shot"});
    });
    EXPECT_EQ(asked.status, 1);
    EXPECT_TRUE(error(asked).contains("Camera Cam2 on board 2 is not responding"))
        << asked.output.toStdString();
    EXPECT_TRUE(error(asked).contains("--yes"));
    ASSERT_EQ(arm.status, 0) << arm.output.toStdString();
    EXPECT_EQ(arm.reply["state"].toString(), "ARMED");
    ASSERT_EQ(trigger.status, 0) << trigger.output.toStdString();
    const camera::SegmentRecord &seg = RecordFixture::segment(*form, 0);
    EXPECT_EQ(trigger.reply["trigger_buffer"].toInt(), seg.TriggerBuffer);
    EXPECT_EQ(trigger.reply["first_frame"].toInt(), seg.FirstFrame);
    EXPECT_EQ(trigger.reply["last_frame"].toInt(), seg.LastFrame);
    const QJsonArray cams = trigger.reply["cameras"].toArray();
    ASSERT_EQ(cams.size(), 2);
    EXPECT_TRUE(cams[1].toObject()["trigger_buffer"].isNull()) << "Cam2 recorded nothing";
    ASSERT_EQ(wait.status, 0) << wait.output.toStdString();
    const QJsonArray waited = wait.reply["cameras"].toArray();
    EXPECT_EQ(waited[0].toObject()["state"].toString(), "RECORDED");
    EXPECT_EQ(waited[1].toObject()["state"].toString(), "Not Responding");
    ASSERT_EQ(save.status, 0) << save.output.toStdString();
    EXPECT_EQ(filesOf(save).size(), 3);
    EXPECT_TRUE(allExist(save.reply["files"].toArray()));
}

// The trigger input comes while the cameras still fill the ring before the
// trigger and arm waits for ARMED: arm is answered all the same, and the
// recording is there.
TEST_F(ExperimentSecondMute, AnswersArmWhenTheTriggerInputComesDuringTheArming) {
    bool fired = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!fired && form->CaptureMode == window::CaptureModes::Arm &&
            form->ArmingProgress->isVisible()) {
            fired = true;
            testsupport::steer({"trigger", "1"});
        }
    });
    watch.start();
    ProgramReply rate, position, arm, wait;
    runBeside([&] {
        // 40 frames before the trigger at 60 frames per second: 0.67 s.
        rate = remote({"set", "framerate", "60"});
        position = remote({"set", "trigger", "end"});
        arm = remote({"arm", "--yes"});
        wait = remote({"wait", "RECORDED", "10"});
    });
    ASSERT_EQ(rate.status, 0) << rate.output.toStdString();
    ASSERT_EQ(position.status, 0) << position.output.toStdString();
    ASSERT_TRUE(fired);
    ASSERT_EQ(arm.status, 0) << arm.output.toStdString();
    EXPECT_TRUE(QStringList({"ARMED", "RECORDED"}).contains(arm.reply["state"].toString()));
    ASSERT_EQ(wait.status, 0) << wait.output.toStdString();
    const camera::SegmentRecord &seg = RecordFixture::segment(*form, 0);
    EXPECT_EQ(seg.Recorded, 1);
    EXPECT_EQ(seg.FirstFrame, -39);
    EXPECT_EQ(seg.LastFrame, 0);
}

// The segments as a script sees them, and the Memory Segmentation dialog's
// count set through its own "Set", asked first while recordings are held.
TEST_F(ExperimentOneBoard, ListsTheSegmentsAndDividesTheMemoryAsTheSegmentationDialogDoes) {
    RecordFixture::markUnsaved(*form);
    ProgramReply before, asked, set, after;
    runBeside([&] {
        before = remote({"segments", "--camera", "1"});
        asked = remote({"set", "segments", "2"});
        set = remote({"set", "segments", "2", "--yes"});
        after = remote({"segments", "--camera", "1"});
    });
    ASSERT_EQ(before.status, 0) << before.output.toStdString();
    const QJsonArray one = before.reply["segments"].toArray();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].toObject()["state"].toString(), "recorded");
    EXPECT_FALSE(one[0].toObject()["saved"].toBool());
    EXPECT_EQ(one[0].toObject()["last_frame"].toInt(), testsupport::kScriptSegmentFrames - 1);
    EXPECT_EQ(one[0].toObject()["frame_rate"].toInt(), 500);

    EXPECT_EQ(asked.status, 1);
    EXPECT_TRUE(
        error(asked).contains("Any changes made to Memory Segmentation will affect any "
                              "data stored in"))
        << asked.output.toStdString();
    ASSERT_EQ(set.status, 0) << set.output.toStdString();
    EXPECT_EQ(set.reply["segments"].toInt(), 2);
    const int length = camera::CameraInSlot(0)->BufferTotal() / 2;
    EXPECT_EQ(set.reply["segment_frames"].toInt(), length);
    EXPECT_EQ(form->MemSegCB->count(), 2) << "the window shows the segments";
    EXPECT_EQ(state::Lumoreg().NumSegs, 2);

    ASSERT_EQ(after.status, 0) << after.output.toStdString();
    const QJsonArray two = after.reply["segments"].toArray();
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1].toObject()["state"].toString(), "empty");
    EXPECT_TRUE(two[1].toObject()["first_frame"].isNull());
    EXPECT_EQ(two[1].toObject()["first_buffer"].toInt(), length + 1);

    // A ring found again that was never triggered, saved since.
    camera::SegmentRecord &ring = camera::CameraInSlot(0)->Segments()[1];
    ring.Recorded = 2;
    ring.NotTriggered = true;
    ring.FirstFrame = 1;
    ring.LastFrame = length;
    ProgramReply found;
    runBeside([&] { found = remote({"segments", "--camera", "1"}); });
    const QJsonObject s2 = found.reply["segments"].toArray()[1].toObject();
    EXPECT_EQ(s2["state"].toString(), "not triggered");
    EXPECT_TRUE(s2["saved"].toBool());
    EXPECT_EQ(s2["first_frame"].toInt(), 1);
}

// The trigger position as its list sets it, and the custom position as the
// custom trigger dialog stores it: the recording ends that many frames
// after the trigger input.
TEST_F(ExperimentOneBoard, SetsTheTriggerPositionAsItsListAndItsCustomDialogDo) {
    ProgramReply end, tooMany, custom, arm, wait, status;
    runBeside([&] {
        end = remote({"set", "trigger", "end"});
        tooMany = remote({"set", "trigger", "custom", "--after", "40"});
        custom = remote({"set", "trigger", "custom", "--after", "10"});
        arm = remote({"arm"});
        testsupport::steer({"trigger", "1"});
        wait = remote({"wait", "RECORDED", "10"});
        status = remote({"status"});
    });
    ASSERT_EQ(end.status, 0) << end.output.toStdString();
    EXPECT_EQ(end.reply["frames_after"].toInt(), 0);
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_TRUE(error(tooMany).contains("at most 39")) << tooMany.output.toStdString();
    ASSERT_EQ(custom.status, 0) << custom.output.toStdString();
    EXPECT_EQ(custom.reply["frames_after"].toInt(), 10);
    EXPECT_EQ(form->TRiggerCombo->currentText(), "Custom");
    EXPECT_EQ(state::Lumoreg().TOFF, 10);
    ASSERT_EQ(arm.status, 0) << arm.output.toStdString();
    ASSERT_EQ(wait.status, 0) << wait.output.toStdString();
    EXPECT_EQ(camera1(status)["first_frame"].toInt(), -29);
    EXPECT_EQ(camera1(status)["last_frame"].toInt(), 10);
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front().toStdString();
}

// The tools' calibration and grid centre as the tools set them; a stack
// saved afterwards carries the calibration.
TEST_F(ExperimentOneBoard, CalibratesTheToolsAndSetsTheGridCentre) {
    RecordFixture::markUnsaved(*form);
    ProgramReply cal, unknownUnit, origin, outside, stack;
    runBeside([&] {
        cal = remote({"set", "calibration", "--scale", "0.025", "--unit", "MM"});
        unknownUnit = remote({"set", "calibration", "--scale", "1", "--unit", "furlong"});
        origin = remote({"set", "origin", "100", "200"});
        outside = remote({"set", "origin", "1280", "0"});
        stack = remote({"save", "--camera", "1", "--type", "tiff-stack", "--from", "0", "--to", "1",
                        out + "/cal"});
    });
    ASSERT_EQ(cal.status, 0) << cal.output.toStdString();
    EXPECT_EQ(cal.reply["calibration"].toObject()["unit"].toString(), "mm");
    EXPECT_EQ(form->CalStatic->text(), "1 pixel = 0.02500000 mm");
    EXPECT_EQ(form->frequnitlab->text(), "mm");
    EXPECT_EQ(unknownUnit.status, 1);
    EXPECT_TRUE(error(unknownUnit).contains("Pixels, mm, cm, m, in, ft"))
        << unknownUnit.output.toStdString();
    ASSERT_EQ(origin.status, 0) << origin.output.toStdString();
    EXPECT_EQ(origin.reply["origin"].toArray(), (QJsonArray{100, 200}));
    EXPECT_EQ(tools::GridCentre(*form), QPoint(100, 200));
    EXPECT_EQ(outside.status, 1);
    EXPECT_TRUE(error(outside).contains("outside the picture of 1280 x 1024"))
        << outside.output.toStdString();

    ASSERT_EQ(stack.status, 0) << stack.output.toStdString();
    const tiffcheck::Tifffile t = tiffcheck::ReadWithTifffile(out + "/cal.tif");
    ASSERT_TRUE(t.read) << t.error.toStdString();
    EXPECT_EQ(t.metadata.value("unit").toString(), "mm");
}

// Every type answers the same fields; a raw file holds the whole memory
// with its header beside it.
TEST_F(ExperimentOneBoard, AnswersEverySaveWithTheFilesItWroteAndItsFrames) {
    RecordFixture::markUnsaved(*form);
    ProgramReply raw, jpg, avi;
    runBeside([&] {
        raw = remote({"save", "--camera", "1", "--type", "bin", out + "/raw"});
        jpg = remote(
            {"save", "--camera", "1", "--type", "jpg", "--from", "3", "--to", "3", out + "/j"});
        avi = remote({"save", "--camera", "1", "--type", "avi", "--codec", "mjpeg", "--from", "0",
                      "--to", "2", out + "/m.avi"});
    });
    const camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_EQ(raw.status, 0) << raw.output.toStdString();
    EXPECT_EQ(filesOf(raw), (QStringList{out + "/raw.BIN", out + "/raw.HDC"}));
    EXPECT_EQ(raw.reply["frames"].toInt(), cam->BufferTotal());
    EXPECT_EQ(raw.reply["first_frame"].toInt(), 0);
    EXPECT_EQ(raw.reply["last_frame"].toInt(), testsupport::kScriptSegmentFrames - 1);
    EXPECT_TRUE(allExist(raw.reply["files"].toArray()));
    ASSERT_EQ(jpg.status, 0) << jpg.output.toStdString();
    EXPECT_EQ(filesOf(jpg), (QStringList{out + "/j3.jpg"}));
    EXPECT_EQ(jpg.reply["frames"].toInt(), 1);
    EXPECT_TRUE(allExist(jpg.reply["files"].toArray()));
    ASSERT_EQ(avi.status, 0) << avi.output.toStdString();
    EXPECT_EQ(filesOf(avi), (QStringList{out + "/m.avi", out + "/m.txt"}));
    EXPECT_EQ(avi.reply["first_frame"].toInt(), 0);
    EXPECT_EQ(avi.reply["last_frame"].toInt(), 2);
    EXPECT_EQ(avi.reply["frames"].toInt(), 3);
    EXPECT_TRUE(allExist(avi.reply["files"].toArray()));
}

// Stop during a save ends it as Cancel Save does, and is answered once the
// save has ended.
TEST_F(ExperimentOneBoard, StopCancelsARunningSave) {
    RecordFixture::markUnsaved(*form);
    platform::SetPauseScale(1);  // the sequence's 50 ms a frame: the save takes 2 s
    ProgramReply save, stop;
    runBeside([&] {
        std::thread saver([&] {
            save = remote({"save", "--camera", "1", "--type", "bmp", "--from", "0", "--to", "39",
                           out + "/long"});
        });
        QThread::msleep(400);  // the save is under way (50 ms a frame)
        stop = remote({"stop"});
        saver.join();
    });
    platform::SetPauseScale(0);
    EXPECT_EQ(save.status, 1);
    EXPECT_TRUE(error(save).contains("cancelled")) << save.output.toStdString();
    ASSERT_EQ(stop.status, 0) << stop.output.toStdString();
    EXPECT_EQ(stop.reply["mode"].toString(), "Idle");
    EXPECT_FALSE(QFile::exists(out + "/long39.bmp"));
}

// No request outlasts its time limit (made short here): stop waiting for a
// camera that stays BUSY gives up, a save past its limit is cancelled, and
// the console takes requests again.
TEST_F(ExperimentOneBoard, EndsEveryRequestWithinItsTimeLimitAndTakesRequestsAgain) {
    RecordFixture::markUnsaved(*form);
    form->Remote().Commands().ScaleTimeLimits(0.01);  // stop 0.6 s, a 40-frame save 1 s
    QTreeWidgetItem *row = form->InputGrid->topLevelItem(0);
    window::SetRowStatus(row, "BUSY");  // something of the console's own that does not end
    ProgramReply stop, view, save, status;
    runBeside([&] {
        stop = remote({"stop"});
        view = remote({"view"});
    });
    window::SetRowStatus(row, "Ready");
    platform::SetPauseScale(1);  // the sequence's 50 ms a frame: the save takes 2 s
    runBeside([&] {
        save = remote(
            {"save", "--camera", "1", "--type", "bmp", "--from", "0", "--to", "39", out + "/slow"});
        // The cancelled save has ended and left the recording unsaved.
        status = remote({"wait", "RECORDED", "10"});
    });
    platform::SetPauseScale(0);
    EXPECT_EQ(stop.status, 1);
    EXPECT_TRUE(
        error(stop).contains("\"stop\" was not run: after 0.6 s the console was still "
                             "busy with Cam1 reads BUSY"))
        << stop.output.toStdString();
    EXPECT_EQ(view.status, 1);
    EXPECT_TRUE(error(view).contains("wait for Ready")) << view.output.toStdString();
    EXPECT_EQ(save.status, 1);
    EXPECT_TRUE(error(save).contains("\"save\" did not finish within 1 s"))
        << save.output.toStdString();
    EXPECT_TRUE(error(save).contains("the save was cancelled")) << save.output.toStdString();
    EXPECT_FALSE(QFile::exists(out + "/slow39.bmp"));
    ASSERT_EQ(status.status, 0) << status.output.toStdString();
    EXPECT_EQ(status.reply["mode"].toString(), "Idle");
}

// Points are added and tracked through tarvo-remote and listed by status; a
// run of "Track" past its time limit (made short here) is cancelled as its
// Cancel button would, keeps its points, and the console tracks again.
TEST_F(ExperimentOneBoard, TracksPointsAndCancelsATrackPastItsTimeLimit) {
    constexpr int kPoints = 30;  // enough work that the run outlasts its limit anywhere
    std::vector<ProgramReply> added;
    ProgramReply arm, trigger, late, status, again;
    runBeside([&] {
        arm = remote({"arm"});
        trigger = remote({"trigger"});
        // Points on a grid over the picture, passing over boxes where the
        // moving scene shows one grey level on frame 0 (they are refused).
        for (int y = 60; y < 1000 && int(added.size()) < kPoints; y += 70)
            for (int x = 60; x < 1240 && int(added.size()) < kPoints; x += 70) {
                ProgramReply a = remote({"track", "add", "--camera", "1", "--frame", "0", "--x",
                                         QString::number(x), "--y", QString::number(y)});
                if (a.status == 0 || !error(a).contains("is flat"))
                    added.push_back(a);
            }
    });
    ASSERT_EQ(trigger.status, 0) << arm.output.toStdString() << trigger.output.toStdString();
    ASSERT_EQ(int(added.size()), kPoints);
    for (int i = 0; i < kPoints; ++i) {
        ASSERT_EQ(added[std::size_t(i)].status, 0) << added[std::size_t(i)].output.toStdString();
        EXPECT_EQ(added[std::size_t(i)].reply["name"].toString(), QString("P%1").arg(i + 1));
    }
    const int last = trigger.reply["last_frame"].toInt();
    const QString to = QString::number(last);
    form->Remote().Commands().ScaleTimeLimits(1e-6);  // one millisecond
    runBeside([&] { late = remote({"track", "run", "--camera", "1", "--to", to}); });
    form->Remote().Commands().ScaleTimeLimits(1);
    runBeside([&] {
        status = remote({"status"});
        again = remote({"track", "run", "--camera", "1", "--to", to});
    });
    EXPECT_EQ(late.status, 1);
    EXPECT_TRUE(error(late).contains("\"track\" did not finish within 0.001 s"))
        << late.output.toStdString();
    EXPECT_TRUE(error(late).contains("the tracking was cancelled, what was tracked is kept"))
        << late.output.toStdString();
    ASSERT_EQ(status.status, 0) << status.output.toStdString();
    EXPECT_EQ(status.reply["cameras"].toArray()[0].toObject()["tracks"].toArray().size(), kPoints);
    ASSERT_EQ(again.status, 0) << again.output.toStdString();
    EXPECT_FALSE(again.reply["cancelled"].toBool());
    // Every point reaches the end, or says where it was lost (points by the
    // scene's ball leave their search box).
    const QJsonArray points = again.reply["points"].toArray();
    EXPECT_EQ(points.size(), kPoints);
    for (const QJsonValue &p : points)
        EXPECT_TRUE(p.toObject()["last_frame"].toInt() == last ||
                    p.toObject()["lost_forward"].isObject())
            << again.output.toStdString();
}

}  // namespace
