// Faults of playback the console guards against: the lock keeps to the
// rate on a monotonic clock, and a recording made after a recovering
// connection is protected by the unsaved-recording question again. Also the
// loading of the slider at a recovering connection and on another segment.
#include <QCheckBox>
#include <QComboBox>

#include "RecordingFixture.h"
#include "acquisition/RecordSettingsController.h"
#include "acquisition/UnsavedRecording.h"
#include "camera/SegmentFile.h"

using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using testsupport::RecordingFixture;

namespace {

class Lock : public RecordingFixture {};

TEST_F(Lock, ASlowTickAcrossAMinuteIsMadeUp) {
    // A clock read at 11:59:59.990 and 12:00:00.600: 610 ms at 5 frames a
    // second, three frames due. Seconds and milliseconds alone would make it
    // -59390 ms and skip nothing.
    std::vector<std::int64_t> readings = {43199990, 43200600, 43200800};
    size_t next = 0;
    player->SetClock([&] { return readings[std::min(next++, readings.size() - 1)]; });
    form->Playratespin->setValue(5);  // 200 ms a tick
    form->SkipFramesCheck->setChecked(true);
    goTo(0);
    player->PlaytimerTimer();
    EXPECT_EQ(cam().CurrentFrame, 1);
    player->PlaytimerTimer();
    EXPECT_EQ(player->Step(), 3);
    EXPECT_EQ(cam().CurrentFrame, 4);
    player->PlaytimerTimer();  // on time again: single steps
    EXPECT_EQ(player->Step(), 1);
    EXPECT_EQ(cam().CurrentFrame, 5);
    EXPECT_EQ(shownFrame(), 5);
}

TEST_F(Lock, KeepsRealPlaybackNearTheRateByStepping) {
    // A 1280 x 1024 render takes longer than the millisecond of rate 1000.
    form->Playratespin->setValue(1000);
    form->SkipFramesCheck->setChecked(true);
    form->RewindBtn->click();
    form->PlayBut->click();
    form->PlayBut->click();  // a loop: only Stop ends it, however large the steps
    const std::vector<int> frames = playedFrames(8);
    ASSERT_GE(frames.size(), 2u);
    const int span = last - first + 1;
    bool skipped = false;
    for (size_t i = 1; i < frames.size(); ++i)
        skipped = skipped || ((frames[i] - frames[i - 1]) % span + span) % span > 1;
    EXPECT_TRUE(skipped) << "no frame was skipped";
    EXPECT_EQ(player->Step(), 1) << "Stop keeps the larger step";
    // Clearing the lock brings the step back to 1 as well, and so does
    // loading the slider, which also clears the lock.
    form->RewindBtn->click();
    form->PlayBut->click();
    ASSERT_TRUE(RecordFixture::waitFor([&] { return player->Step() > 1; }));
    form->SkipFramesCheck->setChecked(false);
    EXPECT_EQ(player->Step(), 1);
    form->StopBut->click();
    form->SkipFramesCheck->setChecked(true);
    EXPECT_TRUE(player->Locked());
    form->LoadSliderFromSegment(0);
    EXPECT_FALSE(player->Locked());
    EXPECT_FALSE(form->SkipFramesCheck->isChecked()) << "the box shows a lock that is off";
}

TEST(RecoveringConnection, LoadsTheSliderAndANewRecordingAsksBeforeItIsLost) {
    RecordFixture fx("[global]\nboards=1\n");
    fx.setInt("NumSegs", 1);  // the stored table's one segment
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    camera::SegmentRecord kept;
    kept.FirstBuffer = 1;
    kept.LastBuffer = 100;
    kept.TriggerBuffer = 51;
    kept.Recorded = 1;
    kept.FirstFrame = -50;
    kept.LastFrame = 49;
    kept.OldestBuffer = 1;
    kept.NewestBuffer = 100;
    ASSERT_TRUE(
        camera::SaveSegmentTable(fx.dir.filePath("Segments.bin"), {{1, 500, 1000, {kept}}}));
    shell::TMasterForm form;
    fx.connect(form, "recover");
    ASSERT_TRUE(form.MemoryKept) << (boxes.texts().empty() ? "" : boxes.texts()[0].toStdString());
    auto *player = form.findChild<playback::PlaybackController *>("PlaybackController");
    ASSERT_NE(player, nullptr);
    playback::FrameSlider &slider = *player->Slider();
    EXPECT_EQ(slider.BegFrame(), -50);
    EXPECT_EQ(slider.EndFrame(), 49);
    EXPECT_EQ(slider.SubBegFrame(), -50);
    EXPECT_EQ(slider.SubEndFrame(), 49);
    EXPECT_EQ(form.MarkinEdit->text(), "-50");
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    EXPECT_EQ(cam->CurrentBuffer, 51) << "the recovered trigger frame is not shown";
    EXPECT_TRUE(form.PlayBut->isEnabled());

    // Kept memory: the frame rate changes without the question.
    auto *settings = form.findChild<acquisition::RecordSettingsController *>();
    ASSERT_NE(settings, nullptr);
    boxes.boxes.clear();
    settings->FrameRateComboChange(form.FrameRateCombo);
    EXPECT_TRUE(boxes.texts().empty());

    // A new recording over it ends the kept state: its loss is asked about.
    form.VABut->click();
    fx.whenArmed(form, [&] { form.TriggerBut->click(); });
    form.VABut->click();
    ASSERT_EQ(fx.segment(form, 0).Recorded, 1);
    EXPECT_FALSE(form.MemoryKept);
    boxes.boxes.clear();
    settings->FrameRateComboChange(form.FrameRateCombo);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Confirmation);
    EXPECT_EQ(boxes.boxes[0].second,
              acquisition::UnsavedRecordingQuestion(acquisition::GuardedChange::FrameRate));
    form.FormClose();
}

class Segments : public RecordingFixture {};

TEST_F(Segments, AnotherSegmentLoadsTheSliderFromIt) {
    ASSERT_GT(form->MemSegCB->count(), 1);
    form->MemSegCB->setCurrentIndex(1);
    form->MemSegCBChange();
    EXPECT_EQ(slider().BegFrame(), 0);
    EXPECT_EQ(slider().EndFrame(), 0);
    EXPECT_EQ(form->MarkinEdit->text(), "0000000");
    EXPECT_EQ(form->Markoutedit->text(), "0000000");
    form->MemSegCB->setCurrentIndex(0);
    form->MemSegCBChange();
    EXPECT_EQ(slider().BegFrame(), -29);
    EXPECT_EQ(slider().EndFrame(), 30);
    EXPECT_EQ(form->MarkinEdit->text(), "-29");
    EXPECT_EQ(shownFrame(), 0);
}

}  // namespace
