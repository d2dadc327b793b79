// The DAC file reader ("DefaultDac1280.bin", "DefaultDac512.bin"), for the
// entry counts of both models. A file is taken exactly when it holds the
// entries and its full scale and values are usable numbers; a refused file
// shows one error and leaves no table. A taken table gives codes inside the
// DAC range and reads back the same from the bytes the writer makes of it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "camera/BinaryFields.h"
#include "camera/DacTable.h"
#include "platform/MessageBox.h"

using camera::DacEntry;
using camera::DacTable;

namespace {

int errorsShown = 0;

void check(bool holds) {
    if (!holds)
        std::abort();
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameEntries(const std::vector<DacEntry> &a, const std::vector<DacEntry> &b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Name != b[i].Name || a[i].Kind != b[i].Kind ||
            !sameBits(a[i].LowLimit, b[i].LowLimit) || !sameBits(a[i].HighLimit, b[i].HighLimit) ||
            !sameBits(a[i].Value, b[i].Value))
            return false;
    }
    return true;
}

// What the reader must decide, stated on its own.
bool usable(const QByteArray &bytes, int entries) {
    if (bytes.size() < camera::kDacHeaderBytes + qsizetype{entries} * camera::kDacEntryBytes)
        return false;
    const double fullScale = camera::DoubleAt(bytes, 0);
    if (!std::isfinite(fullScale) || fullScale <= 0)
        return false;
    for (int i = 0; i < entries; ++i)
        if (!std::isfinite(camera::DoubleAt(
                bytes, camera::kDacHeaderBytes + qsizetype{i} * camera::kDacEntryBytes + 272)))
            return false;
    return true;
}

void checkCodes(const DacTable &table, int entries) {
    camera::DacGeometry g = camera::InitialDacGeometry();
    for (int channels : {10, entries}) {
        g.DacChannels = channels;
        g.DacChips = (channels + g.DacPerChip - 1) / g.DacPerChip;
        for (int channel = -1; channel <= entries + 1; ++channel) {
            const int code = table.DacCode(channel, g);
            check(code >= 0 && code < g.DacLevels);
        }
        for (int k = 0; k < g.DacPerChip; ++k) {
            const std::uint64_t word = camera::DacChainWord(k, table, g);
            // Every chip's word carries the channel address k + 1.
            for (int c = 0; c < g.DacChips; ++c)
                check(((word >> (16 * c + 12)) & 0xF) == static_cast<std::uint64_t>(k + 1));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    platform::SetMessageResponder([](const platform::MessageRequest &box) {
        check(box.kind == platform::MessageKind::Error);
        ++errorsShown;
        return platform::MessageAnswer::Ok;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (int entries : {10, 14}) {
        errorsShown = 0;
        DacTable table;
        const bool taken = table.LoadDacBytes(bytes, QStringLiteral("Dac.bin"), entries);
        check(taken == usable(bytes, entries));
        check(table.DacLoaded() && table.Available() == taken);
        // Asked again, the table answers the same without reading or
        // reporting anything.
        check(table.LoadDacBytes(QByteArray(), QStringLiteral("Dac.bin"), entries) == taken);
        if (!taken) {
            check(errorsShown == 1);
            check(table.Entries().empty());
            check(table.DacCode(0, camera::InitialDacGeometry()) == 0);
            continue;
        }
        check(errorsShown == 0);
        check(static_cast<int>(table.Entries().size()) == entries);
        checkCodes(table, entries);

        const QByteArray written = camera::DacFileBytes(table.DacFullScale(), table.Entries());
        check(written.size() ==
              camera::kDacHeaderBytes + qsizetype{entries} * camera::kDacEntryBytes);
        DacTable back;
        check(back.LoadDacBytes(written, QStringLiteral("Dac.bin"), entries));
        check(sameBits(back.DacFullScale(), table.DacFullScale()));
        check(sameEntries(back.Entries(), table.Entries()));
        check(camera::DacFileBytes(back.DacFullScale(), back.Entries()) == written);
    }
    return 0;
}
