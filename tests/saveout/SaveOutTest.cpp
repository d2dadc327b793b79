// "Save As" of real recordings from the simulated grabber, read back with
// readers independent of the writers: ffprobe and the ffmpeg program for
// AVI files, ImageMagick's identify and Qt's readers for image files; and
// what the command leaves behind when a save is cancelled or fails.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include "../platform/VideoFileCheck.h"
#include "FileSupport.h"
#include "SaveFixture.h"
#include "camera/TarvoClass.h"
#include "platform/FourCC.h"
#include "saveout/CodecSizes.h"
#include "saveout/Progress.h"
#include "saveout/RangeSaves.h"
#include "saveout/RawBuffers.h"
#include "state/DebugLog.h"
#include "tools/ToolEntryPoints.h"
#include "window/CameraList.h"

using testsupport::Chosen;
using testsupport::stampOf;

namespace {

// ImageMagick's facts of an image file: format, size, class and colour
// space ("PseudoClass Gray" / "DirectClass sRGB"), JPEG quality.
struct Identified {
    QString format;
    int width = 0, height = 0;
    QString kind;
    int quality = 0;
};

// Runs ImageMagick's identify with a format that prints five fields separated by '|'. It waits up
// to 30 seconds. When identify exits non-zero, or its output does not split into exactly five
// fields, it returns a default Identified with an empty format and zero sizes, so the tests fail
// on the values instead of on an index.
Identified identify(const QString &path) {
    QProcess p;
    p.start("identify", {"-format", "%m|%w|%h|%r|%Q", path});
    p.waitForFinished(30000);
    const QStringList f = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().split('|');
    if (p.exitCode() != 0 || f.size() != 5)
        return {};
    // The class/colour-space field is trimmed again because the tests match its end with endsWith.
    return {f[0], f[1].toInt(), f[2].toInt(), f[3].trimmed(), f[4].toInt()};
}

// Bits per pixel of a BMP file, from its header.
int bmpBitCount(const QString &path) {
    // Offset 28 of a BMP is the low byte of the info header's bits-per-pixel field, which is
    // enough for 8 and 24. Files of 29 bytes or fewer give -1.
    const std::string bytes = testsupport::readFile(path.toStdString());
    return bytes.size() > 29 ? static_cast<unsigned char>(bytes[28]) : -1;
}

// Whether the first `width` pixels of row y all have the colour.
bool rowIs(const QImage &image, int y, int width, QRgb colour) {
    // The caller keeps y inside the image and width no larger than it. A width of 0 gives true.
    for (int x = 0; x < width; ++x)
        if (image.pixel(x, y) != colour)
            return false;
    return true;
}

// Returns bare file names sorted by name, so tests compare them with sorted lists.
QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The fixture makes a recording for every test: Save As must be disabled before record() and
// enabled after it. The stamp of frame 0 is kept, and the message boxes shown so far are cleared,
// so each test sees only its own messages.
class SaveAs : public testsupport::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        ASSERT_FALSE(form->DownloadConvertBut->isEnabled()) << "nothing recorded yet";
        record();
        ASSERT_TRUE(form->DownloadConvertBut->isEnabled());
        // Tests expect frame n to carry stamp zero + n, so frame order and gaps show up as stamp
        // mismatches.
        zero = stampOf(shown(0));
        boxes->boxes.clear();
    }
    quint32 zero = 0;
};

struct AviCase {
    const char *name;
    // The code passed to useCodec. "DIB " keeps its trailing space, which makes it four
    // characters.
    const char *fourcc;
    const char *codecName;  // as ffprobe names it
    // Decoded against rendered pixels: the largest difference of a byte
    // (Motion JPEG halves the colour resolution, so sharp colour edges
    // differ much; its mean difference stays below 2).
    int largestError;
};

class AviSaves : public SaveAs, public ::testing::WithParamInterface<AviCase> {};

// Range -3..4 of the recording gives 8 frames, each checked against its render, its stamp and the
// ffprobe facts.
TEST_P(AviSaves, HoldEveryFrameOfTheRangeAsRenderedAt25PerSecond) {
    const AviCase &c = GetParam();
    useCodec(c.fourcc);
    // The entry is read as name, chooser type (1 is AVI, as the read-only table below shows),
    // first frame and last frame.
    saveAs({{"shot.avi", 1, -3, 4}});
    EXPECT_EQ(boxes->texts(), std::vector<QString>{"Save complete."});
    // The file is looked for as "shot.AVI" although "shot.avi" was typed, so the saver writes its
    // own upper-case extension.
    const QString avi = outFile("shot.AVI");
    videocheck::StreamFacts facts;
    QString error;
    ASSERT_TRUE(videocheck::Probe(avi, facts, &error)) << error.toStdString();
    EXPECT_EQ(facts.codecName, c.codecName);
    EXPECT_EQ(facts.width, 1280);
    EXPECT_EQ(facts.height, 1024);
    // The stream plays at 25 frames per second, while the information file reports the 500 of the
    // recording.
    EXPECT_EQ(facts.frameRate, "25/1");
    EXPECT_EQ(facts.headerFrames, 8) << "the stream header counts last - first + 1 frames";
    EXPECT_EQ(facts.decodedFrames, 8);

    // Each decoded frame is 1280 × 1024 × 3 bytes of blue-green-red, and decoded[k] holds frame -3
    // + k.
    const std::vector<QByteArray> decoded = videocheck::Decode(avi, "bgr24", 1280, 1024, 3);
    ASSERT_EQ(decoded.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        const QImage expected = shown(-3 + k);
        const videocheck::Difference d =
            videocheck::Compare(decoded[k], videocheck::PixelBytes(expected));
        EXPECT_LE(d.largest, c.largestError) << "frame " << -3 + k;
        // The lossless codecs (largest error 0) must average under 0.001. Motion JPEG must average
        // under 2.0.
        EXPECT_LT(d.mean, c.largestError == 0 ? 0.001 : 2.0) << "frame " << -3 + k;
        // The image wraps the decoded bytes without copying them, with a row length of 1280 × 3.
        // It is used only while decoded lives.
        const QImage frame(reinterpret_cast<const uchar *>(decoded[k].constData()), 1280, 1024,
                           1280 * 3, QImage::Format_BGR888);
        EXPECT_EQ(stampOf(frame), zero + quint32(k - 3)) << "frame " << -3 + k;
    }
    // Frames -5, -4, 5 and 6 of the recording are not saved.
    EXPECT_EQ(segment().Recorded, 1);
    // A save leaves the camera's status at RECORDED.
    EXPECT_EQ(fx.statuses(*form)[0], "RECORDED");
    // With one camera, exactly one chooser is shown, titled for the left camera.
    EXPECT_EQ(chooserTitles, QStringList{"Save Left"});

    // The information text file beside it.
    const std::string text = testsupport::readFile(outFile("shot.txt").toStdString());
    // The information file uses CRLF line endings, so every searched line ends in "\r\n".
    EXPECT_NE(text.find("Quen Tarvo Link\r\n****************\r\n"), std::string::npos);
    EXPECT_NE(text.find("Cam Serial No        : " + cam->SerialText.toStdString() + "\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Frame Rate           : 500\r\n"), std::string::npos);
    EXPECT_NE(text.find("Memory Segment       : 1\r\nStart Frame          : -3\r\n"
                        "End Frame            : 4\r\nComment              : \r\n"),
              std::string::npos)
        << text;
}

// Each case's name becomes the test-name suffix through the lambda.
INSTANTIATE_TEST_SUITE_P(Codecs, AviSaves,
                         ::testing::Values(AviCase{"Uncompressed", "DIB ", "rawvideo", 0},
                                           AviCase{"FFV1", "FFV1", "ffv1", 0},
                                           AviCase{"MotionJpeg", "MJPG", "mjpeg", 128}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaveAs, AnAviOfSmallerFramesRoundedUpToAStandardSize) {
    // CodecRoundUp is a global switch. It is reset right after the save so that later tests start
    // without it.
    saveout::CodecRoundUp = true;
    saveAs({{"small", 1, 0, 0}}, [](saveout::TComForm &com) {
        com.IndRedW->setText("600");
        // With the aspect ratio kept, a width of 600 gives a height of 600 × 1024 / 1280 = 480.
        com.SizeFieldDone(com.IndRedW);  // 600 x 480
    });
    saveout::CodecRoundUp = false;
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(outFile("small.AVI"), facts));
    // The width is rounded up from 600 to 640, and 480 is left as it is.
    EXPECT_EQ(facts.width, 640);
    EXPECT_EQ(facts.height, 480);
    EXPECT_EQ(facts.decodedFrames, 1);
    const std::vector<QByteArray> decoded =
        videocheck::Decode(outFile("small.AVI"), "bgr24", 640, 480, 3);
    ASSERT_EQ(decoded.size(), 1u);
    const QImage frame(reinterpret_cast<const uchar *>(decoded[0].constData()), 640, 480, 640 * 3,
                       QImage::Format_BGR888);
    // The picture fills columns 0..599, and the 40 added columns must be black.
    const QImage expected = shown(0).scaled(600, 480);
    EXPECT_EQ(frame.copy(0, 0, 600, 480).pixel(300, 240), expected.pixel(300, 240));
    // The top, middle and bottom rows of the padding are checked.
    for (int y : {0, 240, 479})
        for (int x = 600; x < 640; ++x)
            ASSERT_EQ(frame.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y << " is not black";
}

TEST_F(SaveAs, EightBitMonoMakesGreyFramesOfAColourCamera) {
    useCodec("MJPG");  // 8-bit frames go uncompressed whatever the codec
    // The fifth field set to true asks for 8-bit mono frames.
    saveAs({{"grey", 1, 0, 2, true}});
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(outFile("grey.AVI"), facts));
    EXPECT_EQ(facts.codecName, "rawvideo");
    // Raw video with pixel format pal8 is 8-bit palette-indexed, so the MJPG choice was set aside.
    EXPECT_EQ(facts.pixFmt, "pal8");
    const std::vector<QByteArray> decoded =
        videocheck::Decode(outFile("grey.AVI"), "gray", 1280, 1024, 1);
    ASSERT_EQ(decoded.size(), 3u);
    const QImage expected = shown(1);
    for (int x : {10, 500, 1100}) {
        const int green = qGreen(expected.pixel(x, 600));
        // Row 600 starts at byte 600 × 1280. The grey byte equals the render's green channel
        // capped at 254: green 255 is written as 254, and green 100 stays 100.
        EXPECT_EQ(static_cast<uchar>(decoded[1][600 * 1280 + x]), std::min(green, 254)) << x;
    }
    // The information file still names the camera's colour model.
    EXPECT_NE(testsupport::readFile(outFile("grey.txt").toStdString())
                  .find("Cam Colour Model     : Color\r\n"),
              std::string::npos);
}

struct SequenceCase {
    const char *name;
    // The image types checked here are 2 (BMP), 3 (TIFF) and 4 (JPEG).
    int type;  // chooser entry
    const char *extension, *format;
    bool eightBit;
    // Matched with endsWith, so "Gray" accepts any class before it.
    const char *kind;  // how identify's class and colour space end
    int bmpBits;       // 0: not a BMP
    // False for JPEG, whose lossy pixels are not compared.
    bool exact;        // pixels equal the rendered frame
};

class SequenceSaves : public SaveAs, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceSaves, NameEachFrameAndHoldItAsRendered) {
    const SequenceCase &c = GetParam();
    // Range -3..5 gives nine files, and each number has a single digit, unlike the "-05" names of
    // the -5..6 saves further down.
    saveAs({{QString("shot.") + c.extension, c.type, -3, 5, c.eightBit}});
    EXPECT_EQ(boxes->texts(), std::vector<QString>{"Save complete."});
    QStringList expectedNames;
    for (const char *n : {"-1", "-2", "-3", "0", "1", "2", "3", "4", "5"})
        expectedNames << QString("shot%1.%2").arg(n, c.extension);
    // Sorted to match filesIn's by-name order.
    expectedNames.sort();
    EXPECT_EQ(filesIn(out), expectedNames);
    // The first frame, the trigger frame and the last frame are sampled.
    for (int n : {-3, 0, 5}) {
        const QString path = outFile(QString("shot%1.%2").arg(n).arg(c.extension));
        const Identified id = identify(path);
        EXPECT_EQ(id.format, c.format) << n;
        EXPECT_EQ(id.width, 1280);
        EXPECT_EQ(id.height, 1024);
        EXPECT_TRUE(id.kind.endsWith(c.kind)) << id.kind.toStdString() << " " << path.toStdString();
        if (c.bmpBits) {
            EXPECT_EQ(bmpBitCount(path), c.bmpBits);
        }
        if (QString(c.extension) == "jpg") {
            // JPEG files must report quality 100.
            EXPECT_EQ(id.quality, 100);
        }
        const QImage read(path);
        ASSERT_FALSE(read.isNull()) << path.toStdString();
        // Qt must read the file as greyscale exactly when 8-bit was asked for.
        EXPECT_EQ(read.isGrayscale(), c.eightBit);
        const QImage expected = shown(n);
        if (c.exact && !c.eightBit) {
            // Exact colour saves must equal the render pixel for pixel once both are
            // blue-green-red.
            EXPECT_EQ(read.convertToFormat(QImage::Format_BGR888), expected) << n;
        }
        if (c.exact && c.eightBit) {
            // For exact grey saves, one pixel's grey must equal the render's green channel.
            EXPECT_EQ(qGray(read.pixel(700, 500)), qGreen(expected.pixel(700, 500))) << n;
        }
        if (!c.eightBit) {
            // Stamps are checked only on colour saves.
            EXPECT_EQ(stampOf(read), zero + quint32(n)) << n;
        }
    }
    // The count stays at 1 after a save of part of the recording.
    EXPECT_EQ(segment().Recorded, 1) << "frames -5, -4 and 6 are not saved";
}

// Each type is saved both in colour and as 8-bit grey.
INSTANTIATE_TEST_SUITE_P(
    Types, SequenceSaves,
    ::testing::Values(SequenceCase{"Bmp", 2, "bmp", "BMP3", false, "DirectClass sRGB", 24, true},
                      SequenceCase{"BmpGrey", 2, "bmp", "BMP3", true, "Gray", 8, true},
                      SequenceCase{"Tif", 3, "tif", "TIFF", false, "DirectClass sRGB", 0, true},
                      SequenceCase{"TifGrey", 3, "tif", "TIFF", true, "Gray", 0, true},
                      SequenceCase{"Jpg", 4, "jpg", "JPEG", false, "DirectClass sRGB", 0, false},
                      SequenceCase{"JpgGrey", 4, "jpg", "JPEG", true, "Gray", 0, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaveAs, OneFrameAtTheTriggerIsNamedWithOneDigitAndTheFirstAfterTheLastSavesNothing) {
    // A one-frame range at the trigger gives "one0.bmp".
    saveAs({{"one", 2, 0, 0}});
    EXPECT_EQ(filesIn(out), QStringList{"one0.bmp"});
    boxes->boxes.clear();
    // A range whose first frame (3) comes after its last (1) writes no image, yet still reports
    // "Save complete.". The empty second argument passes no options callback.
    saveAs(
        {
            {"none", 2, 3, 1},
        },
        {});
    EXPECT_EQ(filesIn(out), QStringList{"one0.bmp"});
    EXPECT_EQ(boxes->texts(), std::vector<QString>{"Save complete."});
    boxes->boxes.clear();
    // The same reversed range as a video still makes an AVI with a header, no frames and an
    // information file.
    saveAs({{"empty", 1, 3, 1}});
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(outFile("empty.AVI"), facts));
    EXPECT_LE(facts.headerFrames, 0);  // ffprobe gives no count for no frames
    EXPECT_EQ(facts.width, 1280);
    EXPECT_TRUE(videocheck::Decode(outFile("empty.AVI"), "bgr24", 1280, 1024, 3).empty());
    EXPECT_TRUE(QFile::exists(outFile("empty.txt")));
    // A video, too, says when it is done.
    EXPECT_EQ(boxes->texts(), std::vector<QString>{"Save complete."});
}

TEST_F(SaveAs, BurnsTheFrameInformationAndTheCrossHairIntoTheSavedFrames) {
    // With Finfo set to 1 the saved frame carries a text line at (10, 10), checked below.
    state::Lumoreg().Finfo = 1;
    form->CrossHairOn = true;
    form->CrossHairColor = QColor(255, 0, 0);
    saveAs({{"marked", 2, 2, 2}}, [](saveout::TComForm &com) { com.CommentEdit->setText("wing"); });
    const QImage saved(outFile("marked2.bmp"));
    ASSERT_FALSE(saved.isNull());
    // The vertical cross-hair covers columns 638 and 642 but not 637. The horizontal one covers
    // rows 510 and 514 but not 515.
    for (int x : {638, 642})
        EXPECT_EQ(saved.pixel(x, 900), qRgb(255, 0, 0)) << "cross-hair column " << x;
    EXPECT_NE(saved.pixel(637, 900), qRgb(255, 0, 0));
    EXPECT_EQ(saved.pixel(100, 510), qRgb(255, 0, 0));
    EXPECT_EQ(saved.pixel(100, 514), qRgb(255, 0, 0));
    EXPECT_NE(saved.pixel(100, 515), qRgb(255, 0, 0));
    // The text line at (10, 10): black on white.
    int white = 0, black = 0;
    // In the 290 × 14 box under the text, more than 1000 white and more than 50 black pixels show
    // black text on a white band.
    for (int y = 10; y < 24; ++y)
        for (int x = 10; x < 300; ++x) {
            white += saved.pixel(x, y) == qRgb(255, 255, 255);
            black += saved.pixel(x, y) == qRgb(0, 0, 0);
        }
    EXPECT_GT(white, 1000);
    EXPECT_GT(black, 50);
    // The comment typed in the options is kept on the camera and ends its frame information text.
    EXPECT_EQ(cam->Comment, "wing");
    EXPECT_TRUE(cam->FrameInfoText.endsWith("wing"));
}

TEST_F(SaveAs, CancelSaveKeepsTheImagesWrittenAndDeletesAnAvi) {
    // The seventh field set to true presses Cancel Save during the save, and the first image,
    // "part-05.bmp", is the only one kept.
    saveAs({{"part", 2, -5, 6, false, false, true}});
    EXPECT_EQ(filesIn(out), QStringList{"part-05.bmp"});
    EXPECT_TRUE(boxes->texts().empty()) << "no completion message after Cancel Save";
    // A cancelled save is not counted as recorded.
    EXPECT_EQ(segment().Recorded, 1);

    // A cancelled AVI is removed together with its information file.
    saveAs({{"gone", 1, -5, 6, false, false, true}});
    EXPECT_FALSE(QFile::exists(outFile("gone.AVI")));
    EXPECT_FALSE(QFile::exists(outFile("gone.txt")));
    EXPECT_TRUE(boxes->texts().empty());
    EXPECT_EQ(segment().Recorded, 1);
    EXPECT_EQ(fx.statuses(*form)[0], "RECORDED");
}

TEST_F(SaveAs, AFullDiskDeletesTheAviAndSaysSo) {
    {
        // One 1280 × 1024 × 3 frame is 3,932,160 bytes, so the 10,485,760-byte limit holds about
        // 2.7 frames. The limit is lifted when this block ends.
        videocheck::FileSizeLimit limit(10 << 20);  // two and a half frames
        saveAs({{"full", 1, -5, 6}});
    }
    EXPECT_FALSE(QFile::exists(outFile("full.AVI")));
    EXPECT_FALSE(QFile::exists(outFile("full.txt")));
    // One message: what became of the file and why; no codec question.
    ASSERT_EQ(boxes->boxes.size(), 1u) << boxes->joined();
    EXPECT_TRUE(boxes->texts()[0].startsWith("The video \"full.AVI\" could not be saved"))
        << boxes->texts()[0].toStdString();
    EXPECT_TRUE(boxes->texts()[0].contains("deleted"));
    EXPECT_EQ(boxes->icons[0], platform::MessageIcon::Error);
    EXPECT_EQ(segment().Recorded, 1) << "nothing was saved";
}

// "Save As" into a folder that takes no file: one message per save, naming
// the file and the cause; nothing left behind, nothing counted as saved.
TEST_F(SaveAs, AReadOnlyFolderIsToldOnceForEveryKindOfSave) {
    const QString cause = "there is no permission to write in that folder";
    // For each chooser type, the exact message expected when the folder cannot be written to.
    const struct {
        int type;
        QString message;
    } table[] = {
        {1, "The video \"locked.AVI\" could not be saved: " + cause + ".\nNothing was saved."},
        {2, "The image \"locked-05.bmp\" could not be saved: " + cause +
                ".\nThe save stopped. No image of the range was saved."},
        {3, "The image \"locked-05.tif\" could not be saved: " + cause +
                ".\nThe save stopped. No image of the range was saved."},
        {4, "The image \"locked-05.jpg\" could not be saved: " + cause +
                ".\nThe save stopped. No image of the range was saved."},
        {5, "The raw file \"locked.BIN\" could not be saved: " + cause + ".\nNothing was saved."},
    };
    // The AVI row uses Motion JPEG.
    useCodec("MJPG");
    for (const auto &row : table) {
        // Messages are cleared for each row, so each row's count stands alone.
        boxes->boxes.clear();
        {
            // The folder is read-only only within this block, and the checks below run after it.
            testsupport::NoWriteAccess locked(out.toStdString());
            saveAs({{"locked", row.type, -5, 6}});
        }
        // Each kind of save shows exactly one message, of kind Error.
        ASSERT_EQ(boxes->texts().size(), 1u) << "type " << row.type << ": " << boxes->joined();
        EXPECT_EQ(boxes->texts()[0], row.message);
        EXPECT_EQ(boxes->boxes[0].first, platform::MessageKind::Error);
        // No file of any kind is left in the folder.
        EXPECT_TRUE(filesIn(out).isEmpty()) << filesIn(out).join(' ').toStdString();
        EXPECT_EQ(segment().Recorded, 1) << "type " << row.type << ": nothing was saved";
        EXPECT_EQ(fx.statuses(*form)[0], "RECORDED");
    }
}

// A full disk under every saver: the write fails, one message says the
// disk is full, the file goes and the save is not reported as saved.
TEST_F(SaveAs, AFullDiskIsToldOnceForEveryKindOfSave) {
    // Both the codec and the Handler setting are set to uncompressed for the direct calls below.
    useCodec("DIB ");
    state::Lumoreg().Handler = static_cast<std::int32_t>(platform::kFourCCDib);
    // The savers are called directly, without the chooser or options, over frames -5..6 of segment
    // 0 at full size.
    saveout::SaveRequest request;
    request.camera = cam;
    request.first = -5;
    request.last = 6;
    request.segment = 0;
    request.output = QSize(cam->ImageWidth, cam->ImageHeight);
    // quiet is set, yet every failure still leaves one message, as the final check expects.
    request.quiet = true;
    // An empty path means no full disk could be made, and the test stops.
    const testsupport::FullDisk disk(fx.dir.filePath("full").toStdString());
    ASSERT_FALSE(disk.path().empty()) << "no full disk could be made";
    auto onDisk = [&](const char *name) { return QString::fromStdString(disk.file(name)); };

    request.name = onDisk("full.AVI");
    EXPECT_EQ(saveout::SaveAviRange(*form, request), saveout::SaveOutcome::Failed);

    request.name = onDisk("full");
    // The image sequence of base name "full" fails on its first file, "full-05.bmp".
    EXPECT_EQ(saveout::SaveFrameRange(*form, request, saveout::ImageType::Bmp),
              saveout::SaveOutcome::Failed);

    // The raw-buffer saver takes an open progress form, which is closed once the call returns.
    saveout::TProgForm progress(QStringLiteral("Save Progress"), form.get());
    progress.Open(true);
    EXPECT_EQ(saveout::SaveRawBuffers(*form, *cam, onDisk("full.BIN"), progress),
              saveout::SaveOutcome::Failed);
    progress.close();

    request.name = onDisk("full.tif");
    EXPECT_EQ(saveout::SaveStackRange(*form, request), saveout::SaveOutcome::Failed);

    // Four messages in call order: the video, the image, the raw file (failing at buffer 1 of
    // BufferTotal) and the TIFF stack.
    EXPECT_EQ(boxes->texts(),
              (std::vector<QString>{
                  "The video \"full.AVI\" could not be saved: the disk is full.\nThe incomplete "
                  "file has been deleted; nothing was saved.",
                  "The image \"full-05.bmp\" could not be saved: the disk is full.\nThe save "
                  "stopped. No image of the range was saved.",
                  QString("The raw file \"full.BIN\" could not be saved: buffer 1 of %1 failed "
                          "(the disk is full).\nThe incomplete file has been deleted; nothing was "
                          "saved.")
                      .arg(cam->BufferTotal()),
                  // Its header does not fit: the stack is never made.
                  "The TIFF stack \"full.tif\" could not be saved: the disk is full.\nNothing "
                  "was saved."}));
    // System entries are listed too, so no kind of leftover goes unseen.
    const QStringList left =
        QDir(QString::fromStdString(disk.path())).entryList(QDir::Files | QDir::System);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    EXPECT_EQ(segment().Recorded, 1);
}

TEST_F(SaveAs, AnImageThatCannotBeWrittenStopsTheSequenceAndKeepsTheImagesBeforeIt) {
    // A disk with room for two and a half images: the third fills it.
    const qint64 image = 54 + 1280 * 1024 * 3;
    const testsupport::FullDisk disk(fx.dir.filePath("small").toStdString(),
                                     std::size_t(image * 5 / 2));
    ASSERT_FALSE(disk.path().empty()) << "no small disk could be made";
    // Output is moved onto the small disk, so saveAs, outFile and filesIn all use it.
    out = QString::fromStdString(disk.path());
    saveAs({{"seq", 2, -5, 6}});
    // Frames -5 and -4 fit, and frame -3 fills the disk.
    EXPECT_EQ(filesIn(out), (QStringList{"seq-04.bmp", "seq-05.bmp"}));
    ASSERT_EQ(boxes->boxes.size(), 1u);
    const QString text = boxes->texts()[0];
    EXPECT_TRUE(text.startsWith("The image \"seq-03.bmp\" could not be saved"))
        << text.toStdString();
    // The message counts the images that were kept.
    EXPECT_TRUE(text.contains("The 2 images saved before it are kept")) << text.toStdString();
    EXPECT_EQ(segment().Recorded, 1);
}

TEST_F(SaveAs, ACodecThatRefusesTheFramesBringsTheQuestionAndCancelKeepsNothing) {
    useCodec("H264");  // takes no frame of an odd width
    // No answers the codec question below as Cancel.
    answerMessagesWith(platform::MessageAnswer::No);
    saveAs({{"odd", 1, 0, 1}}, [](saveout::TComForm &com) {
        // Unticking keep-aspect lets the width be 641 while the height stays.
        com.IndRedKeep->setChecked(false);
        com.IndRedW->setText("641");
        com.SizeFieldDone(com.IndRedW);
    });
    // The compressor refused at the open steps, which do not stop the save;
    // the first frame then fails and brings the question, answered Cancel.
    ASSERT_EQ(boxes->texts().size(), 3u);
    EXPECT_TRUE(boxes->texts()[0].startsWith("Create Compressed : : AVIERR_"))
        << boxes->texts()[0].toStdString();
    EXPECT_EQ(boxes->texts()[1],
              "Invalid Aspect Ratio for this Codec OR Compression not supported");
    EXPECT_EQ(boxes->texts()[2], "Incompatible Video Codec, please choose another!");
    EXPECT_EQ(boxes->boxes[2].first, platform::MessageKind::OkCancel);
    EXPECT_EQ(boxes->icons[2], platform::MessageIcon::Error);
    // Cancel removes both the AVI and its information file.
    EXPECT_FALSE(QFile::exists(outFile("odd.AVI")));
    EXPECT_FALSE(QFile::exists(outFile("odd.txt")));
    EXPECT_EQ(segment().Recorded, 1);
}

TEST_F(SaveAs, AnExistingFileIsOverwrittenOnlyAfterYes) {
    testsupport::writeFile(outFile("take.AVI").toStdString(), "old");
    answerMessagesWith(platform::MessageAnswer::No);
    // Entries go to successive chooser showings: "take" meets the overwrite question, No shows the
    // chooser again, and "take2" is then saved.
    saveAs({{"take", 1, 0, 0}, {"take2", 1, 0, 0}});
    ASSERT_EQ(boxes->texts(),
              (std::vector<QString>{"take.AVI already exists. Do you want to overwrite it.",
                                    "Save complete."}));
    EXPECT_EQ(boxes->icons[0], platform::MessageIcon::Error);
    EXPECT_EQ(choosers, 2) << "No shows the chooser again";
    // The existing file's content "old" is left untouched after No.
    EXPECT_EQ(testsupport::readFile(outFile("take.AVI").toStdString()), "old");
    EXPECT_TRUE(QFile::exists(outFile("take2.AVI")));

    // After Yes, the old content is replaced by a one-frame video.
    answerMessagesWith(platform::MessageAnswer::Yes);
    saveAs({{"take", 1, 0, 0}});
    videocheck::StreamFacts facts;
    ASSERT_TRUE(videocheck::Probe(outFile("take.AVI"), facts));
    EXPECT_EQ(facts.decodedFrames, 1);
}

TEST_F(SaveAs, CancellingTheChooserSavesNothingAndShowsTheFrameAgain) {
    // The sixth field set to true cancels the chooser, so the name and range are left empty.
    saveAs({{"", 1, {}, {}, false, true}});
    EXPECT_TRUE(filesIn(out).isEmpty());
    EXPECT_EQ(fx.statuses(*form)[0], "RECORDED");
    EXPECT_EQ(segment().Recorded, 1);
    EXPECT_TRUE(boxes->texts().empty());
}

TEST_F(SaveAs, WritesItsLogLinesWhileTheLogIsOn) {
    // The log is switched on and written under the fixture's folder until it is switched off after
    // the saves.
    state::Lumoreg().dbon = true;
    state::Lumoreg().dbpath = fx.dir.path().toStdString();
    saveAs({
        {"logged", 1, 0, 0},
    });
    // A second save, of frame 1 as BMP, adds its own lines to the same log.
    saveAs({{"logged", 2, 1, 1}});
    state::Lumoreg().dbon = false;
    const QString log =
        QString::fromStdString(testsupport::readFile(state::LogFilePath().toStdString()));
    // Frame 0 is read from the trigger buffer, so the logged buffers are counted from it.
    const int b0 = segment().TriggerBuffer;
    // Buffer Count 12 matches the -5..6 recording. Each line is matched after the logger's " : "
    // and before either line ending.
    for (const QString &line :
         {QString("Starting Save Out"), QString("Save As AVI"),
          "Opening File : " + outFile("logged.AVI"), QString("Start Frame : 0"),
          QString("End Frame : 0"), QString("Buffer Count : 12"), QString("Loop : 0"),
          "First Current Buffer : " + QString::number(b0),
          "Adjusted Current Buffer : " + QString::number(b0), QString("Load Frame : 1"),
          "Current Buffer : " + QString::number(b0 + 1),
          QString("Adjusted Bitmap size if required.")})
        EXPECT_TRUE(log.contains(" : " + line + "\n") || log.contains(" : " + line + "\r\n"))
            << line.toStdString();
}

// Within a session the chooser lists what was saved before and the options
// offer the comment given last.
TEST_F(SaveAs, TheNextSaveListsTheFilesSavedBeforeAndOffersTheSameComment) {
    // The chooser opens in the output folder, where first2.bmp is saved.
    state::Lumoreg().SavePath = out.toStdString();
    saveAs({{"first", 2, 2, 2}}, [](saveout::TComForm &com) { com.CommentEdit->setText("wing"); });
    ASSERT_EQ(filesIn(out), QStringList{"first2.bmp"});
    QString offered;
    QStringList listed;
    // The runner records the comment offered by the options form and accepts it with BitBtn3. In
    // the chooser it selects filter entry 1, records the listed names and rejects. Every other
    // dialog is rejected as well.
    platform::SetDialogRunner([&](QDialog &d) {
        if (auto *com = dynamic_cast<saveout::TComForm *>(&d)) {
            offered = com->CommentEdit->text();
            com->BitBtn3->click();
            return com->result();
        }
        if (auto *sv = dynamic_cast<saveout::TSvForm *>(&d)) {
            sv->FilterComboBox1->setCurrentIndex(1);
            listed = sv->ListedNames();
        }
        return int(QDialog::Rejected);
    });
    // Clicking Save As again runs both dialogs through the runner above.
    form->DownloadConvertBut->click();
    EXPECT_EQ(offered, "wing");
    EXPECT_EQ(listed, QStringList{"first2.bmp"});
}

TEST_F(SaveAs, CopyFramePutsTheCameraPictureOnTheClipboard) {
    // Frame 3 is shown, and its render is what the copy must equal, stamp included.
    const QImage expected = shown(3);
    form->CopyFrame();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(1280, 1024));
    EXPECT_EQ(copied.convertToFormat(QImage::Format_BGR888), expected);
    EXPECT_EQ(stampOf(copied), zero + 3);

    // A grid shown without a spacing: nothing is copied.
    form->GridOnSpeed->click();
    form->FreqSpin->clear();
    // The clipboard is cleared first, so a null image proves nothing was put there.
    QApplication::clipboard()->clear();
    form->DownloadMCFF->click();
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());

    // With its spacing the grid is drawn in its colour onto the copy.
    form->FreqSpin->setText("10");
    form->DownloadMCFF->click();
    const QImage gridded = QApplication::clipboard()->image();
    ASSERT_FALSE(gridded.isNull());
    // The colour comes from the grid's own state, not from a fixed value.
    const QRgb gridColour = tools::BurnInGrid(*form).Colour.rgb();
    // With spacing 10 through row 512, rows 502, 512 and 522 are full lines, and row 507 lies
    // between lines.
    for (int y : {502, 512, 522})
        EXPECT_TRUE(rowIs(gridded, y, 1280, gridColour)) << "grid row " << y;
    EXPECT_FALSE(rowIs(gridded, 507, 1280, gridColour));
}

// ---- What the tools burn into saved frames -------------------------------

TEST_F(SaveAs, TheShownGridIsBurntIntoImagesInRedStretchedWithThePicture) {
    form->GridOnSpeed->click();  // "X" lines 10 pixels apart through (640, 512)
    ASSERT_TRUE(tools::BurnInGrid(*form).Shown);
    saveAs({{"grid", 2, 2, 2}});
    const QImage full(outFile("grid2.bmp"));
    ASSERT_FALSE(full.isNull());
    // Lines repeat every 10 rows from 512, so rows 2 and 1022 are lines too.
    for (int y : {2, 502, 512, 522, 1022})
        EXPECT_TRUE(rowIs(full, y, 1280, qRgb(255, 0, 0))) << "grid row " << y;
    for (int y : {507, 513, 1023})
        EXPECT_FALSE(rowIs(full, y, 1280, qRgb(255, 0, 0))) << "row " << y;

    // Saved at half the size: the lines stay on the same picture rows.
    saveAs({{"half", 2, 2, 2}}, [](saveout::TComForm &com) {
        // Keeping the aspect ratio, a width of 640 gives 640 × 512.
        com.IndRedW->setText("640");
        com.SizeFieldDone(com.IndRedW);  // 640 x 512
    });
    const QImage half(outFile("half2.bmp"));
    ASSERT_EQ(half.size(), QSize(640, 512));
    // Halving maps rows 502, 512 and 522 to 251, 256 and 261. Row 254 falls between them.
    for (int y : {251, 256, 261})
        EXPECT_TRUE(rowIs(half, y, 640, qRgb(255, 0, 0))) << "grid row " << y;
    EXPECT_FALSE(rowIs(half, 254, 640, qRgb(255, 0, 0)));

    // Switched off: no grid.
    form->GridOnSpeed->click();
    saveAs({{"plain", 2, 2, 2}});
    const QImage plain(outFile("plain2.bmp"));
    ASSERT_FALSE(plain.isNull());
    for (int y : {502, 512, 522})
        EXPECT_FALSE(rowIs(plain, y, 1280, qRgb(255, 0, 0))) << "row " << y;
    EXPECT_EQ(plain, shown(2).convertToFormat(plain.format()));
}

TEST_F(SaveAs, ReticleMarksAreBurntIntoAviFramesWhenBurnOntoImagesIsTicked) {
    // One reticle point on frame 0 at pixel (400, 300).
    const QString reticleFile = fx.dir.filePath("points.csv");
    // The file dialog opened by the reticle tool gets points.csv in the fixture folder. Any other
    // dialog is rejected.
    platform::SetDialogRunner([&](QDialog &d) {
        auto *files = dynamic_cast<QFileDialog *>(&d);
        if (!files)
            return int(QDialog::Rejected);
        files->selectFile(reticleFile);
        return int(QDialog::Accepted);
    });
    form->RetNumP->setValue(1);
    form->MeasurereticleSPeed->click();
    // Frame 0 is shown, with zoom 1 and no scrolling, so view coordinates are picture pixels.
    shown(0);
    form->Image1->setZoom(1.0);
    form->Image1->setScrollPosition({0, 0});
    // A left press and release at (400, 300) places the reticle point on frame 0.
    emit form->Image1->viewMouseDown(Qt::LeftButton, {}, QPoint(400, 300));
    emit form->Image1->viewMouseUp(Qt::LeftButton, {}, QPoint(400, 300));
    ASSERT_EQ(tools::ReticleMarksAt(*form, 0), std::vector<QPoint>{QPoint(400, 300)});
    const QRgb yellow = qRgb(255, 255, 0);
    // A mark is yellow arms reaching 5 pixels each way from the centre.
    auto crossAt = [&](const QImage &frame, QPoint c) {
        for (int d = -5; d <= 5; ++d)
            if (frame.pixel(c.x() + d, c.y()) != yellow || frame.pixel(c.x(), c.y() + d) != yellow)
                return false;
        return true;
    };

    // Uncompressed frames keep the yellow exact.
    useCodec("DIB ");
    // Saves frames 0..1 as an AVI and decodes them. copy() detaches each image from its decoded
    // bytes, which are freed when the lambda returns.
    auto savedFrames = [&](const char *name) {
        saveAs({{name, 1, 0, 1}});
        const std::vector<QByteArray> decoded =
            videocheck::Decode(outFile(QString(name) + ".AVI"), "bgr24", 1280, 1024, 3);
        std::vector<QImage> frames;
        for (const QByteArray &bytes : decoded)
            frames.push_back(QImage(reinterpret_cast<const uchar *>(bytes.constData()), 1280, 1024,
                                    1280 * 3, QImage::Format_BGR888)
                                 .copy());
        return frames;
    };
    const std::vector<QImage> unticked = savedFrames("unticked");
    ASSERT_EQ(unticked.size(), 2u);
    EXPECT_FALSE(crossAt(unticked[0], {400, 300}));

    // Ticking "burn onto images" makes the next AVI carry the mark.
    form->RetBurnCB->click();
    ASSERT_TRUE(tools::ReticleBurnOn(*form));
    const std::vector<QImage> ticked = savedFrames("ticked");
    ASSERT_EQ(ticked.size(), 2u);
    EXPECT_TRUE(crossAt(ticked[0], {400, 300}));
    // Column 406 lies past the 5-pixel arm.
    EXPECT_NE(ticked[0].pixel(406, 300), yellow);
    EXPECT_FALSE(crossAt(ticked[1], {400, 300})) << "frame 1 has no mark";

    // Image sequences carry no reticle marks.
    saveAs({{"still", 2, 0, 0}});
    const QImage still(outFile("still0.bmp"));
    ASSERT_FALSE(still.isNull());
    EXPECT_FALSE(crossAt(still, {400, 300}));
}

class TwoCameras : public testsupport::SaveFixture {
  protected:
    // The fixture has two cameras and does not record. The test records itself.
    TwoCameras() : SaveFixture(2) {}
};

TEST_F(TwoCameras, EachTickedCameraGetsItsOwnChooserAndCancellingOneSavesTheOther) {
    record();
    boxes->boxes.clear();
    // The left camera's chooser is cancelled, and the right camera saves frames 0..1.
    saveAs({{"", 1, {}, {}, false, true}, {"right", 2, 0, 1}});
    EXPECT_EQ(chooserTitles, (QStringList{"Save Left", "Save Right"}));
    EXPECT_EQ(filesIn(out), (QStringList{"right0.bmp", "right1.bmp"}));
    EXPECT_EQ(segment(0).Recorded, 1);
    EXPECT_EQ(segment(1).Recorded, 1) << "frames 0 and 1 of -5..6";
    // The right segment records exactly the saved range 0..1.
    EXPECT_EQ(segment(1).Saved.Ranges(), (std::vector<camera::FrameRange>{{0, 1}}));

    // An unticked row is passed over.
    form->InputGrid->topLevelItem(1)->setCheckState(window::NameColumn, Qt::Unchecked);
    chooserTitles.clear();
    saveAs({{"left", 2, 0, 0}});
    EXPECT_EQ(chooserTitles, QStringList{"Save Left"});
}

}  // namespace
