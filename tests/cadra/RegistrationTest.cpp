// The registry entries of the library, written into a store in a temporary
// folder and removed again.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "control/Registration.h"

namespace {

using registry::RegistryStore;

// Path written as the server and type library location; its folder is what HELPDIR is expected to
// hold.
const std::string kLib = "/opt/tarvo/lib/libcadra.so";
const std::string kRoot = "HKEY_CLASSES_ROOT\\";
const std::string kCtrl = kRoot + "CLSID\\{8DCAE9C6-D2A8-11D1-B90C-006052036C2A}";
const std::string kPage = kRoot + "CLSID\\{8DCAE9C7-D2A8-11D1-B90C-006052036C2A}";
const std::string kTypeLib = kRoot + "TypeLib\\{8DCAE9C3-D2A8-11D1-B90C-006052036C2A}";

// Reads a value as text for comparison. An absent value gives "<missing>" and any non-string type
// gives "<dword>", so a failing check shows which case happened.
std::string text(const RegistryStore &s, const std::string &key, const std::string &name = "") {
    const auto v = s.value(key, name);
    if (!v)
        return "<missing>";
    if (v->type != registry::RegValue::Type::String)
        return "<dword>";
    return v->text;
}

struct EntryCase {
    std::string key, name, value;
};

class CadraRegistered : public testing::Test {
  protected:
    // Every test in this fixture starts from a fresh file into which RegisterServer has already
    // written successfully.
    void SetUp() override { ASSERT_EQ(cadra::RegisterServer(store, kLib), cadra::S_OK); }

    cadratest::TempFolder folder;
    // folder is declared before store, so it is constructed first and its file path is available
    // when store is initialised.
    RegistryStore store{folder.file("registry.reg")};
};

TEST_F(CadraRegistered, WritesTheEntriesOfAnInProcessControl) {
    const std::vector<EntryCase> entries = {
        {kCtrl, "", "Cadra Control"},
        {kCtrl + "\\InprocServer32", "", kLib},
        {kCtrl + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {kCtrl + "\\ProgID", "", "CADRA.CadraCtrl.1"},
        {kCtrl + "\\Version", "", "1.0"},
        {kCtrl + "\\TypeLib", "", "{8DCAE9C3-D2A8-11D1-B90C-006052036C2A}"},
        {kCtrl + "\\MiscStatus\\1", "", "131473"},
        {kCtrl + "\\ToolboxBitmap32", "", kLib + ", 1"},
        {kPage, "", "Cadra Property Page"},
        {kPage + "\\InprocServer32", "", kLib},
        {kPage + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {kPage + "\\ProgID", "", "CADRA.CadraPropPage.1"},
        {kPage + "\\Version", "", "1.0"},
        {kPage + "\\TypeLib", "", "{8DCAE9C3-D2A8-11D1-B90C-006052036C2A}"},
        {kRoot + "CADRA.CadraCtrl.1", "", "Cadra Control"},
        {kRoot + "CADRA.CadraCtrl.1\\CLSID", "", "{8DCAE9C6-D2A8-11D1-B90C-006052036C2A}"},
        {kRoot + "CADRA.CadraPropPage.1", "", "Cadra Property Page"},
        {kRoot + "CADRA.CadraPropPage.1\\CLSID", "", "{8DCAE9C7-D2A8-11D1-B90C-006052036C2A}"},
        {kTypeLib + "\\1.0", "", "Cadra ActiveX Control module"},
        {kTypeLib + "\\1.0\\0\\linux", "", kLib},
        {kTypeLib + "\\1.0\\HELPDIR", "", "/opt/tarvo/lib"},
        {kRoot + "Interface\\{8DCAE9C4-D2A8-11D1-B90C-006052036C2A}", "", "_DCadra"},
        {kRoot + "Interface\\{8DCAE9C5-D2A8-11D1-B90C-006052036C2A}", "", "_DCadraEvents"},
        {kRoot + "Interface\\{8DCAE9C4-D2A8-11D1-B90C-006052036C2A}\\TypeLib", "",
         "{8DCAE9C3-D2A8-11D1-B90C-006052036C2A}"},
    };
    // A second store on the same path checks what reached the file, not the in-memory state of
    // store.
    RegistryStore reread(store.path());
    for (const auto &e : entries)
        EXPECT_EQ(text(reread, e.key, e.name), e.value) << e.key << " " << e.name;
    // Only the control class carries a Control key; the page class has none, and neither class is
    // marked Insertable.
    EXPECT_TRUE(reread.keyExists(kCtrl + "\\Control"));
    EXPECT_FALSE(reread.keyExists(kPage + "\\Control"));
    EXPECT_FALSE(reread.keyExists(kCtrl + "\\Insertable"));
}

TEST_F(CadraRegistered, RegisteringAgainChangesNothing) {
    // The whole serialized text must be unchanged, so a second registration may neither duplicate
    // nor reorder any entry.
    const std::string before = store.serialize();
    ASSERT_EQ(cadra::RegisterServer(store, kLib), cadra::S_OK);
    EXPECT_EQ(store.serialize(), before);
}

TEST_F(CadraRegistered, UnregisteringRemovesExactlyTheseEntries) {
    // Foreign entries are added through a second store, then store.reload picks them up.
    // Unregistration must remove the library's keys but keep the unrelated class with its value
    // and the type library's 2.0 version.
    RegistryStore other(store.path());
    ASSERT_TRUE(other.createKey(kRoot + "CLSID\\{11111111-2222-3333-4444-555555555555}"));
    ASSERT_TRUE(other.createKey(kTypeLib + "\\2.0"));
    ASSERT_TRUE(other.setValue(kRoot + "CLSID\\{11111111-2222-3333-4444-555555555555}", "",
                               registry::RegValue::fromString("Someone else")));
    store.reload();
    ASSERT_EQ(cadra::UnregisterServer(store), cadra::S_OK);
    RegistryStore reread(store.path());
    for (const std::string &key :
         {kCtrl, kPage, kRoot + "CADRA.CadraCtrl.1", kRoot + "CADRA.CadraPropPage.1",
          kTypeLib + "\\1.0", kRoot + "Interface\\{8DCAE9C4-D2A8-11D1-B90C-006052036C2A}",
          kRoot + "Interface\\{8DCAE9C5-D2A8-11D1-B90C-006052036C2A}"})
        EXPECT_FALSE(reread.keyExists(key)) << key;
    EXPECT_EQ(text(reread, kRoot + "CLSID\\{11111111-2222-3333-4444-555555555555}"),
              "Someone else");
    EXPECT_TRUE(reread.keyExists(kTypeLib + "\\2.0"));
}

// With only version 1.0 registered, unregistering removes the type library key itself; a second
// unregistration finds nothing and still returns S_OK.
TEST_F(CadraRegistered, UnregisteringTwiceSucceedsAndLeavesNoTypeLibraryKey) {
    ASSERT_EQ(cadra::UnregisterServer(store), cadra::S_OK);
    EXPECT_FALSE(store.keyExists(kTypeLib));
    EXPECT_EQ(cadra::UnregisterServer(store), cadra::S_OK);
}

// A store that failed to load makes both calls return SELFREG_E_TYPELIB, and the file stays byte
// for byte as written.
TEST(CadraRegistration, UnreadableStoreFailsAtTheTypeLibrary) {
    cadratest::TempFolder folder;
    folder.write("registry.reg", "this is not a registry file\n");
    RegistryStore store(folder.file("registry.reg"));
    ASSERT_FALSE(store.loadError().empty());
    EXPECT_EQ(cadra::RegisterServer(store, kLib), cadra::SELFREG_E_TYPELIB);
    EXPECT_EQ(cadra::UnregisterServer(store), cadra::SELFREG_E_TYPELIB);
    EXPECT_EQ(folder.read("registry.reg"), "this is not a registry file\n");
}

}  // namespace
