/*
 * Checks how the camera's 91-byte information memory is read as text. InfoText picks a field by
 * index: 0 is the model, 1 the serial, 2 the colour and 3 the date. InfoDate parses the
 * manufacturing date, DecideModel turns the model code into a model number and ModelWarning words
 * a mismatch between camera and configuration. UsesNewTimingScheme chooses a timing scheme by
 * build date.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "camera/InfoMemory.h"

namespace {

// Information memory bytes from an ASCII text (the rest zero).
std::vector<int> Info(const char *text) {
    // Each character fills one byte in order and the bytes after the text stay zero, so a short
    // text such as "TARVO13" leaves the colour, serial and date fields empty. The cast through
    // unsigned char keeps bytes above 127 non-negative.
    std::vector<int> bytes(91, 0);
    for (int i = 0; text[i] != '\0' && i < 91; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(text[i]);
    return bytes;
}

}  // namespace

TEST(InfoMemory, ModelText) {
    // Bytes 5 and 6 hold the model code: "13" reads as 1280 and "02" as 512, placed after the name
    // with a space.
    EXPECT_EQ(camera::InfoText(Info("TARVO13C..A123030605"), 0), "TARVO 1280");
    EXPECT_EQ(camera::InfoText(Info("TARVO02M..B007120104"), 0), "TARVO 512");
    // An unknown code follows the name directly.
    EXPECT_EQ(camera::InfoText(Info("TARVO99C"), 0), "TARVO???");
}

TEST(InfoMemory, SerialAndColour) {
    EXPECT_EQ(camera::InfoText(Info("TARVO13C..A123030605"), 1), "A123");
    struct Case {
        char letter;
        const char *text;
    };
    // Byte 7 holds the colour letter. Either case is accepted, and any other letter or a zero byte
    // gives an empty text.
    for (const Case c : {Case{'C', "Color"}, Case{'c', "Color"}, Case{'M', "Monochrome"},
                         Case{'m', "Monochrome"}, Case{'X', ""}, Case{'\0', ""}}) {
        std::vector<int> bytes = Info("TARVO13");
        bytes[7] = c.letter;
        EXPECT_EQ(camera::InfoText(bytes, 2), c.text) << c.letter;
    }
}

TEST(InfoMemory, ManufacturingDate) {
    // Month 03, day 06, year 05.
    const std::vector<int> bytes = Info("TARVO13C..A123030605");
    ASSERT_EQ(camera::InfoDate(bytes), QDate(2005, 3, 6));
    EXPECT_EQ(camera::InfoText(bytes, 3),
              QLocale::system().toString(QDate(2005, 3, 6), QLocale::ShortFormat));

    // Month 13, February 30, a non-digit and an all-zero date field each fail to parse, and the
    // date text is then empty rather than some default date.
    for (const char *bad :
         {"TARVO13C..A123133005", "TARVO13C..A123023005", "TARVO13C..A1230x0605", "TARVO13C"}) {
        EXPECT_FALSE(camera::InfoDate(Info(bad)).has_value()) << bad;
        EXPECT_EQ(camera::InfoText(Info(bad), 3), "") << bad;
    }
    // A memory that could not be read holds zeros: no date.
    EXPECT_FALSE(camera::InfoDate(std::vector<int>(91, 0)).has_value());
}

TEST(InfoMemory, TimingSchemeByBuildDate) {
    // 16 February 2005 is the first build date on the new scheme; any earlier date, including one
    // in the year before, is not.
    EXPECT_FALSE(camera::UsesNewTimingScheme(QDate(2005, 2, 15)));
    EXPECT_TRUE(camera::UsesNewTimingScheme(QDate(2005, 2, 16)));
    EXPECT_FALSE(camera::UsesNewTimingScheme(QDate(2004, 12, 31)));
}

TEST(InfoMemory, ModelDecisionAndWarnings) {
    // Only code "02" gives model 1. The codes "13" and "99", zeroed memory and an empty vector all
    // give model 0.
    EXPECT_EQ(camera::DecideModel(Info("TARVO02C")), 1);
    EXPECT_EQ(camera::DecideModel(Info("TARVO13C")), 0);
    EXPECT_EQ(camera::DecideModel(Info("TARVO99C")), 0);
    EXPECT_EQ(camera::DecideModel(std::vector<int>(91, 0)), 0);
    EXPECT_EQ(camera::DecideModel({}), 0);

    const QString on1280 =
        "This camera is a Tarvo 512. The software is currently configured for Tarvo 1280s. "
        "Adding this camera may produce unexpected results";
    const QString on512 =
        "This camera is a Tarvo 1280. The software is currently configured for Tarvo 512s. "
        "Adding this camera may produce unexpected results";
    // The first argument is the camera's model and the second the configured one, and a warning
    // appears only when they differ.
    EXPECT_EQ(camera::ModelWarning(1, 0), on1280);
    EXPECT_EQ(camera::ModelWarning(0, 1), on512);
    EXPECT_EQ(camera::ModelWarning(1, 1), "");
    EXPECT_EQ(camera::ModelWarning(0, 0), "");
}
