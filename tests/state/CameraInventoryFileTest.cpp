// Camera names in the inventory file: kept as typed, whatever their letters.
#include <gtest/gtest.h>

#include "state/CameraInventoryFile.h"

namespace {

using state::CameraInventory;

CameraInventory readBack(const QByteArray &bytes) {
    CameraInventory back;
    EXPECT_TRUE(state::CameraInventoryFromBytes(bytes, back));
    return back;
}

TEST(CameraInventoryFile, NamesOutsideAsciiComeBackAsTyped) {
    for (const QString &name : {QStringLiteral("Kamera \u00c4u\u00dfen"), QStringLiteral("\u6771"),
                                QStringLiteral("Cam\u00e9ra 2"), QString(127, QChar(0x00e9))}) {
        CameraInventory records;
        records[1].Name = name;
        records[1].InUse = 1;
        EXPECT_EQ(readBack(state::CameraInventoryBytes(records))[1].Name, name)
            << name.toStdString();
    }
}

TEST(CameraInventoryFile, ALongNameIsCutOnAWholeLetter) {
    CameraInventory records;
    records[0].Name = QString(200, QChar(0x00e9));  // 400 bytes of UTF-8
    const QString back = readBack(state::CameraInventoryBytes(records))[0].Name;
    EXPECT_EQ(back, QString(127, QChar(0x00e9)));
}

// A file written by an older Windows program holds names in Latin-1.
TEST(CameraInventoryFile, ANameThatIsNoUtf8IsReadAsLatin1) {
    QByteArray file(state::kInventoryFileBytes, '\0');
    const QByteArray latin1("K\xe4mera", 6);
    file[0] = static_cast<char>(latin1.size());
    file.replace(1, latin1.size(), latin1);
    EXPECT_EQ(readBack(file)[0].Name, QStringLiteral("K\u00e4mera"));
}

}  // namespace
