// Event marks handed over as text: plain frames ("5 17 40") or block and
// frame pairs ("0:5 1:17").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cadra {

struct EventMark {
    std::int32_t block = 0;  // used in block mode only
    std::int32_t frame = 0;
    bool operator==(const EventMark &) const = default;
};

// Far more marks than a recording has events, and more than a bar has
// pixels to show them apart; pieces beyond are ignored.
inline constexpr size_t kMaxEventMarks = 65536;

// Each space-separated piece read leniently as a frame (0 when not a number).
std::vector<EventMark> ParsePlainEventList(const std::string &text);

// Each piece read as "block:frame"; numbers a piece does not supply are kept
// from the piece before (0 for the first).
std::vector<EventMark> ParseBlockEventList(const std::string &text);

}  // namespace cadra
