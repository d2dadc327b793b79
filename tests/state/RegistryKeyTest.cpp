/*
 * Tests TRegistry, a key and value interface over a RegistryStore file. It covers OpenKey with
 * paths from the root (leading backslash) or from the current key, plus a create flag; typed reads
 * and writes that throw RegistryError; and a read-only mode when the file cannot be written. SetUp
 * gives each test a fresh store file in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QTemporaryDir>

#include "state/UnitNtRegistry.h"

using namespace state;

namespace {

class RegistryKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_shared<registry::RegistryStore>(dir.filePath("r.reg").toStdString());
    }
    QTemporaryDir dir;
    std::shared_ptr<registry::RegistryStore> store;
};

TEST_F(RegistryKeyTest, AbsoluteAndRelativePathsAndCreateFlag) {
    state::TRegistry reg(store);
    reg.SetRootKey("HKEY_LOCAL_MACHINE");
    // Without the create flag a missing key is refused with kErrorFileNotFound; with the flag the
    // key is made.
    EXPECT_EQ(reg.OpenKey("\\SOFTWARE\\quen", false), state::kErrorFileNotFound);
    ASSERT_EQ(reg.OpenKey("\\SOFTWARE\\quen", true), state::kErrorSuccess);
    // CurrentPath keeps neither the leading backslash nor, as the next check shows, the trailing
    // one.
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\quen");
    ASSERT_EQ(reg.OpenKey("Tarvo\\", true), state::kErrorSuccess);  // relative to the current key
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\quen\\Tarvo");
    EXPECT_TRUE(store->keyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\quen\\Tarvo"));
    ASSERT_EQ(reg.OpenKey("\\SOFTWARE", false), state::kErrorSuccess);  // absolute again
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE");
    // With no current key, a path without a leading backslash resolves from the root.
    reg.CloseKey();
    ASSERT_EQ(reg.OpenKey("SOFTWARE\\quen\\Tarvo\\", false),
              state::kErrorSuccess);  // from the root
}

TEST_F(RegistryKeyTest, TypedReadsAndTheirReasons) {
    state::TRegistry reg(store);
    reg.SetRootKey("HKEY_LOCAL_MACHINE");
    ASSERT_EQ(reg.OpenKey("K", true), 0);
    reg.WriteInteger("Int", -7);
    reg.WriteBool("Flag", true);
    reg.WriteString("Text", "hello");
    EXPECT_EQ(reg.ReadInteger("Int"), -7);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    EXPECT_EQ(reg.ReadString("Text"), "hello");
    // A missing value and a value of another type throw with different texts, and the settings
    // messages pass these texts on.
    try {
        reg.ReadInteger("Nope");
        FAIL();
    } catch (const state::RegistryError &e) {
        EXPECT_STREQ(e.what(), "Failed to get data for 'Nope'");
    }
    try {
        reg.ReadString("Int");
        FAIL();
    } catch (const state::RegistryError &e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Int'");
    }
}

TEST_F(RegistryKeyTest, ReadOnlyFallbackReadsButWritesFail) {
    {
        state::TRegistry reg(store);
        reg.SetRootKey("HKEY_LOCAL_MACHINE");
        ASSERT_EQ(reg.OpenKey("K", true), 0);
        reg.WriteInteger("A", 1);
    }
    ::chmod(dir.filePath("r.reg").toLocal8Bit().constData(), 0444);
    state::TRegistry reg(
        std::make_shared<registry::RegistryStore>(dir.filePath("r.reg").toStdString()));
    reg.SetRootKey("HKEY_LOCAL_MACHINE");
    ASSERT_EQ(reg.OpenKey("K", false), 0);
    EXPECT_TRUE(reg.ReadOnly());
    EXPECT_EQ(reg.ReadInteger("A"), 1);
    try {
        reg.WriteInteger("A", 2);
        FAIL();
    } catch (const state::RegistryError &e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'A'");
    }
}

}  // namespace
