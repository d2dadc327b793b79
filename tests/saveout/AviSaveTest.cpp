// Opening and closing a save's AVI: the stream header and options entry,
// the messages of the open steps, the end of a save (kept only when
// whole), and frames rendered by the simulated grabber saved and read back.
#include <gtest/gtest.h>
#include <lumopci.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../platform/VideoFileCheck.h"
#include "FileSupport.h"
#include "TestSupport.h"
#include "platform/FourCC.h"
#include "saveout/AviSave.h"
#include "saveout/AviTools.h"

using namespace platform;
using namespace saveout;

namespace {

// MJPG is the handler that requestOf puts in every request, so the header and options checks below
// expect it back unless a test overrides the handler.
const std::uint32_t kMjpg = MakeFourCC("MJPG");

// Every test starts from a 640x480 request with handler MJPG and quality 7500; the path is left
// unset, so tests that write a file set it themselves.
AviSaveRequest requestOf(AviSaveKind kind, int first, int last) {
    AviSaveRequest r;
    r.kind = kind;
    r.frameSize = QSize(640, 480);
    r.first = first;
    r.last = last;
    r.handler = kMjpg;
    r.quality = 7500;
    return r;
}

// dwLength is last - first + 1 when last is not below first, and 0 otherwise: -10..10 gives 21,
// 0..0 gives 1 and -5..-1 gives 5, while 3..2 and 5..-5 give 0, never a negative count; both save
// kinds count the same way.
TEST(AviSaveHeader, CountsEveryFrameOfTheRangeAt25PerSecond) {
    const struct {
        AviSaveKind kind;
        int first, last;
        std::uint32_t length;
    } table[] = {
        {AviSaveKind::SingleCamera, -10, 10, 21}, {AviSaveKind::Combined, -10, 10, 21},
        {AviSaveKind::SingleCamera, 0, 0, 1},     {AviSaveKind::SingleCamera, -5, -1, 5},
        {AviSaveKind::SingleCamera, 3, 2, 0},     {AviSaveKind::Combined, 5, -5, 0},
    };
    for (const auto &row : table) {
        const AviStreamInfo h = AviSaveStreamHeader(requestOf(row.kind, row.first, row.last));
        EXPECT_EQ(h.dwLength, row.length) << row.first << ".." << row.last;
        EXPECT_EQ(h.fccType, kFourCCVids);
        EXPECT_EQ(h.dwScale, 1u);
        EXPECT_EQ(h.dwRate, 25u);
    }
}

// dwSuggestedBufferSize is width * height * 3, e.g. 640 * 480 * 3 = 921600. For a single camera,
// eightBitMono swaps the handler for DIB in both the header and the options entry; a combined save
// keeps MJPG and quality 0 whatever eightBitMono says.
TEST(AviSaveHeader, FieldsOfASingleCameraAndOfACombinedSave) {
    AviSaveRequest single = requestOf(AviSaveKind::SingleCamera, 0, 9);
    AviStreamInfo h = AviSaveStreamHeader(single);
    EXPECT_EQ(h.fccHandler, kMjpg);
    EXPECT_EQ(h.dwQuality, 7500);
    EXPECT_EQ(h.dwSuggestedBufferSize, 640u * 480u * 3u);
    EXPECT_EQ(h.rcFrame.left, 0);
    EXPECT_EQ(h.rcFrame.top, 0);
    EXPECT_EQ(h.rcFrame.right, 640);
    EXPECT_EQ(h.rcFrame.bottom, 480);

    single.eightBitMono = true;
    EXPECT_EQ(AviSaveStreamHeader(single).fccHandler, kFourCCDib);
    EXPECT_EQ(AviSaveCompressOptions(single).fccHandler, kFourCCDib);

    AviSaveRequest combined = requestOf(AviSaveKind::Combined, 0, 9);
    combined.frameSize = QSize(1280, 480);
    combined.eightBitMono = true;  // the joined AVI does not use it
    h = AviSaveStreamHeader(combined);
    EXPECT_EQ(h.fccHandler, kMjpg);
    EXPECT_EQ(h.dwQuality, 0);
    EXPECT_EQ(h.dwSuggestedBufferSize, 1280u * 480u * 3u);
    EXPECT_EQ(h.rcFrame.right, 1280);
}

// This is a Combined request, yet the options entry still carries quality 7500, although its
// stream header has quality 0. Only the DIB type, the request's handler and quality, and the valid
// flag are set; key-frame spacing and data rate stay 0.
TEST(AviSaveHeader, TheOptionsEntryNamesTheCompressorAndItsQuality) {
    const AviCompressOptions o = AviSaveCompressOptions(requestOf(AviSaveKind::Combined, 0, 9));
    EXPECT_EQ(o.fccType, kFourCCDib);
    EXPECT_EQ(o.fccHandler, kMjpg);
    EXPECT_EQ(o.dwQuality, 7500);
    EXPECT_EQ(o.dwFlags, AVICOMPRESSF_VALID);
    EXPECT_EQ(o.dwKeyFrameEvery, 0u);
    EXPECT_EQ(o.dwBytesPerSecond, 0u);
}

// Each test gets a fresh temporary directory, and path() joins a file name onto it.
class AviSaveTest : public ::testing::Test {
  protected:
    QString path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Handler ZZZZ names no compressor: a single-camera open reports AVIERR_NOCOMPRESSOR, and a
// combined open says nothing. In both cases the options and the 5-frame header for 0..4 still
// exist, so the save carries on to its first frame.
TEST_F(AviSaveTest, FailuresWhileOpeningAreReportedAndTheSaveGoesOn) {
    const struct {
        AviSaveKind kind;
        const char *folder;
        std::uint32_t handler;
        std::vector<std::string> messages;
    } table[] = {
        {AviSaveKind::SingleCamera,
         "",
         MakeFourCC("ZZZZ"),
         {"Create Compressed : : AVIERR_NOCOMPRESSOR"}},
        {AviSaveKind::Combined, "", MakeFourCC("ZZZZ"), {}},
    };
    for (const auto &row : table) {
        // A recorder per row keeps one row's messages out of the next row's expected list.
        testsupport::MessageRecorder boxes;
        AviSaveRequest request = requestOf(row.kind, 0, 4);
        request.path = dir.filePath(QString(row.folder) + "clip.avi");
        request.handler = row.handler;
        AviSaveContext context;
        OpenAviSave(context, request);
        std::vector<std::string> texts;
        for (const QString &t : boxes.texts())
            texts.push_back(t.toStdString());
        EXPECT_EQ(texts, row.messages);
        ASSERT_TRUE(context.options);
        EXPECT_EQ(context.header.dwLength, 5u);
        // The first frame then fails, which leads to the codec question.
        boxes.boxes.clear();
        // Because the recorder was just cleared, exactly one message is expected, and it comes
        // from this write alone: the codec message, together with a result of -1.
        EXPECT_EQ(WriteAviFrame(context.file.get(), QImage(640, 480, QImage::Format_BGR888), 0),
                  -1);
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(boxes.texts()[0],
                  "Invalid Aspect Ratio for this Codec OR Compression not supported");
        // Discard both removes the partly made file and resets context.options.
        EXPECT_EQ(CloseAviSave(context, AviSaveEnd::Discard), AviSaveOutcome::Discarded);
        EXPECT_FALSE(QFileInfo::exists(request.path));
        EXPECT_FALSE(context.options);
    }
}

// One frame is written successfully, then the save is discarded: the outcome is Discarded, the
// file is gone, and unlike a failure no message at all is shown.
TEST_F(AviSaveTest, CancelDeletesTheFileWithoutAMessage) {
    testsupport::MessageRecorder boxes;
    AviSaveRequest request = requestOf(AviSaveKind::SingleCamera, 0, 9);
    request.path = path("cancelled.avi");
    AviSaveContext context;
    OpenAviSave(context, request);
    ASSERT_EQ(WriteAviFrame(context.file.get(), videocheck::ColourFrame(640, 480, 0), 0), 0);
    EXPECT_EQ(CloseAviSave(context, AviSaveEnd::Discard), AviSaveOutcome::Discarded);
    EXPECT_FALSE(QFileInfo::exists(request.path));
    EXPECT_TRUE(boxes.boxes.empty());
}

// With DIB, each frame is stored raw at 640 * 480 * 3 bytes, so the size limit below is easy to
// reach within a few frames.
TEST_F(AviSaveTest, AFullDiskIsNeverReportedAsSaved) {
    testsupport::MessageRecorder boxes;
    AviSaveRequest request = requestOf(AviSaveKind::SingleCamera, 0, 9);
    request.handler = kFourCCDib;
    request.path = path("full.avi");
    AviSaveContext context;
    OpenAviSave(context, request);
    ASSERT_EQ(WriteAviFrame(context.file.get(), videocheck::ColourFrame(640, 480, 0), 0), 0);
    {
        // The cap is the size after frame 0 plus one raw frame's bytes. The loop stops at the
        // first write that returns nonzero, and k < 10 proves a write failed before all ten frames
        // were in. The limit ends with this block, before closing.
        videocheck::FileSizeLimit limit(QFileInfo(request.path).size() + 640 * 480 * 3);
        int k = 1;
        while (k < 10 &&
               WriteAviFrame(context.file.get(), videocheck::ColourFrame(640, 480, k), k) == 0)
            ++k;
        EXPECT_LT(k, 10);
    }
    // The operator declines another codec; the save ends here.
    boxes.boxes.clear();
    // Finish after a failed write yields Failed and deletes the file. The single Error message
    // names the file, holds the system text for EFBIG and says the file has been deleted.
    EXPECT_EQ(CloseAviSave(context, AviSaveEnd::Finish), AviSaveOutcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(request.path));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, MessageKind::Error);
    const QString text = boxes.texts()[0];
    EXPECT_TRUE(text.contains("\"full.avi\" could not be saved")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << text.toStdString();
    EXPECT_TRUE(text.contains("has been deleted")) << text.toStdString();
}

// A file that cannot be created is one failure, told once as the save ends,
// with the file and the cause; no step after it says anything.
TEST_F(AviSaveTest, AFileThatCannotBeCreatedIsToldOnceWithItsCause) {
    // Only locked is created; the missing folder never exists, so a path inside it cannot be
    // opened.
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const struct {
        AviSaveKind kind;
        const char *file;
        const char *cause;
    } table[] = {
        {AviSaveKind::SingleCamera, "missing/clip.avi", "the folder does not exist"},
        {AviSaveKind::Combined, "missing/clip.avi", "the folder does not exist"},
        {AviSaveKind::SingleCamera, "locked/clip.avi",
         "there is no permission to write in that folder"},
        {AviSaveKind::Combined, "locked/clip.avi",
         "there is no permission to write in that folder"},
    };
    for (const auto &row : table) {
        testsupport::MessageRecorder boxes;
        AviSaveRequest request = requestOf(row.kind, 0, 4);
        request.path = path(row.file);
        AviSaveContext context;
        {
            // Opening and the first write happen while locked is in scope, and the write returns
            // -1 because no file was made.
            testsupport::NoWriteAccess locked(path("locked").toStdString());
            OpenAviSave(context, request);
            EXPECT_EQ(WriteAviFrame(context.file.get(), videocheck::ColourFrame(640, 480, 0), 0),
                      -1);
        }
        // Neither the open nor the failed write may show anything; the one message belongs to
        // closing.
        EXPECT_TRUE(boxes.boxes.empty()) << row.file << ": " << boxes.joined();
        EXPECT_EQ(CloseAviSave(context, AviSaveEnd::Finish), AviSaveOutcome::Failed);
        ASSERT_EQ(boxes.boxes.size(), 1u) << row.file;
        EXPECT_EQ(boxes.boxes[0].first, MessageKind::Error);
        // The exact text gives the file name and the row's cause. Since nothing was written, it
        // says "Nothing was saved" rather than that a file was deleted.
        EXPECT_EQ(boxes.texts()[0].toStdString(),
                  QString("The video \"clip.avi\" could not be saved: %1.\nNothing was saved.")
                      .arg(row.cause)
                      .toStdString());
        EXPECT_FALSE(QFileInfo::exists(request.path));
    }
}

// A full disk: the failed write says nothing itself; closing tells the cause
// once and removes what was written.
TEST_F(AviSaveTest, AFullDiskIsToldOnceAsTheDiskBeingFull) {
    // FullDisk's path is empty when no full disk could be made, and the test stops there rather
    // than passing vacuously.
    const testsupport::FullDisk disk(path("full").toStdString());
    ASSERT_FALSE(disk.path().empty()) << "no full disk could be made";
    // Both a raw and a compressed handler must end the same way, with the same single message.
    for (std::uint32_t handler : {kFourCCDib, kMjpg}) {
        testsupport::MessageRecorder boxes;
        AviSaveRequest request = requestOf(AviSaveKind::SingleCamera, 0, 9);
        request.handler = handler;
        request.path = QString::fromStdString(disk.file("full.avi"));
        AviSaveContext context;
        OpenAviSave(context, request);
        ASSERT_TRUE(context.file);
        // k starts at 0 here, so even the first frame may be the one that fails; writing stops at
        // the first failure or after ten frames.
        int k = 0;
        while (k < 10 &&
               WriteAviFrame(context.file.get(), videocheck::ColourFrame(640, 480, k), k) == 0)
            ++k;
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.joined();
        EXPECT_EQ(CloseAviSave(context, AviSaveEnd::Finish), AviSaveOutcome::Failed);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.texts()[0],
                  "The video \"full.avi\" could not be saved: the disk is full.\n"
                  "The incomplete file has been deleted; nothing was saved.");
        EXPECT_FALSE(QFileInfo::exists(request.path));
        // Besides the file, no symbolic link may be left behind at the path.
        EXPECT_FALSE(QFileInfo(request.path).isSymLink());
    }
}

// The range 5..4 holds no frames, so none are written. Closing with Finish still gives Saved, and
// the probe reads a valid 640x480 stream with no message shown.
TEST_F(AviSaveTest, AnEmptyRangeStillMakesAnAvi) {
    testsupport::MessageRecorder boxes;
    AviSaveRequest request = requestOf(AviSaveKind::SingleCamera, 5, 4);
    request.path = path("empty.avi");
    AviSaveContext context;
    OpenAviSave(context, request);
    EXPECT_EQ(CloseAviSave(context, AviSaveEnd::Finish), AviSaveOutcome::Saved);
    EXPECT_TRUE(boxes.boxes.empty());
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(request.path, facts));
    EXPECT_EQ(facts.width, 640);
    EXPECT_EQ(facts.height, 480);
}

// Frames rendered from the simulated grabber's capture, as a save renders them.
class GrabberFrames : public ::testing::Test {
  protected:
    // Five snaps are rendered into 1280x1024 BGR888 images. opened is set only after the open
    // succeeds, so TearDown closes only a grabber that was opened, even when a later ASSERT ends
    // SetUp early.
    void SetUp() override {
        ASSERT_EQ(pxd_PIXCIopen("", "", ""), 0);
        opened = true;
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(pxd_goSnap(1, 1), 0);
            QImage bitmap(1280, 1024, QImage::Format_BGR888);
            // The dib points straight at the QImage's pixel memory, so rendering fills the image
            // in place; the stride is taken from bytesPerLine rather than width * 3.
            pxd_dib dib{bitmap.bits(), bitmap.width(), bitmap.height(),
                        static_cast<int>(bitmap.bytesPerLine())};
            ASSERT_EQ(pxd_renderStretchDIBits(1, 1, 0, 0, -1, -1, 0, &dib, 0, 0, 1280, 1024, 0), 0);
            frames.push_back(bitmap);
        }
    }
    void TearDown() override {
        if (opened)
            pxd_PIXCIclose();
    }

    // Saves frames -2..2 the way the single-camera save does.
    AviSaveOutcome save(const QString &path, std::uint32_t handler, bool eightBitMono) {
        // The range -2..2 gives a header length of 5, one entry per captured frame; quality 10000
        // is the top of the scale.
        AviSaveRequest request = requestOf(AviSaveKind::SingleCamera, -2, 2);
        request.path = path;
        request.frameSize = QSize(1280, 1024);
        request.handler = handler;
        request.quality = 10000;
        request.eightBitMono = eightBitMono;
        AviSaveContext context;
        OpenAviSave(context, request);
        // Each frame goes in with its index. An 8-bit mono save first turns it into a palette
        // image, as the save does, and the first failing write ends the loop, leaving the outcome
        // to CloseAviSave.
        for (int k = 0; k < static_cast<int>(frames.size()); ++k) {
            QImage bitmap = frames[k];
            if (eightBitMono)
                GreyPalette8(bitmap);
            if (WriteAviFrame(context.file.get(), bitmap, k) != 0)
                break;
        }
        return CloseAviSave(context, AviSaveEnd::Finish);
    }

    bool opened = false;
    std::vector<QImage> frames;
    QTemporaryDir dir;
    testsupport::MessageRecorder boxes;
};

// A DIB save is raw, so decoding to bgr24 must give back every captured frame byte for byte, and
// in order.
TEST_F(GrabberFrames, AColourSaveHoldsEveryFrameExactly) {
    const QString path = dir.filePath("colour.avi");
    ASSERT_EQ(save(path, kFourCCDib, false), AviSaveOutcome::Saved);
    EXPECT_TRUE(boxes.boxes.empty());
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(path, facts));
    EXPECT_EQ(facts.headerFrames, 5);  // frames -2 to 2
    EXPECT_EQ(facts.frameRate, "25/1");
    EXPECT_EQ(facts.codecName, "rawvideo");
    EXPECT_EQ(facts.pixFmt, "bgr24");
    const auto decoded = videocheck::Decode(path, "bgr24", 1280, 1024, 3);
    ASSERT_EQ(decoded.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_TRUE(decoded[i] == videocheck::PixelBytes(frames[i])) << "frame " << i;
    // The simulated scene moves: the frames differ, so order is checked too.
    EXPECT_FALSE(videocheck::PixelBytes(frames[0]) == videocheck::PixelBytes(frames[4]));
}

// Given MJPG together with eightBitMono, the file holds raw pal8 frames. Each is compared after
// the same GreyPalette8 step, converted back to BGR888, so the decoded greys must match exactly.
TEST_F(GrabberFrames, EightBitMonoSavesGreyFramesOfAColourCamera) {
    const QString path = dir.filePath("mono.avi");
    // The codec chosen does not matter: 8-bit frames go uncompressed.
    ASSERT_EQ(save(path, kMjpg, true), AviSaveOutcome::Saved);
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(path, facts));
    EXPECT_EQ(facts.headerFrames, 5);
    EXPECT_EQ(facts.codecName, "rawvideo");
    EXPECT_EQ(facts.pixFmt, "pal8");
    const auto decoded = videocheck::Decode(path, "bgr24", 1280, 1024, 3);
    ASSERT_EQ(decoded.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        QImage grey = frames[i];
        GreyPalette8(grey);
        EXPECT_TRUE(decoded[i] ==
                    videocheck::PixelBytes(grey.convertToFormat(QImage::Format_BGR888)))
            << "frame " << i;
    }
}

// Motion JPEG is lossy, so each decoded frame only has to stay within a mean difference of 4.0 of
// its source. All five frames must be decodable, not just counted in the header.
TEST_F(GrabberFrames, AMotionJpegSaveIsCloseToTheFrames) {
    const QString path = dir.filePath("mjpeg.avi");
    ASSERT_EQ(save(path, kMjpg, false), AviSaveOutcome::Saved);
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(path, facts));
    EXPECT_EQ(facts.headerFrames, 5);
    EXPECT_EQ(facts.decodedFrames, 5);
    EXPECT_EQ(facts.codecTag, "MJPG");
    const auto decoded = videocheck::Decode(path, "bgr24", 1280, 1024, 3);
    ASSERT_EQ(decoded.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_LT(videocheck::Compare(decoded[i], videocheck::PixelBytes(frames[i])).mean, 4.0);
}

}  // namespace
