// The names and field rules of the save-out: sequence file names, the file
// a typed name stands for, the type list and its masks, the frame-range
// fields and the kept aspect ratio of the size fields.
#include <gtest/gtest.h>

#include <QStringList>

#include "saveout/FileFilters.h"
#include "saveout/SaveNames.h"
#include "saveout/SaveOptions.h"
#include "saveout/SaveOutController.h"

using namespace saveout;

namespace {

// Builds the names first..last inclusive with one digit count for the whole range, and gives an
// empty list when first is after last.
QStringList sequence(const QString &base, int first, int last) {
    QStringList names;
    const int digits = SequenceDigitCount(first, last);
    for (int n = first; n <= last; ++n)
        names << SequenceName(base, n, digits);
    return names;
}

// The expected digit counts match the decimal length of last minus first. 5 - (-5) = 10 gives 2, 5
// - (-3) = 8 gives 1, and 50 - (-100) = 150 gives 3. The minus sign sits before the padded digits
// and is not counted among them.
TEST(SequenceNames, PadToTheDigitsOfTheRangeWithTheSignBeforeTheNumber) {
    EXPECT_EQ(sequence("shot", -5, 5),
              (QStringList{"shot-05", "shot-04", "shot-03", "shot-02", "shot-01", "shot00",
                           "shot01", "shot02", "shot03", "shot04", "shot05"}));
    EXPECT_EQ(sequence("shot", -3, 5), (QStringList{"shot-3", "shot-2", "shot-1", "shot0", "shot1",
                                                    "shot2", "shot3", "shot4", "shot5"}));
    EXPECT_EQ(sequence("base", 0, 0), QStringList{"base0"});
    const QStringList wide = sequence("base", -100, 50);
    EXPECT_EQ(wide.front(), "base-100");
    EXPECT_EQ(wide[99], "base-001");
    EXPECT_EQ(wide[100], "base000");
    EXPECT_EQ(wide.back(), "base050");
    // The span of the extreme frame numbers does not fit 32 bits.
    EXPECT_EQ(SequenceDigitCount(INT32_MIN, INT32_MAX), 10);
    // INT32_MIN already has ten digits, so it is written unpadded with its sign and without
    // overflowing.
    EXPECT_EQ(SequenceName("b", INT32_MIN, 10), "b-2147483648");
    EXPECT_EQ(SequenceDigitCount(5, 3), 2);  // "-2": nothing is saved then
}

TEST(SaveNames, TypedNamesAndTheFilesBesideASave) {
    const struct {
        const char *typed, *name;
    } typed[] = {{"shot.avi", "shot"}, {"shot", "shot"}, {"a.b.c.bmp", "a.b.c"},
                 {"x.y", ""},          {"", ""},         {"take 2.tif", "take 2"}};
    // Only the last extension is removed, so "a.b.c.bmp" keeps its inner dots and spaces in a name
    // survive.
    for (const auto &t : typed)
        EXPECT_EQ(NameWithoutExtension(t.typed), t.name) << t.typed;
    // The text and header files replace the save's extension, whatever its case.
    EXPECT_EQ(InfoTextPathFor("/r/shot.AVI"), "/r/shot.txt");
    EXPECT_EQ(HeaderPathFor("/r/raw.BIN"), "/r/raw.HDC");
    // SaveExtension is one-based in the type-list order. Entry 6, the TIFF stack, is lower-case
    // ".tif", and indices outside 1..6 give an empty string.
    const QStringList extensions{SaveExtension(1), SaveExtension(2), SaveExtension(3),
                                 SaveExtension(4), SaveExtension(5), SaveExtension(6)};
    EXPECT_EQ(extensions, (QStringList{".AVI", ".BMP", ".TIF", ".JPG", ".BIN", ".tif"}));
    EXPECT_TRUE(SaveExtension(0).isEmpty());
    EXPECT_TRUE(SaveExtension(7).isEmpty());
    EXPECT_EQ(ImageExtension(ImageType::Bmp), ".bmp");
    EXPECT_EQ(ImageExtension(ImageType::Tif), ".tif");
    EXPECT_EQ(ImageExtension(ImageType::Jpg), ".jpg");
}

TEST(FileFilters, TheTypeListAndTheFilesEachMaskShows) {
    // Masks are trimmed, and index 4 keeps the lower-case "*.bin" as written in the list.
    const std::vector<FileFilter> filters = ParseFilterList(kSaveFilterList);
    ASSERT_EQ(filters.size(), 6u);
    EXPECT_EQ(filters[0].description, "Windows Video File (AVI)");
    EXPECT_EQ(filters[1].mask, "*.BMP");  // written " *.BMP" in the list
    EXPECT_EQ(filters[4].description, "Binary Tarvo Image Data (BIN)");
    EXPECT_EQ(filters[4].mask, "*.bin");
    // Added after the described entries, which keep their places.
    EXPECT_EQ(filters[5].description, "TIFF Stack for ImageJ");
    EXPECT_EQ(filters[5].mask, "*.tif");
    EXPECT_EQ(kTiffStackFilter, 6);

    // Matching ignores case and needs the whole final extension. "x.tiff", "a.bmpx" and
    // "x.avi.txt" are rejected, while "*.*" matches even a name with no dot.
    const struct {
        const char *mask, *file;
        bool shown;
    } cases[] = {
        {"*.*", "anything", true}, {"*.*", "a.bmpx", true},    {"*.BMP", "a.bmp", true},
        {"*.BMP", "A.BMP", true},  {"*.BMP", "a.bmpx", false}, {"*.BMP", "abmp", false},
        {"*.tif", "x.TIF", true},  {"*.tif", "x.tiff", false}, {"*.AVI", "x.avi.txt", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MaskShows(c.mask, c.file), c.shown) << c.mask << " " << c.file;
}

// Only digits and one leading minus survive. A stray minus elsewhere is dropped ("1-2" becomes
// 12), and everything from a decimal point on is cut ("3.-" becomes 3).
TEST(RangeFields, KeepASignedNumberWithinTheLimits) {
    const struct {
        const char *typed, *shown;
    } cases[] = {
        {"12", "12"},
        {"12.5", "12"},
        {"-7", "-7"},
        {"1-2", "12"},
        {"-", "-"},
        {"", ""},
        {"50", "30"},
        {"-60", "-29"},
        {"a3", "3"},
        {"--4", "-4"},
        {"-.", "-"},
        {"3.-", "3"},
        {"007", "7"},
        {"99999999999999999999", "30"},
        {"-99999999999999999999", "-29"},
    };
    // Leading zeros go ("007" becomes 7). Values past the limits, including ones far outside 64
    // bits, are clamped to -29 or 30. A lone "-" is kept so typing can continue.
    for (const auto &c : cases)
        EXPECT_EQ(RangeFieldText(c.typed, -29, 30), c.shown) << c.typed;
}

TEST(SizeFields, DigitsOnlyAndTheOtherSideKeepsTheAspectRatio) {
    // An empty size is accepted. Any non-digit, including a minus, gets the digits message, while
    // 0 or anything above 8192 gets the range message.
    EXPECT_EQ(SizeFieldError("640"), "");
    EXPECT_EQ(SizeFieldError(""), "");
    EXPECT_EQ(SizeFieldError("64a"), "Please enter only numerical numbers.");
    EXPECT_EQ(SizeFieldError("-5"), "Please enter only numerical numbers.");
    EXPECT_EQ(SizeFieldError("0"), "Please enter a size from 1 to 8192.");
    EXPECT_EQ(SizeFieldError("99999"), "Please enter a size from 1 to 8192.");
    EXPECT_EQ(SizeFieldValue("0640"), 640);
    // An empty field yields no value at all, not zero.
    EXPECT_FALSE(SizeFieldValue(""));

    // The expected side is referenceOther * value / referenceSide, rounded half to even. 3/2 = 1.5
    // and 5/2 = 2.5 both give 2, 7/2 = 3.5 gives 4, and 20/3 gives 7. A zero reference side gives
    // 0.
    const struct {
        int referenceOther, value, referenceSide, expected;
    } cases[] = {
        {1024, 640, 1280, 512},                // 1280 x 1024 made 640 wide
        {1280, 512, 1024, 640}, {3, 1, 2, 2},  // 1.5: halves go to the even neighbour
        {5, 1, 2, 2},                          // 2.5
        {7, 1, 2, 4},                          // 3.5
        {10, 1, 3, 3},                         // 3.33
        {20, 1, 3, 7},                         // 6.67
        {480, 8192, 640, 6144}, {480, 100, 0, 0},
    };
    // 480 * 8192 / 640 = 6144 checks that the largest allowed size scales exactly.
    for (const auto &c : cases)
        EXPECT_EQ(KeptAspectSide(c.referenceOther, c.value, c.referenceSide), c.expected)
            << c.referenceOther << " x " << c.value << " / " << c.referenceSide;
}

}  // namespace
