// Saved recordings opened again for review: the console's own AVI files and
// image sequences play back frame-exact (the capture stamps of the frames
// shown are those saved), through the open button, the video row, the play
// buttons and the slider; gaps and foreign files are told to the operator.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGroupBox>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "SaveFixture.h"
#include "playback/FrameSlider.h"
#include "playback/PlaybackController.h"
#include "saveout/VideoReviewController.h"
#include "window/CameraList.h"

using testsupport::stampOf;

namespace {

class VideoReview : public testsupport::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        record();
        zero = stampOf(shown(0));
        boxes->boxes.clear();
        player = form->findChild<playback::PlaybackController *>("PlaybackController");
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->Slider(), nullptr);
        video = form->findChild<saveout::VideoReviewController *>("VideoReviewController");
        ASSERT_NE(video, nullptr);
    }

    // Opens a file through the "Open Video" button, answering its dialog.
    void open(const QString &path) {
        platform::SetDialogRunner([path](QDialog &d) {
            auto *chooser = dynamic_cast<QFileDialog *>(&d);
            if (!chooser) {
                ADD_FAILURE() << "an unexpected dialog";
                return int(QDialog::Rejected);
            }
            EXPECT_EQ(chooser->windowTitle(), "Open...");
            chooser->selectFile(path);
            return int(QDialog::Accepted);
        });
        form->AddAVIBtn->click();
        platform::SetDialogRunner({});
    }

    quint32 shownStamp() const { return stampOf(form->Image1->picture()); }
    playback::FrameSlider &slider() { return *player->Slider(); }

    quint32 zero = 0;
    playback::PlaybackController *player = nullptr;
    saveout::VideoReviewController *video = nullptr;
};

struct SavedKind {
    const char *name;
    const char *fourcc;  // the codec of an AVI save
    int type;            // the save chooser's type entry
    const char *chosen;  // the file opened
    const char *rowType;
    int first, last;        // the video's frames
    int frameOffset;        // recording frame = video frame + offset
    bool eightBit = false;  // "8 Bit Mono Uncompressed" ticked
};

class SavedVideos : public VideoReview, public ::testing::WithParamInterface<SavedKind> {};

TEST_P(SavedVideos, PlayBackFrameExact) {
    const SavedKind &k = GetParam();
    if (k.type == 1)
        useCodec(k.fourcc);
    saveAs({{"shot.avi", k.type, -3, 4, k.eightBit}});
    for (const QString &text : boxes->texts())  // image sequences end with it
        ASSERT_EQ(text, "Save complete.");
    boxes->boxes.clear();
    open(outFile(k.chosen));
    ASSERT_TRUE(boxes->texts().empty()) << boxes->texts().front().toStdString();

    QTreeWidgetItem *row = form->InputGrid->currentItem();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(window::NameColumn), k.chosen);
    EXPECT_EQ(row->text(window::TypeColumn), k.rowType);
    EXPECT_EQ(row->text(window::StatusColumn), "File");
    EXPECT_EQ(row->text(window::PositionColumn), "0");
    EXPECT_FALSE(form->SaveOutGB->isEnabled());
    EXPECT_FALSE(form->VABut->isEnabled());
    EXPECT_EQ(slider().BegFrame(), k.first);
    EXPECT_EQ(slider().EndFrame(), k.last);
    EXPECT_EQ(shownStamp(), zero + quint32(k.first + k.frameOffset));

    // Stepping through every frame, then back, then jumps with the slider.
    form->RewindBtn->click();
    for (int f = k.first; f <= k.last; ++f) {
        EXPECT_EQ(shownStamp(), zero + quint32(f + k.frameOffset)) << "frame " << f;
        EXPECT_EQ(form->CurrentFrameEdit->text().toInt(), f);
        form->StepFBut->click();
    }
    EXPECT_EQ(shownStamp(), zero + quint32(k.last + k.frameOffset)) << "stays at the end";
    form->StepBBut->click();
    form->StepBBut->click();
    EXPECT_EQ(shownStamp(), zero + quint32(k.last - 2 + k.frameOffset));
    for (int f : {k.first + 5, k.first, k.last, k.first + 2}) {
        slider().SetCurrentFrame(f);
        EXPECT_EQ(shownStamp(), zero + quint32(f + k.frameOffset)) << "jump to " << f;
    }

    // Playing from the start shows each frame in turn and stops at the end.
    std::vector<quint32> played;
    QObject::connect(
        video->PlaybackTimer(), &QTimer::timeout, form.get(),
        [&] { played.push_back(shownStamp()); }, Qt::QueuedConnection);
    form->Playratespin->setValue(50);
    form->RewindBtn->click();
    form->PlayBut->click();
    EXPECT_TRUE(player->Playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player->Playing(); }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(shownStamp(), zero + quint32(k.last + k.frameOffset));
    // One frame per tick; the tick that meets the end shows the last again.
    for (size_t i = 1; i < played.size(); ++i) {
        const quint32 step = played[i] - played[i - 1];
        EXPECT_TRUE(step == 1 || (step == 0 && i + 1 == played.size())) << "tick " << i;
    }
    EXPECT_GE(played.size(), size_t(k.last - k.first));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SavedVideos,
    ::testing::Values(SavedKind{"AviUncompressed", "DIB ", 1, "shot.AVI", "AVI", 0, 7, -3},
                      SavedKind{"AviMotionJpeg", "MJPG", 1, "shot.AVI", "AVI", 0, 7, -3},
                      SavedKind{"AviFfv1", "FFV1", 1, "shot.AVI", "AVI", 0, 7, -3},
                      SavedKind{"AviEightBitMono", "MJPG", 1, "shot.AVI", "AVI", 0, 7, -3, true},
                      SavedKind{"Bmp", "", 2, "shot-3.bmp", "BMP", -3, 4, 0},
                      SavedKind{"Tif", "", 3, "shot-3.tif", "TIF", -3, 4, 0},
                      SavedKind{"Jpg", "", 4, "shot-3.jpg", "JPG", -3, 4, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Half of a saved video: the frames it holds open, each its own, and the
// operator is told once that the file ends early.
TEST_F(VideoReview, AVideoCutShortShowsItsFramesAndSaysItEndsEarly) {
    useCodec("MJPG");
    saveAs({{"cut.avi", 1, -5, 6}});
    boxes->boxes.clear();
    QFile cut(outFile("cut.AVI"));
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    open(outFile("cut.AVI"));
    ASSERT_EQ(boxes->texts().size(), 1u);
    EXPECT_EQ(boxes->boxes[0].first, platform::MessageKind::Information);
    const QString text = boxes->texts().front();
    const int shownFrames = slider().EndFrame() + 1;
    EXPECT_GE(shownFrames, 3);
    EXPECT_LT(shownFrames, 12);
    EXPECT_EQ(text, QStringLiteral("The video cut.AVI ends early: only its first %1 of 12 frames "
                                   "could be read, and they are shown.")
                        .arg(shownFrames))
        << text.toStdString();
    form->RewindBtn->click();
    for (int f = 0; f < shownFrames; ++f) {
        EXPECT_EQ(shownStamp(), zero + quint32(f - 5)) << "frame " << f;
        form->StepFBut->click();
    }
}

TEST_F(VideoReview, AGapInASequenceIsToldAndEndsIt) {
    saveAs({{"gap", 2, -3, 4}});
    boxes->boxes.clear();
    ASSERT_TRUE(QFile::remove(outFile("gap1.bmp")));
    open(outFile("gap-3.bmp"));
    ASSERT_EQ(boxes->texts().size(), 1u);
    EXPECT_EQ(boxes->texts().front(),
              "The image sequence stops at frame 1: its file is missing, so 3 later image(s) "
              "are not shown.");
    EXPECT_EQ(slider().BegFrame(), -3);
    EXPECT_EQ(slider().EndFrame(), 0);
}

TEST_F(VideoReview, AForeignFileIsRefusedWithItsReasonAndTheRowShowsNoOtherPicture) {
    QFile junk(outFile("junk.avi"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, 'x'));
    junk.close();
    open(outFile("junk.avi"));
    ASSERT_EQ(boxes->texts().size(), 1u);
    EXPECT_TRUE(boxes->texts().front().startsWith("Cannot open junk.avi.\n"))
        << boxes->texts().front().toStdString();
    QTreeWidgetItem *row = form->InputGrid->currentItem();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(window::StatusColumn), "File");
    EXPECT_NE(shownStamp(), zero);
    form->PlayBut->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player->Playing(); }, 5000));
}

TEST_F(VideoReview, AVideoKeepsItsFrameAndMarksWhileACameraRowIsSelected) {
    useCodec("MJPG");
    saveAs({{"back.avi", 1, -3, 4}});
    boxes->boxes.clear();
    open(outFile("back.AVI"));
    ASSERT_FALSE(form->SaveOutGB->isEnabled());
    // The video's own marks steer Rewind and To End.
    slider().SetCurrentFrame(2);
    form->Markinbut->click();
    slider().SetCurrentFrame(5);
    form->Markoutbut->click();
    form->RewindBtn->click();
    EXPECT_EQ(shownStamp(), zero - 3 + 2);
    form->EndBut->click();
    EXPECT_EQ(shownStamp(), zero - 3 + 5);
    form->InputGrid->setCurrentItem(form->InputGrid->topLevelItem(0));
    EXPECT_TRUE(form->SaveOutGB->isEnabled());
    EXPECT_TRUE(form->VABut->isEnabled());
    // Back on the video: it is where it was left.
    form->InputGrid->setCurrentItem(form->InputGrid->topLevelItem(1));
    EXPECT_EQ(shownStamp(), zero - 3 + 5);
    EXPECT_EQ(form->MarkinEdit->text(), "2");
    EXPECT_EQ(form->Markoutedit->text(), "5");
    EXPECT_EQ(slider().SubBegFrame(), 2);
    EXPECT_EQ(slider().SubEndFrame(), 5);
    EXPECT_EQ(state::Lumoreg().Last, 1);
}

}  // namespace
