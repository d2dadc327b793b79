// "Save As" of two cameras joined into one AVI, from recordings of two
// simulated boards, read back with ffprobe and ffmpeg: the joined size, the
// frame count, which frames were paired, the black bands left by rounding
// and the information file; and the range check that refuses the save.
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>

#include "../platform/VideoFileCheck.h"
#include "SaveFixture.h"
#include "camera/TarvoClass.h"
#include "saveout/CodecSizes.h"
#include "saveout/CombinedSave.h"

using testsupport::Chosen;
using testsupport::stampOf;

namespace {

int litPixels(const QImage &image, const QRect &area) {
    int lit = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4)
            lit += image.pixel(x, y) != qRgb(0, 0, 0);
    return lit;
}

class JoinedSave : public testsupport::SaveFixture {
  protected:
    JoinedSave() : SaveFixture(2) {}

    // Chooses the joined save of both cameras with the size and orientation,
    // and answers the file chooser.
    void saveJoined(QSize single, bool vertical, Chosen chosen) {
        useCodec("DIB ");
        saveAs({chosen}, [single, vertical](saveout::TComForm &com) {
            com.JoinedRB->setChecked(true);
            com.BitBtn3->click();  // on to the joined page
            (vertical ? com.VerticalRB : com.HorizontalRB)->setChecked(true);
            com.ComRedW->setText(QString::number(single.width()));
            com.ComRedH->setText(QString::number(single.height()));
            for (int i = 0; i < com.RGFiles->count(); ++i)
                com.RGFiles->item(i)->setCheckState(Qt::Checked);
            com.BitBtn1->click();  // accepted; the runner's later click only turns the page
        });
    }
};

struct JoinCase {
    const char *name;
    QSize single;
    bool vertical;
    bool roundUp;
    int segment;  // list entry recorded into
    QSize joined;
};

class JoinedSaves : public JoinedSave, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinedSaves, WriteBothPicturesOfEachFrameIntoOneVideo) {
    const JoinCase &c = GetParam();
    record(c.segment);
    const quint32 left0 = stampOf(shown(0, 0)), right0 = stampOf(shown(0, 1));
    boxes->boxes.clear();
    saveout::CodecRoundUp = c.roundUp;
    saveJoined(c.single, c.vertical, {"both", 1, -2, 1});
    saveout::CodecRoundUp = false;

    EXPECT_EQ(chooserTitles, QStringList{"Save Left and Right"});
    ASSERT_EQ(boxes->texts(), std::vector<QString>{"Save Complete"});
    const QString avi = outFile("both.AVI");
    videocheck::StreamFacts facts;
    QString error;
    ASSERT_TRUE(videocheck::Probe(avi, facts, &error)) << error.toStdString();
    EXPECT_EQ(QSize(facts.width, facts.height), c.joined);
    EXPECT_EQ(facts.frameRate, "25/1");
    EXPECT_EQ(facts.headerFrames, 4);
    EXPECT_EQ(facts.decodedFrames, 4);

    const int w = c.joined.width(), h = c.joined.height();
    const std::vector<QByteArray> decoded = videocheck::Decode(avi, "bgr24", w, h, 3);
    ASSERT_EQ(decoded.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const QImage frame(reinterpret_cast<const uchar *>(decoded[k].constData()), w, h, w * 3,
                           QImage::Format_BGR888);
        if (c.single == QSize(1280, 1024)) {
            // Unstretched pictures keep the capture stamps: both halves hold
            // the same frame number.
            const QPoint second = c.vertical ? QPoint(0, 1024) : QPoint(1280, 0);
            EXPECT_EQ(stampOf(frame.copy(QRect(QPoint(0, 0), c.single))), left0 + k - 2);
            EXPECT_EQ(stampOf(frame.copy(QRect(second, c.single))), right0 + k - 2);
        }
        // Everything beyond the two pictures stays black.
        const QSize used = c.vertical ? QSize(c.single.width(), 2 * c.single.height())
                                      : QSize(2 * c.single.width(), c.single.height());
        int lit = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x >= used.width() || y >= used.height()) && frame.pixel(x, y) != qRgb(0, 0, 0))
                    ++lit;
        EXPECT_EQ(lit, 0) << "frame " << k;
        // Both pictures are drawn, the second at the unrounded offset.
        const QPoint secondStart =
            c.vertical ? QPoint(0, c.single.height()) : QPoint(c.single.width(), 0);
        EXPECT_GT(litPixels(frame, QRect(QPoint(0, 0), c.single)), 0) << "frame " << k;
        EXPECT_GT(litPixels(frame, QRect(secondStart, c.single)), 0) << "frame " << k;
    }

    // Frames -2..1 of -5..6 are saved, the rest not.
    for (int slot : {0, 1}) {
        EXPECT_EQ(segment(slot).Recorded, 1) << slot;
        EXPECT_EQ(segment(slot).Saved.Ranges(), (std::vector<camera::FrameRange>{{-2, 1}}));
    }
    const std::string text = testsupport::readFile(outFile("both.txt").toStdString());
    const camera::TSonOfLumoCam &right = *camera::CameraInSlot(1);
    const std::string first = "Quen Tarvo Link Combined Save\r\n****************\r\n";
    EXPECT_EQ(text.rfind(first, 0), 0u) << text;
    // The segment line reads 1 whatever segment was saved; the frames are
    // the marks, not the range chosen.
    const std::string marks =
        "Memory Segment       : 1\r\nStart Frame          : " + std::to_string(segment(0).MarkIn) +
        "\r\nEnd Frame            : " + std::to_string(segment(0).MarkOut) +
        "\r\nComment              : \r\n\r\n****************\r\n\r\n"
        "****************\r\nCam Type             : Quen Tarvo\r\n";
    EXPECT_NE(text.find(marks), std::string::npos) << text;
    EXPECT_NE(text.find("Cam Serial No        : " + right.SerialText.toStdString() + "\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("Memory Segment"), text.rfind("Memory Segment"))
        << "the second camera has no segment line";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, JoinedSaves,
    ::testing::Values(JoinCase{"SideBySideFullSize", {1280, 1024}, false, false, 0, {2560, 1024}},
                      JoinCase{"SideBySideHalfSize", {640, 480}, false, false, 0, {1280, 480}},
                      JoinCase{
                          "StackedRoundedThirdSegment", {500, 400}, true, true, 2, {512, 960}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(JoinedSave, UnequalMarksAreRefusedBeforeTheChooser) {
    record();
    boxes->boxes.clear();
    segment(1).MarkOut -= 1;
    saveJoined({640, 480}, false, {"both", 1, -2, 1});
    EXPECT_EQ(boxes->texts(),
              std::vector<QString>{"Range Selection must be the same for both cameras - "
                                   "{HINT use SHIFT when setting range}"});
    EXPECT_EQ(choosers, 0);
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(segment(0).Recorded, 1);
}

TEST_F(JoinedSave, CancelSaveLeavesNoFilesAndTheRecordingsUnsaved) {
    record();
    boxes->boxes.clear();
    Chosen chosen{"both", 1, -5, 6};
    chosen.cancelSave = true;
    saveJoined({640, 480}, false, chosen);
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    const auto texts = boxes->texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Save Complete"), 0);
    EXPECT_EQ(segment(0).Recorded, 1);
    EXPECT_EQ(segment(1).Recorded, 1);
    EXPECT_EQ(fx.statuses(*form), (QStringList{"RECORDED", "RECORDED"}));
}

// A joined save that fails is told once, with the file and the cause:
// into a folder that takes no file, and onto a full disk. Nothing stays
// and neither recording counts as saved.
TEST_F(JoinedSave, AFailedJoinedSaveIsToldOnceWithItsCause) {
    record();
    boxes->boxes.clear();
    {
        testsupport::NoWriteAccess locked(out.toStdString());
        saveJoined({640, 480}, false, {"both", 1, -5, 6});
    }
    EXPECT_EQ(boxes->texts(), std::vector<QString>{"The video \"both.AVI\" could not be saved: "
                                                   "there is no permission to write in that "
                                                   "folder.\nNothing was saved."});
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(segment(0).Recorded, 1);
    EXPECT_EQ(segment(1).Recorded, 1);
    EXPECT_EQ(fx.statuses(*form), (QStringList{"RECORDED", "RECORDED"}));

    boxes->boxes.clear();
    const testsupport::FullDisk disk(fx.dir.filePath("full").toStdString());
    ASSERT_FALSE(disk.path().empty()) << "no full disk could be made";
    saveout::CombinedSaveRequest request;
    request.first = camera::CameraInSlot(0);
    request.second = camera::CameraInSlot(1);
    request.path = QString::fromStdString(disk.file("full.AVI"));
    request.from = -5;
    request.to = 6;
    request.single = QSize(640, 480);
    EXPECT_EQ(saveout::SaveCombinedAvi(*form, request), saveout::SaveOutcome::Failed);
    EXPECT_EQ(boxes->texts(),
              std::vector<QString>{"The video \"full.AVI\" could not be saved: the disk is "
                                   "full.\nThe incomplete file has been deleted; nothing was "
                                   "saved."});
    EXPECT_TRUE(
        QDir(QString::fromStdString(disk.path())).entryList(QDir::Files | QDir::System).isEmpty());
}

}  // namespace
