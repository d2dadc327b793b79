// The information-memory editor without its window: the 91 byte values the
// grid shows, whether they hold changes not yet written to the head, and
// the question asked before those changes could be lost.
#pragma once

#include <QString>
#include <vector>

#include "InfoCells.h"

namespace cameraui {

class EpromModel {
  public:
    // Missing bytes count as 0; extra ones are not kept.
    explicit EpromModel(const std::vector<int> &bytes = {});

    const std::vector<int> &Bytes() const { return bytes_; }
    InfoCellTexts Row(int address) const { return CellTexts(bytes_.at(Index(address))); }
    int RowCount() const { return static_cast<int>(bytes_.size()); }

    // The head's own contents (after a read or a write): nothing unwritten.
    void TakeFromHead(const std::vector<int> &bytes);
    // Contents from elsewhere (a file): to be written.
    void TakeUnwritten(const std::vector<int> &bytes);
    // The operator typed text into a cell: the byte takes the value the text
    // stands for, and the row's other representations follow it. A value a
    // byte cannot hold changes nothing: false.
    bool Edit(int address, InfoColumn column, const QString &text);

    bool Unwritten() const { return unwritten_; }

  private:
    static std::size_t Index(int address) { return static_cast<std::size_t>(address); }
    void take(const std::vector<int> &bytes);

    std::vector<int> bytes_;
    bool unwritten_ = false;
};

// What is about to happen while changes are unwritten.
enum class UnwrittenPurpose { Saving, Closing };

// "Changes have not yet been written to the EEPROM!", a line feed and a
// carriage return, then the question for the purpose.
QString UnwrittenQuestion(UnwrittenPurpose purpose);

}  // namespace cameraui
