/*
 * Exercises a registry store kept as a .reg text file. Each test builds a RegistryStore on a path
 * inside a fresh temporary directory and writes through createKey, setValue and deleteKey. It then
 * opens the same path with a new store to check what reached disk. The path lies in a "sub"
 * directory: tests that write a file by hand create it first, while a store writing to a missing
 * file creates it itself. The tests cover typed values surviving a reopen, case-insensitive
 * lookup, hand-written files, refusal to overwrite files that fail to parse or are read-only, and
 * replacement that keeps another writer's values.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>

#include "FileSupport.h"
#include "registry/RegistryStore.h"

using registry::RegistryStore;
using registry::RegValue;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Gives each test its own empty temporary directory, removed when the fixture is destroyed, so no
// store sees a file left by another test.
class RegistryStoreTest : public ::testing::Test {
  protected:
    // The file sits one directory down, in "sub", which does not exist until a store writes there
    // or a test calls mkpath.
    std::string path() const { return dir.filePath("sub/registry.reg").toStdString(); }
    QTemporaryDir dir;
};

// The inner scope destroys the first store before the second opens the file, so the second store
// sees only what reached disk.
TEST_F(RegistryStoreTest, ValuesKeepTheirTypeAcrossReopen) {
    {
        RegistryStore s(path());
        // The key is created with a trailing backslash, but the value calls below address it
        // without one, so the trailing separator is ignored.
        ASSERT_TRUE(s.createKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\quen\\Tarvo\\"));
        ASSERT_TRUE(s.setValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\quen\\Tarvo", "DFPS",
                               RegValue::fromDword(500)));
        ASSERT_TRUE(s.setValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\quen\\Tarvo", "dbpath",
                               RegValue::fromString("C:\\odd \"quoted\" path")));
        // 0xFFFFFFFF is the largest dword and must come back whole and unsigned, not negative or
        // cut short.
        ASSERT_TRUE(s.setValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\quen\\Tarvo", "Neg",
                               RegValue::fromDword(0xFFFFFFFF)));
    }
    RegistryStore s(path());
    EXPECT_EQ(s.loadError(), "");
    // The key and the value names below differ in case from how they were written, so lookups must
    // ignore case.
    const std::string key = "hkey_local_machine\\software\\QUEN\\tarvo";
    EXPECT_EQ(s.value(key, "dfps"), RegValue::fromDword(500));
    EXPECT_EQ(s.value(key, "DBPATH"), RegValue::fromString("C:\\odd \"quoted\" path"));
    EXPECT_EQ(s.value(key, "Neg")->dword, 0xFFFFFFFFu);
    EXPECT_FALSE(s.value(key, "Missing").has_value());
    EXPECT_TRUE(s.keyExists("HKEY_LOCAL_MACHINE\\SOFTWARE"));  // ancestors exist
    const std::string text = readFile(path());
    // The file keeps the key's spelling as it was created, not the lowercase spelling used to read
    // it, and drops the trailing backslash.
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\quen\\Tarvo]"), std::string::npos);
    // Dwords are written as eight hex digits: 500 = 0x1f4, so the line reads dword:000001f4.
    EXPECT_NE(text.find("\"DFPS\"=dword:000001f4"), std::string::npos);
}

// The file uses CRLF line ends, a comment line, a default value (@) and an uppercase hex dword,
// all forms a hand-edited file may contain.
TEST_F(RegistryStoreTest, ParsesHandWrittenRegFile) {
    QDir().mkpath(dir.filePath("sub"));
    writeFile(path(),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "; a comment\r\n"
              "[HKEY_CLASSES_ROOT\\CLSID\\{1}]\r\n"
              "@=\"Type name\"\r\n"
              "\"Count\"=dword:0000000A\r\n");
    RegistryStore s(path());
    ASSERT_EQ(s.loadError(), "");
    // The default value written as @ is read under the empty value name.
    EXPECT_EQ(s.value("HKEY_CLASSES_ROOT\\CLSID\\{1}", ""), RegValue::fromString("Type name"));
    // dword:0000000A is hex, so it reads as 10.
    EXPECT_EQ(s.value("HKEY_CLASSES_ROOT\\CLSID\\{1}", "Count")->dword, 10u);
    // subKeys lists only each child's own name, not its full path.
    EXPECT_EQ(s.subKeys("HKEY_CLASSES_ROOT\\CLSID"), std::vector<std::string>{"{1}"});
}

// A file that fails to parse must leave the store unwritable and the file byte for byte as it was.
TEST_F(RegistryStoreTest, CorruptFileIsReportedAndNeverOverwritten) {
    QDir().mkpath(dir.filePath("sub"));
    // Loading is expected to fail on the third line, the hex: value, and loadError must name that
    // line.
    const std::string garbage = "Windows Registry Editor Version 5.00\n[HKEY_X]\n\"A\"=hex:00\n";
    writeFile(path(), garbage);
    RegistryStore s(path());
    EXPECT_NE(s.loadError().find("line 3"), std::string::npos) << s.loadError();
    EXPECT_FALSE(s.writable());
    // Writes are refused and recorded in lastError, so a partly loaded store never rewrites the
    // file.
    EXPECT_FALSE(s.createKey("HKEY_X\\Y"));
    EXPECT_FALSE(s.lastError().empty());
    EXPECT_EQ(readFile(path()), garbage);
}

// Keys the .reg format cannot carry are refused on reading and on creating,
// so the store never writes a file it cannot read back.
TEST_F(RegistryStoreTest, KeysThatCannotBeReadBackAreRefused) {
    QDir().mkpath(dir.filePath("sub"));
    // Each of these key lines is rejected as a "bad key line": an empty key, names that start with
    // '-' either directly or after a backslash (a leading '-' marks a deletion in .reg files), and
    // an empty component.
    for (const char *line : {"[\\]", "[\\-foo]", "[-foo]", "[\\\\]"}) {
        const std::string text =
            std::string("Windows Registry Editor Version 5.00\n") + line + "\n\"A\"=dword:1\n";
        writeFile(path(), text);
        RegistryStore s(path());
        EXPECT_NE(s.loadError().find("bad key line"), std::string::npos) << line;
        // Even a refused file must be left untouched on disk.
        EXPECT_EQ(readFile(path()), text) << line;
    }
    ::unlink(path().c_str());
    RegistryStore s(path());
    // The same shapes are refused on creation, plus a key that holds a newline, which would split
    // its key line in two.
    for (const char *key : {"", "\\", "\\-x", "-x", "a\nb"}) {
        EXPECT_FALSE(s.createKey(key)) << key;
        EXPECT_FALSE(s.lastError().empty());
    }
    // A '-' inside a component is accepted; only a leading one is refused.
    ASSERT_TRUE(s.createKey("HKEY_LOCAL_MACHINE\\a-b"));
    ASSERT_TRUE(s.setValue("HKEY_LOCAL_MACHINE\\a-b", "V", RegValue::fromDword(3)));
    RegistryStore again(path());
    EXPECT_EQ(again.loadError(), "");
    EXPECT_EQ(again.value("HKEY_LOCAL_MACHINE\\a-b", "V")->dword, 3u);
}

// The file is written first and then made read-only, so the reopened store can load it but cannot
// replace it.
TEST_F(RegistryStoreTest, ReadOnlyFileReadsButRefusesWrites) {
    {
        RegistryStore s(path());
        ASSERT_TRUE(s.createKey("HKEY_LOCAL_MACHINE\\K"));
        ASSERT_TRUE(s.setValue("HKEY_LOCAL_MACHINE\\K", "V", RegValue::fromDword(1)));
    }
    ::chmod(path().c_str(), 0444);
    RegistryStore s(path());
    EXPECT_FALSE(s.writable());
    EXPECT_EQ(s.value("HKEY_LOCAL_MACHINE\\K", "V"), RegValue::fromDword(1));
    EXPECT_FALSE(s.setValue("HKEY_LOCAL_MACHINE\\K", "V", RegValue::fromDword(2)));
    // A fresh store confirms that the refused write left 1 on disk.
    EXPECT_EQ(RegistryStore(path()).value("HKEY_LOCAL_MACHINE\\K", "V")->dword, 1u);
}

// Two stores on one file stand for two processes. b writes after a has opened the file, and a's
// later write must still keep b's value, so a write takes in the file's current contents rather
// than only a's own view.
TEST_F(RegistryStoreTest, WriteReplacesFileAtomicallyAndMergesOtherWriters) {
    RegistryStore a(path());
    ASSERT_TRUE(a.createKey("HKEY_LOCAL_MACHINE\\K"));
    // Keep the old file open so its inode cannot be reused by the new one.
    const int oldFd = ::open(path().c_str(), O_RDONLY);
    // Records the inode of the file as a's createKey left it.
    struct stat before {};
    ::fstat(oldFd, &before);
    RegistryStore b(path());  // a second process sharing the file
    ASSERT_TRUE(b.setValue("HKEY_LOCAL_MACHINE\\K", "FromB", RegValue::fromDword(2)));
    ASSERT_TRUE(a.setValue("HKEY_LOCAL_MACHINE\\K", "FromA", RegValue::fromDword(1)));
    struct stat after {};
    ::stat(path().c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed into place
    ::close(oldFd);
    // A third store reads the merged result from disk.
    RegistryStore c(path());
    EXPECT_TRUE(c.value("HKEY_LOCAL_MACHINE\\K", "FromA").has_value());
    EXPECT_TRUE(c.value("HKEY_LOCAL_MACHINE\\K", "FromB").has_value());
    // No temporary files left behind.
    EXPECT_EQ(QDir(dir.filePath("sub")).entryList({"registry.reg.*"}, QDir::Files),
              QStringList{"registry.reg.lock"});
}

// Deleting A must remove its whole subtree, while AB, which begins with the same letter, survives.
TEST_F(RegistryStoreTest, DeleteKeyRemovesSubtreeOnly) {
    RegistryStore s(path());
    // Creating A\B\C also creates the intermediate keys A and A\B.
    ASSERT_TRUE(s.createKey("HKEY_CLASSES_ROOT\\A\\B\\C"));
    ASSERT_TRUE(s.createKey("HKEY_CLASSES_ROOT\\AB"));
    ASSERT_TRUE(s.deleteKey("HKEY_CLASSES_ROOT\\A"));
    EXPECT_FALSE(s.keyExists("HKEY_CLASSES_ROOT\\A\\B\\C"));
    EXPECT_FALSE(s.keyExists("HKEY_CLASSES_ROOT\\A"));
    EXPECT_TRUE(s.keyExists("HKEY_CLASSES_ROOT\\AB"));
}

}  // namespace
