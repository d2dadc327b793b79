// The camera inventory: which head sits on which board, its name, master or
// slave, colour or monochrome. Kept in "CameraInv.bin" in the program folder,
// and the rules the inventory dialog and the camera list apply to it.
//
// "CameraInv.bin" is 1036 bytes without header: four 259-byte records in
// position order, each a name (length byte 0..254, then 254 characters), the
// slave flag, the colour flag, a reserved byte written 0 and the in-use flag.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/MessageBox.h"

namespace state {

inline constexpr int kInventoryPositions = 4;
inline constexpr int kInventoryNameBytes = 254;
inline constexpr int kInventoryRecordBytes = 259;
inline constexpr int kInventoryFileBytes = kInventoryPositions * kInventoryRecordBytes;

// One position's record; record i describes position i + 1.
struct TCamInvRecord {
    QString Name;
    std::uint8_t Slave = 0;     // 1 = "Slave", 0 = "Master"
    std::uint8_t Colour = 0;    // 1 = "Color", 0 = "Monochrome"
    std::uint8_t Reserved = 0;  // always written 0
    std::uint8_t InUse = 0;     // 1 = a camera is assigned to the position
    bool operator==(const TCamInvRecord &) const = default;
};

using CameraInventory = std::array<TCamInvRecord, kInventoryPositions>;

enum class InventoryRead { Read, NotFound, Failed };

// The four records in the first 1036 bytes of data; false, leaving the
// records as they were, when data is shorter. Names are read as UTF-8, or
// as Latin-1 when they are no UTF-8.
bool CameraInventoryFromBytes(const QByteArray &data, CameraInventory &records);

// The 1036 bytes of the file for the four records. Names are stored as UTF-8
// and kept to 254 bytes, cut on a character boundary.
QByteArray CameraInventoryBytes(const CameraInventory &records);

// Reads the four records. A missing file is NotFound; a file shorter than
// 1036 bytes, or one that cannot be read, is Failed with the reason in
// error, and leaves the records as they were.
InventoryRead ReadCameraInventory(const QString &path, CameraInventory &records,
                                  QString *error = nullptr);

// Writes the four records, replacing the file atomically. Names are stored
// as UTF-8 and kept to 254 bytes, cut on a character boundary.
bool WriteCameraInventory(const QString &path, const CameraInventory &records,
                          QString *error = nullptr);

// A row of the inventory dialog's list.
struct InventoryRow {
    QString Name;
    QString Setup;     // "Master" / "Slave"
    QString Colour;    // "Color" / "Monochrome"
    QString Position;  // "1".."4"
    bool Checked = false;
    bool operator==(const InventoryRow &) const = default;
};

// Rows of the records in use, in position order, each checked.
std::vector<InventoryRow> RowsFromRecords(const CameraInventory &records);

// Records rebuilt from the list: the row whose position is n fills record
// n - 1; positions without a row are cleared.
CameraInventory RecordsFromRows(const std::vector<InventoryRow> &rows);

struct RuleMessage {
    platform::MessageKind Kind;
    QString Text;
    bool operator==(const RuleMessage &) const = default;
};

// "&Add": the message that refuses adding a row for chosenPosition, if any.
std::optional<RuleMessage> CheckAddCamera(const std::vector<InventoryRow> &rows, int boardCount,
                                          const QString &chosenPosition);

// "Connect Selected Cameras": position 1 must be taken by a checked dialog
// row or by a row already on the main camera list.
bool PositionOneTaken(const std::vector<InventoryRow> &dialogRows,
                      const std::vector<QString> &mainListPositions);
inline const QString kPositionOneRequired =
    QStringLiteral("A camera in position 1 must always be connected");

// A row of the main camera list as far as the delete rules need it.
struct CameraListRow {
    QString Type;    // "Tarvo" for a camera
    QString Status;  // "Ready", "File", ...
    QString Position;
};

// Main list "Delete Sel": the message that refuses deleting the selected
// row, if any.
std::optional<QString> CheckDeleteFromCameraList(const std::vector<CameraListRow> &rows,
                                                 int selectedRow);

// The confirmation asked before a row is deleted from the main list.
QString DeleteConfirmationText(const QString &name);

inline const QString kInventoryMissingQuestion = QStringLiteral(
    "The camera inventory list file cannot be found, would you like to create a new one?");

}  // namespace state
