// Camera Info Files: what the console writes, and what it refuses to read.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>

#include "cameraui/CifFile.h"

namespace {

// Each of the 91 values is (a * 37 + 11) & 0xFF, so every one lies in 0..255. For example, a = 1
// gives 48 (0x30). Setting the first value to 0 and the last to 255 makes the round trip cover
// both ends of the range.
std::vector<int> sampleMemory() {
    std::vector<int> bytes(91);
    for (int a = 0; a < 91; ++a)
        bytes[static_cast<std::size_t>(a)] = (a * 37 + 11) & 0xFF;
    bytes[0] = 0;
    bytes[90] = 255;
    return bytes;
}

// Writes v little-endian over the four bytes starting at offset. It grows nothing, so offset + 3
// must already lie inside data. The damage cases use it to plant a wrong count or an out-of-range
// value in an otherwise well-formed file.
void putUint32(QByteArray &data, int offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The layout is a 32-bit count of 91 (0x5b) followed by 91 32-bit values: 4 + 91 * 4 = 368 bytes.
// At offset 4 sits value 0, at offset 8 sits 48, and the last four bytes hold the forced 255.
TEST(CifFile, IsACountOf91AndOneLittleEndianValuePerByte) {
    const QByteArray data = cameraui::CifBytes(sampleMemory());
    ASSERT_EQ(data.size(), 368);
    EXPECT_EQ(data.left(4), QByteArray::fromHex("5b000000"));
    EXPECT_EQ(data.mid(4, 8), QByteArray::fromHex("0000000030000000"));
    EXPECT_EQ(data.right(4), QByteArray::fromHex("ff000000"));
}

// The same 368 bytes must reach the disk and come back as equal ints. So SaveCif and LoadCif add
// no header or padding of their own.
TEST(CifFile, ASavedFileIs368BytesAndLoadsBackUnchanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("head.CIF");
    QString error;
    ASSERT_TRUE(cameraui::SaveCif(path, sampleMemory(), error)) << error.toStdString();
    EXPECT_EQ(QFile(path).size(), 368);
    const auto loaded = cameraui::LoadCif(path, error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_EQ(*loaded, sampleMemory());
}

// name becomes the instance's test name, apply damages a freshly built file in place, and reason
// is the exact message the refusal must carry.
struct Damage {
    const char *name;
    std::function<void(QByteArray &)> apply;
    const char *reason;
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

// The content fault is checked twice, once parsed from memory and once loaded from disk. Both must
// give the same message, so LoadCif reports format faults in ParseCif's words.
TEST_P(DamagedFile, IsRefusedWithTheReason) {
    QByteArray data = cameraui::CifBytes(sampleMemory());
    GetParam().apply(data);
    QString error;
    EXPECT_FALSE(cameraui::ParseCif(data, error));
    EXPECT_EQ(error, QString::fromLatin1(GetParam().reason));

    QTemporaryDir dir;
    QFile file(dir.filePath("bad.CIF"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QString fileError;
    EXPECT_FALSE(cameraui::LoadCif(file.fileName(), fileError));
    EXPECT_EQ(fileError, error);
}

// Sizes are judged before the count: empty, one byte short and 368 + 4 = 372 all give the size
// message. Offset 4 + 4 * 7 is the value of byte 7 and 4 + 4 * 90 is the last value. 0xFFFFFFFF is
// quoted as 4294967295, so values are read unsigned.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(Damage{"Empty", [](QByteArray &d) { d.clear(); },
                             "It holds 0 bytes; a Camera Info File holds 368."},
                      Damage{"OneByteShort", [](QByteArray &d) { d.chop(1); },
                             "It holds 367 bytes; a Camera Info File holds 368."},
                      Damage{"OneValueLong", [](QByteArray &d) { d.append(4, '\0'); },
                             "It holds 372 bytes; a Camera Info File holds 368."},
                      Damage{"CountNot91", [](QByteArray &d) { putUint32(d, 0, 90); },
                             "It claims 90 values; a Camera Info File holds 91."},
                      Damage{"ValueOver255", [](QByteArray &d) { putUint32(d, 4 + 4 * 7, 256); },
                             "The value of byte 7 is 256, not 0..255."},
                      Damage{"NegativeValue",
                             [](QByteArray &d) { putUint32(d, 4 + 4 * 90, 0xFFFFFFFFu); },
                             "The value of byte 90 is 4294967295, not 0..255."}),
    [](const auto &info) { return std::string(info.param.name); });

// Here the file itself cannot be read, either because it is absent or because the path is a
// folder, so only a non-empty message is required rather than fixed text.
TEST(CifFile, AnUnreadableFileIsRefusedWithTheSystemsReason) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(cameraui::LoadCif(dir.filePath("missing.CIF"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(cameraui::LoadCif(dir.path(), error)) << "a folder is no file";
    EXPECT_FALSE(error.isEmpty());
}

TEST(CifFile, AFailedSaveSaysWhy) {
    QTemporaryDir dir;
    QString error;
    // The parent folders do not exist, and the save must fail with a reason rather than create
    // them.
    EXPECT_FALSE(cameraui::SaveCif(dir.filePath("no/such/folder/head.CIF"), sampleMemory(), error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
