// The event list texts of SetEventFrameList and SetEventFrameList2: one mark
// per space-separated piece up to the bound, each read as its piece says,
// and the marks written back as text read back to the same marks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "common/TextNumbers.h"
#include "model/EventList.h"

using namespace cadra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const auto pieces = SplitRuns(text, ' ');
    const size_t expected = std::min(pieces.size(), kMaxEventMarks);

    const auto plain = ParsePlainEventList(text);
    FUZZ_CHECK(plain.size() == expected);
    std::string written;
    for (size_t i = 0; i < plain.size(); ++i) {
        FUZZ_CHECK(plain[i].block == 0);
        FUZZ_CHECK(plain[i].frame == ReadLeadingInt(pieces[i]));
        written += std::to_string(plain[i].frame) + " ";
    }
    FUZZ_CHECK(ParsePlainEventList(written) == plain);

    const auto pairs = ParseBlockEventList(text);
    FUZZ_CHECK(pairs.size() == expected);
    written.clear();
    for (size_t i = 0; i < pairs.size(); ++i) {
        // A piece that reads no block number keeps the previous mark whole.
        size_t pos = 0;
        if (!ReadInt(pieces[i], pos))
            FUZZ_CHECK(pairs[i] == (i == 0 ? EventMark{} : pairs[i - 1]));
        written += std::to_string(pairs[i].block) + ":" + std::to_string(pairs[i].frame) + "  ";
    }
    FUZZ_CHECK(ParseBlockEventList(written) == pairs);
    return 0;
}
