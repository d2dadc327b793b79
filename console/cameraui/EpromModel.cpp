/*
 * Holds the editor's bytes at the head's memory size, each cut to 8 bits, together with a flag for
 * values not yet written.
 */
#include "EpromModel.h"

#include "camera/HeadProtocol.h"

namespace cameraui {

EpromModel::EpromModel(const std::vector<int> &bytes)
    : bytes_(static_cast<std::size_t>(camera::kInfoMemorySize), 0) {
    take(bytes);
}

void EpromModel::take(const std::vector<int> &bytes) {
    for (std::size_t i = 0; i < bytes_.size(); ++i)
        bytes_[i] = i < bytes.size() ? bytes[i] & 0xFF : 0;
}

void EpromModel::TakeFromHead(const std::vector<int> &bytes) {
    take(bytes);
    unwritten_ = false;
}

void EpromModel::TakeUnwritten(const std::vector<int> &bytes) {
    take(bytes);
    unwritten_ = true;
}

bool EpromModel::Edit(int address, InfoColumn column, const QString &text) {
    const std::optional<int> value = CellValue(column, text);
    if (!value)
        return false;
    // at throws std::out_of_range for an address outside the grid. A refused value returns before
    // the flag changes.
    bytes_.at(Index(address)) = *value;
    unwritten_ = true;
    return true;
}

QString UnwrittenQuestion(UnwrittenPurpose purpose) {
    return QStringLiteral("Changes have not yet been written to the EEPROM!\n\r") +
           (purpose == UnwrittenPurpose::Saving
                ? QStringLiteral("Do you want to write the changes before saving?")
                : QStringLiteral("Do you want to write the changes before closing?"));
}

}  // namespace cameraui
