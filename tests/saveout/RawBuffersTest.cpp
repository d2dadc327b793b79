// Raw recordings of the simulated grabber: "Save As" with the BIN type
// writes every buffer and the ".HDC" header, and loading them back brings
// the old recording, frame for frame by its capture stamps, into the camera.
// Damaged, short or unsuitable files are refused before the camera changes.
#include <QFile>
#include <QFileInfo>

#include "../platform/VideoFileCheck.h"
#include "SaveFixture.h"
#include "camera/BinaryFields.h"
#include "saveout/RawBuffers.h"
#include "saveout/RawHeader.h"
#include "window/CameraList.h"

using testsupport::Chosen;
using testsupport::stampOf;

namespace {

// One byte per pixel, so a frame is 1,310,720 bytes; a full raw file is a whole number of these.
constexpr qint64 kFrameBytes = 1280 * 1024;  // one raw 8-bit frame

// Every test starts from a recording in segment index 2 whose capture stamps are taken before
// anything is saved. Later checks compare frames against these stamps to tell the saved recording
// from a newer one.
class RawFiles : public testsupport::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        record(2);  // the third segment
        saved = segment();
        for (int f = saved.FirstFrame; f <= saved.LastFrame; ++f)
            stamps.push_back(stampOf(shown(f)));
        // The recording's own messages are dropped so that each test's check for no message sees
        // only what it caused.
        boxes->boxes.clear();
    }

    QString bin() const { return outFile("raw.BIN"); }
    QString hdc() const { return outFile("raw.HDC"); }

    // The entry names the file and picks file type 5, the raw BIN type. Any message box after the
    // save fails the test and shows the first text.
    void saveRaw() {
        saveAs({{"raw", 5}});
        ASSERT_TRUE(boxes->texts().empty()) << boxes->texts().front().toStdString();
    }

    // Reads the frames now shown over the saved segment's frame range, whatever the camera holds
    // at the moment.
    std::vector<quint32> stampsNow() {
        std::vector<quint32> now;
        for (int f = saved.FirstFrame; f <= saved.LastFrame; ++f)
            now.push_back(stampOf(shown(f)));
        return now;
    }

    camera::SegmentRecord saved;
    std::vector<quint32> stamps;
};

TEST_F(RawFiles, SaveWritesEveryBufferAndA164ByteHeaderForFourSegments) {
    saveRaw();
    const int total = cam->BufferTotal();
    // 64 MiB is 67,108,864 bytes; divided by 1,310,720 that gives 51.2, so 51 whole buffers and a
    // raw file of 66,846,720 bytes.
    ASSERT_EQ(total, 51);  // 64 MiB of 1280 x 1024 frames
    EXPECT_EQ(QFileInfo(bin()).size(), total * kFrameBytes);
    const QByteArray header = QByteArray::fromStdString(testsupport::readFile(hdc().toStdString()));
    // 32 bytes of eight fixed int32 fields, then one 33-byte record for each of the four segments:
    // 32 + 4 × 33 = 164.
    ASSERT_EQ(header.size(), 164);
    using camera::Int32At;
    // The fields are position, width, height, buffer total, segment count, NumSegs, frame rate and
    // shutter. NumSegs here is the registry value, 0 in this fixture.
    const std::int32_t fixed[] = {1, 1280, 1024, total, 4, 0, cam->FrameRate, cam->Shutter};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Int32At(header, 4 * i), fixed[i]) << "offset " << 4 * i;
    for (int s = 0; s < 4; ++s) {
        // Record layout: first buffer +0, last buffer +4, trigger buffer +8, trigger delay +12, a
        // one-byte recorded state +16, then first frame, last frame, oldest and newest buffer at
        // +17, +21, +25 and +29. For s = 2, r = 98.
        const qsizetype r = 32 + 33 * s;
        const camera::SegmentRecord &seg = cam->Segments()[s];
        EXPECT_EQ(Int32At(header, r), seg.FirstBuffer);
        EXPECT_EQ(Int32At(header, r + 4), seg.LastBuffer);
        // Only the saved segment carries a recorded state (2, saved); the others hold 0.
        EXPECT_EQ(header[r + 16], s == 2 ? 2 : 0) << "segment " << s;
    }
    const qsizetype r = 32 + 33 * 2;
    EXPECT_EQ(Int32At(header, r + 8), saved.TriggerBuffer);
    EXPECT_EQ(Int32At(header, r + 12), saved.TriggerDelay);
    EXPECT_EQ(Int32At(header, r + 17), saved.FirstFrame);
    EXPECT_EQ(Int32At(header, r + 21), saved.LastFrame);
    EXPECT_EQ(Int32At(header, r + 25), saved.OldestBuffer);
    EXPECT_EQ(Int32At(header, r + 29), saved.NewestBuffer);
    EXPECT_EQ(cam->Segments()[2].Recorded, 2);
    EXPECT_EQ(cam->Segments()[0].Recorded, 0) << "an empty segment is not a saved one";
    EXPECT_EQ(fx.statuses(*form)[0], "Ready");
}

TEST_F(RawFiles, LoadingBringsTheOldRecordingBackFrameForFrame) {
    saveRaw();
    // Recording over the saved segment makes the stamps differ, so the check after the load can
    // show the saved frames really came back.
    record(2);  // a newer recording over the saved one
    ASSERT_NE(stampsNow(), stamps);
    // These are set to values the load must change, so each later check sees a change the load
    // itself made.
    state::Lumoreg().NumSegs = 1;
    form->DownloadConvertBut->setEnabled(false);
    form->Warned = true;
    sliderLoads.clear();

    saveout::LoadRawBuffers(*form, bin());
    EXPECT_TRUE(boxes->texts().empty()) << boxes->texts().front().toStdString();
    EXPECT_EQ(cam->CurrentFrame, 0);
    EXPECT_EQ(state::Lumoreg().NumSegs, 4) << "the stored segment count";
    EXPECT_EQ(form->MemSegCB->count(), 4);
    ASSERT_EQ(cam->Segments().size(), 4u);
    // After a load, Recorded is 1 rather than the saved 2. GrabberDelay is not in the header, so
    // the camera's own value is used. The marks span the whole recording.
    camera::SegmentRecord expected = saved;
    expected.Recorded = 1;
    expected.GrabberDelay = cam->Segments()[2].GrabberDelay;
    expected.MarkIn = saved.FirstFrame;
    expected.MarkOut = saved.LastFrame;
    form->MemSegCB->setCurrentIndex(2);
    EXPECT_EQ(cam->Segments()[2], expected);
    EXPECT_EQ(cam->Segments()[1].Recorded, 0);
    EXPECT_EQ(stampsNow(), stamps) << "the loaded frames carry the saved capture stamps";
    EXPECT_TRUE(form->DownloadConvertBut->isEnabled());
    EXPECT_FALSE(form->Warned);
    // The slider is loaded once, at frame 0.
    EXPECT_EQ(sliderLoads, std::vector<int>{0});
    EXPECT_EQ(cam->ImageWidth, 1280);
}

// The save is cancelled: both files are absent, no message is shown, and the segment keeps
// Recorded 1 instead of the 2 a finished save sets.
TEST_F(RawFiles, CancelSaveDeletesTheBinAndWritesNoHeader) {
    saveAs({{"raw", 5, {}, {}, false, false, true}});
    EXPECT_FALSE(QFile::exists(bin()));
    EXPECT_FALSE(QFile::exists(hdc()));
    EXPECT_TRUE(boxes->texts().empty());
    EXPECT_EQ(segment().Recorded, 1);
}

TEST_F(RawFiles, AFullDiskDeletesTheBinAndSaysSo) {
    {
        // Room for five frames plus 100 bytes, so five buffers (6,553,600 bytes) fit and the sixth
        // write fails. This is the "buffer 6 of 51" in the message. The scope lifts the limit
        // before the checks.
        videocheck::FileSizeLimit limit(5 * kFrameBytes + 100);
        saveAs({{"raw", 5}});
    }
    EXPECT_FALSE(QFile::exists(bin()));
    EXPECT_FALSE(QFile::exists(hdc()));
    ASSERT_EQ(boxes->texts().size(), 1u);
    EXPECT_TRUE(
        boxes->texts()[0].startsWith("The raw file \"raw.BIN\" could not be saved: buffer 6 "
                                     "of 51 failed"))
        << boxes->texts()[0].toStdString();
    EXPECT_TRUE(boxes->texts()[0].contains("deleted; nothing was saved"));
    EXPECT_EQ(segment().Recorded, 1);
}

TEST_F(RawFiles, DamagedShortOrUnsuitableFilesAreRefusedBeforeTheCameraChanges) {
    saveRaw();
    const QByteArray goodHeader =
        QByteArray::fromStdString(testsupport::readFile(hdc().toStdString()));
    // Copies the good header and overwrites one 4-byte int32 at the given offset, leaving all
    // other bytes as saved.
    auto headerWith = [&](qsizetype at, std::int32_t value) {
        QByteArray h = goodHeader;
        QByteArray field;
        camera::AppendInt32(field, value);
        h.replace(at, 4, field);
        return h;
    };
    // A newer recording, so any load that went through would change the stamps the loop compares.
    record(2);
    const std::vector<quint32> before = stampsNow();
    const std::vector<camera::SegmentRecord> segmentsBefore = cam->Segments();
    const qint64 binBytes = QFileInfo(bin()).size();

    // Offsets used: 4 width, 12 buffer total, 16 segment count, and 135 (32 + 33 × 3 + 4), the
    // last buffer of the fourth segment. Each bad case keeps every other check passing. For
    // example, the 1275-wide case sizes the raw file to match that width, and the 80-buffer case
    // sizes it to 80 frames, so only the named fault is left to be refused.
    const struct {
        const char *name;
        std::optional<QByteArray> header;  // nothing: no header file
        qint64 binSize;                    // -1: no raw file
        const char *message;               // how the message begins
    } cases[] = {
        {"no header", std::nullopt, binBytes, "The header file \"raw.HDC\" could not be read"},
        {"empty header", QByteArray(), binBytes,
         "The header file \"raw.HDC\" cannot be loaded: it is empty"},
        {"header cut", goodHeader.left(100), binBytes,
         "The header file \"raw.HDC\" cannot be loaded: its 100 bytes do not end"},
        {"segments miscounted", headerWith(16, 5), binBytes,
         "The header file \"raw.HDC\" cannot be loaded: it names 5 segments but holds 4"},
        {"segment past the buffers", headerWith(32 + 33 * 3 + 4, 60), binBytes,
         "The header file \"raw.HDC\" cannot be loaded: segment 4 spans"},
        {"raw file short", goodHeader, binBytes - 1, "The raw file \"raw.BIN\" holds"},
        {"no raw file", goodHeader, -1, "The raw file \"raw.BIN\" could not be found."},
        {"width the sensor cannot take", headerWith(4, 1275), 51 * 1275 * 1024,
         "The recording in \"raw.BIN\" has pictures of 1275 x 1024"},
        {"more buffers than the memory", headerWith(12, 80), 80 * kFrameBytes,
         "The memory of Left holds 51 frames of 1280 x 1024, fewer than the 80"},
    };
    // Each case rebuilds both files from scratch. Opening ReadWrite creates the raw file again
    // after the "no raw file" case removed it, and resizing fills it to the exact size.
    for (const auto &c : cases) {
        QFile::remove(hdc());
        if (c.header)
            testsupport::writeFile(hdc().toStdString(), c.header->toStdString());
        if (c.binSize < 0) {
            QFile::remove(bin());
        } else {
            QFile f(bin());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(c.binSize)) << c.name;
        }
        boxes->boxes.clear();
        saveout::LoadRawBuffers(*form, bin());
        ASSERT_EQ(boxes->texts().size(), 1u) << c.name;
        EXPECT_TRUE(boxes->texts()[0].startsWith(c.message))
            << c.name << ": " << boxes->texts()[0].toStdString();
        EXPECT_TRUE(boxes->texts()[0].endsWith("\nNothing was loaded.")) << c.name;
        EXPECT_EQ(boxes->icons[0], platform::MessageIcon::Error) << c.name;
        // A refused load leaves the segment table, the picture size, the buffer count, NumSegs and
        // the shown frames exactly as they were.
        EXPECT_EQ(cam->Segments(), segmentsBefore) << c.name;
        EXPECT_EQ(cam->ImageWidth, 1280) << c.name;
        EXPECT_EQ(cam->BufferTotal(), 51) << c.name;
        EXPECT_EQ(state::Lumoreg().NumSegs, 0) << c.name;
        EXPECT_EQ(stampsNow(), before) << c.name;
    }
}

TEST_F(RawFiles, ALoadNeedsAConnectedCameraRowSelected) {
    saveRaw();
    // A file row, not a camera, is selected, so the load asks for a camera.
    auto *video =
        window::AddCameraListRow(form->InputGrid, "clip.avi", "AVI", "File", "N/A", "N/A", "0");
    form->InputGrid->setCurrentItem(video);
    boxes->boxes.clear();
    saveout::LoadRawBuffers(*form, bin());
    EXPECT_EQ(boxes->texts(), std::vector<QString>{"Please Select a Camera to load the data into"});

    // With no rows at all, no camera is connected.
    form->InputGrid->clear();
    boxes->boxes.clear();
    saveout::LoadRawBuffers(*form, bin());
    EXPECT_EQ(boxes->texts(),
              std::vector<QString>{"You Must Connect a Camera to load the data into"});
    // Neither refused load touched the saved segment, which still reads 2.
    EXPECT_EQ(cam->Segments()[2].Recorded, 2);
}

}  // namespace
