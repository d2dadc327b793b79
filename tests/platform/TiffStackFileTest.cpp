// The TIFF stack writer against independent readers: libtiff walks the
// directories, tifffile reads the pages and the ImageJ series, and the raw
// file bytes are read as ImageJ reads a stack (one block from the first
// page's pixels).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include "TiffCheck.h"
#include "VideoFileCheck.h"
#include "platform/TiffStackFile.h"

using namespace platform;

namespace {

// Page k of a test stack: every page differs from every other.
QImage pageOf(const TiffPageFormat &f, int k) {
    // Colour pages come from ColourFrame, whose red channel moves by 10 per index. Grey pages are
    // a Format_Grayscale8 ramp in which page k adds 17 * k to every byte, so grey pages stay
    // distinct for 256 pages.
    if (!f.grey)
        return videocheck::ColourFrame(f.width, f.height, k);
    QImage image(f.width, f.height, QImage::Format_Grayscale8);
    for (int y = 0; y < f.height; ++y) {
        uchar *row = image.scanLine(y);
        // Each byte is (3x + 5y + 17k) masked to 8 bits. For example, x = 1, y = 2, k = 1 gives 3
        // + 10 + 17 = 30.
        for (int x = 0; x < f.width; ++x)
            row[x] = static_cast<uchar>((x * 3 + y * 5 + k * 17) & 0xFF);
    }
    return image;
}

// Every test gets its own QTemporaryDir, which is removed with the fixture, so file names can
// repeat from test to test.
class TiffStack : public ::testing::Test {
  protected:
    QString path(const char *name) const { return dir.filePath(name); }

    // Writes `pages` pages and closes the file; false when any step failed.
    bool writeStack(const QString &file, const TiffStackOptions &options) {
        // EXPECT and ADD_FAILURE stand in for ASSERT because gtest's ASSERT macros only return
        // from void functions. Callers wrap the bool in ASSERT_TRUE.
        QString error;
        std::unique_ptr<TiffStackFile> stack = TiffStackFile::Create(file, options, &error);
        EXPECT_TRUE(stack) << error.toStdString();
        if (!stack)
            return false;
        // Exactly options.pages distinct pages are written. The loop stops at the first page
        // WritePage refuses, and failureText gives the reason.
        for (int k = 0; k < options.pages; ++k)
            if (!stack->WritePage(pageOf(options.format, k))) {
                ADD_FAILURE() << stack->failureText().toStdString();
                return false;
            }
        // A stack whose Close fails counts as a failed write, even when every page was accepted.
        const bool closed = stack->Close();
        EXPECT_TRUE(closed) << stack->failureText().toStdString();
        return closed;
    }

    QTemporaryDir dir;
};

// The name field becomes the gtest parameter name through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct StackCase {
    const char *name;
    TiffPageFormat format;
    int pages;
    bool bigTiff;
};

// The fixture is combined with WithParamInterface so the parameterised cases also get the
// temporary folder and writeStack.
class StackLayouts : public TiffStack, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackLayouts, HoldEveryPageForReadersOfDirectoriesAndOfOneBlock) {
    const StackCase &c = GetParam();
    TiffStackOptions options;
    options.format = c.format;
    options.pages = c.pages;
    // The ImageJ header's images= count is the page count. The test expects it in the first page's
    // ImageDescription only.
    options.description = "ImageJ=1.11a\nimages=" + QByteArray::number(c.pages) + "\n";
    options.bigTiff = c.bigTiff;
    const QString file = path("stack.tif");
    ASSERT_TRUE(writeStack(file, options));

    // Each reference page's file bytes must be exactly pageBytes long. all is their concatenation,
    // which is compared with one raw read at the end.
    const std::uint64_t pageBytes = TiffPageBytes(c.format);
    QByteArray all;
    QStringList md5;
    for (int k = 0; k < c.pages; ++k) {
        const QByteArray bytes = tiffcheck::FileBytes(pageOf(c.format, k));
        ASSERT_EQ(std::uint64_t(bytes.size()), pageBytes);
        all += bytes;
        md5 << tiffcheck::Md5(bytes);
    }

    // libtiff walks every directory. Each page must have 8-bit samples, no compression, one strip,
    // no Orientation tag and the expected pixels.
    const tiffcheck::Stack read = tiffcheck::ReadWithLibtiff(file);
    ASSERT_TRUE(read.opened);
    EXPECT_EQ(read.bigTiff, c.bigTiff);
    ASSERT_EQ(read.pages.size(), std::size_t(c.pages));
    for (int k = 0; k < c.pages; ++k) {
        const tiffcheck::Page &p = read.pages[std::size_t(k)];
        EXPECT_EQ(p.width, std::uint32_t(c.format.width)) << "page " << k;
        EXPECT_EQ(p.height, std::uint32_t(c.format.height)) << "page " << k;
        EXPECT_EQ(p.bitsPerSample, 8) << "page " << k;
        EXPECT_EQ(p.samplesPerPixel, c.format.grey ? 1 : 3) << "page " << k;
        EXPECT_EQ(p.photometric, c.format.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        EXPECT_EQ(p.compression, COMPRESSION_NONE);
        EXPECT_EQ(p.strips, 1u);
        EXPECT_FALSE(p.hasOrientation) << "ImageJ would ignore images= with an Orientation tag";
        // Pixel offsets are checked as a run: page k starts k * pageBytes after page 0. For
        // example, page 2 starts two whole pages after page 0.
        EXPECT_EQ(tiffcheck::Md5(p.pixels), md5[k]) << "page " << k;
        // Page after page with nothing between them.
        EXPECT_EQ(p.pixelsOffset, read.pages[0].pixelsOffset + std::uint64_t(k) * pageBytes)
            << "page " << k;
        // Only page 0 carries a description. Every later page must read back an empty one.
        EXPECT_EQ(p.description.isEmpty(), k != 0) << "the description is the first page's";
    }
    EXPECT_EQ(read.pages[0].description, options.description);

    // As ImageJ reads a stack: one block from the first page's pixels.
    QFile raw(file);
    // all.size() bytes are read straight from the file at page 0's pixel offset. The digest
    // matches only if every page lies there back to back, in order.
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    ASSERT_TRUE(raw.seek(qint64(read.pages[0].pixelsOffset)));
    EXPECT_EQ(tiffcheck::Md5(raw.read(all.size())), tiffcheck::Md5(all));

    // tifffile must find the ImageJ header, and both its per-page reads and its ImageJ series must
    // give the same digests in page order.
    const tiffcheck::Tifffile t = tiffcheck::ReadWithTifffile(file);
    ASSERT_TRUE(t.read) << t.error.toStdString();
    EXPECT_EQ(t.pages, c.pages);
    EXPECT_EQ(t.bigTiff, c.bigTiff);
    EXPECT_TRUE(t.imageJ);
    EXPECT_EQ(t.pageMd5, md5);
    EXPECT_EQ(t.seriesMd5, md5);
}

// The cases cover colour and grey pages, odd widths and heights, a single page, and BigTIFF forced
// on for small stacks.
INSTANTIATE_TEST_SUITE_P(Formats, StackLayouts,
                         ::testing::Values(StackCase{"Colour", {64, 48, false}, 5, false},
                                           StackCase{"GreyOfOddSize", {63, 37, true}, 4, false},
                                           StackCase{"OnePage", {40, 30, false}, 1, false},
                                           StackCase{"ColourBigTiff", {64, 48, false}, 3, true},
                                           StackCase{"GreyBigTiff", {33, 17, true}, 6, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The options are reused for three files. A resolution with a unit, with Unit::None, and the
// default {} are each checked on what libtiff reads back.
TEST_F(TiffStack, ResolutionTagsOnEveryPageOrNoneAtAll) {
    TiffStackOptions options;
    options.format = {32, 16, true};
    options.pages = 2;
    // With 2.5 and 4.0 per centimetre, every page must carry all three resolution tags.
    options.resolution = {2.5, 4.0, TiffResolution::Unit::Centimeter};
    ASSERT_TRUE(writeStack(path("cm.tif"), options));
    for (const tiffcheck::Page &p : tiffcheck::ReadWithLibtiff(path("cm.tif")).pages) {
        ASSERT_TRUE(p.hasResolution);
        EXPECT_FLOAT_EQ(p.xResolution, 2.5f);
        EXPECT_FLOAT_EQ(p.yResolution, 4.0f);
        EXPECT_EQ(p.resolutionUnit, RESUNIT_CENTIMETER);
    }

    options.resolution = {0.125, 0.125, TiffResolution::Unit::None};
    ASSERT_TRUE(writeStack(path("none.tif"), options));
    // at(0) throws rather than reading past an empty page list if libtiff finds no page.
    const tiffcheck::Page p = tiffcheck::ReadWithLibtiff(path("none.tif")).pages.at(0);
    EXPECT_FLOAT_EQ(p.xResolution, 0.125f);
    EXPECT_EQ(p.resolutionUnit, RESUNIT_NONE);

    // A default TiffResolution must leave the resolution tags off altogether.
    options.resolution = {};
    ASSERT_TRUE(writeStack(path("plain.tif"), options));
    EXPECT_FALSE(tiffcheck::ReadWithLibtiff(path("plain.tif")).pages.at(0).hasResolution);
}

// NeedsBigTiff gets the page size, the page count and the description size. In the colour cases,
// 1092 pages make 4,293,918,720 bytes, which is 1,048,576 bytes below 2^32 and leaves room for the
// directories. 1093 pages make 4,297,850,880, past 2^32.
TEST(TiffStackSize, BigTiffOnlyWhenTheStackDoesNotFitBelow4GiB) {
    // Grey pages are 1,310,720 bytes. 3276 of them make 4,293,918,720 and 3277 make 4,295,229,440.
    // 3276 pages plus a 1,048,576-byte description total exactly 2^32, so that case needs BigTIFF.
    constexpr std::uint64_t colour = 1280ull * 1024 * 3;  // 3,932,160 bytes a page
    constexpr std::uint64_t grey = 1280ull * 1024;
    const struct {
        std::uint64_t pageBytes, pages, description;
        bool big;
    } cases[] = {
        {colour, 40, 100, false},
        {colour, 1092, 100, false},  // 4,293,918,720 bytes of pixels, their directories
        {colour, 1093, 100, true},   // 4,297,850,880 bytes of pixels alone
        {grey, 3276, 100, false},
        {grey, 3277, 100, true},
        {grey, 3276, 1u << 20, true},    // the texts take the rest
        {grey, 3276, 6u * 3276, false},  // "Tarvo" on every page
        {1, 1, 0, false},
        {std::uint64_t(1) << 32, 1, 0, true},         // one page past 4 GiB
        {std::uint64_t(1) << 40, 1u << 30, 0, true},  // sums that would overflow
    };
    // The last case multiplies 2^40 by 2^30, which is past 64 bits, and must still report BigTIFF.
    for (const auto &c : cases)
        EXPECT_EQ(NeedsBigTiff(c.pageBytes, c.pages, c.description), c.big)
            << c.pageBytes << " x " << c.pages;
    // The page size is width x height x 3 for colour and width x height for grey, as the 1280 x
    // 1024 cases show.
    EXPECT_EQ(TiffPageBytes({1280, 1024, false}), colour);
    EXPECT_EQ(TiffPageBytes({1280, 1024, true}), grey);
}

TEST_F(TiffStack, APageOfAnotherSizeOrDepthIsRefusedAndTheStackGoesOn) {
    TiffStackOptions options;
    options.format = {20, 10, false};
    options.pages = 2;
    QString error;
    const QString file = path("refuse.tif");
    auto stack = TiffStackFile::Create(file, options, &error);
    ASSERT_TRUE(stack) << error.toStdString();
    // A page one pixel wider is refused, and so is a grey page of the right size. Neither ends the
    // stack.
    EXPECT_FALSE(stack->WritePage(pageOf({21, 10, false}, 0)));
    EXPECT_FALSE(stack->WritePage(pageOf({20, 10, true}, 0)));
    // After both refusals, failureText states the size and depth the stack expects.
    EXPECT_TRUE(stack->failureText().contains("not a 20 x 10 24-bit picture"))
        << stack->failureText().toStdString();
    // Refused pages use up no slot, so both good pages are still accepted.
    EXPECT_TRUE(stack->WritePage(pageOf(options.format, 0)));
    EXPECT_TRUE(stack->WritePage(pageOf(options.format, 1)));
    // A page past options.pages is refused.
    EXPECT_FALSE(stack->WritePage(pageOf(options.format, 2))) << "a third page of two";
    ASSERT_TRUE(stack->Close()) << stack->failureText().toStdString();
    // The stack holds exactly the two good pages, and page 1's pixels are the second good page's.
    const tiffcheck::Stack read = tiffcheck::ReadWithLibtiff(file);
    ASSERT_EQ(read.pages.size(), 2u);
    EXPECT_EQ(tiffcheck::Md5(read.pages[1].pixels),
              tiffcheck::Md5(tiffcheck::FileBytes(pageOf(options.format, 1))));
}

// Three ways of leaving a stack unfinished are checked: Close with pages missing, Discard, and
// destroying the object unclosed. Each one removes the file.
TEST_F(TiffStack, AStackNotWrittenWholeNeverStaysOnTheDisk) {
    TiffStackOptions options;
    options.format = {16, 16, true};
    options.pages = 3;
    QString error;

    const QString early = path("early.tif");
    auto stack = TiffStackFile::Create(early, options, &error);
    ASSERT_TRUE(stack);
    ASSERT_TRUE(stack->WritePage(pageOf(options.format, 0)));
    ASSERT_TRUE(stack->WritePage(pageOf(options.format, 1)));
    // Close with 2 of 3 pages fails, states the counts and deletes the file.
    EXPECT_FALSE(stack->Close());
    EXPECT_EQ(stack->failureText(), "Only 2 of the stack's 3 pages were written.");
    EXPECT_FALSE(QFile::exists(early));

    const QString discarded = path("discarded.tif");
    // Reassigning the unique_ptr destroys the stack that was already closed.
    stack = TiffStackFile::Create(discarded, options, &error);
    ASSERT_TRUE(stack->WritePage(pageOf(options.format, 0)));
    stack->Discard();
    EXPECT_FALSE(QFile::exists(discarded));

    const QString dropped = path("dropped.tif");
    stack = TiffStackFile::Create(dropped, options, &error);
    ASSERT_TRUE(stack->WritePage(pageOf(options.format, 0)));
    // The file is on disk while pages are being written, so its absence after reset() is the
    // destructor's doing.
    ASSERT_TRUE(QFile::exists(dropped));
    stack.reset();
    EXPECT_FALSE(QFile::exists(dropped)) << "a stack never closed is deleted";

    // Create reports a missing folder through error and returns null.
    EXPECT_FALSE(TiffStackFile::Create(path("no/such/folder/x.tif"), options, &error));
    EXPECT_EQ(error, "the folder does not exist");
    // A stack of zero pages is refused before any file is created.
    options.pages = 0;
    EXPECT_FALSE(TiffStackFile::Create(path("empty.tif"), options, &error));
    EXPECT_EQ(error, "A stack needs at least one page.");
    EXPECT_FALSE(QFile::exists(path("empty.tif")));
}

TEST_F(TiffStack, AFullDiskFailsThePageWithTheSystemsWordsAndDeletesTheStack) {
    TiffStackOptions options;
    // 256 x 256 x 3 gives 196,608 bytes per page, so the 100,000-byte limit falls inside the first
    // page.
    options.format = {256, 256, false};  // 196,608 bytes a page
    options.pages = 4;
    const QString file = path("full.tif");
    QString error;
    auto stack = TiffStackFile::Create(file, options, &error);
    ASSERT_TRUE(stack) << error.toStdString();
    bool failed = false;
    {
        // The size limit lasts only for this block. WritePage meets EFBIG, while Close and the
        // file checks later run without the limit.
        videocheck::FileSizeLimit limit(100000);  // half a page
        for (int k = 0; k < options.pages && !failed; ++k)
            failed = !stack->WritePage(pageOf(options.format, k));
    }
    ASSERT_TRUE(failed);
    // Even the first page fails, so no page counts as written.
    EXPECT_EQ(stack->pagesWritten(), 0);
    // failureText is the C library's text for EFBIG, and systemError keeps the number.
    EXPECT_EQ(stack->failureText(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(stack->systemError(), EFBIG);
    // Once a write has failed, every later page is refused.
    EXPECT_FALSE(stack->WritePage(pageOf(options.format, 3))) << "nothing after a failed write";
    // Close fails after a failed write and leaves no file behind.
    EXPECT_FALSE(stack->Close());
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
