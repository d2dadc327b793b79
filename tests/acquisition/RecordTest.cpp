// View, arm, trigger and record against the simulated boards: the frames of
// every recording are numbered around the trigger, checked by the capture
// stamps of the buffers the window shows for them.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProgressBar>

#include "RecordFixture.h"

using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using window::CaptureModes;

namespace {

QRegularExpression statusLine() {
    return QRegularExpression(
        QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d(\\s?[AaPp][Mm])? Buffer: 1$"));
}

TEST(LiveView, ShowsAMovingPictureWhileTheBoardSnapsAndStopEndsIt) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.VABut->click();
    EXPECT_EQ(form.CaptureMode, CaptureModes::View);
    EXPECT_EQ(fx.statuses(form), QStringList{"VIEW"});
    EXPECT_TRUE(form.ViewLabel->isEnabled());
    EXPECT_EQ(form.VABut->property("image").toInt(), 0);

    const long long snapsBefore = testsupport::boardStatus(1, "capture count");
    quint32 first = 0;
    ASSERT_TRUE(fx.waitFor([&] {
        first = testsupport::stampOf(form.Image1->picture());
        return first > 0;
    }));
    // A picture of a snap made after the count was read: the board keeps
    // snapping and the picture follows it.
    const quint32 later = std::max<quint32>(first, quint32(snapsBefore));
    ASSERT_TRUE(fx.waitFor([&] { return testsupport::stampOf(form.Image1->picture()) > later; }))
        << "the picture does not move";
    EXPECT_GT(testsupport::boardStatus(1, "capture count"), snapsBefore);
    ASSERT_TRUE(fx.waitFor([&] { return statusLine().match(form.BuffStatus->text()).hasMatch(); }))
        << form.BuffStatus->text().toStdString();

    form.StopBut->click();
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
    EXPECT_EQ(form.VABut->property("image").toInt(), 4);
    // The thread ends after its step and its end disables "VIEW".
    EXPECT_TRUE(fx.waitFor([&] { return !form.ViewLabel->isEnabled(); }));
    QThread::msleep(50);
    const long long stopped = testsupport::boardStatus(1, "capture count");
    QThread::msleep(50);
    EXPECT_EQ(testsupport::boardStatus(1, "capture count"), stopped) << "still snapping";
    EXPECT_TRUE(boxes.texts().empty());
    form.FormClose();
}

struct RingCase {
    const char *name;
    int trigger;  // TRiggerCombo entry
    int segment;  // MemSegCB entry
    int custom;   // TOFF for "Custom"
    int d;        // expected post-trigger count of a 60-frame segment
};

class TriggerInput : public ::testing::TestWithParam<RingCase> {};

TEST_P(TriggerInput, RecordsTheRingNumberedAroundTheTrigger) {
    const RingCase &c = GetParam();
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    std::vector<int> sliderLoads;
    form.LoadSliderFromSegment = [&](int slot) { sliderLoads.push_back(slot); };
    form.TRiggerCombo->setCurrentIndex(c.trigger);
    form.MemSegCB->setCurrentIndex(c.segment);
    state::Lumoreg().TOFF = c.custom;

    form.VABut->click();  // VIEW
    fx.whenArmed(form, [] { testsupport::steer({"trigger", "1"}); });
    form.VABut->click();  // arms, waits for the trigger, records

    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(fx.statuses(form), QStringList{"RECORDED"});
    const camera::SegmentRecord &seg = fx.segment(form, 0);
    const int n = 60, first = c.segment * n + 1;
    EXPECT_EQ(seg.FirstBuffer, first);
    EXPECT_EQ(seg.Recorded, 1);
    EXPECT_EQ(seg.GrabberDelay, c.d);
    EXPECT_EQ(seg.TriggerDelay, first == 1 ? c.d : c.d + first);
    EXPECT_EQ(seg.FirstFrame, c.d - n + 1);
    EXPECT_EQ(seg.LastFrame, c.d);
    EXPECT_EQ(seg.MarkIn, seg.FirstFrame);
    EXPECT_EQ(seg.MarkOut, seg.LastFrame);
    EXPECT_EQ(camera::CameraInSlot(0)->MarkOut, seg.LastFrame);
    EXPECT_FALSE(sliderLoads.empty());
    EXPECT_TRUE(QFile::exists(fx.dir.filePath("Segments.bin")));

    // Frame 0 is the frame the trigger input caught; every other frame is
    // its distance from it, across the end of the ring.
    const quint32 zero = fx.shownStamp(form, 0, 0);
    EXPECT_EQ(zero, quint32(testsupport::boardStatus(1, "last trigger capture")));
    for (int f = seg.FirstFrame; f <= seg.LastFrame; ++f)
        ASSERT_EQ(fx.shownStamp(form, 0, f), zero + quint32(f)) << "frame " << f;
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toStdString();
    form.FormClose();
}

INSTANTIATE_TEST_SUITE_P(Positions, TriggerInput,
                         ::testing::Values(RingCase{"Start", 0, 0, 0, 59},
                                           RingCase{"Center", 1, 0, 0, 30},
                                           RingCase{"End", 2, 0, 0, 0},
                                           RingCase{"Custom", 3, 0, 17, 17},
                                           RingCase{"CenterOfSegment2", 1, 1, 0, 30}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TriggerButton, StopsTheRingAfterThePostTriggerFrames) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.TRiggerCombo->setCurrentIndex(1);  // Center: 30 frames after the trigger
    form.MemSegCB->setCurrentIndex(2);
    form.VABut->click();
    fx.whenArmed(form, [&] { form.TriggerBut->click(); });
    form.VABut->click();
    ASSERT_EQ(fx.statuses(form), QStringList{"RECORDED"});
    const camera::SegmentRecord &seg = fx.segment(form, 0);
    // The window stops the ring 30 frames after the press; on a busy machine
    // the stop may come a few frames late, and the frames captured meanwhile
    // are numbered after 30 (as many fewer before the trigger), never
    // shifted: the stamps below hold frame 0 on the press either way.
    EXPECT_GE(seg.LastFrame, 30);
    EXPECT_LE(seg.LastFrame, 30 + 10) << "the stop came far too late";
    EXPECT_EQ(seg.FirstFrame, seg.LastFrame - 59);
    EXPECT_EQ(testsupport::boardStatus(1, "live"), 0);
    const quint32 zero = fx.shownStamp(form, 0, 0);
    for (int f = seg.FirstFrame; f <= seg.LastFrame; ++f)
        ASSERT_EQ(fx.shownStamp(form, 0, f), zero + quint32(f)) << "frame " << f;

    // Outside ARM the button jumps every recording back to its trigger frame.
    fx.shownStamp(form, 0, 12);
    form.TriggerBut->click();
    EXPECT_EQ(camera::CameraInSlot(0)->CurrentFrame, 0);
    EXPECT_EQ(testsupport::stampOf(form.Image1->picture()), zero);
    form.FormClose();
}

TEST(TwoCameras, RecordTheSameFramesInLockStep) {
    RecordFixture fx("[global]\nboards=2\n");
    fx.storeInventory({{1, "Left"}, {2, "Right", true, true}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.TRiggerCombo->setCurrentIndex(1);
    form.VABut->click();
    EXPECT_EQ(fx.statuses(form), (QStringList{"VIEW", "VIEW"}));
    fx.whenArmed(form, [] { testsupport::steer({"trigger", "1"}); });
    form.VABut->click();
    ASSERT_EQ(fx.statuses(form), (QStringList{"RECORDED", "RECORDED"}));
    const camera::SegmentRecord &a = fx.segment(form, 0), &b = fx.segment(form, 1);
    EXPECT_EQ(a.TriggerBuffer, b.TriggerBuffer);
    EXPECT_EQ(a.FirstFrame, b.FirstFrame);
    EXPECT_EQ(a.LastFrame, b.LastFrame);
    for (int slot : {0, 1}) {
        const quint32 zero = fx.shownStamp(form, slot, 0);
        EXPECT_EQ(zero, quint32(testsupport::boardStatus(slot + 1, "last trigger capture")));
        for (int f = a.FirstFrame; f <= a.LastFrame; f += 7)
            ASSERT_EQ(fx.shownStamp(form, slot, f), zero + quint32(f))
                << "camera " << slot + 1 << " frame " << f;
    }
    // The heads heard only the protocol's own commands, from connecting to
    // the end of the recording.
    for (int board : {1, 2})
        EXPECT_EQ(testsupport::boardStatus(board, "protocol errors"), 0) << "board " << board;
    form.FormClose();
}

TEST(TwoCameras, SelectingTheOtherRowPointsTheLiveViewAtIt) {
    RecordFixture fx("[global]\nboards=2\n");
    fx.storeInventory({{1, "Left"}, {2, "Right", true, true}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.InputGrid->setCurrentItem(form.InputGrid->topLevelItem(0));
    form.VABut->click();
    acquisition::LiveView &live = form.Acquisition().Live();
    ASSERT_TRUE(live.Running());
    EXPECT_EQ(live.Thread()->BoardNumber(), 1);
    EXPECT_EQ(live.Thread()->priority(), QThread::LowPriority);  // "CPri" 1

    form.InputGrid->setCurrentItem(form.InputGrid->topLevelItem(1));
    ASSERT_TRUE(live.Running()) << "selecting a row stopped the live view";
    EXPECT_EQ(live.Thread()->BoardNumber(), 2);
    EXPECT_EQ(fx.statuses(form), (QStringList{"VIEW", "VIEW"}));
    const long long before = testsupport::boardStatus(2, "capture count");
    EXPECT_TRUE(fx.waitFor([&] {
        return testsupport::boardStatus(2, "capture count") > before + 2;
    })) << "board 2 is not snapped";
    form.StopBut->click();
    EXPECT_EQ(fx.statuses(form), (QStringList{"Ready", "Ready"}));
    form.FormClose();
}

TEST(AutoRun, ConnectsAndArms) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("ARUN", 1);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.whenArmed(form, [] { testsupport::steer({"trigger", "1"}); });
    form.show();
    EXPECT_TRUE(fx.waitFor([&] { return fx.statuses(form) == QStringList{"RECORDED"}; }))
        << fx.statuses(form).join(',').toStdString();
    form.FormClose();
}

TEST(DiagnosticLog, TellsTheSequenceInOrder) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("dbon", 1);
    fx.setText("dbpath", fx.dir.path().toStdString());
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.TRiggerCombo->setCurrentIndex(1);
    QFile::remove(fx.dir.filePath("Tarvo.log"));
    form.VABut->click();
    fx.whenArmed(form, [] { testsupport::steer({"trigger", "1"}); });
    form.VABut->click();
    ASSERT_EQ(fx.statuses(form), QStringList{"RECORDED"});
    const camera::SegmentRecord &seg = fx.segment(form, 0);

    QFile file(fx.dir.filePath("Tarvo.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList messages;
    for (const QString &line : QString::fromLocal8Bit(file.readAll()).split('\n'))
        if (const int at = line.indexOf(" : "); at >= 0)
            messages << line.mid(at + 3);
    const QString head = QStringLiteral("cam1 Segment 1, ");
    const QStringList expected = {"VA Clicked",
                                  "Setting View Mode",
                                  "Create Cap Thread",
                                  "VA Clicked",
                                  "Capture Thread terminated",
                                  "Saved out restore information",
                                  "Setting Timers",
                                  "Cam1 Buffer Count : 60",
                                  "Setup sync settings",
                                  "Exit Low Light Mode",
                                  "Setting Arm Mode",
                                  "Calculating trigger offset",
                                  "Cam1 Trigger Delay : 30",
                                  "All bit is 1",
                                  "Gone Un Live",
                                  "Going Live",
                                  "Set ARMED mode",
                                  "Create Screen Updater - with picture",
                                  "ARMED Complete",
                                  head + "Trigger Delay: 30",
                                  head + "Trigger Buffer: " + QString::number(seg.TriggerBuffer),
                                  head + "First Buffer: " + QString::number(seg.OldestBuffer),
                                  head + "Last Buffer: " + QString::number(seg.NewestBuffer),
                                  head + "First Frame: -29",
                                  head + "Last Frame: 30",
                                  head + "Analysed: 1"};
    // The sequence's lines appear in this order (other parts log in between).
    int at = 0;
    for (const QString &line : expected) {
        const int found = messages.indexOf(line, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << line.toStdString();
        at = found + 1;
    }
    form.FormClose();
}

TEST(AutoDownload, WithSpaceTheSegmentsAreDownloadedAndWithoutAutoFileIncNothingReArms) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("AutoDownload", 1);
    fx.setInt("AutoFileInc", 0);
    fx.setInt("AutoFileType", 4);  // BIN
    fx.setText("AutoFilename", "shot");
    fx.setInt("dbon", 1);
    fx.setText("dbpath", fx.dir.path().toStdString());
    fx.setText("SavePath", fx.dir.filePath("Recordings").toStdString());
    QDir().mkpath(fx.dir.filePath("Recordings"));
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.MemSegCB->setCurrentIndex(form.MemSegCB->count() - 1);  // the last segment
    form.VABut->click();
    fx.whenArmed(form, [] { testsupport::steer({"trigger", "1"}); });
    form.VABut->click();
    ASSERT_EQ(fx.statuses(form), QStringList{"RECORDED"});
    fx.waitFor([] { return false; }, 200);  // a posted re-arm would run here
    EXPECT_EQ(form.CaptureMode, CaptureModes::Idle);
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});  // after the download
    EXPECT_FALSE(form.SnapBut->isEnabled());             // the playback state
    for (const QString &text : boxes.texts())            // (dbon adds the timing boxes)
        EXPECT_FALSE(text.startsWith("There is only")) << text.toStdString();
    EXPECT_TRUE(QFile::exists(fx.dir.filePath("Recordings/Session 1/Left 1/shot.BIN")));
    EXPECT_TRUE(QFile::exists(fx.dir.filePath("Recordings/Session 1/Left 1/shot.HDC")));
    form.FormClose();
}

}  // namespace
