// The AVI writer against independent readers: ffprobe states the frame
// count, size, rate and codec of each file, and the ffmpeg program decodes
// the pixels, which must match the frames written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "VideoFileCheck.h"
#include "platform/AviFile.h"
#include "platform/FourCC.h"
#include "platform/VideoEncoders.h"

using namespace platform;

namespace {

AviStreamInfo streamOf(int width, int height) {
    // The frame rate is dwRate over dwScale, so 25 / 1 gives the "25/1" that ffprobe is expected
    // to report.
    AviStreamInfo info;
    info.fccType = kFourCCVids;
    info.dwScale = 1;
    info.dwRate = 25;
    // Only right and bottom are set, so the rectangle keeps its default corner and these two act
    // as width and height.
    info.rcFrame.right = width;
    info.rcFrame.bottom = height;
    return info;
}

AviCompressOptions optionsOf(std::uint32_t handler, int quality = 10000) {
    AviCompressOptions o;
    o.fccType = kFourCCDib;
    o.fccHandler = handler;
    o.dwQuality = quality;
    o.dwFlags = AVICOMPRESSF_VALID;
    return o;
}

// Creates the file with its stream and compressor, or fails the test.
std::unique_ptr<AviFile> openAvi(const QString &path, std::uint32_t handler, int width, int height,
                                 int quality = 10000) {
    std::unique_ptr<AviFile> file;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros work only in functions returning
    // void; a null result tells the caller to stop.
    EXPECT_EQ(AviFile::Create(path, file), AVIERR_OK);
    if (!file)
        return nullptr;
    // A failed CreateStream or MakeCompressedStream still returns the file, so callers that check
    // only for non-null depend on these EXPECTs to fail the test.
    EXPECT_EQ(file->CreateStream(streamOf(width, height)), AVIERR_OK);
    EXPECT_EQ(file->MakeCompressedStream(optionsOf(handler, quality)), AVIERR_OK);
    return file;
}

AviResult writeFrames(AviFile &file, const std::vector<QImage> &frames) {
    AviFrameFormat format;
    // frames must not be empty: the format is taken from the first frame, and front() on an empty
    // vector is undefined.
    if (!FrameFormatOf(frames.front(), format))
        return AVIERR_BADFORMAT;
    // Stops at the first nonzero code and returns it, so a failure partway leaves the later frames
    // unwritten.
    if (const AviResult rc = file.SetFormat(format))
        return rc;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        // Indices run 0, 1, 2 ... in order; the writer refuses a skipped or repeated index, as
        // FramesThatDoNotFitAreRefusedAndTheFileStaysGood shows.
        if (const AviResult rc = file.Write(i, frames[i]))
            return rc;
    }
    return AVIERR_OK;
}

struct RoundTrip {
    const char *label;
    std::uint32_t fourcc;
    bool grey;
    int width;
    int height;
    const char *codecName;  // as ffprobe names it
    const char *codecTag;
    // Upper bound on the largest difference Compare reports between decoded and written pixels;
    // meanError bounds the mean the same way.
    int largestError;  // 0: the pixels come back exactly
    double meanError;
};

// Lets gtest print a parameter by its label instead of dumping its bytes.
void PrintTo(const RoundTrip &r, std::ostream *os) {
    *os << r.label;
}

class AviRoundTrip : public ::testing::TestWithParam<RoundTrip> {
  protected:
    // Each test gets its own temporary folder, so the fixed name clip.avi never meets a file left
    // by another parameter.
    QTemporaryDir dir;
};

TEST_P(AviRoundTrip, ReadersSeeTheFramesWritten) {
    const RoundTrip &r = GetParam();
    if (!FindVideoEncoder(r.fourcc))
        GTEST_SKIP() << "this machine's FFmpeg has no " << FourCCText(r.fourcc).toStdString();
    const QString path = dir.filePath("clip.avi");
    std::vector<QImage> frames;
    for (int i = 0; i < 6; ++i)
        frames.push_back(r.grey ? videocheck::GreyFrame(r.width, r.height, i)
                                : videocheck::ColourFrame(r.width, r.height, i));
    auto file = openAvi(path, r.fourcc, r.width, r.height);
    ASSERT_TRUE(file);
    ASSERT_EQ(writeFrames(*file, frames), AVIERR_OK);
    EXPECT_EQ(file->framesWritten(), 6);
    // failureText gives the reason when Close fails, printed with the assertion.
    ASSERT_EQ(file->Close(), AVIERR_OK) << file->failureText().toStdString();

    videocheck::StreamFacts facts;
    QString error;
    ASSERT_TRUE(videocheck::Probe(path, facts, &error)) << error.toStdString();
    EXPECT_EQ(facts.codecName.toStdString(), r.codecName);
    EXPECT_EQ(facts.codecTag.toStdString(), r.codecTag);
    EXPECT_EQ(facts.width, r.width);
    EXPECT_EQ(facts.height, r.height);
    EXPECT_EQ(facts.frameRate, "25/1");
    // headerFrames is the count the header states, and decodedFrames the count a decoder actually
    // produced; both must equal the six written.
    EXPECT_EQ(facts.headerFrames, 6);
    EXPECT_EQ(facts.decodedFrames, 6);

    // Grey frames come back as grey levels, except palette frames, whose
    // colours a reader looks up in the palette.
    const bool palette = r.grey && r.fourcc == kFourCCDib;
    // Bytes per pixel asked of the decoder: 1 with "gray" for grey frames of a codec, 3 with
    // "bgr24" otherwise; UncompressedGrey is grey and DIB, so palette is true and bpp is 3, while
    // Ffv1Grey gets 1.
    const int bpp = r.grey && !palette ? 1 : 3;
    const auto decoded =
        videocheck::Decode(path, bpp == 1 ? "gray" : "bgr24", r.width, r.height, bpp);
    ASSERT_EQ(decoded.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QImage expected =
            palette ? frames[i].convertToFormat(QImage::Format_BGR888) : frames[i];
        const auto d = videocheck::Compare(decoded[i], videocheck::PixelBytes(expected));
        EXPECT_LE(d.largest, r.largestError) << "frame " << i;
        EXPECT_LE(d.mean, r.meanError) << "frame " << i;
    }
}

// Each row gives label, handler, grey or colour, size, ffprobe's codec name and tag, and the
// tolerances: FFV1 and uncompressed frames must come back exactly (0, 0), Motion JPEG, MPEG-4 and
// H.264 within their bounds.
INSTANTIATE_TEST_SUITE_P(
    Encoders, AviRoundTrip,
    ::testing::Values(
        // Odd widths: uncompressed rows are padded to whole 32-bit words.
        RoundTrip{"UncompressedColour", kFourCCDib, false, 33, 21, "rawvideo", "[0][0][0][0]", 0,
                  0},
        RoundTrip{"UncompressedGrey", kFourCCDib, true, 35, 19, "rawvideo", "[0][0][0][0]", 0, 0},
        RoundTrip{"Ffv1Colour", MakeFourCC("FFV1"), false, 64, 48, "ffv1", "FFV1", 0, 0},
        RoundTrip{"Ffv1Grey", MakeFourCC("FFV1"), true, 63, 47, "ffv1", "FFV1", 0, 0},
        RoundTrip{"MotionJpegColour", MakeFourCC("MJPG"), false, 64, 48, "mjpeg", "MJPG", 16, 2.0},
        RoundTrip{"MotionJpegGrey", MakeFourCC("MJPG"), true, 64, 48, "mjpeg", "MJPG", 6, 1.0},
        // Large enough for FFV1's slices, one thread each.
        RoundTrip{"Ffv1SlicedColour", MakeFourCC("FFV1"), false, 320, 240, "ffv1", "FFV1", 0, 0},
        RoundTrip{"Ffv1SlicedGrey", MakeFourCC("FFV1"), true, 321, 239, "ffv1", "FFV1", 0, 0},
        RoundTrip{"Mpeg4Colour", MakeFourCC("FMP4"), false, 64, 48, "mpeg4", "FMP4", 24, 3.5},
        RoundTrip{"Mpeg4SlicedColour", MakeFourCC("FMP4"), false, 320, 240, "mpeg4", "FMP4", 24,
                  3.5},
        RoundTrip{"H264Colour", MakeFourCC("H264"), false, 64, 48, "h264", "H264", 24, 3.5}),
    [](const auto &info) { return std::string(info.param.label); });

class AviFileTest : public ::testing::Test {
  protected:
    QString path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(AviFileTest, HeaderCountsTheFramesReallyWrittenAndTheRate) {
    // The header planned more frames than came: the file states the true
    // count. A rate of 0 means 25 frames per second.
    const QString file = path("short.avi");
    std::unique_ptr<AviFile> avi;
    ASSERT_EQ(AviFile::Create(file, avi), AVIERR_OK);
    AviStreamInfo info = streamOf(32, 16);
    // dwLength plans ten frames but only three get written; the header must state 3, not 10.
    info.dwLength = 10;
    // The zero rate must come out as the 25 frames per second the comment above names.
    info.dwRate = 0;
    ASSERT_EQ(avi->CreateStream(info), AVIERR_OK);
    ASSERT_EQ(avi->MakeCompressedStream(optionsOf(kFourCCDib)), AVIERR_OK);
    ASSERT_EQ(
        writeFrames(*avi, {videocheck::ColourFrame(32, 16, 0), videocheck::ColourFrame(32, 16, 1),
                           videocheck::ColourFrame(32, 16, 2)}),
        AVIERR_OK);
    ASSERT_EQ(avi->Close(), AVIERR_OK);
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(file, facts));
    EXPECT_EQ(facts.headerFrames, 3);
    EXPECT_EQ(facts.frameRate, "25/1");
}

TEST_F(AviFileTest, OtherRatesAreKept) {
    const QString file = path("rate.avi");
    std::unique_ptr<AviFile> avi;
    ASSERT_EQ(AviFile::Create(file, avi), AVIERR_OK);
    AviStreamInfo info = streamOf(16, 16);
    // 60 / 2 is 30 frames per second, which ffprobe reports as "30/1".
    info.dwScale = 2;
    info.dwRate = 60;
    ASSERT_EQ(avi->CreateStream(info), AVIERR_OK);
    ASSERT_EQ(avi->MakeCompressedStream(optionsOf(kFourCCDib)), AVIERR_OK);
    ASSERT_EQ(writeFrames(*avi, {videocheck::ColourFrame(16, 16, 0)}), AVIERR_OK);
    ASSERT_EQ(avi->Close(), AVIERR_OK);
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(file, facts));
    EXPECT_EQ(facts.frameRate, "30/1");
}

TEST_F(AviFileTest, AFileWithoutFramesHasTheHeaderSize) {
    // Once with the uncompressed handler and once with a compressing one, so the empty case is
    // checked on both paths.
    for (std::uint32_t handler : {kFourCCDib, MakeFourCC("MJPG")}) {
        const QString file = path("empty.avi");
        auto avi = openAvi(file, handler, 320, 240);
        ASSERT_TRUE(avi);
        ASSERT_EQ(avi->Close(), AVIERR_OK);
        videocheck::StreamFacts facts;
        QString error;
        ASSERT_TRUE(videocheck::Probe(file, facts, &error)) << error.toStdString();
        EXPECT_EQ(facts.width, 320);
        EXPECT_EQ(facts.height, 240);
        // ffprobe states no count (N/A) for a stream without frames.
        EXPECT_LE(facts.headerFrames, 0);
        EXPECT_LE(facts.decodedFrames, 0);
        // With no frames, decoding yields no pictures at all.
        EXPECT_TRUE(videocheck::Decode(file, "bgr24", 320, 240, 3).empty());
        // Without this removal, the second handler's Create would find the first handler's file
        // still there.
        QFile::remove(file);  // the writer makes its file new
    }
}

TEST_F(AviFileTest, CreateFailsInAMissingFolder) {
    std::unique_ptr<AviFile> avi;
    EXPECT_EQ(AviFile::Create(path("no/such/folder/x.avi"), avi), AVIERR_FILEOPEN);
    // On failure the out parameter stays empty.
    EXPECT_FALSE(avi);
}

TEST_F(AviFileTest, AHandlerThisMachineLacksIsNoCompressor) {
    std::unique_ptr<AviFile> avi;
    ASSERT_EQ(AviFile::Create(path("x.avi"), avi), AVIERR_OK);
    ASSERT_EQ(avi->CreateStream(streamOf(64, 48)), AVIERR_OK);
    // No encoder here answers to ZZZZ, so no compressed stream is made and SetFormat then has none
    // to set, giving BADHANDLE.
    EXPECT_EQ(avi->MakeCompressedStream(optionsOf(MakeFourCC("ZZZZ"))), AVIERR_NOCOMPRESSOR);
    EXPECT_FALSE(avi->hasCompressedStream());
    // The later BADHANDLE does not replace the first failure: Close still reports NOCOMPRESSOR.
    EXPECT_EQ(avi->SetFormat({64, 48, 24, {}}), AVIERR_BADHANDLE);
    // The file can hold no frames: closing reports the failure and deletes it.
    EXPECT_EQ(avi->Close(), AVIERR_NOCOMPRESSOR);
    EXPECT_FALSE(QFileInfo::exists(path("x.avi")));
}

TEST_F(AviFileTest, StepsOutOfOrderAreRefused) {
    std::unique_ptr<AviFile> avi;
    ASSERT_EQ(AviFile::Create(path("x.avi"), avi), AVIERR_OK);
    // MakeCompressedStream before CreateStream is refused with BADHANDLE.
    EXPECT_EQ(avi->MakeCompressedStream(optionsOf(kFourCCDib)), AVIERR_BADHANDLE);
    std::unique_ptr<AviFile> other;
    ASSERT_EQ(AviFile::Create(path("y.avi"), other), AVIERR_OK);
    ASSERT_EQ(other->CreateStream(streamOf(16, 16)), AVIERR_OK);
    ASSERT_EQ(other->MakeCompressedStream(optionsOf(kFourCCDib)), AVIERR_OK);
    // Write before any SetFormat gives BADFORMAT, since the file has no frame format yet.
    EXPECT_EQ(other->Write(0, videocheck::ColourFrame(16, 16, 0)), AVIERR_BADFORMAT);
}

TEST_F(AviFileTest, FramesThatDoNotFitAreRefusedAndTheFileStaysGood) {
    const QString file = path("x.avi");
    auto avi = openAvi(file, kFourCCDib, 16, 16);
    ASSERT_TRUE(avi);
    ASSERT_EQ(writeFrames(*avi, {videocheck::ColourFrame(16, 16, 0)}), AVIERR_OK);
    // Frame 0 has fixed the format at 16 × 16 colour: a height of 17 is BADSIZE, and a grey or
    // RGB32 picture is BADFORMAT.
    EXPECT_EQ(avi->Write(1, videocheck::ColourFrame(16, 17, 1)), AVIERR_BADSIZE);
    EXPECT_EQ(avi->Write(1, videocheck::GreyFrame(16, 16, 1)), AVIERR_BADFORMAT);
    EXPECT_EQ(avi->Write(1, QImage(16, 16, QImage::Format_RGB32)), AVIERR_BADFORMAT);
    // Index 3 skips 1 and 2 and index 0 repeats, so both give BADPARAM; the next frame must be
    // index 1.
    EXPECT_EQ(avi->Write(3, videocheck::ColourFrame(16, 16, 3)), AVIERR_BADPARAM);
    EXPECT_EQ(avi->Write(0, videocheck::ColourFrame(16, 16, 0)), AVIERR_BADPARAM);
    // Refused writes leave the file usable and are not counted: frame 1 still goes in and the
    // header states 2.
    EXPECT_EQ(avi->Write(1, videocheck::ColourFrame(16, 16, 1)), AVIERR_OK);
    ASSERT_EQ(avi->Close(), AVIERR_OK);
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(file, facts));
    EXPECT_EQ(facts.headerFrames, 2);
}

TEST_F(AviFileTest, DiscardAndAFileNeverClosedLeaveNothing) {
    {
        auto avi = openAvi(path("dropped.avi"), kFourCCDib, 16, 16);
        ASSERT_TRUE(avi);
        ASSERT_EQ(writeFrames(*avi, {videocheck::ColourFrame(16, 16, 0)}), AVIERR_OK);
        // Discard deletes the file at once, while the writer object still exists.
        avi->Discard();
        EXPECT_FALSE(QFileInfo::exists(path("dropped.avi")));
        EXPECT_EQ(avi->Close(), AVIERR_OK);  // nothing left to close
        EXPECT_FALSE(QFileInfo::exists(path("dropped.avi")));
    }
    {
        auto avi = openAvi(path("forgotten.avi"), kFourCCDib, 16, 16);
        ASSERT_TRUE(avi);
        ASSERT_EQ(writeFrames(*avi, {videocheck::ColourFrame(16, 16, 0)}), AVIERR_OK);
    }
    // The writer was destroyed at the end of the block above without Close, and that removed its
    // file too.
    EXPECT_FALSE(QFileInfo::exists(path("forgotten.avi")));
}

TEST_F(AviFileTest, AFailedWriteDeletesTheFileAtClose) {
    // The disk fills after a few frames: the write that does not fit fails,
    // later ones fail the same way, and closing deletes the partial file.
    const QString file = path("full.avi");
    auto avi = openAvi(file, kFourCCDib, 64, 64);
    ASSERT_TRUE(avi);
    const QImage frame = videocheck::ColourFrame(64, 64, 0);
    ASSERT_EQ(writeFrames(*avi, {frame}), AVIERR_OK);
    AviResult failed = AVIERR_OK;
    {
        // The limit leaves room for the current size plus three raw 64 × 64 frames at 3 bytes per
        // pixel (3 × 12288 = 36864 bytes); the loop stops at the first failing Write and makes at
        // most nine attempts.
        videocheck::FileSizeLimit limit(QFileInfo(file).size() + 3 * 64 * 64 * 3);
        for (int i = 1; i < 10 && failed == AVIERR_OK; ++i)
            failed = avi->Write(i, frame);
    }
    EXPECT_EQ(failed, AVIERR_FILEWRITE);
    EXPECT_EQ(avi->failure(), AVIERR_FILEWRITE);
    // The failure keeps the system's reason as text, not only the AVI code.
    EXPECT_EQ(avi->failureText().toStdString(), std::strerror(EFBIG));
    // The limit is gone by now, yet Write still fails with the same code: once a write has failed,
    // the failure stays with the file.
    EXPECT_EQ(avi->Write(avi->framesWritten(), frame), AVIERR_FILEWRITE);
    // Close reports the stored failure and removes the partial file.
    EXPECT_EQ(avi->Close(), AVIERR_FILEWRITE);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(AviFileTest, ADiskFullWhileFinishingDeletesTheFile) {
    // Every frame fits, but the index written at the end does not.
    for (std::uint32_t handler : {kFourCCDib, MakeFourCC("FFV1")}) {
        const QString file = path("index.avi");
        auto avi = openAvi(file, handler, 64, 64);
        ASSERT_TRUE(avi);
        std::vector<QImage> frames;
        for (int i = 0; i < 5; ++i)
            frames.push_back(videocheck::ColourFrame(64, 64, i));
        ASSERT_EQ(writeFrames(*avi, frames), AVIERR_OK);
        AviResult closed;
        {
            // Four bytes past the current size: every frame is already in, but the index that
            // Close writes cannot fit.
            videocheck::FileSizeLimit limit(QFileInfo(file).size() + 4);
            closed = avi->Close();
        }
        EXPECT_EQ(closed, AVIERR_FILEWRITE);
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

TEST_F(AviFileTest, AnOddSizeRefusedByTheEncoderFailsTheFormat) {
    const auto *x264 = FindVideoEncoder(MakeFourCC("H264"));
    if (!x264)
        GTEST_SKIP() << "no H.264 encoder";
    std::unique_ptr<AviFile> avi;
    ASSERT_EQ(AviFile::Create(path("odd.avi"), avi), AVIERR_OK);
    // A zero size in the stream; the size that counts here comes from SetFormat.
    ASSERT_EQ(avi->CreateStream(streamOf(0, 0)), AVIERR_OK);
    ASSERT_EQ(avi->MakeCompressedStream(optionsOf(x264->fourcc)), AVIERR_OK);
    // 33 × 21 is odd in both sides; the H.264 encoder refuses it when the format is set, and Close
    // then reports that same BADFORMAT and deletes the file.
    EXPECT_EQ(avi->SetFormat({33, 21, 24, {}}), AVIERR_BADFORMAT);
    EXPECT_EQ(avi->Close(), AVIERR_BADFORMAT);
    EXPECT_FALSE(QFileInfo::exists(path("odd.avi")));
}

}  // namespace
