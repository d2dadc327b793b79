/*
 * Converts the camera inventory between a fixed-size byte image and in-memory records, and between
 * those records and the rows the camera lists show. Each record slot holds a name-length byte
 * followed by the name bytes, with the slave, colour, reserved and in-use flags at offsets 255 to
 * 258. File reading and writing go through the same byte converters, so files and buffers share
 * one layout. Slot index i maps to position text i+1. The Check functions apply the list rules and
 * return the message to show, or nothing when the action may proceed.
 */
#include "CameraInventoryFile.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace state {

namespace {

const QString kCameraType = QStringLiteral("Tarvo");

// A null pointer means the caller wants no text, and the result code alone reports the failure.
void SetError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

// UTF-8 bytes of a name, cut to the slot without splitting a character.
QByteArray NameBytes(const QString &name) {
    QByteArray bytes = name.toUtf8();
    if (bytes.size() <= kInventoryNameBytes)
        return bytes;
    // Start at the first byte past the slot. If it continues a character that began inside the
    // slot, back up to that character's lead byte and drop the character whole. With a two-byte
    // character whose lead is the slot's last byte, cut moves back by one.
    qsizetype cut = kInventoryNameBytes;
    // Continuation bytes are 10xxxxxx: back up to the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

// A name as typed: UTF-8 as this console writes it; bytes that are no UTF-8
// (a file written by an older Windows program) are read as Latin-1 rather
// than shown as replacement characters.
QString NameFromBytes(const QByteArray &bytes) {
    // hasError is checked after the whole name is decoded, so one bad byte sends the entire name
    // to Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString name = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : name;
}

}  // namespace

bool CameraInventoryFromBytes(const QByteArray &data, CameraInventory &records) {
    // A short buffer returns false before any record is touched, so records keeps what it held.
    if (data.size() < kInventoryFileBytes)
        return false;
    for (int i = 0; i < kInventoryPositions; ++i) {
        const qsizetype at = static_cast<qsizetype>(i) * kInventoryRecordBytes;
        TCamInvRecord &r = records[static_cast<std::size_t>(i)];
        // A length beyond the slot can only come from a foreign file: keep
        // to the slot rather than reading the flags as characters.
        const int length = std::min<int>(static_cast<unsigned char>(data[at]), kInventoryNameBytes);
        r.Name = NameFromBytes(data.mid(at + 1, length));
        r.Slave = static_cast<std::uint8_t>(data[at + 255]);
        r.Colour = static_cast<std::uint8_t>(data[at + 256]);
        r.Reserved = static_cast<std::uint8_t>(data[at + 257]);
        r.InUse = static_cast<std::uint8_t>(data[at + 258]);
    }
    return true;
}

QByteArray CameraInventoryBytes(const CameraInventory &records) {
    // The buffer starts zeroed, so bytes past each name and every unused slot are written as
    // zeros.
    QByteArray data(kInventoryFileBytes, '\0');
    for (int i = 0; i < kInventoryPositions; ++i) {
        const qsizetype at = static_cast<qsizetype>(i) * kInventoryRecordBytes;
        const TCamInvRecord &r = records[static_cast<std::size_t>(i)];
        const QByteArray name = NameBytes(r.Name);
        // The length byte counts UTF-8 bytes, not characters, and NameBytes keeps it within the
        // slot.
        data[at] = static_cast<char>(name.size());
        data.replace(at + 1, name.size(), name);
        data[at + 255] = static_cast<char>(r.Slave);
        data[at + 256] = static_cast<char>(r.Colour);
        // The reserved byte is written as 0 whatever r.Reserved holds.
        data[at + 257] = 0;
        data[at + 258] = static_cast<char>(r.InUse);
    }
    return data;
}

InventoryRead ReadCameraInventory(const QString &path, CameraInventory &records, QString *error) {
    QFile file(path);
    if (!file.exists())
        return InventoryRead::NotFound;
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, file.errorString());
        return InventoryRead::Failed;
    }
    // At most kInventoryFileBytes are read: a shorter file fails here, and bytes beyond that size
    // are ignored.
    if (!CameraInventoryFromBytes(file.read(kInventoryFileBytes), records)) {
        SetError(error, QStringLiteral("Read beyond end of file"));
        return InventoryRead::Failed;
    }
    return InventoryRead::Read;
}

bool WriteCameraInventory(const QString &path, const CameraInventory &records, QString *error) {
    const QByteArray data = CameraInventoryBytes(records);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed open, short write or commit leaves
    // any earlier file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        SetError(error, file.errorString());
        return false;
    }
    return true;
}

std::vector<InventoryRow> RowsFromRecords(const CameraInventory &records) {
    std::vector<InventoryRow> rows;
    for (int i = 0; i < kInventoryPositions; ++i) {
        const TCamInvRecord &r = records[static_cast<std::size_t>(i)];
        // Unused slots give no row. A row's position is its slot index plus one, so slot 0 shows
        // as "1".
        if (r.InUse == 0)
            continue;
        rows.push_back({r.Name, r.Slave != 0 ? QStringLiteral("Slave") : QStringLiteral("Master"),
                        r.Colour != 0 ? QStringLiteral("Color") : QStringLiteral("Monochrome"),
                        QString::number(i + 1), true});
    }
    return rows;
}

CameraInventory RecordsFromRows(const std::vector<InventoryRow> &rows) {
    CameraInventory records{};
    for (int position = 1; position <= kInventoryPositions; ++position) {
        for (const InventoryRow &row : rows) {
            // Positions are compared as text: a row with "3" fills slot 2, and a row whose
            // position is outside the range or not written as a plain number fills nothing.
            if (row.Position != QString::number(position))
                continue;
            TCamInvRecord &r = records[static_cast<std::size_t>(position - 1)];
            r.Name = row.Name;
            // Anything other than Master counts as slave, while only Color counts as colour.
            r.Slave = row.Setup != QStringLiteral("Master") ? 1 : 0;
            r.Colour = row.Colour == QStringLiteral("Color") ? 1 : 0;
            r.Reserved = 0;
            r.InUse = 1;
            // The first row for a position wins; later rows naming the same position are skipped.
            break;
        }
    }
    return records;
}

std::optional<RuleMessage> CheckAddCamera(const std::vector<InventoryRow> &rows, int boardCount,
                                          const QString &chosenPosition) {
    using platform::MessageKind;
    const auto rowCount = static_cast<int>(rows.size());
    if (rowCount >= kInventoryPositions)
        return RuleMessage{MessageKind::Information,
                           QStringLiteral("No more cameras can be added.")};
    if (boardCount == 0)
        return RuleMessage{MessageKind::Information,
                           QStringLiteral("There are no Tarvo boards in this PC.")};
    // Checks run in order, so a full list is reported before the board count. With 2 boards and 2
    // rows the plural sentence is returned; with 1 board, the singular one.
    if (rowCount >= boardCount) {
        const QString text =
            boardCount == 1
                ? QStringLiteral("There is only %1 board in this PC.").arg(boardCount)
                : QStringLiteral("There are only %1 boards in this PC.").arg(boardCount);
        return RuleMessage{MessageKind::Information, text};
    }
    for (const InventoryRow &row : rows) {
        // Positions are compared as text, so chosenPosition must be written the way the rows write
        // it.
        if (row.Position == chosenPosition)
            return RuleMessage{
                MessageKind::Information,
                QStringLiteral("The camera in the selected position is alreay on the list.")};
    }
    return std::nullopt;
}

bool PositionOneTaken(const std::vector<InventoryRow> &dialogRows,
                      const std::vector<QString> &mainListPositions) {
    const QString one = QStringLiteral("1");
    // Dialog rows count only when checked, but any main-list entry at position 1 counts.
    for (const InventoryRow &row : dialogRows)
        if (row.Checked && row.Position == one)
            return true;
    for (const QString &position : mainListPositions)
        if (position == one)
            return true;
    return false;
}

std::optional<QString> CheckDeleteFromCameraList(const std::vector<CameraListRow> &rows,
                                                 int selectedRow) {
    // Any row that is not idle blocks deletion, whatever is selected: rows of the camera type must
    // read Ready, and all other rows File.
    for (const CameraListRow &row : rows) {
        const bool idle = row.Type == kCameraType ? row.Status == QStringLiteral("Ready")
                                                  : row.Status == QStringLiteral("File");
        if (!idle)
            return QStringLiteral("Cameras must be idle to delete");
    }
    if (selectedRow < 0 || selectedRow >= static_cast<int>(rows.size()))
        return std::nullopt;
    const CameraListRow &selected = rows[static_cast<std::size_t>(selectedRow)];
    if (selected.Type != kCameraType || selected.Position != QStringLiteral("1"))
        return std::nullopt;
    // Only other rows of the camera type block deleting the camera in position 1; rows of other
    // types do not.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (i != selectedRow && rows[static_cast<std::size_t>(i)].Type == kCameraType)
            return QStringLiteral(
                "A camera in position 1 must always be connected while other cameras are "
                "connected. Please delete other cameras first then the camera in position 1.");
    }
    return std::nullopt;
}

// A name "Cam 2" gives "Delete Cam 2, are you sure?".
QString DeleteConfirmationText(const QString &name) {
    return QStringLiteral("Delete ") + name + QStringLiteral(", are you sure?");
}

}  // namespace state
