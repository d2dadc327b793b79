// A recording that a change deleted (the unsaved-recording question answered
// Yes) is no longer on offer: no slider range, marks, file size, Save As or
// playback; and the saves and the automatic download themselves refuse a
// segment that holds no recording, with a message naming it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>

#include "RecordFixture.h"
#include "acquisition/UnsavedRecording.h"
#include "platform/DialogRunner.h"
#include "playback/FrameSlider.h"
#include "playback/PlaybackController.h"
#include "saveout/AutoDownload.h"
#include "saveout/Com.h"
#include "saveout/RangeSaves.h"
#include "saveout/RecordedSegment.h"
#include "saveout/SaveOutController.h"
#include "state/Settings.h"

using acquisition::GuardedChange;
using testsupport::MessageRecorder;
using testsupport::RecordFixture;

namespace {

using testsupport::choose;

// One case of DeletingChange: a change made through the form, and the guarded change whose
// unsaved-recording question it must raise, once and only once.
struct DeletingCase {
    const char *name;
    std::function<void(shell::TMasterForm &)> change;
    GuardedChange question;
};

class DeletedRecording : public ::testing::Test {
  protected:
    DeletedRecording() : fx("[global]\nboards=1\n[board1]\nmemory_mib=64\n", 12) {}

    // Each test starts from one made recording: trigger mode index 1, VIEW, then arm, with the
    // trigger pressed from inside the arming once the board is armed.
    void SetUp() override {
        fx.storeInventory({{1, "Left"}});
        fx.setInt("Finfo", 0);
        state::ReadSettings();
        form = std::make_unique<shell::TMasterForm>();
        fx.start(*form);
        player = form->findChild<playback::PlaybackController *>("PlaybackController");
        ASSERT_NE(player, nullptr);
        form->TRiggerCombo->setCurrentIndex(1);
        form->VABut->click();
        // The trigger press is registered before the second VABut click because that click arms
        // and, as the RECORDED status checked next shows, returns only once the recording is made.
        fx.whenArmed(*form, [this] { form->TriggerBut->click(); });
        form->VABut->click();
        ASSERT_EQ(fx.statuses(*form), QStringList{"RECORDED"});
        ASSERT_TRUE(form->DownloadConvertBut->isEnabled());
        ASSERT_NE(player->Slider()->EndFrame(), 0);
        // Boxes raised while recording are dropped, so each test sees only the messages its own
        // actions raise.
        boxes.boxes.clear();
    }

    void TearDown() override {
        // Restores what the tests change: the dialog runner goes back to an empty one, and the
        // sequence frame pause goes back to 50 after SavesOfTheDeletedSegmentAreRefused set it to
        // 0.
        platform::SetDialogRunner({});
        saveout::SetSequenceFramePause(50);
        // The form is closed only if SetUp got as far as creating it.
        if (form)
            form->FormClose();
        form.reset();
    }

    camera::TSonOfLumoCam &cam() { return *camera::CameraInSlot(0); }

    RecordFixture fx;
    // Answers Yes, so each guarded change's question deletes the recording; a test wanting No
    // makes its own recorder, and that later recorder is the one that receives the question.
    MessageRecorder boxes{platform::MessageAnswer::Yes};
    std::unique_ptr<shell::TMasterForm> form;
    playback::PlaybackController *player = nullptr;
};

class DeletingChange : public DeletedRecording,
                       public ::testing::WithParamInterface<DeletingCase> {};

// After the change there must be exactly one question, and the segment must show Recorded 0. Every
// control that could reach the recording must then be reset or disabled: slider range and
// sub-range, marks, file size, the camera's frames and marks, Save As and the six transport
// buttons.
TEST_P(DeletingChange, LeavesNothingThatOffersTheRecording) {
    GetParam().change(*form);
    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{acquisition::UnsavedRecordingQuestion(GetParam().question)});
    ASSERT_EQ(fx.segment(*form, 0).Recorded, 0) << "the change kept the recording";

    playback::FrameSlider &slider = *player->Slider();
    EXPECT_EQ(slider.BegFrame(), 0);
    EXPECT_EQ(slider.EndFrame(), 0);
    EXPECT_EQ(slider.SubBegFrame(), 0);
    EXPECT_EQ(slider.SubEndFrame(), 0);
    EXPECT_EQ(form->MarkinEdit->text(), "0000000");
    EXPECT_EQ(form->Markoutedit->text(), "0000000");
    EXPECT_EQ(form->FileSizeEdit->text(), "");
    EXPECT_EQ(std::tie(cam().FirstFrame, cam().LastFrame, cam().MarkIn, cam().MarkOut),
              std::make_tuple(0, 0, 0, 0));
    EXPECT_FALSE(form->DownloadConvertBut->isEnabled()) << "Save As still offers it";
    for (QToolButton *b : {form->RewindBtn, form->StepBBut, form->PlayBackBut, form->PlayBut,
                           form->StepFBut, form->EndBut})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_NE(fx.statuses(*form), QStringList{"RECORDED"});

    // Playback has nothing to play: a tick started anyway ends at once.
    form->Playtimer->start();
    player->PlaytimerTimer();
    EXPECT_FALSE(form->Playtimer->isActive());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DeletingChange,
    ::testing::Values(
        // The largest window at 1000 frames a second is smaller.
        DeletingCase{"FrameRate", [](auto &f) { choose(f.FrameRateCombo, "1000"); },
                     GuardedChange::FrameRate},
        DeletingCase{"Preset", [](auto &f) { choose(f.preCB, f.preCB->itemText(3)); },
                     GuardedChange::AreaOfInterest},
        DeletingCase{"Gain", [](auto &f) { choose(f.GainCombo, "6 db"); }, GuardedChange::Gain},
        DeletingCase{"ViewAndStop",
                     [](auto &f) {
                         f.VABut->click();
                         f.StopBut->click();
                     },
                     GuardedChange::FrameRate},
        DeletingCase{"SnapAfterStop",
                     [](auto &f) {
                         f.StopBut->click();
                         f.SnapBut->click();
                     },
                     GuardedChange::Snap}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeletedRecording, SnapAnsweredNoKeepsTheRecording) {
    form->StopBut->click();
    MessageRecorder no{platform::MessageAnswer::No};
    // Board 1's capture count is taken before Snap; if it is unchanged afterwards, the No answer
    // took no frame.
    const long long captures = testsupport::boardStatus(1, "capture count");
    form->SnapBut->click();
    EXPECT_EQ(no.texts(),
              std::vector<QString>{acquisition::UnsavedRecordingQuestion(GuardedChange::Snap)});
    EXPECT_EQ(testsupport::boardStatus(1, "capture count"), captures) << "a frame was snapped";
    EXPECT_EQ(fx.segment(*form, 0).Recorded, 1);
    EXPECT_TRUE(form->DownloadConvertBut->isEnabled());
}

TEST_F(DeletedRecording, SavesOfTheDeletedSegmentAreRefused) {
    // The gain change, answered Yes by the fixture's recorder, deletes the recording before the
    // saves are tried.
    choose(form->GainCombo, "6 db");
    ASSERT_EQ(fx.segment(*form, 0).Recorded, 0);
    boxes.boxes.clear();
    const QString out = QDir(fx.dir.filePath("out")).absolutePath();
    QDir().mkpath(out);
    saveout::SetSequenceFramePause(0);
    const QString refusal = saveout::NoRecordingText("Left", 0);

    saveout::SaveRequest request;
    request.camera = &cam();
    // The range -5 to 6 is passed as it stands; the checks are only that both saves fail, nothing
    // is written, and each refusal names Left, segment 0.
    request.first = -5;
    request.last = 6;
    request.segment = 0;
    request.output = QSize(cam().ImageWidth, cam().ImageHeight);
    request.name = out + "/shot.AVI";
    EXPECT_EQ(saveout::SaveAviRange(*form, request), saveout::SaveOutcome::Failed);
    request.name = out + "/shot";
    EXPECT_EQ(saveout::SaveFrameRange(*form, request, saveout::ImageType::Bmp),
              saveout::SaveOutcome::Failed);
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{refusal, refusal}));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty()) << "a file was written";

    // "Save As" itself, pressed although disabled, refuses before any chooser.
    boxes.boxes.clear();
    int dialogs = 0;
    // Stands in for every modal dialog: a TComForm has BitBtn3 clicked and returns its result, and
    // any other dialog is rejected. All of them are counted, so a count above one means a chooser
    // followed.
    platform::SetDialogRunner([&](QDialog &d) {
        ++dialogs;
        if (auto *com = dynamic_cast<saveout::TComForm *>(&d)) {
            com->BitBtn3->click();
            return com->result();
        }
        return int(QDialog::Rejected);
    });
    form->findChild<saveout::SaveOutController *>()->DownloadConvertBut1Click();
    EXPECT_EQ(dialogs, 1) << "a file chooser was shown";
    EXPECT_EQ(boxes.texts(), std::vector<QString>{refusal});

    // The automatic download passes the segment over, and says so.
    boxes.boxes.clear();
    // These registry fields are what DownloadAllSegments reads: file type 0, base name, range and
    // output path.
    state::TLumoregistry &reg = state::Lumoreg();
    reg.AutoFileType = 0;
    reg.AutoFilename = "shot";
    reg.AutoSF = -5;
    reg.AutoEF = 6;
    reg.SavePath = out.toStdString();
    // It still reports Done while passing every segment over. Each segment folder must stay empty,
    // and a single message must list all of Left's segments.
    EXPECT_EQ(saveout::DownloadAllSegments(*form), saveout::DownloadResult::Done);
    const QString camera = out + "/Session 1/Left";
    for (int m = 1; m <= cam().SegmentCount(); ++m)
        EXPECT_TRUE(
            QDir(camera + "/Segmemt " + QString::number(m)).entryList(QDir::Files).isEmpty())
            << "segment " << m;
    QStringList all;
    for (int m = 1; m <= cam().SegmentCount(); ++m)
        all << "Left segment " + QString::number(m);
    EXPECT_EQ(boxes.texts(), std::vector<QString>{saveout::UnrecordedSegmentsText(all)});
}

}  // namespace
