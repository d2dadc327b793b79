// The camera inventory reader ("CameraInv.bin"): any 1036 bytes or more give
// four records whose written form reads back the same, and fewer bytes are
// refused without touching the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "state/CameraInventoryFile.h"

using state::CameraInventory;
using state::kInventoryFileBytes;
using state::kInventoryNameBytes;
using state::kInventoryPositions;

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

CameraInventory sentinel() {
    CameraInventory records{};
    for (auto &r : records) {
        r.Name = QStringLiteral("untouched");
        r.Slave = r.Colour = r.Reserved = r.InUse = 9;
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    CameraInventory read = sentinel();
    const bool accepted = state::CameraInventoryFromBytes(bytes, read);
    check(accepted == (bytes.size() >= kInventoryFileBytes));
    if (!accepted) {
        check(read == sentinel());
        return 0;
    }

    for (int i = 0; i < kInventoryPositions; ++i) {
        const auto &r = read[static_cast<std::size_t>(i)];
        const qsizetype at = static_cast<qsizetype>(i) * state::kInventoryRecordBytes;
        check(r.Name.size() <= kInventoryNameBytes);
        check(r.Slave == static_cast<std::uint8_t>(bytes[at + 255]));
        check(r.Colour == static_cast<std::uint8_t>(bytes[at + 256]));
        check(r.Reserved == static_cast<std::uint8_t>(bytes[at + 257]));
        check(r.InUse == static_cast<std::uint8_t>(bytes[at + 258]));
    }

    // What the writer makes of the records reads back as they are; a name
    // longer than its slot comes back cut, on a character boundary.
    const QByteArray written = state::CameraInventoryBytes(read);
    check(written.size() == kInventoryFileBytes);
    CameraInventory back = sentinel();
    check(state::CameraInventoryFromBytes(written, back));
    for (std::size_t i = 0; i < back.size(); ++i) {
        check(back[i].Slave == read[i].Slave);
        check(back[i].Colour == read[i].Colour);
        check(back[i].InUse == read[i].InUse);
        check(back[i].Reserved == 0);
        check(read[i].Name.startsWith(back[i].Name));
        if (read[i].Name.toUtf8().size() <= kInventoryNameBytes)
            check(back[i].Name == read[i].Name);
    }
    check(state::CameraInventoryBytes(back) == written);

    // The inventory dialog's rows keep what the records say.
    const auto rows = state::RowsFromRecords(back);
    const CameraInventory rebuilt = state::RecordsFromRows(rows);
    for (std::size_t i = 0; i < back.size(); ++i) {
        if (back[i].InUse == 0) {
            check(rebuilt[i] == state::TCamInvRecord{});
            continue;
        }
        check(rebuilt[i].Name == back[i].Name);
        check(rebuilt[i].Slave == (back[i].Slave != 0 ? 1 : 0));
        check(rebuilt[i].Colour == (back[i].Colour != 0 ? 1 : 0));
        check(rebuilt[i].InUse == 1);
    }
    return 0;
}
