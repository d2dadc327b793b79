/*
 * Tests the camera inventory file and the rules of the camera dialogs. WriteCameraInventory stores
 * four records of 259 bytes each: a length byte, a 254-byte name slot, then slave, colour,
 * reserved and in-use bytes. ReadCameraInventory reads them back, or reports NotFound or Failed.
 * RowsFromRecords and RecordsFromRows convert between records and the dialog's rows by position.
 * The Check functions return the message that refuses an add or a delete, or nothing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "state/CameraInventoryFile.h"

using platform::MessageKind;
using state::CameraInventory;
using state::InventoryRead;
using state::InventoryRow;

namespace {

// Records at positions 1 and 3, which are indices 0 and 2; the fields are name, slave, colour,
// reserved and in use, as ExactLayout shows.
CameraInventory PositionsOneAndThree() {
    CameraInventory inv{};
    inv[0] = {"Left head", 0, 1, 0, 1};
    inv[2] = {"Right head", 1, 0, 0, 1};
    return inv;
}

// Each test gets its own QTemporaryDir, removed with the fixture.
class InventoryFileTest : public ::testing::Test {
  protected:
    QString path() const { return dir.filePath("CameraInv.bin"); }
    QTemporaryDir dir;
};

TEST_F(InventoryFileTest, ExactLayout) {
    ASSERT_TRUE(state::WriteCameraInventory(path(), PositionsOneAndThree()));
    const std::string bytes = testsupport::readFile(path().toStdString());
    // 4 records × 259 bytes = 1036.
    ASSERT_EQ(bytes.size(), 1036u);
    // Byte 0 is the byte length of the name: 9 for "Left head".
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes.substr(1, 9), "Left head");
    EXPECT_EQ(bytes[10], 0);   // unused name bytes are zero
    EXPECT_EQ(bytes[255], 0);  // master
    EXPECT_EQ(bytes[256], 1);  // colour
    EXPECT_EQ(bytes[257], 0);
    EXPECT_EQ(bytes[258], 1);  // in use
    EXPECT_EQ(bytes[259], 0);  // position 2: empty record
    // Offset 259 + 258 = 517 is the in-use byte of the second record.
    EXPECT_EQ(bytes[259 + 258], 0);
    // The third record starts at 2 × 259 = 518.
    const std::size_t third = 2 * 259;
    EXPECT_EQ(bytes[third], 10);
    EXPECT_EQ(bytes.substr(third + 1, 10), "Right head");
    EXPECT_EQ(bytes[third + 255], 1);  // slave
    EXPECT_EQ(bytes[third + 256], 0);  // monochrome
    EXPECT_EQ(bytes[third + 258], 1);
}

TEST_F(InventoryFileTest, RoundTripWithA254CharacterName) {
    CameraInventory inv = PositionsOneAndThree();
    // 254 characters fill the name slot exactly, and a name with a non-ASCII character also
    // survives the round trip.
    inv[1] = {QString(254, QChar('n')), 1, 1, 0, 1};
    inv[3] = {QString::fromUtf8("Kamera \xc3\xa4"), 0, 0, 0, 1};
    ASSERT_TRUE(state::WriteCameraInventory(path(), inv));
    EXPECT_EQ(QFile(path()).size(), 1036);

    CameraInventory back{};
    ASSERT_EQ(state::ReadCameraInventory(path(), back), InventoryRead::Read);
    EXPECT_EQ(back, inv);
    EXPECT_EQ(back[1].Name.size(), 254);
}

TEST_F(InventoryFileTest, LongerNamesAreKeptTo254Bytes) {
    CameraInventory inv{};
    inv[0] = {QString(300, QChar('x')), 0, 0, 0, 1};
    // 253 ASCII bytes and a two-byte character: the character does not fit.
    inv[1] = {QString(253, QChar('y')) + QString::fromUtf8("\xc3\xa4"), 0, 0, 0, 1};
    ASSERT_TRUE(state::WriteCameraInventory(path(), inv));
    EXPECT_EQ(QFile(path()).size(), 1036);
    CameraInventory back{};
    ASSERT_EQ(state::ReadCameraInventory(path(), back), InventoryRead::Read);
    // 300 characters are cut to 254 bytes, and the record keeps its other fields.
    EXPECT_EQ(back[0].Name, QString(254, QChar('x')));
    EXPECT_EQ(back[0].InUse, 1);
    // 253 + 2 bytes would make 255, so the whole character is dropped rather than split.
    EXPECT_EQ(back[1].Name, QString(253, QChar('y')));
}

TEST_F(InventoryFileTest, ReservedIsWrittenZero) {
    CameraInventory inv{};
    inv[0] = {"A", 0, 0, 7, 1};
    ASSERT_TRUE(state::WriteCameraInventory(path(), inv));
    // The reserved value of 7 is written as 0 at offset 257.
    EXPECT_EQ(testsupport::readFile(path().toStdString())[257], 0);
}

TEST_F(InventoryFileTest, MissingFileIsNotFound) {
    CameraInventory inv = PositionsOneAndThree();
    // A missing file leaves the caller's records as they were.
    EXPECT_EQ(state::ReadCameraInventory(path(), inv), InventoryRead::NotFound);
    EXPECT_EQ(inv, PositionsOneAndThree());
}

TEST_F(InventoryFileTest, ShortFileIsAnErrorNotGarbageNames) {
    ASSERT_TRUE(state::WriteCameraInventory(path(), PositionsOneAndThree()));
    const std::string full = testsupport::readFile(path().toStdString());
    // An empty file, a file shorter than one record and a file one byte short all fail the same
    // way, and no record is filled in.
    for (std::size_t size : {std::size_t{0}, std::size_t{258}, std::size_t{1035}}) {
        testsupport::writeFile(path().toStdString(), full.substr(0, size));
        CameraInventory inv{};
        QString error;
        EXPECT_EQ(state::ReadCameraInventory(path(), inv, &error), InventoryRead::Failed) << size;
        EXPECT_EQ(error, "Read beyond end of file") << size;
        EXPECT_EQ(inv, CameraInventory{}) << size;
    }
}

TEST_F(InventoryFileTest, ForeignNameLengthStaysInsideItsSlot) {
    std::string bytes(1036, '\0');
    // A length byte of 255 claims more than the 254-byte slot; the read stops at the slot, so byte
    // 255 stays the slave flag.
    bytes[0] = static_cast<char>(255);
    for (int i = 1; i < 255; ++i)
        bytes[static_cast<std::size_t>(i)] = 'z';
    bytes[255] = 1;
    bytes[258] = 1;
    testsupport::writeFile(path().toStdString(), bytes);
    CameraInventory inv{};
    ASSERT_EQ(state::ReadCameraInventory(path(), inv), InventoryRead::Read);
    EXPECT_EQ(inv[0].Name, QString(254, QChar('z')));
    EXPECT_EQ(inv[0].Slave, 1);
}

TEST_F(InventoryFileTest, WriteFailureIsReported) {
    QString error;
    // The folder "no" does not exist, so the write fails and fills in the error text.
    EXPECT_FALSE(state::WriteCameraInventory(dir.filePath("no/CameraInv.bin"),
                                             PositionsOneAndThree(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(InventoryRows, RecordsInUseBecomeCheckedRowsInPositionOrder) {
    const std::vector<InventoryRow> rows = state::RowsFromRecords(PositionsOneAndThree());
    // Only records in use become rows. The position is index + 1, slave 0 reads Master, colour 1
    // reads Color, and every row comes back checked.
    EXPECT_EQ(rows, (std::vector<InventoryRow>{{"Left head", "Master", "Color", "1", true},
                                               {"Right head", "Slave", "Monochrome", "3", true}}));
}

TEST(InventoryRows, RecordsRebuiltFromRowsByPosition) {
    const std::vector<InventoryRow> rows = {{"D", "Slave", "Color", "4", false},
                                            {"B", "Master", "Monochrome", "2", true}};
    // Each row goes to the record of its position; Checked false still gives in-use 1, and
    // positions with no row stay empty.
    const CameraInventory inv = state::RecordsFromRows(rows);
    EXPECT_EQ(inv[0], state::TCamInvRecord{});
    EXPECT_EQ(inv[1], (state::TCamInvRecord{"B", 0, 0, 0, 1}));
    EXPECT_EQ(inv[2], state::TCamInvRecord{});
    EXPECT_EQ(inv[3], (state::TCamInvRecord{"D", 1, 1, 0, 1}));
    // And back: position order.
    EXPECT_EQ(state::RowsFromRecords(inv)[0].Name, "B");
}

TEST(InventoryRules, AddingARow) {
    const std::vector<InventoryRow> two = {{"A", "Master", "Color", "1", true},
                                           {"B", "Slave", "Color", "3", true}};
    const std::vector<InventoryRow> four = {{"A", "Master", "Color", "1", true},
                                            {"B", "Slave", "Color", "2", true},
                                            {"C", "Slave", "Color", "3", true},
                                            {"D", "Slave", "Color", "4", true}};
    struct Case {
        const char *what;
        std::vector<InventoryRow> rows;
        int boards;
        QString position;
        std::optional<QString> message;
    };
    // Four rows are refused whatever the board count; once the row count has reached the board
    // count, even a free position is refused, with the count in the message; a position already
    // listed is refused. Each refusal is an Information message.
    const Case cases[] = {
        {"four rows", four, 4, "1", "No more cameras can be added."},
        {"no boards", {}, 0, "1", "There are no Tarvo boards in this PC."},
        {"one board", {two[0]}, 1, "2", "There is only 1 board in this PC."},
        {"two boards", two, 2, "2", "There are only 2 boards in this PC."},
        {"position taken", two, 4, "3",
         "The camera in the selected position is alreay on the list."},
        {"free position", two, 4, "2", std::nullopt},
        {"first row", {}, 1, "1", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto refusal = state::CheckAddCamera(c.rows, c.boards, c.position);
        ASSERT_EQ(refusal.has_value(), c.message.has_value()) << c.what;
        if (refusal) {
            EXPECT_EQ(refusal->Text, *c.message) << c.what;
            EXPECT_EQ(refusal->Kind, MessageKind::Information) << c.what;
        }
    }
}

TEST(InventoryRules, PositionOneMustBeConnected) {
    const InventoryRow one{"A", "Master", "Color", "1", true};
    const InventoryRow two{"B", "Slave", "Color", "2", true};
    InventoryRow oneUnchecked = one;
    oneUnchecked.Checked = false;

    // True when a checked row sits at position 1, or when the main list already holds position
    // "1"; an unchecked row there does not count.
    EXPECT_TRUE(state::PositionOneTaken({one, two}, {}));
    EXPECT_FALSE(state::PositionOneTaken({two}, {}));
    EXPECT_FALSE(state::PositionOneTaken({oneUnchecked, two}, {}));
    // Already on the main list.
    EXPECT_TRUE(state::PositionOneTaken({two}, {"1"}));
    EXPECT_FALSE(state::PositionOneTaken({two}, {"3"}));
    EXPECT_EQ(state::kPositionOneRequired, "A camera in position 1 must always be connected");
}

TEST(InventoryRules, DeletingFromTheCameraList) {
    using state::CameraListRow;
    const CameraListRow cam1{"Tarvo", "Ready", "1"};
    const CameraListRow cam2{"Tarvo", "Ready", "2"};
    const CameraListRow video{"AVI", "File", "1"};
    const CameraListRow viewing{"Tarvo", "VIEW", "2"};
    const QString positionOne =
        "A camera in position 1 must always be connected while other cameras are connected. "
        "Please delete other cameras first then the camera in position 1.";

    // Any row that is not idle refuses the delete. These cases show a Tarvo row idle as "Ready"
    // and a video row idle as "File", so an AVI row marked Ready counts as busy.
    EXPECT_EQ(state::CheckDeleteFromCameraList({cam1, viewing}, 1),
              std::optional<QString>("Cameras must be idle to delete"));
    EXPECT_EQ(state::CheckDeleteFromCameraList({cam1, {"AVI", "Ready", "1"}}, 0),
              std::optional<QString>("Cameras must be idle to delete"));
    // Deleting index 0, the camera in position 1, is refused while another Tarvo camera is listed;
    // deleting the other camera, or a lone camera, is allowed.
    EXPECT_EQ(state::CheckDeleteFromCameraList({cam1, cam2}, 0),
              std::optional<QString>(positionOne));
    EXPECT_EQ(state::CheckDeleteFromCameraList({cam1, cam2}, 1), std::nullopt);
    EXPECT_EQ(state::CheckDeleteFromCameraList({cam1}, 0), std::nullopt);
    // A video row does not keep position 1 from being deleted, and a video
    // row in "position" 1 is not a camera.
    EXPECT_EQ(state::CheckDeleteFromCameraList({cam1, video}, 0), std::nullopt);
    EXPECT_EQ(state::CheckDeleteFromCameraList({video, cam2}, 0), std::nullopt);

    // The confirmation text names the camera.
    EXPECT_EQ(state::DeleteConfirmationText("Left head"), "Delete Left head, are you sure?");
}

}  // namespace
