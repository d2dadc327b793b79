/*
 * Checks the DAC table against binary files built in the test itself. DacFile writes a
 * little-endian double full scale followed by fixed 280-byte entries. DacFileTest puts those bytes
 * in a temporary directory and records any message boxes, and each test loads them with
 * LoadDacFile before asking for values, codes or entries. Codes come from value over full scale on
 * the geometry's 1024 levels and are then packed into per-chip words and chained two-chip words.
 * The gain and white-balance helpers are checked for their lookup tables, their out-of-range
 * indexes and their effect on a loaded table.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <limits>

#include "TestSupport.h"
#include "camera/DacTable.h"
#include "camera/ImageAdjustment.h"

using camera::DacGeometry;
using camera::DacTable;

namespace {

void PutDouble(QByteArray &out, double d) {
    char b[8];
    std::memcpy(b, &d, 8);  // the test machine is little-endian like the file
    out.append(b, 8);
}

// A DAC file: full scale, then one 280-byte entry per value.
QByteArray DacFile(double fullScale, const std::vector<double> &values) {
    QByteArray out;
    PutDouble(out, fullScale);
    for (std::size_t i = 0; i < values.size(); ++i) {
        QByteArray name = QByteArray("Bias ") + QByteArray::number(static_cast<int>(i));
        // The name slot is 255 bytes: a length byte, then the text, zero padded; with the kind
        // byte and three doubles each entry is 255 + 1 + 24 = 280 bytes.
        QByteArray slot(255, '\0');
        slot[0] = static_cast<char>(name.size());
        slot.replace(1, name.size(), name);
        out.append(slot);
        out.append(static_cast<char>(i + 1));  // kind
        // Limits differ per entry so a test can tell them apart; for example, entry 3 gets -4.0
        // and 8.0.
        PutDouble(out, -1.0 - static_cast<double>(i));
        PutDouble(out, 5.0 + static_cast<double>(i));
        PutDouble(out, values[i]);
    }
    return out;
}

class DacFileTest : public ::testing::Test {
  protected:
    QString Write(const QByteArray &bytes) {
        // Every write goes to the same file name, so a later Write overwrites the file an earlier
        // one produced.
        const QString path = dir.filePath("DefaultDac1280.bin");
        testsupport::writeFile(path.toStdString(), bytes.toStdString());
        return path;
    }
    QTemporaryDir dir;
    // Collects the message boxes shown while it lives, so tests can check their kind and text.
    testsupport::MessageRecorder boxes;
    // The default geometry: 10 channels on two 8-channel chips with 1024 levels, as the first test
    // checks.
    DacGeometry g = camera::InitialDacGeometry();
};

std::vector<double> TenValues() {
    // Entry 9 equals the full scale of 2.5 used with these values and entry 2 lies above it, so
    // both ends of the code range are reached.
    return {1.0, 1.25, 3.0, -0.5, 0, 0, 0, 0.25, 0, 2.5};
}

TEST(DacGeometry, NewCameraChain) {
    const DacGeometry g = camera::InitialDacGeometry();
    EXPECT_EQ(g.DacChannels, 10);
    EXPECT_EQ(g.DacPerChip, 8);
    EXPECT_EQ(g.DacChips, 2);
    EXPECT_EQ(g.DacBits, 10);
    EXPECT_EQ(g.DacLevels, 1024);
    EXPECT_FALSE(g.DacReverse);
    EXPECT_EQ(g.DacPortBase, 0);
}

TEST_F(DacFileTest, ReadsEveryEntryAndKeepsNameKindAndLimits) {
    const QByteArray bytes = DacFile(2.5, TenValues());
    // 8 bytes of full scale plus 10 entries of 280 bytes.
    ASSERT_EQ(bytes.size(), 2808);
    DacTable table;
    ASSERT_TRUE(table.LoadDacFile(Write(bytes), 10));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(table.DacLoaded());
    EXPECT_EQ(table.DacFullScale(), 2.5);
    ASSERT_EQ(table.Entries().size(), 10u);
    EXPECT_EQ(table.Entries()[3].Name, "Bias 3");
    EXPECT_EQ(table.Entries()[3].Kind, 4);
    EXPECT_EQ(table.Entries()[3].LowLimit, -4.0);
    EXPECT_EQ(table.Entries()[3].HighLimit, 8.0);
    EXPECT_EQ(table.Entries()[3].Value, -0.5);
}

TEST_F(DacFileTest, CodesFromValues) {
    DacTable table;
    ASSERT_TRUE(table.LoadDacFile(Write(DacFile(2.5, TenValues())), 10));
    // A code is value / full scale * 1024, rounded and clamped to 0..1023, so 1.25 / 2.5 * 1024 =
    // 512.
    EXPECT_EQ(table.DacCode(1, g), 512);   // 1.25 of 2.5
    EXPECT_EQ(table.DacCode(2, g), 1023);  // 3.0 is beyond full scale
    EXPECT_EQ(table.DacCode(3, g), 0);     // negative
    EXPECT_EQ(table.DacCode(0, g), 410);   // 409.6
    EXPECT_EQ(table.DacCode(7, g), 102);   // 102.4
    EXPECT_EQ(table.DacCode(9, g), 1023);  // exactly full scale
    // Channel indexes outside 0..DacChannels-1 yield 0.
    EXPECT_EQ(table.DacCode(10, g), 0);    // beyond the channels
    EXPECT_EQ(table.DacCode(-1, g), 0);
}

TEST_F(DacFileTest, CodesRoundHalvesToEven) {
    DacTable table;
    // With a full scale of 1024 each value maps straight onto its code, so 2.5 and 3.5 show the
    // tie rule: 2.5 goes down to 2 and 3.5 goes up to 4.
    ASSERT_TRUE(table.LoadDacFile(Write(DacFile(1024.0, {2.5, 3.5, 0, 0, 0, 0, 0, 0, 0, 0})), 10));
    EXPECT_EQ(table.DacCode(0, g), 2);
    EXPECT_EQ(table.DacCode(1, g), 4);
}

TEST_F(DacFileTest, The512ModelFileHasFourteenEntries) {
    const QByteArray bytes = DacFile(2.5, std::vector<double>(14, 1.25));
    // 8 + 14 * 280 = 3928 bytes.
    ASSERT_EQ(bytes.size(), 3928);
    DacTable table;
    ASSERT_TRUE(table.LoadDacFile(Write(bytes), 14));
    DacGeometry g512 = g;
    // Channel 13 only exists once the geometry has 14 channels; with the default 10 its code would
    // be 0.
    g512.DacChannels = 14;
    EXPECT_EQ(table.DacCode(13, g512), 512);
}

TEST_F(DacFileTest, ReadOncePerTable) {
    const QString path = Write(DacFile(2.5, TenValues()));
    DacTable table;
    ASSERT_TRUE(table.LoadDacFile(path, 10));
    // The file now holds different values, yet the second load returns true and keeps the full
    // scale of 2.5 from the first read.
    Write(DacFile(5.0, std::vector<double>(10, 5.0)));
    EXPECT_TRUE(table.LoadDacFile(path, 10));
    EXPECT_EQ(table.DacFullScale(), 2.5);
}

TEST_F(DacFileTest, MissingFile) {
    DacTable table;
    EXPECT_FALSE(table.LoadDacFile(dir.filePath("DefaultDac1280.bin"), 10));
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"The Filename does not exists."});
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Error);
    // A failed load still reports the table as loaded while Available stays false; the second call
    // below loads nothing and shows no second box.
    EXPECT_TRUE(table.DacLoaded());
    EXPECT_FALSE(table.Available());
    // Asked again: still no table, and no second box.
    EXPECT_FALSE(table.LoadDacFile(dir.filePath("DefaultDac1280.bin"), 10));
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(DacFileTest, ShortOrUnusableFilesAreRefused) {
    struct Case {
        const char *what;
        QByteArray bytes;
        QString message;
    };
    const QByteArray good = DacFile(2.5, TenValues());
    const QString damaged = "The DAC file holds no usable values: ";
    // The ten-entry file of 2808 bytes read as fourteen entries needs 3928 bytes and runs out like
    // a truncated file. A zero, negative or NaN full scale and an infinite value are refused with
    // the second message prefix.
    const Case cases[] = {
        {"one byte short", good.left(2807), "Read beyond end of file"},
        {"header only", good.left(8), "Read beyond end of file"},
        {"empty", QByteArray(), "Read beyond end of file"},
        {"entries of the 1280 model read as 512", good, "Read beyond end of file"},
        {"zero full scale", DacFile(0.0, TenValues()), damaged},
        {"negative full scale", DacFile(-2.5, TenValues()), damaged},
        {"NaN full scale", DacFile(std::nan(""), TenValues()), damaged},
        {"infinite value",
         DacFile(2.5, {1, 1, 1, 1, 1, std::numeric_limits<double>::infinity(), 1, 1, 1, 1}),
         damaged},
    };
    for (const Case &c : cases) {
        boxes.boxes.clear();
        DacTable table;
        // Only the case whose description mentions 512 expects fourteen entries.
        const int entries = std::string(c.what).find("512") != std::string::npos ? 14 : 10;
        EXPECT_FALSE(table.LoadDacFile(Write(c.bytes), entries)) << c.what;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Error) << c.what;
        EXPECT_TRUE(boxes.boxes[0].second.startsWith(c.message)) << c.what;
        EXPECT_FALSE(table.Available()) << c.what;
        // A refused file leaves no partial entries behind, and every code falls back to 0.
        EXPECT_TRUE(table.Entries().empty()) << c.what;
        EXPECT_EQ(table.DacCode(1, g), 0) << c.what;
    }
}

TEST(DacCodes, WithoutATableEveryCodeIsZero) {
    DacTable table;
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(table.DacCode(k, camera::InitialDacGeometry()), 0);
}

TEST(DacWords, ChipWordLayout) {
    // The word holds the chip address plus one from bit 12 up and the code shifted left by two, so
    // (7, 1023) gives 8 * 4096 + 1023 * 4 = 0x8FFC.
    EXPECT_EQ(camera::DacChipWord(0, 0), 0x1000);
    EXPECT_EQ(camera::DacChipWord(3, 512), 4 * 4096 + 512 * 4);
    EXPECT_EQ(camera::DacChipWord(7, 1023), 0x8FFC);
}

TEST_F(DacFileTest, ChainWordPutsTheSecondChipFirst) {
    DacTable table;
    // Channels 3 and 11 are eight apart, one on each eight-channel chip, so they share chip
    // address 3 and one chain word.
    std::vector<double> values(14, 0.0);
    values[3] = 1.25;  // code 512
    values[11] = 2.5;  // code 1023 when the channel exists
    const QString path = dir.filePath("DefaultDac512.bin");
    testsupport::writeFile(path.toStdString(), DacFile(2.5, values).toStdString());
    ASSERT_TRUE(table.LoadDacFile(path, 14));

    // Ten channels: channel 11 does not exist, its code is 0.
    const std::uint64_t ten = camera::DacChainWord(3, table, g);
    EXPECT_EQ(ten >> 16, 4u * 4096);               // channel 11: address 4, code 0
    EXPECT_EQ(ten & 0xFFFF, 4u * 4096 + 512 * 4);  // channel 3: address 4, code 512

    DacGeometry g14 = g;
    g14.DacChannels = 14;
    const std::uint64_t fourteen = camera::DacChainWord(3, table, g14);
    EXPECT_EQ(fourteen >> 16, 4u * 4096 + 1023 * 4);
    EXPECT_EQ(fourteen & 0xFFFF, 4u * 4096 + 512 * 4);
    // Channel 11 programs the same pair.
    EXPECT_EQ(camera::DacChainWord(11, table, g14), fourteen);

    // DacReverse swaps the two halves, which puts channel 3 in the upper word.
    g14.DacReverse = true;
    const std::uint64_t reversed = camera::DacChainWord(3, table, g14);
    EXPECT_EQ(reversed >> 16, 4u * 4096 + 512 * 4);
    EXPECT_EQ(reversed & 0xFFFF, 4u * 4096 + 1023 * 4);
}

TEST_F(DacFileTest, Gain1280SetsEntriesZeroAndSeven) {
    DacTable table;
    ASSERT_TRUE(table.LoadDacFile(Write(DacFile(2.5, TenValues())), 10));
    struct Case {
        int index;
        double entry0;
    };
    // Gain indexes 0 to 3 set entry 0 to 1.0, 0.7, 0.4 or 0.2 and entry 7 to a quarter of that,
    // rounded through float, and return the two changed indexes.
    for (const Case c : {Case{0, 1.0}, Case{1, 0.7}, Case{2, 0.4}, Case{3, 0.2}}) {
        EXPECT_EQ(camera::ApplyGain1280(table, c.index), (std::vector<int>{0, 7})) << c.index;
        EXPECT_EQ(table.Value(0), c.entry0) << c.index;
        EXPECT_EQ(table.Value(7), static_cast<double>(static_cast<float>(c.entry0 / 4))) << c.index;
    }
    // "12 db": 0.4 and 0.1 (single precision).
    camera::ApplyGain1280(table, 2);
    EXPECT_EQ(camera::GainNames()[2], "12 db");
    EXPECT_EQ(table.Value(0), 0.4);
    EXPECT_EQ(table.Value(7), static_cast<double>(0.1f));
    EXPECT_EQ(table.DacCode(0, g), 164);  // 163.84
    EXPECT_EQ(table.DacCode(7, g), 41);   // 40.96

    // Indexes outside 0..3 return no indexes and leave the table as it was; so does a table that
    // was never loaded.
    EXPECT_TRUE(camera::ApplyGain1280(table, 4).empty());
    EXPECT_TRUE(camera::ApplyGain1280(table, -1).empty());
    EXPECT_EQ(table.Value(0), 0.4);

    DacTable none;
    EXPECT_TRUE(camera::ApplyGain1280(none, 1).empty());
}

TEST(GainLists, NamesAndCodes) {
    EXPECT_EQ(camera::GainNames(), (QStringList{"0 db", "6 db", "12 db", "18 db"}));
    // The entry-0 value for a gain index, empty outside the four gains.
    EXPECT_EQ(camera::GainDacValue1280(3), 0.2);
    EXPECT_FALSE(camera::GainDacValue1280(4).has_value());
}

TEST(WhiteBalance, PresetTable) {
    using camera::BalanceValues;
    EXPECT_EQ(camera::WhiteBalanceNames(),
              (QStringList{"OFF", "Tungsten", "Daylight", "Fluorescent", "User Defined"}));
    struct Case {
        int index;
        BalanceValues expected;
    };
    // Presets 1 to 3 ignore the user's numbers. Index 4 uses them as the first triple and their
    // largest as the target. Index 0 and indexes beyond the list give all zeros.
    const Case cases[] = {
        {0, {{0, 0, 0}, {0, 0, 0}}},
        {1, {{158, 107, 87}, {158, 158, 158}}},
        {2, {{255, 250, 190}, {255, 255, 255}}},
        {3, {{191, 220, 112}, {220, 220, 220}}},
        {4, {{200, 150, 100}, {200, 200, 200}}},
        {5, {{0, 0, 0}, {0, 0, 0}}},
        {-1, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(camera::BrightBalance(c.index, false, 200, 150, 100), c.expected) << c.index;

    // The largest of the user's three, whichever it is.
    EXPECT_EQ(camera::BrightBalance(4, false, 90, 120, 240).Target,
              (std::array<unsigned, 3>{240, 240, 240}));
}

TEST(WhiteBalance, MonochromeHeadGetsZeros) {
    // A monochrome head gets zero balance for every index, user defined included.
    for (int index = 0; index <= 4; ++index)
        EXPECT_EQ(camera::BrightBalance(index, true, 200, 150, 100), camera::BalanceValues{})
            << index;
}

TEST(WhiteBalance, GammaZeroMeansOne) {
    // A gamma of 0 is treated as 1.0; any other value passes through unchanged.
    EXPECT_EQ(camera::EffectiveGamma(0.0), 1.0);
    EXPECT_EQ(camera::EffectiveGamma(1.4), 1.4);
    EXPECT_EQ(camera::EffectiveGamma(2.2), 2.2);
}

}  // namespace
