// The frame-level AVI tools: the result messages, the 8-bit grey frame and
// writing one frame with its three failure messages.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "../platform/VideoFileCheck.h"
#include "TestSupport.h"
#include "platform/AviFile.h"
#include "platform/FourCC.h"
#include "platform/VideoEncoders.h"
#include "saveout/AviTools.h"

using namespace platform;
using saveout::GreyPalette8;
using saveout::ShowAviError;
using saveout::WriteAviFrame;

namespace {

// A zero code counts as no error: false is returned and no box appears.
TEST(ShowAviError, CodeZeroShowsNothing) {
    testsupport::MessageRecorder boxes;
    EXPECT_FALSE(ShowAviError("open", 0));
    EXPECT_TRUE(boxes.boxes.empty());
}

// Known codes show as the caption, " : " and the code's name, the separator being added even when
// the caption already ends in a colon, as "Create Compressed :" shows. Unknown codes show in
// uppercase hex without leading zeros, e.g. 0x1A gives "1A". Every row returns true, shows exactly
// one box, and never as a Confirmation.
TEST(ShowAviError, ShowsTheCaptionAndTheNameOrTheHexadecimalCode) {
    const struct {
        const char *caption;
        AviResult code;
        const char *text;
    } table[] = {
        {"open", AVIERR_FILEOPEN, "open : AVIERR_FILEOPEN"},
        {"Create", AVIERR_UNSUPPORTED, "Create : AVIERR_UNSUPPORTED"},
        {"Create Compressed :", AVIERR_NOCOMPRESSOR, "Create Compressed : : AVIERR_NOCOMPRESSOR"},
        {"Write Frame", AVIERR_FILEWRITE, "Write Frame : AVIERR_FILEWRITE"},
        {"Write Frame", AVIERR_BUFFERTOOSMALL, "Write Frame : AVIERR_BUFFERTOOSMALL"},
        {"create", AVIERR_USERABORT, "create : AVIERR_USERABORT"},
        {"create", AVIERR_ERROR, "create : AVIERR_ERROR"},
        {"open", 0x80004005u, "open : Unknown Error 80004005"},
        {"open", 0x800440C8u, "open : Unknown Error 800440C8"},
        {"Write Frame", 0x1Au, "Write Frame : Unknown Error 1A"},
    };
    for (const auto &row : table) {
        testsupport::MessageRecorder boxes;
        EXPECT_TRUE(ShowAviError(row.caption, row.code));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].second.toStdString(), row.text);
        EXPECT_NE(boxes.boxes[0].first, platform::MessageKind::Confirmation);
    }
}

// Each pixel's index is its green byte capped at 254: (10,200,30) gives 200, (255,0,255) gives 0,
// and both white and (90,255,0) give 254. The table has 255 entries, entry i being grey (i,i,i),
// so index 254 is the brightest grey.
TEST(GreyPalette8, KeepsTheGreenByteCappedAt254In255GreyLevels) {
    QImage bitmap(4, 2, QImage::Format_BGR888);
    const QRgb colours[8] = {qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(10, 200, 30),
                             qRgb(255, 0, 255),   qRgb(1, 254, 1), qRgb(90, 255, 0),
                             qRgb(0, 253, 0),     qRgb(77, 77, 77)};
    for (int i = 0; i < 8; ++i)
        bitmap.setPixel(i % 4, i / 4, colours[i]);
    GreyPalette8(bitmap);
    ASSERT_EQ(bitmap.format(), QImage::Format_Indexed8);
    EXPECT_EQ(bitmap.size(), QSize(4, 2));
    const int expected[8] = {254, 0, 200, 0, 254, 254, 253, 77};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bitmap.pixelIndex(i % 4, i / 4), expected[i]) << i;
    const QList<QRgb> table = bitmap.colorTable();
    ASSERT_EQ(table.size(), 255);
    for (int i = 0; i < 255; ++i)
        EXPECT_EQ(table[i], qRgb(i, i, i)) << i;
}

class WriteAviFrameTest : public ::testing::Test {
  protected:
    // Builds one video stream at 25 frames per second with a width x height frame, then the
    // compressed stream for handler. The checks use EXPECT, so a file is returned even when a step
    // fails.
    std::unique_ptr<AviFile> open(std::uint32_t handler, int width, int height) {
        std::unique_ptr<AviFile> file;
        EXPECT_EQ(AviFile::Create(path, file), AVIERR_OK);
        AviStreamInfo info;
        info.fccType = kFourCCVids;
        info.dwScale = 1;
        info.dwRate = 25;
        info.rcFrame.right = width;
        info.rcFrame.bottom = height;
        EXPECT_EQ(file->CreateStream(info), AVIERR_OK);
        AviCompressOptions options;
        options.fccHandler = handler;
        EXPECT_EQ(file->MakeCompressedStream(options), AVIERR_OK);
        return file;
    }
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir exists before path is built from it.
    QString path = dir.filePath("frames.avi");
    testsupport::MessageRecorder boxes;
};

// Four frames each return 0 with no message, and after Close the probe counts 4 frames in the
// header.
TEST_F(WriteAviFrameTest, WritesFramesInOrderWithoutMessages) {
    auto file = open(kFourCCDib, 32, 24);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(WriteAviFrame(file.get(), videocheck::ColourFrame(32, 24, k), k), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(file->Close(), AVIERR_OK);
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(path, facts));
    EXPECT_EQ(facts.headerFrames, 4);
}

// A null image fails with -1 and one message naming frame 3. Text must follow "Windows says : ",
// so the system's reason is not empty.
TEST_F(WriteAviFrameTest, ABitmapThatIsNoFrameIsReported) {
    auto file = open(kFourCCDib, 32, 24);
    EXPECT_EQ(WriteAviFrame(file.get(), QImage(), 3), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Windows get Dib  Failed : frame 3\n\rWindows says : "))
        << boxes.texts()[0].toStdString();
    EXPECT_GT(boxes.texts()[0].size(),
              QString("Windows get Dib  Failed : frame 3\n\rWindows says : ").size());
}

// Two refusals share the same Error message and a -1 result: a stream whose compressed form was
// never made, and a 70000-pixel-wide frame on a 0x0 stream.
TEST_F(WriteAviFrameTest, AFormatTheCodecRefusesIsReported) {
    std::vector<std::pair<std::unique_ptr<AviFile>, QImage>> cases;
    // A compressed stream that was never made, and a frame wider than AVI
    // allows.
    std::unique_ptr<AviFile> uncompressed;
    EXPECT_EQ(AviFile::Create(dir.filePath("plain.avi"), uncompressed), AVIERR_OK);
    AviStreamInfo info;
    info.rcFrame.right = 32;
    info.rcFrame.bottom = 24;
    EXPECT_EQ(uncompressed->CreateStream(info), AVIERR_OK);
    cases.emplace_back(std::move(uncompressed), videocheck::ColourFrame(32, 24, 0));
    cases.emplace_back(open(kFourCCDib, 0, 0), QImage(70000, 2, QImage::Format_BGR888));
    for (auto &[file, frame] : cases) {
        testsupport::MessageRecorder recorder;
        EXPECT_EQ(WriteAviFrame(file.get(), frame, 0), -1);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].first, platform::MessageKind::Error);
        EXPECT_EQ(recorder.texts()[0],
                  "Invalid Aspect Ratio for this Codec OR Compression not supported");
    }
}

// A write the file refuses (here: grown past its limit) fails the frame
// without a message of its own: the save tells it once, with its cause, as
// it closes the file. No file at all fails the same quiet way.
TEST_F(WriteAviFrameTest, AFailureOfTheFileIsLeftToTheSaveToTell) {
    // A 64x64 raw frame is 64 * 64 * 3 = 12288 bytes, far over the 100 bytes of headroom, so frame
    // 1 fails. The file keeps AVIERR_FILEWRITE and EFBIG for the save to report later, and no box
    // appears; a null file likewise gives -1 without a message.
    auto file = open(kFourCCDib, 64, 64);
    ASSERT_EQ(WriteAviFrame(file.get(), videocheck::ColourFrame(64, 64, 0), 0), 0);
    int result = 0;
    {
        videocheck::FileSizeLimit limit(QFileInfo(path).size() + 100);
        result = WriteAviFrame(file.get(), videocheck::ColourFrame(64, 64, 1), 1);
    }
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.joined();
    EXPECT_EQ(file->failure(), AVIERR_FILEWRITE);
    EXPECT_EQ(file->systemError(), EFBIG);
    EXPECT_EQ(WriteAviFrame(nullptr, videocheck::ColourFrame(64, 64, 0), 0), -1);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.joined();
}

}  // namespace
