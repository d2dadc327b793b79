// "Save As" a TIFF stack for ImageJ of real recordings from the simulated
// grabber, read back with libtiff and Python's tifffile: the pages as
// rendered (frame identity by capture stamp), the ImageJ description and
// the calibration, the frame table and the information file beside it, and
// what Cancel Save and failures leave behind.
#include <QFile>
#include <QFileDialog>
#include <QSpinBox>
#include <QToolButton>

#include "../platform/TiffCheck.h"
#include "../platform/VideoFileCheck.h"
#include "SaveFixture.h"
#include "camera/FrameNumbering.h"
#include "camera/TarvoClass.h"
#include "saveout/ImageFiles.h"
#include "state/DebugLog.h"
#include "tools/ToolEntryPoints.h"

using testsupport::Chosen;
using testsupport::stampOf;

namespace {

constexpr int kStackType = 6;  // the chooser's "TIFF Stack for ImageJ"

// Reads the whole file as UTF-8 and splits it on '\n' only, so any '\r' stays at the end of each
// line. One trailing empty element is dropped, so a file that ends in a newline gives no blank
// last line. A missing or unreadable file gives an empty list, which makes the size checks that
// follow fail instead of indexing past the end.
QStringList linesOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Wraps the page's bytes with a row stride of width (grey) or width * 3 (RGB), for example 3840
// bytes for a 1280-wide colour page, so rows must be unpadded. The copy() makes the image own its
// pixels so it outlives the Page.
QImage pageImage(const tiffcheck::Page &p) {
    if (p.samplesPerPixel == 1)
        return QImage(reinterpret_cast<const uchar *>(p.pixels.constData()), int(p.width),
                      int(p.height), int(p.width), QImage::Format_Grayscale8)
            .copy();
    return QImage(reinterpret_cast<const uchar *>(p.pixels.constData()), int(p.width),
                  int(p.height), int(p.width) * 3, QImage::Format_RGB888)
        .copy();
}

// The fixture records through SaveFixture, then remembers the capture stamp of frame 0 as shown.
// It clears the message boxes so that only the save's own messages are counted by the tests.
class StackSave : public testsupport::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        record();
        // Page k of a stack starting at frame -3 must carry zero + (k - 3); the quint32 arithmetic
        // wraps, so k = 0 still gives zero - 3.
        zero = stampOf(shown(0));
        boxes->boxes.clear();
    }
    // The tests expect the TIFF resolution to be the reciprocal of unitsPerPixel, for example 0.5
    // mm per pixel giving 2 pixels per mm.
    void calibrate(const QString &unit, double unitsPerPixel) {
        form->DistanceUnit = unit;
        form->DistanceFactor = unitsPerPixel;
    }
    quint32 zero = 0;
};

// The bool parameter picks grey pages when true and colour pages when false.
class StackSaves : public StackSave, public ::testing::WithParamInterface<bool> {};

TEST_P(StackSaves, HoldEveryFrameAsRenderedWithTheTimeScaleAndCalibrationForImageJ) {
    const bool grey = GetParam();
    calibrate("mm", 0.5);
    // Frames -3 to 4 inclusive make 4 - (-3) + 1 = 8 pages.
    saveAs({{"stack", kStackType, -3, 4, grey}});
    EXPECT_TRUE(boxes->texts().empty()) << boxes->texts().front().toStdString();
    const QString file = outFile("stack.tif");

    const tiffcheck::Stack read = tiffcheck::ReadWithLibtiff(file);
    ASSERT_TRUE(read.opened);
    EXPECT_FALSE(read.bigTiff);
    ASSERT_EQ(read.pages.size(), 8u);
    QStringList md5;
    for (int k = 0; k < 8; ++k) {
        const tiffcheck::Page &p = read.pages[std::size_t(k)];
        EXPECT_EQ(p.width, 1280u);
        EXPECT_EQ(p.height, 1024u);
        EXPECT_EQ(p.bitsPerSample, 8);
        EXPECT_EQ(p.samplesPerPixel, grey ? 1 : 3);
        const QImage rendered = shown(-3 + k);
        // Grey pages are compared with the grey conversion of the frame as shown, and colour pages
        // with the shown frame itself.
        const QImage expected = grey ? saveout::GreyImageOf(rendered) : rendered;
        EXPECT_EQ(tiffcheck::Md5(p.pixels), tiffcheck::Md5(tiffcheck::FileBytes(expected)))
            << "page " << k << " differs from frame " << -3 + k << " as shown";
        // The capture stamp read off the saved page proves which frame it holds, independently of
        // the byte comparison above.
        EXPECT_EQ(stampOf(pageImage(p)), zero + quint32(k - 3)) << "page " << k;
        ASSERT_TRUE(p.hasResolution);
        EXPECT_FLOAT_EQ(p.xResolution, 2.0f) << "pixels per mm";
        EXPECT_FLOAT_EQ(p.yResolution, 2.0f);
        md5 << tiffcheck::Md5(p.pixels);
    }
    // images and frames both equal the page count, finterval 0.002 s matches the 1/500 s step used
    // in the frame table, and the unit line appears only when calibrated.
    EXPECT_EQ(read.pages[0].description,
              "ImageJ=1.11a\nimages=8\nframes=8\nfinterval=0.002\nunit=mm\nloop=false\n");

    const tiffcheck::Tifffile t = tiffcheck::ReadWithTifffile(file);
    ASSERT_TRUE(t.read) << t.error.toStdString();
    EXPECT_EQ(t.pages, 8);
    EXPECT_TRUE(t.imageJ);
    EXPECT_EQ(t.metadata.value("images").toInt(), 8);
    EXPECT_EQ(t.metadata.value("frames").toInt(), 8);
    EXPECT_DOUBLE_EQ(t.metadata.value("finterval").toDouble(), 0.002);
    EXPECT_EQ(t.metadata.value("unit").toString(), "mm");
    // tifffile reports frames, rows, columns, and a trailing 3 for colour samples.
    EXPECT_EQ(t.shape, grey ? (QList<int>{8, 1024, 1280}) : (QList<int>{8, 1024, 1280, 3}));
    // The per-page digests gathered from libtiff must equal what tifffile reads as one series.
    EXPECT_EQ(t.seriesMd5, md5) << "the stack as ImageJ reads it";

    // The frame table across frame 0, and the information file.
    const camera::SegmentRecord &seg = segment();
    const QStringList table = linesOf(outFile("stack.csv"));
    // One header line plus one line per saved frame: 1 + 8.
    ASSERT_EQ(table.size(), 9);
    EXPECT_EQ(table[0], "frame,time_s,buffer");
    for (int k = 0; k < 8; ++k) {
        const int frame = -3 + k;
        // time_s is frame / 500 with six decimals, so frame -3 gives -0.006000; the buffer column
        // comes from BufferForFrame on the same segment.
        EXPECT_EQ(table[k + 1], QString("%1,%2,%3")
                                    .arg(frame)
                                    .arg(frame / 500.0, 0, 'f', 6)
                                    .arg(camera::BufferForFrame(seg, frame)));
    }
    // table[k + 1] with k = 3 is frame 0, which must sit in the segment's trigger buffer.
    EXPECT_EQ(table[4], QString("0,0.000000,%1").arg(seg.TriggerBuffer));
    const std::string text = testsupport::readFile(outFile("stack.txt").toStdString());
    // The information file uses CRLF line ends and labels padded to a fixed column, so the search
    // string must match byte for byte.
    EXPECT_NE(text.find("Start Frame          : -3\r\nEnd Frame            : 4\r\n"),
              std::string::npos)
        << text;
    // Saving only part of the recorded range -5 to 6 leaves the segment marked recorded and its
    // status unchanged.
    EXPECT_EQ(segment().Recorded, 1) << "frames -5, -4, 5 and 6 are not saved";
    EXPECT_EQ(fx.statuses(*form)[0], "RECORDED");
}

// The name generator turns the bool into the suffix Grey or Colour in the test names.
INSTANTIATE_TEST_SUITE_P(Depths, StackSaves, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Grey" : "Colour"; });

// With no calibration the page carries no resolution tag and the description has no unit line; the
// frame table still has its header plus frame 0.
TEST_F(StackSave, AnUncalibratedStackHasNoUnitAndNoResolution) {
    saveAs({{"plain", kStackType, 0, 0}});
    const tiffcheck::Stack read = tiffcheck::ReadWithLibtiff(outFile("plain.tif"));
    ASSERT_EQ(read.pages.size(), 1u);
    EXPECT_FALSE(read.pages[0].hasResolution);
    EXPECT_EQ(read.pages[0].description,
              "ImageJ=1.11a\nimages=1\nframes=1\nfinterval=0.002\nloop=false\n");
    EXPECT_EQ(linesOf(outFile("plain.csv")),
              (QStringList{"frame,time_s,buffer",
                           QString("0,0.000000,%1").arg(segment().TriggerBuffer)}));
}

TEST_F(StackSave, AHalfSizeStackCarriesTheGridTheReticleAndTheStretchedCalibration) {
    // One reticle point on frame 0 at pixel (400, 300), burnt onto images.
    const QString reticleFile = fx.dir.filePath("points.csv");
    // Every file dialog the reticle tool opens is answered with points.csv; any other dialog is
    // rejected.
    platform::SetDialogRunner([&](QDialog &d) {
        auto *files = dynamic_cast<QFileDialog *>(&d);
        if (!files)
            return int(QDialog::Rejected);
        files->selectFile(reticleFile);
        return int(QDialog::Accepted);
    });
    form->RetNumP->setValue(1);
    form->MeasurereticleSPeed->click();
    shown(0);
    // Zoom 1 and scroll at the origin make view coordinates equal image pixels, so the click lands
    // on pixel (400, 300).
    form->Image1->setZoom(1.0);
    form->Image1->setScrollPosition({0, 0});
    emit form->Image1->viewMouseDown(Qt::LeftButton, {}, QPoint(400, 300));
    emit form->Image1->viewMouseUp(Qt::LeftButton, {}, QPoint(400, 300));
    ASSERT_EQ(tools::ReticleMarksAt(*form, 0), std::vector<QPoint>{QPoint(400, 300)});
    form->RetBurnCB->click();
    ASSERT_TRUE(tools::ReticleBurnOn(*form));
    form->GridOnSpeed->click();  // "X" lines 10 pixels apart through the centre
    ASSERT_TRUE(tools::BurnInGrid(*form).Shown);
    calibrate("cm", 0.05);

    // Setting the width to 640 halves the 1280 x 1024 picture, and the height follows to 512.
    saveAs({{"half", kStackType, 0, 1}}, [](saveout::TComForm &com) {
        com.IndRedW->setText("640");
        com.SizeFieldDone(com.IndRedW);  // 640 x 512
    });
    // (The reticle tool asks whether to write out its points; nothing else.)
    for (const QString &text : boxes->texts())
        EXPECT_FALSE(text.contains("TIFF stack")) << text.toStdString();
    const tiffcheck::Stack read = tiffcheck::ReadWithLibtiff(outFile("half.tif"));
    ASSERT_EQ(read.pages.size(), 2u);
    const QImage first = pageImage(read.pages[0]), second = pageImage(read.pages[1]);
    ASSERT_EQ(first.size(), QSize(640, 512));
    const QRgb yellow = qRgb(255, 255, 0);
    // A cross counts only if both arms run yellow for 11 pixels, d from -5 to 5, through the
    // centre c.
    auto crossAt = [&](const QImage &page, QPoint c) {
        for (int d = -5; d <= 5; ++d)
            if (page.pixel(c.x() + d, c.y()) != yellow || page.pixel(c.x(), c.y() + d) != yellow)
                return false;
        return true;
    };
    // Halving maps the mark at (400, 300) to (200, 150).
    EXPECT_TRUE(crossAt(first, {200, 150})) << "the mark, stretched with the picture";
    EXPECT_FALSE(crossAt(second, {200, 150})) << "frame 1 has no mark";
    // Row 256 is the centre row of the 512-row page, where the grid's horizontal line must run red
    // from edge to edge.
    for (int x : {0, 320, 639})
        EXPECT_EQ(first.pixel(x, 256), qRgb(255, 0, 0)) << "grid row at " << x;
    // Half the pixels per centimetre of the camera picture's 20.
    EXPECT_FLOAT_EQ(read.pages[0].xResolution, 10.0f);
    EXPECT_FLOAT_EQ(read.pages[0].yResolution, 10.0f);
    // The cm unit must be written as a centimetre resolution unit, not as inches or no unit.
    EXPECT_EQ(read.pages[0].resolutionUnit, RESUNIT_CENTIMETER);
}

TEST_F(StackSave, CancelSaveDeletesThePartialStackAndWritesNothingBesideIt) {
    // What an earlier save of the name left beside it is asked about, and
    // goes on Yes: it would describe a stack that is not there.
    QFile(outFile("part.csv")).open(QIODevice::WriteOnly);
    // The whole recorded range -5 to 6 is requested. Afterwards none of the three files may exist,
    // and the overwrite question for part.csv must be the only box.
    saveAs({{"part", kStackType, -5, 6, false, false, true}});
    EXPECT_FALSE(QFile::exists(outFile("part.tif")));
    EXPECT_FALSE(QFile::exists(outFile("part.csv")));
    EXPECT_FALSE(QFile::exists(outFile("part.txt")));
    EXPECT_EQ(boxes->texts(),
              std::vector<QString>{"part.csv already exists. Do you want to overwrite it."})
        << "no message after Cancel Save";
    // A cancelled save leaves the segment's recorded state and status as they were.
    EXPECT_EQ(segment().Recorded, 1);
    EXPECT_EQ(fx.statuses(*form)[0], "RECORDED");
}

TEST_F(StackSave, AFullDiskDeletesTheStackAndSaysWhichFileAndWhy) {
    {
        // 10 << 20 is 10,485,760 bytes. The limit is lifted at the closing brace, so the checks
        // below run without it.
        videocheck::FileSizeLimit limit(10 << 20);  // two and a half pages
        saveAs({{"full", kStackType, -5, 6}});
    }
    EXPECT_FALSE(QFile::exists(outFile("full.tif")));
    EXPECT_FALSE(QFile::exists(outFile("full.csv")));
    EXPECT_FALSE(QFile::exists(outFile("full.txt")));
    ASSERT_EQ(boxes->boxes.size(), 1u) << "one message for the failed save";
    // The expected text is built from strerror(EFBIG), the error a write past the size limit
    // reports, so it matches the host's wording.
    EXPECT_EQ(boxes->texts()[0], "The TIFF stack \"full.tif\" could not be saved: " +
                                     QString::fromLocal8Bit(std::strerror(EFBIG)) +
                                     ".\nThe incomplete file has been deleted; nothing was saved.");
    EXPECT_EQ(boxes->icons[0], platform::MessageIcon::Error);
    EXPECT_EQ(segment().Recorded, 1) << "nothing was saved";
}

TEST_F(StackSave, ARangeWithoutFramesSavesNoStackAndSaysSo) {
    // A start of 3 after an end of 1 holds no frame, so no file is created and one message
    // explains why.
    saveAs({{"none", kStackType, 3, 1}});
    EXPECT_FALSE(QFile::exists(outFile("none.tif")));
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->texts()[0],
              "The TIFF stack \"none.tif\" was not saved: frames 3 to 1 hold no frame to save.");
    EXPECT_EQ(segment().Recorded, 1);
}

TEST_F(StackSave, WritesItsLogLinesWhileTheLogIsOn) {
    // The log goes to the temporary directory and is switched off right after the save, so later
    // tests write no log.
    state::Lumoreg().dbon = true;
    state::Lumoreg().dbpath = fx.dir.path().toStdString();
    saveAs({{"logged", kStackType, 0, 0}});
    state::Lumoreg().dbon = false;
    const QString log =
        QString::fromStdString(testsupport::readFile(state::LogFilePath().toStdString()));
    const int b0 = segment().TriggerBuffer;
    // Each expected line must follow " : " and end in either LF or CRLF, so the check does not
    // depend on the prefix written before each entry or on the line ending. For frame 0 the first
    // and the adjusted buffer both equal the trigger buffer.
    for (const QString &line :
         {QString("Starting Save Out"), QString("Save As TIFF Stack"),
          "Opening File : " + outFile("logged.tif"), QString("Start Frame : 0"),
          QString("End Frame : 0"), QString("Buffer Count : 12"), QString("Loop : 0"),
          "First Current Buffer : " + QString::number(b0),
          "Adjusted Current Buffer : " + QString::number(b0)})
        EXPECT_TRUE(log.contains(" : " + line + "\n") || log.contains(" : " + line + "\r\n"))
            << line.toStdString();
}

}  // namespace
