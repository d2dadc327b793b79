// The compressor list: what this machine's FFmpeg has, in order, with
// names that fit, and the quality mapping onto each encoder's scale.
#include <gtest/gtest.h>

#include <QProcess>
#include <set>

#include "platform/FourCC.h"
#include "platform/VideoEncoders.h"

using namespace platform;

namespace {

// The encoders the ffmpeg program of this machine lists, by name.
bool ffmpegListsEncoder(const QString &name) {
    // The check runs "ffmpeg -hide_banner -encoders" and waits up to 60 s. If ffmpeg is missing,
    // the output is empty and every name reads as absent.
    QProcess p;
    p.start("ffmpeg", {"-hide_banner", "-encoders"});
    p.waitForFinished(60000);
    for (const QString &line : QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n')) {
        // simplified() collapses the column spacing, so words[0] is the flags column and words[1]
        // is the encoder name.
        const QStringList words = line.simplified().split(' ');
        if (words.size() >= 2 && words[1] == name)
            return true;
    }
    return false;
}

// The uncompressed DIB entry must come first and be marked lossless.
TEST(VideoEncoders, UncompressedFramesComeFirst) {
    const auto &list = AvailableVideoEncoders();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().fourcc, kFourCCDib);
    EXPECT_EQ(list.front().description, "Full Frames (Uncompressed)");
    EXPECT_TRUE(list.front().lossless);
}

// An encoder must be listed exactly when this machine's ffmpeg has it, and its ffmpegName must
// match.
TEST(VideoEncoders, TheMachinesEncodersAreListedWithTheirFourCC) {
    // Debian 12's FFmpeg has these; H.264 only when libx264 is there.
    const struct {
        const char *ffmpegName;
        const char *fourcc;
    } expected[] = {{"mjpeg", "MJPG"}, {"ffv1", "FFV1"}, {"mpeg4", "FMP4"}, {"libx264", "H264"}};
    for (const auto &e : expected) {
        const bool present = ffmpegListsEncoder(e.ffmpegName);
        // The FourCC text is copied into a five-char array with a closing 0 before it is passed to
        // MakeFourCC.
        const VideoEncoderInfo *info =
            FindVideoEncoder(MakeFourCC({e.fourcc[0], e.fourcc[1], e.fourcc[2], e.fourcc[3], 0}));
        EXPECT_EQ(info != nullptr, present) << e.ffmpegName;
        if (info) {
            EXPECT_STREQ(info->ffmpegName, e.ffmpegName);
        }
    }
}

// Short names may be at most 16 characters, and no two entries share a FourCC.
TEST(VideoEncoders, NamesFitAndHandlersAreUnique) {
    std::set<std::uint32_t> seen;
    for (const auto &info : AvailableVideoEncoders()) {
        EXPECT_FALSE(info.shortName.isEmpty());
        EXPECT_LE(info.shortName.size(), 16) << info.shortName.toStdString();
        EXPECT_FALSE(info.description.isEmpty());
        EXPECT_TRUE(seen.insert(info.fourcc).second) << FourCCText(info.fourcc).toStdString();
        // An encoder counts as lossless exactly when it has no quality scale.
        EXPECT_EQ(info.lossless, info.scale == QualityScale::None);
    }
}

// Handler 0 finds the DIB entry. A lower-case "dib " code finds nothing.
TEST(VideoEncoders, HandlerZeroMeansUncompressedAndUnknownHandlersAreMissing) {
    ASSERT_NE(FindVideoEncoder(0), nullptr);
    EXPECT_EQ(FindVideoEncoder(0)->fourcc, kFourCCDib);
    EXPECT_EQ(FindVideoEncoder(MakeFourCC("ZZZZ")), nullptr);
    EXPECT_EQ(FindVideoEncoder(MakeFourCC("dib ")), nullptr);
}

// The rows fit a straight line from quality 0 to 10000. QScale runs from 31 to 2, so 7500 gives 31
// - 0.75 * 29 = 9.25, rounded to 9. Crf runs from 40 to 10, so 7500 gives 17.5, rounded to 18.
// Quality 20000 is held at 2, and -1 gives the same value as 7500.
TEST(VideoEncoders, QualityMapsOntoEachScale) {
    const struct {
        QualityScale scale;
        int quality;
        int expected;
    } table[] = {
        {QualityScale::QScale, 10000, 2}, {QualityScale::QScale, 0, 31},
        {QualityScale::QScale, 5000, 17}, {QualityScale::QScale, 7500, 9},
        {QualityScale::QScale, -1, 9},    {QualityScale::QScale, 20000, 2},
        {QualityScale::Crf, 10000, 10},   {QualityScale::Crf, 0, 40},
        {QualityScale::Crf, 5000, 25},    {QualityScale::Crf, 7500, 18},
        {QualityScale::Crf, -1, 18},      {QualityScale::None, 10000, 0},
        {QualityScale::None, 0, 0},
    };
    for (const auto &row : table) {
        const EncoderQuality q = MapQuality(row.scale, row.quality);
        EXPECT_EQ(q.value, row.expected) << static_cast<int>(row.scale) << " at " << row.quality;
        EXPECT_EQ(q.scale, row.scale);
    }
}

// Stepping quality up by 100 must never raise the scale value.
TEST(VideoEncoders, BetterQualityNeverMeansACoarserScale) {
    for (QualityScale scale : {QualityScale::QScale, QualityScale::Crf}) {
        int previous = MapQuality(scale, 0).value;
        for (int quality = 100; quality <= 10000; quality += 100) {
            const int value = MapQuality(scale, quality).value;
            EXPECT_LE(value, previous) << quality;
            previous = value;
        }
    }
}

}  // namespace
