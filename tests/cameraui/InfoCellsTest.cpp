// A byte of the information memory in the editor's representations, both
// ways, and the editor's state without its window.
#include <gtest/gtest.h>

#include "cameraui/CamInfo.h"
#include "cameraui/EpromModel.h"
#include "cameraui/InfoCells.h"

using cameraui::CellTexts;
using cameraui::CellValue;
using cameraui::InfoCellTexts;
using cameraui::InfoColumn;

namespace {

// texts holds the expected strings in the order decimal, hex, binary, character, the same order
// InfoCellTexts is built in below.
struct ByteShown {
    int value;
    InfoCellTexts texts;
};

class ByteTexts : public ::testing::TestWithParam<ByteShown> {};

// Every representation must turn back into the byte it came from, so each column's text is a
// lossless round trip.
TEST_P(ByteTexts, ShowEveryRepresentationAndReadBackFromEach) {
    const ByteShown &b = GetParam();
    EXPECT_EQ(CellTexts(b.value), b.texts);
    EXPECT_EQ(CellValue(InfoColumn::Dig, b.texts.dig), b.value);
    EXPECT_EQ(CellValue(InfoColumn::Hex, b.texts.hex), b.value);
    EXPECT_EQ(CellValue(InfoColumn::Bin, b.texts.bin), b.value);
    EXPECT_EQ(CellValue(InfoColumn::Char, b.texts.chr), b.value);
}

// Hex is two upper-case digits and binary is eight digits with leading zeros. The character is the
// code point equal to the value, including 0, the line feed 10 and 255.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ByteTexts,
    ::testing::Values(ByteShown{65, {"65", "41", "01000001", "A"}},
                      ByteShown{0, {"0", "00", "00000000", QString(QChar(u'\0'))}},
                      ByteShown{32, {"32", "20", "00100000", " "}},
                      ByteShown{10, {"10", "0A", "00001010", "\n"}},
                      ByteShown{255, {"255", "FF", "11111111", QString(QChar(0xFF))}}));

// Only the low eight bits are shown: 0x141 displays as 0x41, and -1 displays as 255.
TEST(ByteTexts, AValueIsCutToItsLowEightBits) {
    EXPECT_EQ(CellTexts(0x141), CellTexts(0x41));
    EXPECT_EQ(CellTexts(-1), CellTexts(255));
}

struct TypedCell {
    InfoColumn column;
    const char *text;
    int value;
};

class TypedCells : public ::testing::TestWithParam<TypedCell> {};

TEST_P(TypedCells, GiveTheByteTheyStandFor) {
    const TypedCell &c = GetParam();
    EXPECT_EQ(CellValue(c.column, QString::fromUtf8(c.text)), c.value) << c.text;
}

// Surrounding spaces are ignored, hex may be lower case, and Char takes only the first character.
// A nine-digit binary text is accepted while its value fits a byte. Text that does not convert
// gives 0 rather than a refusal.
INSTANTIATE_TEST_SUITE_P(
    Entries, TypedCells,
    ::testing::Values(
        // Representations as the operator types them.
        TypedCell{InfoColumn::Dig, " 65 ", 65}, TypedCell{InfoColumn::Hex, "ff", 255},
        TypedCell{InfoColumn::Hex, " 7e", 126}, TypedCell{InfoColumn::Bin, "101", 5},
        TypedCell{InfoColumn::Char, "AB", 65}, TypedCell{InfoColumn::Char, " ", 32},
        // Up to the widest byte, also with leading zeros.
        TypedCell{InfoColumn::Dig, "255", 255}, TypedCell{InfoColumn::Bin, "011111111", 255},
        // Binary: every "1" a set bit, anything else a clear one.
        TypedCell{InfoColumn::Bin, "1x1", 5}, TypedCell{InfoColumn::Bin, "2", 0},
        // Texts that do not convert give 0.
        TypedCell{InfoColumn::Dig, "abc", 0}, TypedCell{InfoColumn::Dig, "", 0},
        TypedCell{InfoColumn::Dig, "6 5", 0}, TypedCell{InfoColumn::Hex, "zz", 0},
        TypedCell{InfoColumn::Hex, "0x", 0}, TypedCell{InfoColumn::Char, "", 0}));

struct RefusedCell {
    InfoColumn column;
    const char *text;
};

class RefusedCells : public ::testing::TestWithParam<RefusedCell> {};

// A value no byte holds is refused rather than cut (300 would store 44): the
// byte and the unwritten state stay as they were.
TEST_P(RefusedCells, LeaveTheByteAsItIs) {
    // The model holds 'T' then 'A', so byte 1 is the one edited. Edit must return false and leave
    // the unwritten flag clear.
    const RefusedCell &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(CellValue(c.column, text), std::nullopt) << c.text;
    cameraui::EpromModel model(std::vector<int>{'T', 'A'});
    EXPECT_FALSE(model.Edit(1, c.column, text)) << c.text;
    EXPECT_EQ(model.Bytes()[1], 'A');
    EXPECT_FALSE(model.Unwritten());
}

// Hex 141 is 321 and nine binary ones are 511, both past 255. The euro sign's code point is also
// above 255, so these texts are refused rather than reduced to their low bits.
INSTANTIATE_TEST_SUITE_P(Entries, RefusedCells,
                         ::testing::Values(RefusedCell{InfoColumn::Dig, "300"},
                                           RefusedCell{InfoColumn::Dig, "256"},
                                           RefusedCell{InfoColumn::Dig, "-1"},
                                           RefusedCell{InfoColumn::Hex, "141"},
                                           RefusedCell{InfoColumn::Bin, "111111111"},
                                           RefusedCell{InfoColumn::Char, "\u20ac"}));

// The spaces around the typed text are trimmed before it is quoted.
TEST(ByteTexts, TheRefusalQuotesWhatWasTyped) {
    EXPECT_EQ(cameraui::CellOutOfRange(QStringLiteral(" 300")),
              QStringLiteral("\"300\" is outside 0..255, the values a byte of the information "
                             "memory can hold. The byte keeps its value."));
}

// A two-byte model is padded to 91 rows with zeros. Hex 42 becomes 66, 'B'. TakeFromHead clears
// the unwritten flag. TakeUnwritten sets it, keeps only 91 of the 120 values and cuts each 0x1FF
// to 0xFF.
TEST(EpromModel, EditsAreUnwrittenUntilTheHeadHoldsThem) {
    cameraui::EpromModel model(std::vector<int>{'T', 'A'});
    ASSERT_EQ(model.RowCount(), 91);
    EXPECT_EQ(model.Bytes()[1], 'A');
    EXPECT_EQ(model.Bytes()[90], 0) << "missing bytes count as 0";
    EXPECT_FALSE(model.Unwritten());

    model.Edit(1, InfoColumn::Hex, QStringLiteral("42"));
    EXPECT_EQ(model.Row(1), (InfoCellTexts{"66", "42", "01000010", "B"}));
    EXPECT_TRUE(model.Unwritten());

    model.TakeFromHead(model.Bytes());
    EXPECT_FALSE(model.Unwritten());
    model.TakeUnwritten(std::vector<int>(120, 0x1FF));
    EXPECT_TRUE(model.Unwritten());
    EXPECT_EQ(model.Bytes(), std::vector<int>(91, 0xFF));
}

// Only the final verb changes with the purpose; the line break is written "\n\r" in that order.
TEST(EpromModel, TheUnwrittenQuestionNamesWhatIsAboutToHappen) {
    EXPECT_EQ(cameraui::UnwrittenQuestion(cameraui::UnwrittenPurpose::Closing),
              QStringLiteral("Changes have not yet been written to the EEPROM!\n\rDo you want "
                             "to write the changes before closing?"));
    EXPECT_EQ(cameraui::UnwrittenQuestion(cameraui::UnwrittenPurpose::Saving),
              QStringLiteral("Changes have not yet been written to the EEPROM!\n\rDo you want "
                             "to write the changes before saving?"));
}

// When the first argument is false the second is ignored: an internal master has no sync edge.
TEST(CamInfo, TimingsFollowMasterSlaveAndTheSyncEdge) {
    EXPECT_EQ(cameraui::TimingsText(false, false), "Internal {Master}");
    EXPECT_EQ(cameraui::TimingsText(false, true), "Internal {Master}");
    EXPECT_EQ(cameraui::TimingsText(true, false), "External Rising Edge");
    EXPECT_EQ(cameraui::TimingsText(true, true), "External Falling Edge");
}

}  // namespace
