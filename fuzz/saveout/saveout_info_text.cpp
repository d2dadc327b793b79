// The frame numbering and the frame rate read from the information text
// beside an opened AVI. Properties: any bytes and any frame count are read
// without a fault; a start frame taken leaves the last frame (start + count
// - 1) and the end frame after it within 32 bits, and comes only with a
// positive count; a frame rate taken is from 1 to 1,000,000.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "saveout/InfoTextFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 4)
        return 0;
    std::int32_t count = 0;
    std::memcpy(&count, data, 4);
    const QByteArray text(reinterpret_cast<const char *>(data + 4),
                          static_cast<qsizetype>(size - 4));
    const std::optional<std::int32_t> start = saveout::InfoTextStartFrame(text, count);
    if (start) {
        const std::int64_t end = std::int64_t{*start} + count;
        if (count <= 0 || end > std::numeric_limits<std::int32_t>::max())
            std::abort();
    }
    if (const std::optional<std::int32_t> rate = saveout::InfoTextFrameRate(text))
        if (*rate < 1 || *rate > 1000000)
            std::abort();
    return 0;
}
