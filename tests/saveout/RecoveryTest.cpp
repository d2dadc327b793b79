// A recording taken back by "Recover Data From Buffer" after the console
// died without its close sequence: two boards whose frame memory is kept in
// memory files, a recording in the second of four segments, the console's
// window and cameras dropped as a killed process leaves them, and a new
// window connected with the recovering connection. The recording is then as
// the end of the recording left it, for every purpose, checked by the
// capture stamps of its frames: the window shows them, and every save
// writes them.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../platform/VideoFileCheck.h"
#include "SaveFixture.h"
#include "acquisition/RecordSettingsController.h"
#include "camera/ArmingNotes.h"
#include "camera/FrameNumbering.h"
#include "camera/TarvoClass.h"
#include "playback/FrameSlider.h"
#include "playback/FullView.h"
#include "playback/PlaybackController.h"
#include "saveout/AutoDownload.h"
#include "saveout/RangeSaves.h"
#include "saveout/RawHeader.h"

using testsupport::Chosen;
using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using testsupport::stampOf;

namespace {

Chosen cancelled() {
    Chosen c;
    c.cancel = true;
    return c;
}

constexpr int kSegmentFrames = 12;
constexpr int kRecordedSegment = 1;  // list entry of the second segment

std::string iniWithMemoryFiles() {
    return "[global]\nboards=2\n"
           "[board1]\nmemory_mib=64\nmemory_file=board1.mem\n"
           "[board2]\nmemory_mib=64\nmemory_file=board2.mem\n";
}

// What a camera showed of its recording.
struct Shown {
    camera::SegmentRecord segment;
    int firstFrame = 0, lastFrame = 0, markIn = 0, markOut = 0;
    int left = 0, top = 0, right = 0, bottom = 0, frameRate = 0, shutter = 0;
    std::vector<quint32> stamps;  // of frames firstFrame .. lastFrame
};

struct RecoveryCase {
    const char *name;
    int frameRateEntry;  // FrameRateCombo entry the recording is made at
    int preset;          // preCB entry chosen before, or -1
};

class Recovery : public ::testing::Test {
  protected:
    Recovery() : fx(iniWithMemoryFiles(), kSegmentFrames) {}

    void SetUp() override {
        fx.storeInventory({{1, "Left"}, {2, "Right", true, true}});
        fx.setInt("Finfo", 0);
        state::ReadSettings();
        out = QDir(fx.dir.filePath("out")).absolutePath();
        QDir().mkpath(out);
    }

    void TearDown() override {
        platform::SetDialogRunner({});
        saveout::SetSequenceFramePause(50);
        if (form)
            form->FormClose();
        form.reset();
    }

    // Records into the second segment, trigger in the centre, at the given
    // rate and area of interest.
    void recordAndCrash(const RecoveryCase &c) {
        form = std::make_unique<shell::TMasterForm>();
        fx.start(*form);
        ASSERT_EQ(camera::CameraInSlot(0)->SegmentCount(), 4);
        if (c.frameRateEntry >= 0) {
            form->FrameRateCombo->setCurrentIndex(c.frameRateEntry);
            form->RecordSettings().FrameRateComboChange(form->FrameRateCombo);
        }
        if (c.preset >= 0) {
            ASSERT_LT(c.preset, form->preCB->count());
            form->preCB->setCurrentIndex(c.preset);
            form->RecordSettings().preCBChange();
        }
        form->MemSegCB->setCurrentIndex(kRecordedSegment);
        form->TRiggerCombo->setCurrentIndex(1);
        form->VABut->click();
        fx.whenArmed(*form, [] { testsupport::steer({"trigger", "1"}); });
        form->VABut->click();
        ASSERT_EQ(fx.statuses(*form), (QStringList{"RECORDED", "RECORDED"}));
        for (int slot : {0, 1})
            before[slot] = shownOf(slot);
        ASSERT_GT(before[0].stamps.front(), 0u);

        // Killed: no close sequence. The cameras go as the process does;
        // what stays is the grabber memory, "Segments.bin" and the settings.
        form.reset();
        for (auto &cam : camera::Cameras())
            cam.reset();
        state::State() = state::ProgramState{};
        camera::CurrentCamera() = 0;
        state::ReadSettings();
    }

    void recover() {
        form = std::make_unique<shell::TMasterForm>();
        fx.connect(*form, "recover");
        player = form->findChild<playback::PlaybackController *>("PlaybackController");
        ASSERT_NE(player, nullptr);
    }

    // The operator's choice of a segment in the list.
    void selectSegment(int index) {
        form->MemSegCB->setCurrentIndex(index);
        emit form->MemSegCB->activated(index);
    }

    Shown shownOf(int slot) {
        Shown s;
        camera::TSonOfLumoCam &cam = *camera::CameraInSlot(slot);
        s.segment = RecordFixture::segment(*form, slot);
        s.firstFrame = cam.FirstFrame;
        s.lastFrame = cam.LastFrame;
        s.markIn = cam.MarkIn;
        s.markOut = cam.MarkOut;
        s.left = cam.AoiLeft;
        s.top = cam.AoiTop;
        s.right = cam.AoiRight;
        s.bottom = cam.AoiBottom;
        s.frameRate = cam.FrameRate;
        s.shutter = cam.Shutter;
        for (int f = s.segment.FirstFrame; f <= s.segment.LastFrame; ++f)
            s.stamps.push_back(RecordFixture::shownStamp(*form, slot, f));
        return s;
    }

    quint32 stampOfFrame(int slot, int frame) const {
        return before[slot].stamps[std::size_t(frame - before[slot].segment.FirstFrame)];
    }

    // Answers the options dialog with OK and each file chooser with the next
    // answer (into `out`).
    void answerSaves(std::deque<Chosen> chosen) {
        platform::SetDialogRunner([this, chosen](QDialog &d) mutable {
            if (auto *com = dynamic_cast<saveout::TComForm *>(&d)) {
                com->BitBtn3->click();
                return com->result();
            }
            if (auto *sv = dynamic_cast<saveout::TSvForm *>(&d)) {
                ++choosers;
                if (chosen.empty())
                    return int(QDialog::Rejected);
                const Chosen c = chosen.front();
                chosen.pop_front();
                if (c.cancel)
                    return int(QDialog::Rejected);
                sv->OpenFolder(out);
                sv->FilterComboBox1->setCurrentIndex(c.type - 1);
                sv->FileName->setText(c.name);
                sv->SaveBtn->click();
                return sv->result();
            }
            ADD_FAILURE() << "an unexpected dialog";
            return int(QDialog::Rejected);
        });
    }

    // The stamps of every frame of an AVI of 1280 x 1024 frames.
    static std::vector<quint32> aviStamps(const QString &path) {
        std::vector<quint32> stamps;
        for (const QByteArray &bytes : videocheck::Decode(path, "bgr24", 1280, 1024, 3))
            stamps.push_back(stampOf(QImage(reinterpret_cast<const uchar *>(bytes.constData()),
                                            1280, 1024, 1280 * 3, QImage::Format_BGR888)));
        return stamps;
    }

    RecordFixture fx;
    MessageRecorder boxes;
    std::unique_ptr<shell::TMasterForm> form;
    playback::PlaybackController *player = nullptr;
    Shown before[2];
    QString out;
    int choosers = 0;
};

class RecoveredRecording : public Recovery, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(RecoveredRecording, IsShownAsTheRecordingLeftIt) {
    recordAndCrash(GetParam());
    recover();
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front().toStdString();
    EXPECT_TRUE(form->MemoryKept);
    EXPECT_EQ(fx.statuses(*form), (QStringList{"RECORDED", "RECORDED"}));
    // The list shows the segment that holds the recording.
    EXPECT_EQ(form->MemSegCB->currentIndex(), kRecordedSegment);
    playback::FrameSlider &slider = *player->Slider();
    EXPECT_EQ(slider.BegFrame(), before[0].segment.FirstFrame);
    EXPECT_EQ(slider.EndFrame(), before[0].segment.LastFrame);
    EXPECT_EQ(slider.SubBegFrame(), before[0].segment.MarkIn);
    EXPECT_EQ(slider.SubEndFrame(), before[0].segment.MarkOut);
    EXPECT_EQ(form->MarkinEdit->text(), QString::number(before[0].segment.MarkIn));
    EXPECT_EQ(form->Markoutedit->text(), QString::number(before[0].segment.MarkOut));
    EXPECT_TRUE(form->DownloadConvertBut->isEnabled()) << "Save As is not offered";
    EXPECT_TRUE(form->PlayBut->isEnabled());

    for (int slot : {0, 1}) {
        const Shown now = shownOf(slot);
        camera::SegmentRecord expected = before[slot].segment;
        expected.GrabberDelay = now.segment.GrabberDelay;  // not kept by the segment table
        EXPECT_EQ(now.segment, expected) << "camera " << slot + 1;
        EXPECT_EQ(now.firstFrame, before[slot].firstFrame) << "camera " << slot + 1;
        EXPECT_EQ(now.lastFrame, before[slot].lastFrame) << "camera " << slot + 1;
        EXPECT_EQ(now.markIn, before[slot].markIn) << "camera " << slot + 1;
        EXPECT_EQ(now.markOut, before[slot].markOut) << "camera " << slot + 1;
        EXPECT_EQ(
            std::tie(now.left, now.top, now.right, now.bottom),
            std::tie(before[slot].left, before[slot].top, before[slot].right, before[slot].bottom))
            << "camera " << slot + 1 << ": another window";
        EXPECT_EQ(now.frameRate, before[slot].frameRate);
        EXPECT_EQ(now.shutter, before[slot].shutter);
        const double rate =
            testsupport::boardStatusText(slot + 1, "frame rate").section(u' ', 0, 0).toDouble();
        EXPECT_NEAR(rate, before[slot].frameRate, before[slot].frameRate / 100.0)
            << "the head does not run at the recorded rate";
        EXPECT_EQ(now.stamps, before[slot].stamps) << "camera " << slot + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RecoveredRecording,
                         // At the default 500 frames a second the largest
                         // window is the full frame, at 1000 it is smaller;
                         // the sixth preset is half of it each way.
                         ::testing::Values(RecoveryCase{"FullFrameAtTheDefaultRate", -1, -1},
                                           RecoveryCase{"LargestWindowAt1000", 4, -1},
                                           RecoveryCase{"PresetWindow", -1, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Recovery, EveryCameraSavesItsRecoveredFramesInEveryFormat) {
    recordAndCrash({"Default", -1, -1});
    recover();
    saveout::SetSequenceFramePause(0);
    const int first = before[0].segment.FirstFrame, last = before[0].segment.LastFrame;

    // Both cameras ticked: one chooser each, their whole recordings.
    answerSaves({{"left.avi", 1}, {"right.avi", 1}});
    form->DownloadConvertBut->click();
    ASSERT_EQ(choosers, 2) << "Save As did nothing";
    EXPECT_EQ(aviStamps(out + "/left.AVI"), before[0].stamps);
    EXPECT_EQ(aviStamps(out + "/right.AVI"), before[1].stamps);
    EXPECT_EQ(RecordFixture::segment(*form, 0).Recorded, 2);
    EXPECT_EQ(RecordFixture::segment(*form, 1).Recorded, 2);

    // Image sequences of the first camera (the second's chooser cancelled).
    const struct {
        const char *name;
        int type;
        const char *extension;
    } images[] = {{"b", 2, ".bmp"}, {"t", 3, ".tif"}, {"j", 4, ".jpg"}};
    for (const auto &image : images) {
        choosers = 0;
        answerSaves({{image.name, image.type}, cancelled()});
        form->DownloadConvertBut->click();
        ASSERT_EQ(choosers, 2) << image.extension;
        for (int f = first; f <= last; ++f) {
            const QString digits = QString::number(std::abs(f)).rightJustified(2, u'0');
            const QString file =
                out + "/" + image.name + (f < 0 ? "-" : "") + digits + image.extension;
            const QImage picture(file);
            ASSERT_FALSE(picture.isNull()) << file.toStdString();
            EXPECT_EQ(stampOf(picture), stampOfFrame(0, f)) << file.toStdString();
        }
    }

    // The raw file of the first camera describes its recording.
    choosers = 0;
    answerSaves({{"raw", 5}, cancelled()});
    form->DownloadConvertBut->click();
    ASSERT_EQ(choosers, 2);
    QFile header(out + "/raw.HDC");
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    saveout::HdcHeader hdc;
    QString why;
    ASSERT_TRUE(saveout::ReadHdcHeader(header.readAll(), hdc, &why)) << why.toStdString();
    ASSERT_EQ(hdc.Segments.size(), 4u);
    EXPECT_EQ(hdc.Segments[kRecordedSegment].TriggerBuffer, before[0].segment.TriggerBuffer);
    EXPECT_EQ(hdc.Segments[kRecordedSegment].FirstFrame, first);
    // Only the completion of the two videos and the three sequences.
    EXPECT_EQ(boxes.texts(), std::vector<QString>(5, "Save complete."));
}

TEST_F(Recovery, CopyFrameAndTheFullScreenSaveAsTakeTheRecoveredFrame) {
    recordAndCrash({"Default", -1, -1});
    recover();
    form->DownloadMCFF->click();
    const int shown = camera::CurrentCamera();
    EXPECT_EQ(stampOf(QApplication::clipboard()->image()), stampOfFrame(shown, 0));

    playback::TFullScreenForm full;
    form->FullScreenWindow = &full;
    form->FullScreenImage = full.Fullscreen;
    QTest::keyClick(form->InputGrid, Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(full.isVisible());
    answerSaves({cancelled(), cancelled()});
    QTest::keyClick(&full, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(choosers, 2) << "Alt+S in the full-screen view saved nothing";
    full.hide();
    form->FullScreenWindow = nullptr;
    form->FullScreenImage = nullptr;
}

TEST_F(Recovery, TheAutomaticDownloadSavesTheRecoveredSegment) {
    recordAndCrash({"Default", -1, -1});
    recover();
    state::TLumoregistry &reg = state::Lumoreg();
    reg.AutoDownload = true;
    reg.AutoFileType = 0;  // AVI
    reg.AutoFileInc = false;
    reg.AutoFilename = "shot";
    reg.DateTime = false;
    reg.AutoSF = before[0].segment.FirstFrame;
    reg.AutoEF = before[0].segment.LastFrame;
    reg.SavePath = out.toStdString();
    // A recording into the last segment starts the download of all four.
    selectSegment(3);
    form->VABut->click();
    fx.whenArmed(*form, [] { testsupport::steer({"trigger", "1"}); });
    form->VABut->click();
    ASSERT_TRUE(fx.waitFor(
        [&] { return RecordFixture::segment(*form, 1).Recorded == 2 || !boxes.texts().empty(); },
        60000));
    for (int slot : {0, 1}) {
        const QString camera = out + "/Session 1/" + (slot == 0 ? "Left 1" : "Right 1");
        EXPECT_EQ(camera::CameraInSlot(slot)->Segments()[kRecordedSegment].Recorded, 2);
        EXPECT_EQ(aviStamps(camera + "/Segmemt 2/shot.AVI"), before[slot].stamps)
            << "camera " << slot + 1;
    }
    // The two segments that hold nothing are passed over, and said so.
    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{saveout::UnrecordedSegmentsText(
                  {"Left segment 1", "Left segment 3", "Right segment 1", "Right segment 3"})});
}

// Armed, and the console died before any trigger. The stored table then
// says the segment was being recorded over; the recovery offers its ring in
// capture order, numbered 1..n with no trigger frame, and only buffers known
// to hold frames of that arming. "Died" is a copy of the table taken while
// armed and put back after the window has gone, with the capture stopped
// (as a kill stops it) at that moment or a little later.
struct UntriggeredCase {
    const char *name;
    bool ringFull;  // died after the ring had filled once; else right after arming
};

class UntriggeredArming : public Recovery, public ::testing::WithParamInterface<UntriggeredCase> {};

TEST_P(UntriggeredArming, IsOfferedAsItsRingInCaptureOrder) {
    const UntriggeredCase &c = GetParam();
    fx.setInt("dbon", 1);
    fx.setText("dbpath", fx.dir.path().toStdString());
    state::ReadSettings();
    // An earlier recording in the segment: frames of it left in the ring
    // would break the order of the stamps.
    recordAndCrash({"Default", 0, -1});  // at 60 frames a second
    form = std::make_unique<shell::TMasterForm>();
    fx.start(*form);
    form->FrameRateCombo->setCurrentIndex(0);
    form->RecordSettings().FrameRateComboChange(form->FrameRateCombo);
    form->MemSegCB->setCurrentIndex(kRecordedSegment);
    form->TRiggerCombo->setCurrentIndex(0);  // Start: armed after one frame
    const QString table = fx.dir.filePath("Segments.bin");
    const QString diedTable = fx.dir.filePath("Segments.died");
    // Looked at from inside the window's wait for the trigger, which must go
    // on meanwhile: it counts the filling of the rings.
    bool died = false;
    QElapsedTimer armedFor;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (died || form->CaptureMode != window::CaptureModes::Arm ||
            form->TrigImage->property("picture") != QStringLiteral("Good"))
            return;
        if (!armedFor.isValid())
            armedFor.start();
        const bool full = camera::RingKnownFull(RecordFixture::segment(*form, 0)) &&
                          camera::RingKnownFull(RecordFixture::segment(*form, 1));
        if (c.ringFull && !full && armedFor.elapsed() < 10000)
            return;
        QFile::remove(diedTable);
        QFile::copy(table, diedTable);
        if (!c.ringFull)
            pxd_goUnLive(3);
        died = true;
        form->StopBut->click();
    });
    look.start();
    form->VABut->click();
    form->VABut->click();  // arms; returns at the Stop above
    look.stop();
    ASSERT_TRUE(died);
    ASSERT_TRUE(QFile::exists(diedTable));
    form.reset();
    for (auto &cam : camera::Cameras())
        cam.reset();
    state::State() = state::ProgramState{};
    camera::CurrentCamera() = 0;
    state::ReadSettings();
    QFile::remove(table);
    ASSERT_TRUE(QFile::rename(diedTable, table));

    boxes.boxes.clear();
    recover();
    // Only the timing notices the diagnostic log brings.
    for (const auto &[kind, text] : boxes.boxes)
        EXPECT_NE(kind, platform::MessageKind::Error) << text.toStdString();
    EXPECT_EQ(fx.statuses(*form), (QStringList{"NOT TRIGGERED", "NOT TRIGGERED"}));
    EXPECT_EQ(form->MemSegCB->currentIndex(), kRecordedSegment);
    std::vector<quint32> shown[2];
    for (int slot : {0, 1}) {
        const camera::SegmentRecord seg = RecordFixture::segment(*form, slot);
        ASSERT_TRUE(seg.NotTriggered);
        EXPECT_EQ(seg.Recorded, 1);
        EXPECT_EQ(seg.FirstFrame, 1);
        if (c.ringFull)
            EXPECT_EQ(seg.LastFrame, kSegmentFrames);
        else
            EXPECT_LT(seg.LastFrame, kSegmentFrames);
        // The newest captured buffer is the last frame.
        EXPECT_EQ(camera::BufferForFrame(seg, seg.LastFrame),
                  pxd_capturedBuffer(camera::CameraInSlot(slot)->UnitMask()));
        for (int f = 1; f <= seg.LastFrame; ++f)
            shown[slot].push_back(RecordFixture::shownStamp(*form, slot, f));
        for (std::size_t i = 1; i < shown[slot].size(); ++i)
            ASSERT_EQ(shown[slot][i], shown[slot][i - 1] + 1)
                << "camera " << slot + 1 << ", frame " << i + 1;
        EXPECT_GT(shown[slot].front(), before[slot].stamps.back()) << "an older frame is offered";
    }
    QTreeWidgetItem *row = window::CameraRowAt(form->InputGrid, 1);
    EXPECT_TRUE(row->toolTip(window::StatusColumn).startsWith("Not triggered"));
    playback::FrameSlider &slider = *player->Slider();
    EXPECT_EQ(slider.BegFrame(), 1);
    EXPECT_EQ(slider.CurrentFrame(), 1) << "no frame 0 to show first";

    // Saved, its frames are those shown and its information file says so.
    answerSaves({{"ring.avi", 1}, cancelled()});
    form->DownloadConvertBut->click();
    EXPECT_EQ(aviStamps(out + "/ring.AVI"), shown[0]);
    QFile info(out + "/ring.txt");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(info.readAll().contains("not triggered"));
    QFile log(fx.dir.filePath("Tarvo.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("not triggered"));
}

INSTANTIATE_TEST_SUITE_P(Moments, UntriggeredArming,
                         ::testing::Values(UntriggeredCase{"RightAfterArming", false},
                                           UntriggeredCase{"AfterTheRingFilled", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Without a stored table nothing can be recovered, and the message says
// which file is missing.
TEST_F(Recovery, AMissingTableIsNamed) {
    form = std::make_unique<shell::TMasterForm>();
    fx.connect(*form, "recover");
    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{fx.dir.filePath("Segments.bin") + ": File not found"});
}

}  // namespace
