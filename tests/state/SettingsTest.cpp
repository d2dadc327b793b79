/*
 * Tests ReadSettings and WriteSettings, which move the fields of Lumoreg() to and from the
 * settings key in fixed orders and report failures as message boxes. A read stops at the first
 * missing or mistyped value with one message, leaving later fields untouched. BackCol,
 * SpecialFeature, RemoteOn and the image-trigger values are still read afterwards on their own and
 * fall back silently. A write stops at the first value the store refuses.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"

using namespace state;
using testsupport::MessageRecorder;
using testsupport::SettingsStoreFixture;

namespace {

// Reading takes 50 values and writing 48: CRRate and CRFC are read but never written.
TEST(SettingsOrder, ReadAndWriteOrdersAreTheDocumentedOnes) {
    std::vector<std::string> read, write;
    for (const auto &f : state::SettingsReadOrder())
        read.push_back(f.name);
    for (const auto &f : state::SettingsWriteOrder())
        write.push_back(f.name);
    ASSERT_EQ(read.size(), 50u);
    EXPECT_EQ(read[0], "WBMode");
    EXPECT_EQ(read[10], "dbpath");
    EXPECT_EQ(read[47], "DefCamType");
    EXPECT_EQ(read[49], "SpecialFeature");
    ASSERT_EQ(write.size(), 48u);
    const auto beta = std::find(write.begin(), write.end(), "Beta");
    EXPECT_EQ(*(beta + 1), "Last");
    EXPECT_EQ(*(beta + 2), "AutoInc");
    EXPECT_EQ(std::count(write.begin(), write.end(), "CRRate"), 0);
    EXPECT_EQ(std::count(write.begin(), write.end(), "CRFC"), 0);
}

TEST(Settings, MissingKeyIsReportedAndLeavesEverythingUnset) {
    SettingsStoreFixture fx;
    MessageRecorder boxes;
    state::ReadSettings();
    ASSERT_EQ(boxes.texts().size(), 1u);
    // A missing key gives one message and reads nothing, so DFPS keeps its initial 0.
    EXPECT_EQ(boxes.texts()[0], "Cannot read keySOFTWARE\\quen\\Tarvo\\");
    EXPECT_EQ(state::Lumoreg().DFPS, 0);
    // The first write then fails at its first value.
    state::WriteSettings();
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], "Unable to write to registry.\rFailed to set data for 'WBMode'");
}

// storeAll writes either 1 or "t-" plus the name for every read field; the changes below then test
// one fallback each.
TEST(Settings, CompleteKeyReadsSilentlyWithFallbacks) {
    SettingsStoreFixture fx;
    fx.storeAll();
    fx.remove("BackCol");
    fx.remove("SpecialFeature");
    fx.setInt("Beta", 5);
    fx.setInt("DefCamType", 257);
    fx.setInt("DFPS", 500);
    fx.setInt("Top", 0xFFFFFFFF);
    MessageRecorder boxes;
    state::CustomTriggerPercent = 33;
    state::ReadSettings();
    EXPECT_TRUE(boxes.texts().empty());
    const state::TLumoregistry &r = state::Lumoreg();
    EXPECT_EQ(r.DFPS, 500);
    // The stored 0xFFFFFFFF comes back as the signed -1.
    EXPECT_EQ(r.Top, -1);
    // Beta 5 reads as 0 and DefCamType 257 as 1, and these are the values written back below.
    EXPECT_EQ(r.Beta, 0);
    EXPECT_EQ(r.DefCamType, 1);
    EXPECT_EQ(r.BackCol, 0);
    EXPECT_EQ(r.SpecialFeature, 0);
    EXPECT_TRUE(r.RemoteOn) << "a registry without RemoteOn lets scripts in";
    EXPECT_EQ(r.CustomLen, "t-CustomLen");
    EXPECT_TRUE(r.ARUN);
    // A full read sets CustomTriggerPercent to -1, whatever it held before.
    EXPECT_EQ(state::CustomTriggerPercent, -1);
    // Beta is written back as 0.
    state::WriteSettings();
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(fx.stored("Beta")->dword, 0u);
    EXPECT_EQ(fx.stored("DefCamType")->dword, 1u);
}

// dbpath is read tenth. Fields before it keep what was read, and those after it keep their initial
// state.
TEST(Settings, MissingValueStopsTheReadThere) {
    SettingsStoreFixture fx;
    fx.storeAll();
    fx.setInt("BackCol", 0x123456);
    fx.remove("dbpath");
    MessageRecorder boxes;
    state::ReadSettings();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Unable to read to registry.\rFailed to get data for 'dbpath'");
    const state::TLumoregistry &r = state::Lumoreg();
    EXPECT_TRUE(r.dbon);     // read before the gap
    EXPECT_EQ(r.FSIZE, 12);  // read before the gap
    EXPECT_EQ(r.Top, 0);     // after the gap: initial state
    EXPECT_EQ(r.DefRight, 0);
    EXPECT_FALSE(r.ARUN);
    // Still read, since BackCol and SpecialFeature are read on their own after the stop.
    EXPECT_EQ(r.BackCol, 0x123456);  // read on its own
    EXPECT_EQ(r.SpecialFeature, 1);
}

TEST(Settings, MistypedValueNamesTheTypeError) {
    SettingsStoreFixture fx;
    fx.storeAll();
    fx.setText("NumSegs", "four");
    MessageRecorder boxes;
    state::ReadSettings();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Unable to read to registry.\rInvalid data type for 'NumSegs'");
    // AutoInc still holds the stored 1, while NumSegs keeps its initial 0.
    EXPECT_TRUE(state::Lumoreg().AutoInc);
    EXPECT_EQ(state::Lumoreg().NumSegs, 0);
}

TEST(Settings, WriteRoundTripsEveryFieldButTheReadOnlyOnes) {
    SettingsStoreFixture fx;
    fx.storeAll();
    fx.setInt("CRRate", 77);
    MessageRecorder boxes;
    state::ReadSettings();
    state::Lumoreg().DSHUT = 2000;
    state::Lumoreg().SavePath = "/data/saves";
    // CRRate is not in the write order, so the stored 77 stays.
    state::Lumoreg().CRRate = 99;  // never written
    state::WriteSettings();
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(fx.stored("DSHUT")->dword, 2000u);
    EXPECT_EQ(fx.stored("SavePath")->text, "/data/saves");
    EXPECT_EQ(fx.stored("CRRate")->dword, 77u);
}

// The image trigger's values: missing (an installation from before them)
// they take their first values without a message; written, they read back.
TEST(Settings, ImageTriggerValuesRoundTrip) {
    // storeAll writes only the read order's fields, so the image-trigger values start out missing.
    // They take their first values: level 32, area 5, and left and bottom as in a fresh
    // TLumoregistry.
    SettingsStoreFixture fx;
    fx.storeAll();
    MessageRecorder boxes;
    state::ReadSettings();
    const state::TLumoregistry first;
    state::TLumoregistry &r = state::Lumoreg();
    EXPECT_FALSE(r.ImgTrig);
    EXPECT_EQ(r.ImgTrigLeft, first.ImgTrigLeft);
    EXPECT_EQ(r.ImgTrigBottom, first.ImgTrigBottom);
    EXPECT_EQ(r.ImgTrigLevel, 32);
    EXPECT_EQ(r.ImgTrigArea, 5);

    r.ImgTrig = true;
    r.ImgTrigLeft = 800;
    r.ImgTrigTop = 700;
    r.ImgTrigRight = 1100;
    r.ImgTrigBottom = 950;
    r.ImgTrigLevel = 200;
    r.ImgTrigArea = 17;
    state::WriteSettings();
    EXPECT_EQ(fx.stored("ImgTrig")->dword, 1u);
    EXPECT_EQ(fx.stored("ImgTrigRight")->dword, 1100u);
    const state::TLumoregistry written = r;
    // Resets to a fresh block so the comparison below proves the values came from the store.
    r = state::TLumoregistry{};
    state::ReadSettings();
    // texts()[0] is evaluated only when the expectation fails, that is, only when there is a text.
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toStdString();
    for (const state::SettingField &f : state::AddedSettings())
        EXPECT_EQ(f.getInt(r), f.getInt(written)) << f.name;
}

// An out-of-range level and area, and text where a number belongs, fall back without a message,
// even over a value set before the read. Top's 0xFFFFFFFF becomes -1 and is kept.
TEST(Settings, UnusableImageTriggerValuesTakeTheirFirstValues) {
    SettingsStoreFixture fx;
    fx.storeAll();
    fx.setInt("ImgTrig", 1);
    fx.setInt("ImgTrigLevel", 0);
    fx.setInt("ImgTrigArea", 101);
    fx.setText("ImgTrigLeft", "left");
    fx.setInt("ImgTrigTop", 0xFFFFFFFF);
    MessageRecorder boxes;
    state::Lumoreg().ImgTrigLeft = 3;  // a value read before goes too
    state::ReadSettings();
    EXPECT_TRUE(boxes.texts().empty());
    const state::TLumoregistry &r = state::Lumoreg();
    EXPECT_TRUE(r.ImgTrig);
    EXPECT_EQ(r.ImgTrigLevel, 32);
    EXPECT_EQ(r.ImgTrigArea, 5);
    EXPECT_EQ(r.ImgTrigLeft, state::kImgTrigFirstRegion[0]);
    EXPECT_EQ(r.ImgTrigTop, -1) << "checked against the window when used";
}

TEST(Settings, RemoteOnIsReadAndWrittenOnItsOwnAfterTheOthers) {
    SettingsStoreFixture fx;
    fx.storeAll();
    fx.setInt("RemoteOn", 0);
    MessageRecorder boxes;
    state::ReadSettings();
    EXPECT_FALSE(state::Lumoreg().RemoteOn);
    state::Lumoreg().RemoteOn = true;
    state::WriteSettings();
    EXPECT_EQ(fx.stored("RemoteOn")->dword, 1u);
    fx.setText("RemoteOn", "yes");  // mistyped: on, and no message
    state::ReadSettings();
    EXPECT_TRUE(state::Lumoreg().RemoteOn);
    EXPECT_TRUE(boxes.texts().empty());
}

TEST(Settings, RefusedWriteStopsPartWay) {
    SettingsStoreFixture fx;
    fx.storeAll();
    MessageRecorder boxes;
    state::ReadSettings();
    ::chmod(fx.path.c_str(), 0444);
    // The store rereads the file so it sees the lost write permission before WriteSettings runs.
    fx.store->reload();
    state::Lumoreg().WBMode = 3;
    state::WriteSettings();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Unable to write to registry.\rFailed to set data for 'WBMode'");
    // The file still holds the 1 that storeAll wrote.
    EXPECT_EQ(fx.stored("WBMode")->dword, 1u);
}

}  // namespace

namespace {

// A store file that cannot be parsed gives three messages: the read reports the parse error with
// its line and then the missing key, and the write reports its refusal.
TEST(Settings, CorruptStoreIsReportedAndLeftUntouched) {
    SettingsStoreFixture fx;
    const std::string garbage =
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\nbroken\n";
    testsupport::writeFile(fx.path, garbage);
    fx.store->reload();
    MessageRecorder boxes;
    state::ReadSettings();
    state::WriteSettings();
    const auto texts = boxes.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].startsWith("The settings file cannot be read")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("line 2")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Cannot read keySOFTWARE\\quen\\Tarvo\\");
    EXPECT_EQ(texts[2], "Unable to write to registry.\rFailed to set data for 'WBMode'");
    // The refused write leaves the unreadable file byte for byte as it was.
    EXPECT_EQ(testsupport::readFile(fx.path), garbage);
}

}  // namespace
