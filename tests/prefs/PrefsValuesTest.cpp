/*
 * Tests the helpers behind the preferences dialog: the frame rate and shutter lists and how they
 * are coupled, clamping and ordering of the preset area, and parsing of the preset edits. It also
 * covers the round trip between the settings registry and PrefsValues, and the message text and
 * service-mode check. Entry numbers are positions in FrameRateEntries and ShutterEntries, and -1
 * means no entry.
 */
#include <gtest/gtest.h>

#include "prefs/PrefsValues.h"
#include "state/Settings.h"

using namespace prefs;

namespace {

TEST(PrefsCoupling, ShutterNeverLiesBeforeTheFrameRate) {
    struct Case {
        int rate, shutter, expected;
    };
    for (const Case c : {Case{4, 3, 4},      // 1000 fps with 1/500 -> 1/1000
                         Case{4, 0, 4},      // 1/60 at 1000 fps -> 1/1000
                         Case{4, 9, 9},      // a shorter shutter stays
                         Case{0, 0, 0},      // 60 fps allows 1/60
                         Case{10, 2, 10},    // 20000 fps -> 1/20000
                         Case{-1, 2, 2},     // no rate chosen: shutter stays
                         Case{3, -1, 3}}) {  // no shutter chosen: the rate's own
        // In every case listed, the result is the larger of the two positions, and -1 on one side
        // keeps the other. Equal positions pair a rate with the shutter of one frame.
        EXPECT_EQ(CoupledShutterEntry(c.rate, c.shutter), c.expected) << c.rate << " " << c.shutter;
    }
    // Positions pair a rate with the shutter of one frame.
    EXPECT_EQ(FrameRateEntries()[4], "1000");
    EXPECT_EQ(ShutterEntries()[4], "1/1000");
}

// Numbers without an entry map to -1, and ShutterOfEntry gives 0 for text that is not a fraction,
// such as Custom.
TEST(PrefsCoupling, EntriesAndTheirNumbers) {
    EXPECT_EQ(FrameRateEntryOf(1000), 4);
    EXPECT_EQ(FrameRateEntryOf(400), -1);
    EXPECT_EQ(ShutterEntryOf(200000), 14);
    EXPECT_EQ(ShutterEntryOf(40000), -1);
    EXPECT_EQ(FrameRateOfEntry("15000"), 15000);
    EXPECT_EQ(ShutterOfEntry("1/8000"), 8000);
    EXPECT_EQ(ShutterOfEntry("Custom"), 0);
}

TEST(PrefsPreset, AreaIsClampedAndPutInOrder) {
    struct Case {
        PresetArea in, out;
    };
    // Each edge is clamped to 0..1280 across and 0..1024 down, and reversed pairs are swapped. For
    // example, top 2000 and bottom 3000 both clamp to 1024, top 900 and bottom 100 swap, and equal
    // edges stay.
    for (const Case c : {
             // top, left, right, bottom
             Case{{0, 1300, 200, 1024}, {0, 200, 1280, 1024}},
             Case{{-5, -1, 640, 480}, {0, 0, 640, 480}},
             Case{{900, 10, 20, 100}, {100, 10, 20, 900}},
             Case{{2000, 5000, 9999, 3000}, {1024, 1280, 1280, 1024}},
             Case{{10, 300, 300, 10}, {10, 300, 300, 10}},
             Case{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
         }) {
        EXPECT_EQ(OrderedPresetArea(c.in), c.out)
            << c.in.top << "," << c.in.left << "," << c.in.right << "," << c.in.bottom;
    }
}

TEST(PrefsPreset, EditsMustHoldWholeNumbers) {
    const PresetParse good = ParsePresetEdits("1", "2", "3", "4");
    ASSERT_TRUE(good.area);
    EXPECT_EQ(*good.area, (PresetArea{1, 2, 3, 4}));
    const PresetParse empty = ParsePresetEdits("1", "", "3", "4");
    // A field that fails parsing yields no area and an error quoting its text.
    EXPECT_FALSE(empty.area);
    EXPECT_EQ(empty.error, "'' is not a valid integer value.");
    // AllDigits rejects signs, letters, spaces and decimal points.
    for (const char *text : {"12", "", "0"})
        EXPECT_TRUE(AllDigits(text)) << text;
    for (const char *text : {"-1", "1a", " 1", "1.5"})
        EXPECT_FALSE(AllDigits(text)) << text;
}

// Every listed field must survive ValuesFromSettings followed by StoreValues into a default
// registry.
TEST(PrefsValuesTransfer, StoredValuesComeBackTheSame) {
    state::TLumoregistry reg;
    reg.DFPS = 2000;
    reg.DSHUT = 50000;
    reg.TMode = 3;
    reg.TOFF = 77;
    reg.WBMode = 4;
    reg.SyncMode = 1;
    reg.Finfo = 1;
    reg.FSIZE = 33;
    reg.CR = 1;
    reg.BasicView = true;
    reg.ARUN = true;
    reg.dbon = true;
    reg.dbpath = "/tmp/log";
    reg.SavePath = "/tmp/save";
    reg.BackCol = 0x00FF00;
    reg.DefTop = 1;
    reg.DefLeft = 2;
    reg.DefRight = 3;
    reg.DefBottom = 4;
    reg.Beta = 2;
    state::TLumoregistry back;
    StoreValues(ValuesFromSettings(reg), back);
    EXPECT_EQ(back.DFPS, 2000);
    EXPECT_EQ(back.DSHUT, 50000);
    EXPECT_EQ(back.TMode, 3);
    EXPECT_EQ(back.TOFF, 77);
    EXPECT_EQ(back.WBMode, 4);
    EXPECT_EQ(back.SyncMode, 1);
    EXPECT_EQ(back.Finfo, 1);
    EXPECT_EQ(back.FSIZE, 33);
    EXPECT_EQ(back.CR, 1);
    EXPECT_TRUE(back.BasicView);
    EXPECT_TRUE(back.ARUN);
    EXPECT_TRUE(back.dbon);
    EXPECT_EQ(back.dbpath, "/tmp/log");
    EXPECT_EQ(back.SavePath, "/tmp/save");
    EXPECT_EQ(back.BackCol, 0x00FF00);
    EXPECT_EQ((PresetArea{back.DefTop, back.DefLeft, back.DefRight, back.DefBottom}),
              (PresetArea{1, 2, 3, 4}));
    EXPECT_EQ(back.Beta, 2);
}

// Rates and shutters with no list entry leave the target's setting untouched, while a Beta other
// than 2 comes back unchecked and is stored as 0.
TEST(PrefsValuesTransfer, ValuesWithoutAnEntryLeaveTheirSetting) {
    state::TLumoregistry reg;
    reg.DFPS = 400;  // no entry of its own
    reg.DSHUT = 40000;
    reg.Beta = 1;  // not the checked value
    const PrefsValues v = ValuesFromSettings(reg);
    EXPECT_EQ(v.frameRateEntry, -1);
    EXPECT_EQ(v.shutterEntry, -1);
    EXPECT_FALSE(v.beta);
    StoreValues(v, reg);
    EXPECT_EQ(reg.DFPS, 400);
    EXPECT_EQ(reg.DSHUT, 40000);
    EXPECT_EQ(reg.Beta, 0);
}

TEST(PrefsText, NotConnectedQuestion) {
    EXPECT_EQ(NotConnectedText("Left"),
              "Left not connected yet, but changes will take effect when connected.");
    state::TLumoregistry reg;
    // ServiceMode is true for AdvDebug 5827 and false for the neighbouring 5826.
    reg.AdvDebug = 5827;
    EXPECT_TRUE(ServiceMode(reg));
    reg.AdvDebug = 5826;
    EXPECT_FALSE(ServiceMode(reg));
}

}  // namespace
