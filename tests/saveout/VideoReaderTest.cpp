// Reading videos back: the sequence names, AVI files of the console's own
// writer and of the ffmpeg program, image sequences, and damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "VideoFiles.h"
#include "platform/AviReader.h"
#include "platform/AviSaveContext.h"
#include "platform/FourCC.h"
#include "saveout/AVIClass.h"
#include "saveout/AviSave.h"
#include "saveout/AviTools.h"
#include "saveout/InfoTextFrames.h"
#include "saveout/SequenceNames.h"
#include "saveout/VideoPlayback.h"

using saveout::TAVIinfo;
using testsupport::stampedFrame;
using testsupport::stampIn;

namespace {

// Copies exactly four characters into a NUL-terminated buffer, so a code such as "DIB " keeps its
// trailing space; the argument must hold at least four characters.
std::uint32_t fourccOf(const char *code) {
    const char text[5] = {code[0], code[1], code[2], code[3], 0};
    return platform::MakeFourCC(text);
}

// In the table, 1 means a numbered sequence and 2 a single image. DigitCount counts the minus
// sign, so "-005" gives 4 and "-3" gives 2.
TEST(SequenceNames, SplitTheChosenNameIntoPrefixFirstFrameAndDigits) {
    const struct {
        const char *name;
        int result;
        const char *prefix;
        int first;
        int digits;
    } table[] = {
        {"/d/shot-005.bmp", 1, "/d/shot", -5, 4},
        {"/d/shot000.bmp", 1, "/d/shot", 0, 3},
        {"/d/shot-3.bmp", 1, "/d/shot", -3, 2},
        {"/d/shot5.tif", 1, "/d/shot", 5, 1},
        {"/d/run2shot007.jpg", 1, "/d/run2shot", 7, 3},
        {"/d/0042.bmp", 1, "/d/", 42, 4},
        {"/d/-12.bmp", 1, "/d/", -12, 3},
        {"/d/my-shot001.bmp", 2, "/d/my", 0, 1},
        {"/d/picture.bmp", 2, "/d/", 0, 1},
        {"/d/shot-.bmp", 2, "/d/shot", 0, 1},            // a lone "-" is no number
        {"/d/shot99999999999.bmp", 2, "/d/shot", 0, 1},  // too large for a frame number
        {"/d/shot001.old.bmp", 1, "/d/shot", 1, 3},      // cut at the first "."
    };
    for (const auto &row : table) {
        TAVIinfo info;
        EXPECT_EQ(saveout::ParseSequenceName(info, row.name), row.result) << row.name;
        EXPECT_EQ(info.Prefix, row.prefix) << row.name;
        EXPECT_EQ(info.FirstFrame, row.first) << row.name;
        EXPECT_EQ(info.DigitCount, row.digits) << row.name;
        // SingleImage must be set exactly on the rows whose result is 2.
        EXPECT_EQ(info.SingleImage, row.result == 2) << row.name;
    }
}

// The padding fills zeros after the sign up to DigitCount characters in all, sign included, so -5
// with 4 gives "-005". A longer number is never cut: 123 with 2 stays "123", and INT32_MIN prints
// in full.
TEST(SequenceNames, FormatPadsAfterTheSignAndNeverCuts) {
    const struct {
        int n;
        int digits;
        const char *text;
    } table[] = {{-5, 4, "-005"}, {5, 3, "005"},   {0, 3, "000"}, {-1, 2, "-1"},
                 {123, 2, "123"}, {-45, 2, "-45"}, {7, 1, "7"},   {INT32_MIN, 3, "-2147483648"}};
    for (const auto &row : table) {
        TAVIinfo info;
        info.DigitCount = row.digits;
        EXPECT_EQ(saveout::FormatFrameNumber(info, row.n), row.text) << row.n;
        // The formatted text is also kept in NumberText.
        EXPECT_EQ(info.NumberText, row.text);
    }
}

// The fixed arguments are first 0, end 100 and marks 10 to 50. Forward past the out mark stops at
// 50 unless looping, which wraps to 10; backwards with loop wraps from 11 to 50; backwards without
// loop from 1 reaches 0 and stops.
TEST(VideoPlaybackTick, MovesStopsAndLoopsAsTheTimerDoes) {
    const struct {
        int current, step;
        bool backwards, loop;
        int frame;
        bool stop;
    } table[] = {
        // first 0, end 100, marks 10..50
        {20, 1, false, false, 21, false}, {50, 1, false, false, 50, true},
        {49, 3, false, false, 50, true},  {99, 1, false, false, 50, true},
        {49, 1, false, true, 10, false},  {11, 1, true, true, 50, false},
        {1, 1, true, false, 0, true},     {5, 2, true, false, 3, false},
    };
    for (const auto &r : table) {
        const saveout::VideoTick t =
            saveout::NextVideoFrame(r.current, r.step, r.backwards, r.loop, 0, 100, 10, 50);
        EXPECT_EQ(t.frame, r.frame) << r.current << " step " << r.step;
        EXPECT_EQ(t.stop, r.stop) << r.current << " step " << r.step;
    }
}

// When locked, the step becomes the third argument over the fourth, rounded and at least 1: 350 /
// 200 = 1.75 gives 2 and 950 / 200 = 4.75 gives 5. Unlocked, the step stays as it was.
TEST(VideoPlaybackTick, LockRaisesTheStepToTheFramesThatFitTheTime) {
    EXPECT_EQ(saveout::VideoStepAfterTick(1, true, 350, 200), 2);
    EXPECT_EQ(saveout::VideoStepAfterTick(1, true, 150, 200), 1);
    EXPECT_EQ(saveout::VideoStepAfterTick(1, false, 950, 200), 1);
    EXPECT_EQ(saveout::VideoStepAfterTick(3, true, 90, 200), 1);  // round(0.45), at least 1
    EXPECT_EQ(saveout::VideoStepAfterTick(2, true, 950, 200), 5);
}

// Each test gets its own temporary directory and a recorder for message boxes; path() joins a file
// name onto that directory.
class VideoFiles : public ::testing::Test {
  protected:
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
    testsupport::MessageRecorder boxes;
};

struct OwnAvi {
    const char *fourcc;
};

class OwnAviFiles : public VideoFiles, public ::testing::WithParamInterface<OwnAvi> {};

// Frames in order, backwards and by jumps all show the frame saved there.
TEST_P(OwnAviFiles, ReadBackFrameExactInAnyOrder) {
    const QString file = path("own.avi");
    // 30 frames stamped 100 to 129, so frame n must show stamp 100 + n.
    ASSERT_TRUE(testsupport::writeStampedAvi(file, fourccOf(GetParam().fourcc), 30, 100, 320, 240));
    TAVIinfo video;
    ASSERT_EQ(video.Open(file), 0) << video.Error().toStdString();
    EXPECT_EQ(video.FirstFrame, 0);
    EXPECT_EQ(video.LastFrame, 29);
    EXPECT_EQ(video.EndFrame, 30);
    EXPECT_EQ(video.FrameRate, 1000);
    EXPECT_EQ(video.Bitmap.size(), QSize(320, 240));
    // The read order runs forward 0..29, then backwards from 29 in steps of 3, then jumps that
    // include a repeated 28, covering sequential reading, seeking back and rereading.
    std::vector<int> order;
    for (int n = 0; n < 30; ++n)
        order.push_back(n);
    for (int n = 29; n >= 0; n -= 3)
        order.push_back(n);
    for (int n : {17, 2, 28, 28, 0, 15, 16, 9})
        order.push_back(n);
    for (int n : order) {
        video.CurrentFrame = n;
        const QImage &shown = video.GetVideoFrame();
        EXPECT_FALSE(video.LastFrameMissing()) << n << video.Error().toStdString();
        EXPECT_EQ(stampIn(shown), 100u + quint32(n)) << "frame " << n;
    }
    video.CurrentFrame = 500;  // clamped to the last frame
    EXPECT_EQ(stampIn(video.GetVideoFrame()), 129u);
    // An out-of-range request is written back into CurrentFrame as the clamped value.
    EXPECT_EQ(video.CurrentFrame, 29);
}

// Test names may not contain spaces, so "DIB " is named DIB while the others use their code as it
// is.
INSTANTIATE_TEST_SUITE_P(Codecs, OwnAviFiles,
                         ::testing::Values(OwnAvi{"DIB "}, OwnAvi{"MJPG"}, OwnAvi{"FFV1"},
                                           // Frame threads delay packets (x264) and
                                           // pictures (the decoders of both).
                                           OwnAvi{"FMP4"}, OwnAvi{"H264"}),
                         [](const auto &info) {
                             return std::string(info.param.fourcc[0] == 'D' ? "DIB"
                                                                            : info.param.fourcc);
                         });

// The information file a save wrote beside the video numbers its frames as
// the recording did; a text that does not fit the video is not taken.
TEST_F(VideoFiles, TheInformationFileBesideAnAviNumbersItsFrames) {
    // 21 frames stamped 100 to 120 beside an information file rewritten for each case.
    const QString file = path("numbered.avi");
    ASSERT_TRUE(testsupport::writeStampedAvi(file, platform::MakeFourCC("DIB "), 21, 100));
    // Only the first text fits 21 frames, -10 to 10. The second describes 22 frames, the third has
    // no number and the fourth is empty, so those keep numbering from 0.
    const struct {
        const char *text;
        int first;
    } cases[] = {
        {"Quen Tarvo Link\r\nStart Frame          : -10\r\nEnd Frame            : 10\r\n", -10},
        {"Start Frame          : -10\r\nEnd Frame            : 11\r\n", 0},  // 22 frames
        {"Start Frame          : x\r\nEnd Frame            : 10\r\n", 0},
        {"", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::writeFile(path("numbered.txt").toStdString(), c.text);
        TAVIinfo video;
        ASSERT_EQ(video.Open(file), 0) << video.Error().toStdString();
        EXPECT_EQ(video.FirstFrame, c.first);
        EXPECT_EQ(video.LastFrame, c.first + 20);
        EXPECT_EQ(video.EndFrame, c.first + 21);
        EXPECT_EQ(video.CurrentFrame, c.first);
        EXPECT_EQ(video.MarkIn, c.first);
        EXPECT_EQ(video.MarkOut, c.first + 20);
        // The numbering shifts only the labels: frame first + k still shows the stamp 100 + k
        // written at position k.
        for (const int k : {0, 10, 20}) {
            video.CurrentFrame = c.first + k;
            EXPECT_EQ(stampIn(video.GetVideoFrame()), 100u + quint32(k)) << k;
        }
    }
}

// A start is taken only when End - Start + 1 equals the frame count, for example -100 to 100 for
// 201 frames. Start must come before End under the exact label "Start Frame", and a count of 0
// never matches. INT32_MIN is taken as a start, while INT32_MAX is not.
TEST(InfoTextFrames, TakeTheFirstCamerasRangeWhenItFitsTheFrames) {
    const struct {
        const char *text;
        int count;
        std::optional<std::int32_t> start;
    } cases[] = {
        {"Start Frame          : -100\r\nEnd Frame            : 100\r\n", 201, -100},
        // A joined save describes two cameras: the first one's lines count.
        {"Start Frame : 5\nEnd Frame : 9\nStart Frame : 0\nEnd Frame : 4\n", 5, 5},
        {"Start Frame : 5\nEnd Frame : 9\n", 6, std::nullopt},
        {"End Frame : 9\nStart Frame : 5\n", 5, std::nullopt},
        {"Start Frame : 2147483647\nEnd Frame : 2147483647\n", 1, std::nullopt},
        {"Start Frame : -2147483648\nEnd Frame : -2147483648\n", 1, -2147483647 - 1},
        {"Start Frame : 99999999999\nEnd Frame : 1\n", 1, std::nullopt},
        {"Start Frames : 0\nEnd Frame : 0\n", 1, std::nullopt},
        {"Start Frame : 0\nEnd Frame : 0\n", 0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(saveout::InfoTextStartFrame(QByteArray(c.text), c.count), c.start) << c.text;
}

// The first "Frame Rate" line decides, as the 2250 then 500 case shows. 0, 1000001, a word and the
// label "Frame Rates" all give no rate.
TEST(InfoTextFrames, FrameRateOfTheFirstFrameRateLine) {
    const struct {
        const char *text;
        std::optional<std::int32_t> rate;
    } cases[] = {
        {"Cam Model            : 1280\r\nFrame Rate           : 500\r\nShutter : 1/1000\r\n", 500},
        {"Frame Rate : 2250\nFrame Rate : 500\n", 2250},
        {"Frame Rate : 0\n", std::nullopt},
        {"Frame Rate : 1000001\n", std::nullopt},
        {"Frame Rate : fast\n", std::nullopt},
        {"Frame Rates : 500\n", std::nullopt},
        {"Shutter : 1/1000\n", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(saveout::InfoTextFrameRate(QByteArray(c.text)), c.rate) << c.text;
}

// Reading frames 0 to 19 in order may cost at most one seek, as counted by seeks().
TEST_F(VideoFiles, SequentialReadingDoesNotSeek) {
    const QString file = path("seq.avi");
    ASSERT_TRUE(testsupport::writeStampedAvi(file, platform::MakeFourCC("MJPG"), 20));
    QString error;
    auto reader = platform::AviReader::Open(file, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    QImage picture;
    for (int n = 0; n < 20; ++n)
        ASSERT_TRUE(reader->ReadFrame(n, picture, &error)) << n << error.toStdString();
    EXPECT_LE(reader->seeks(), 1);
}

// The reader reuses the memory of pictures it handed out that nobody holds
// any more; pictures kept from earlier frames still show their frames.
TEST_F(VideoFiles, PicturesKeptFromEarlierFramesAreNeverWrittenOver) {
    const QString file = path("kept.avi");
    ASSERT_TRUE(testsupport::writeStampedAvi(file, platform::MakeFourCC("FFV1"), 12, 100));
    QString error;
    auto reader = platform::AviReader::Open(file, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    std::vector<QImage> kept;
    QImage picture;
    for (int n = 0; n < 12; ++n) {
        ASSERT_TRUE(reader->ReadFrame(n, picture, &error)) << n << error.toStdString();
        if (n % 3 == 0)
            kept.push_back(picture);
        picture = QImage();  // this one is let go, so its memory may come back
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(stampIn(kept[i]), 100u + 3 * i) << "a kept picture was written over";
}

struct ForeignAvi {
    const char *name;
    QStringList encode;
};

class ForeignAviFiles : public VideoFiles, public ::testing::WithParamInterface<ForeignAvi> {};

// Files of other codecs (with frames reordered by B-frames) and another
// size: every frame fetched out of order equals ffmpeg's own decoding.
TEST_P(ForeignAviFiles, OpenAndMatchFfmpegsDecodingAtRandomFrames) {
    // testsrc at 25 frames per second for 2 seconds gives the 50 frames checked below, at 352 x
    // 288.
    const QString file = path(QString(GetParam().name) + ".avi");
    ASSERT_TRUE(testsupport::runFfmpeg(
        QStringList{"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25:duration=2"} +
        GetParam().encode + QStringList{file}));
    TAVIinfo video;
    ASSERT_EQ(video.Open(file), 0) << video.Error().toStdString();
    EXPECT_EQ(video.EndFrame, 50);
    EXPECT_EQ(video.Bitmap.size(), QSize(352, 288));
    for (int n : {37, 3, 4, 49, 0, 20, 21, 22}) {
        video.CurrentFrame = n;
        // Copying keeps the compared picture apart from the reader's own bitmap.
        const QImage ours = video.GetVideoFrame().copy();
        ASSERT_FALSE(video.LastFrameMissing()) << n << " " << video.Error().toStdString();
        const QImage theirs = testsupport::ffmpegFrame(file, n, 352, 288);
        ASSERT_FALSE(theirs.isNull()) << n;
        // A mean byte difference under 2 allows small differences between decoders without
        // accepting a different frame.
        EXPECT_LT(testsupport::meanDifference(ours, theirs), 2.0) << "frame " << n;
    }
}

// Both encodings use two B-frames, so frames are stored out of display order.
INSTANTIATE_TEST_SUITE_P(
    Codecs, ForeignAviFiles,
    ::testing::Values(
        ForeignAvi{"mpeg4", {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"}},
        ForeignAvi{"h264", {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10", "-bf", "2"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Three failures: a file that begins with RIFF but holds text, an AVI with only audio, and a file
// that does not exist. Each must return -1 with a reason, and a later frame request must still
// return.
TEST_F(VideoFiles, ForeignAndMissingFilesFailWithAReason) {
    QFile text(path("notes.avi"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("RIFF this is not a video at all, just words.\n");
    text.close();
    ASSERT_TRUE(testsupport::runFfmpeg(
        {"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "pcm_s16le", path("sound.avi")}));
    for (const char *name : {"notes.avi", "sound.avi", "absent.avi"}) {
        TAVIinfo video;
        EXPECT_EQ(video.Open(path(name)), -1) << name;
        EXPECT_FALSE(video.Error().isEmpty()) << name;
        video.GetVideoFrame();  // an empty frame, no crash
    }
}

// A cut-off file shows the frames it holds; those beyond the cut are
// marked missing, never another frame's picture.
TEST_F(VideoFiles, TruncatedAndScribbledFilesNeverShowAnotherFrame) {
    for (const char *fourcc : {"MJPG", "DIB ", "FFV1"}) {
        for (bool truncate : {true, false}) {
            // The name uses the code's first letter and 1 or 0 for truncate, so each of the six
            // files is distinct.
            const QString file = path(QString("bad-%1-%2.avi").arg(fourcc[0]).arg(truncate));
            ASSERT_TRUE(testsupport::writeStampedAvi(file, fourccOf(fourcc), 20));
            // Either cut the file to 60% of its size or overwrite 3000 bytes starting halfway.
            ASSERT_TRUE(truncate ? testsupport::truncateFile(file, 0.6)
                                 : testsupport::scribble(file, 0.5, 3000));
            TAVIinfo video;
            // A damaged file may refuse to open, but then it must say why.
            if (video.Open(file) != 0) {
                EXPECT_FALSE(video.Error().isEmpty());
                continue;
            }
            // The damaged frame may show its own damage; every other frame
            // shown is the one asked for.
            int shown = 0, wrong = 0;
            for (int n : {0, 19, 5, 11, 10, 12, 1, 18, 9, 8}) {
                video.CurrentFrame = n;
                const QImage &picture = video.GetVideoFrame();
                if (video.LastFrameMissing()) {
                    EXPECT_FALSE(video.Error().isEmpty());
                    EXPECT_EQ(picture.size(), QSize(320, 240));
                    continue;
                }
                ++shown;
                // The stamp is compared with CurrentFrame as the reader left it, not with n. At
                // most one frame may show a wrong picture.
                wrong += stampIn(picture) != 100u + quint32(video.CurrentFrame);
            }
            EXPECT_GT(shown, 0) << fourcc << " truncated " << truncate;
            EXPECT_LE(wrong, 1) << fourcc << " truncated " << truncate;
        }
    }
}

// Frames that are 8 bits per pixel with a colour table: the console's own
// "8 Bit Mono Uncompressed" save and a palette AVI of the ffmpeg program.
// Every frame shows its own picture, as ffmpeg decodes it.
TEST_F(VideoFiles, EightBitGreyAndPaletteFramesShowTheirPictures) {
    const QString grey = path("grey.avi");
    {
        // The console's own 8-bit mono save of 12 frames; each frame goes through GreyPalette8
        // before it is written.
        saveout::AviSaveRequest request;
        request.path = grey;
        request.frameSize = QSize(320, 240);
        request.first = 0;
        request.last = 11;
        request.eightBitMono = true;
        platform::AviSaveContext context;
        saveout::OpenAviSave(context, request);
        for (int k = 0; k < 12; ++k) {
            QImage frame = stampedFrame(100 + k);
            saveout::GreyPalette8(frame);
            ASSERT_EQ(saveout::WriteAviFrame(context.file.get(), frame, k), 0);
        }
        ASSERT_EQ(saveout::CloseAviSave(context, saveout::AviSaveEnd::Finish),
                  saveout::AviSaveOutcome::Saved);
    }
    const QString colour = path("colour.avi");
    ASSERT_TRUE(testsupport::writeStampedAvi(colour, fourccOf("DIB "), 12));
    // ffmpeg re-encodes the colour AVI to an 8-bit palette AVI.
    const QString palette = path("palette.avi");
    ASSERT_TRUE(
        testsupport::runFfmpeg({"-i", colour, "-c:v", "rawvideo", "-pix_fmt", "pal8", palette}));

    for (const QString &file : {grey, palette}) {
        TAVIinfo video;
        ASSERT_EQ(video.Open(file), 0) << video.Error().toStdString();
        ASSERT_EQ(video.EndFrame, 12);
        for (int n : {0, 1, 7, 11, 3, 3, 10}) {
            video.CurrentFrame = n;
            const QImage shown = video.GetVideoFrame().copy();
            ASSERT_FALSE(video.LastFrameMissing()) << n << video.Error().toStdString();
            EXPECT_EQ(stampIn(shown), 100u + quint32(n)) << file.toStdString() << " frame " << n;
            const QImage theirs = testsupport::ffmpegFrame(file, n, 320, 240);
            ASSERT_FALSE(theirs.isNull());
            // These uncompressed files must match ffmpeg within a mean of 1.0, tighter than the
            // 2.0 used for lossy codecs.
            EXPECT_LT(testsupport::meanDifference(shown, theirs), 1.0)
                << file.toStdString() << " frame " << n;
        }
    }
}

// A video of the MPEG-4 (DivX style) encoder with B-frames holds its last frames in the
// decoder until it is told that the stream has ended; at some lengths the
// last ones are B-frames shown before the key frame they follow, which
// cannot be decoded from that key frame alone. Every frame shows, read in
// order as playback reads it or first of all.
TEST_F(VideoFiles, FramesHeldByTheDecoderAtTheEndAreShown) {
    // With a group of 12 and two B-frames, these lengths end at different points of the group.
    for (int frames : {13, 25, 37, 40}) {
        const QString source = path(QString("source%1.avi").arg(frames));
        ASSERT_TRUE(testsupport::writeStampedAvi(source, fourccOf("DIB "), frames));
        const QString file = path(QString("bframes%1.avi").arg(frames));
        ASSERT_TRUE(testsupport::runFfmpeg(
            {"-i", source, "-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "2", file}));
        {
            TAVIinfo video;
            ASSERT_EQ(video.Open(file), 0) << video.Error().toStdString();
            ASSERT_EQ(video.EndFrame, frames);
            for (int n = 0; n < frames; ++n) {
                video.CurrentFrame = n;
                const QImage &shown = video.GetVideoFrame();
                EXPECT_FALSE(video.LastFrameMissing())
                    << frames << " frames, frame " << n << ": " << video.Error().toStdString();
                EXPECT_EQ(stampIn(shown), 100u + quint32(n)) << frames << " frames, frame " << n;
            }
        }
        // Each of the last three frames is read by a new reader as its very first request, with no
        // earlier frames decoded.
        for (int n = frames - 3; n < frames; ++n) {
            TAVIinfo video;
            ASSERT_EQ(video.Open(file), 0);
            video.CurrentFrame = n;
            const QImage &shown = video.GetVideoFrame();
            EXPECT_FALSE(video.LastFrameMissing())
                << frames << " frames, frame " << n << ": " << video.Error().toStdString();
            EXPECT_EQ(stampIn(shown), 100u + quint32(n))
                << frames << " frames, frame " << n << " read first";
        }
    }
}

// A file cut short (its end and index gone) opens with the frames it still
// holds whole, each its own, and says that it ends early.
TEST_F(VideoFiles, AFileCutShortOpensWithTheFramesItHolds) {
    for (const char *fourcc : {"MJPG", "DIB ", "FFV1"}) {
        const QString file = path(QString("cut-%1.avi").arg(fourcc[0]));
        ASSERT_TRUE(testsupport::writeStampedAvi(file, fourccOf(fourcc), 40));
        // Cutting 40 frames at half the file removes the end of the file and its index.
        ASSERT_TRUE(testsupport::truncateFile(file, 0.5));
        TAVIinfo video;
        ASSERT_EQ(video.Open(file), 0) << fourcc << " " << video.Error().toStdString();
        EXPECT_TRUE(video.EndsEarly()) << fourcc;
        // The header's count of 40 is still reported, while EndFrame is the number of frames
        // actually found.
        EXPECT_EQ(video.FramesAnnounced(), 40) << fourcc;
        // About half of the frames lie in the first half of the file.
        EXPECT_GE(video.EndFrame, 15) << fourcc;
        EXPECT_LT(video.EndFrame, 40) << fourcc;
        // Walking back from LastFrame in steps of 3 checks that each surviving frame is whole and
        // its own.
        for (int n = video.LastFrame; n >= 0; n -= 3) {
            video.CurrentFrame = n;
            const QImage &shown = video.GetVideoFrame();
            EXPECT_FALSE(video.LastFrameMissing())
                << fourcc << " " << n << " " << video.Error().toStdString();
            EXPECT_EQ(stampIn(shown), 100u + quint32(n)) << fourcc << " frame " << n;
        }
    }
    // A whole file does not end early.
    TAVIinfo whole;
    ASSERT_TRUE(testsupport::writeStampedAvi(path("whole.avi"), fourccOf("MJPG"), 10));
    ASSERT_EQ(whole.Open(path("whole.avi")), 0);
    EXPECT_FALSE(whole.EndsEarly());
    EXPECT_EQ(whole.FramesAnnounced(), 10);
}

class ImageSequences : public VideoFiles {
  protected:
    // Writes base + padded number + ext for first..last.
    void writeSequence(const QString &base, int first, int last, int digits, const char *ext,
                       QSize size = {160, 120}) {
        for (int n = first; n <= last; ++n) {
            // Here digits pads only the magnitude and the minus sign is put in front, so -5 with 2
            // gives "shot-05.bmp". Frame n is stamped 1000 + n.
            const QString number = QString::number(std::abs(n)).rightJustified(digits, u'0');
            const QString name = base + (n < 0 ? "-" : "") + number + "." + ext;
            ASSERT_TRUE(stampedFrame(1000 + n, size.width(), size.height()).save(path(name)))
                << name.toStdString();
        }
    }
    // Each frame maps to its stamp minus 1000, and a missing frame maps to 0, so frame 0 and a
    // missing frame look the same.
    std::vector<quint32> stamps(TAVIinfo &video) {
        std::vector<quint32> s;
        for (int n = video.FirstFrame; n <= video.LastFrame; ++n) {
            video.CurrentFrame = n;
            const QImage &picture = video.GetVideoFrame();
            s.push_back(video.LastFrameMissing() ? 0 : stampIn(picture) - 1000);
        }
        return s;
    }
};

// Opening any file of the sequence starts there and runs to its end: shot02 gives 2 to 5.
TEST_F(ImageSequences, OpenFromAnyFileWithTheFramesThatFollowIt) {
    writeSequence("shot", -5, 5, 2, "bmp");
    const struct {
        const char *chosen;
        int first, last;
    } table[] = {{"shot-05.bmp", -5, 5}, {"shot02.bmp", 2, 5}, {"shot-01.bmp", -1, 5}};
    for (const auto &row : table) {
        TAVIinfo video;
        ASSERT_EQ(video.Open(path(row.chosen)), 0) << row.chosen;
        EXPECT_EQ(video.Kind, saveout::VideoKind::Bmp);
        EXPECT_EQ(video.FirstFrame, row.first) << row.chosen;
        EXPECT_EQ(video.LastFrame, row.last) << row.chosen;
        std::vector<quint32> expected;
        for (int n = row.first; n <= row.last; ++n)
            expected.push_back(quint32(n));
        EXPECT_EQ(stamps(video), expected) << row.chosen;
    }
}

// quint32(-12) is what stamp 988 minus 1000 wraps to, so negative frames compare correctly. After
// Open, DigitCount is expected to be 3.
TEST_F(ImageSequences, AllNegativeSequenceKeepsItsDigits) {
    writeSequence("neg", -12, -8, 3, "tif");
    TAVIinfo video;
    ASSERT_EQ(video.Open(path("neg-012.tif")), 0);
    EXPECT_EQ(video.FirstFrame, -12);
    EXPECT_EQ(video.LastFrame, -8);
    EXPECT_EQ(video.DigitCount, 3);
    EXPECT_EQ(stamps(video), (std::vector<quint32>{quint32(-12), quint32(-11), quint32(-10),
                                                   quint32(-9), quint32(-8)}));
}

// With gap4 removed, the sequence ends at 3; the five frames 5 to 9 after the gap are counted, and
// 4 is reported as the gap.
TEST_F(ImageSequences, AGapEndsTheSequenceAndIsCounted) {
    writeSequence("gap", 0, 9, 1, "jpg");
    ASSERT_TRUE(QFile::remove(path("gap4.jpg")));
    TAVIinfo video;
    ASSERT_EQ(video.Open(path("gap0.jpg")), 0);
    EXPECT_EQ(video.LastFrame, 3);
    EXPECT_EQ(video.FramesAfterGap(), 5);
    EXPECT_EQ(video.GapFrame(), 4);
}

// Frame 2 is replaced by a 200 x 100 picture, and frame 3 is removed after opening. Frames 2 and 3
// read as missing, while the sequence keeps its 160 x 120 size.
TEST_F(ImageSequences, AFileOfAnotherSizeOrRemovedLaterIsAMarkedMissingFrame) {
    writeSequence("mix", 0, 4, 1, "bmp");
    ASSERT_TRUE(stampedFrame(1002, 200, 100).save(path("mix2.bmp")));
    TAVIinfo video;
    ASSERT_EQ(video.Open(path("mix0.bmp")), 0);
    ASSERT_EQ(video.LastFrame, 4);
    ASSERT_TRUE(QFile::remove(path("mix3.bmp")));
    EXPECT_EQ(stamps(video), (std::vector<quint32>{0, 1, 0, 0, 4}));
    video.CurrentFrame = 2;
    video.GetVideoFrame();
    EXPECT_TRUE(video.LastFrameMissing());
    EXPECT_EQ(video.Bitmap.size(), QSize(160, 120));
    EXPECT_TRUE(video.Error().contains("200 x 100")) << video.Error().toStdString();
}

// A name without a number opens as one frame, 0..0. A name with two minus signs is refused with
// the message checked below.
TEST_F(ImageSequences, SingleImagesAndTooManyMinuses) {
    ASSERT_TRUE(stampedFrame(1007).save(path("picture.bmp")));
    ASSERT_TRUE(stampedFrame(1008).save(path("my-shot-1.bmp")));
    TAVIinfo single;
    ASSERT_EQ(single.Open(path("picture.bmp")), 0);
    EXPECT_TRUE(single.SingleImage);
    EXPECT_EQ(single.FirstFrame, 0);
    EXPECT_EQ(single.LastFrame, 0);
    EXPECT_EQ(stampIn(single.GetVideoFrame()), 1007u);
    TAVIinfo minuses;
    EXPECT_EQ(minuses.Open(path("my-shot-1.bmp")), -1);
    EXPECT_EQ(minuses.Error(), "Invalid filename, too many minuses");
}

}  // namespace
