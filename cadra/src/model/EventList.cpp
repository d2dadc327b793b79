/*
 * Splits event-list text at spaces into marks, up to kMaxEventMarks of them.
 */
#include "model/EventList.h"

#include "common/TextNumbers.h"

namespace cadra {

std::vector<EventMark> ParsePlainEventList(const std::string &text) {
    std::vector<EventMark> marks;
    ForEachPiece(text, ' ', [&](std::string_view piece) {
        marks.push_back({0, ReadLeadingInt(piece)});
        // Returning false once kMaxEventMarks marks are held ends the reading.
        return marks.size() < kMaxEventMarks;
    });
    return marks;
}

std::vector<EventMark> ParseBlockEventList(const std::string &text) {
    std::vector<EventMark> marks;
    EventMark last;
    ForEachPiece(text, ' ', [&](std::string_view piece) {
        // Like "%d:%d": stops at the first part that does not match.
        size_t pos = 0;
        if (auto block = ReadInt(piece, pos)) {
            last.block = *block;
            if (pos < piece.size() && piece[pos] == ':') {
                ++pos;
                if (auto frame = ReadInt(piece, pos))
                    last.frame = *frame;
            }
        }
        // Every piece adds a mark, number or not: "0:5 x 1" gives (0,5), (0,5), (1,5).
        marks.push_back(last);
        return marks.size() < kMaxEventMarks;
    });
    return marks;
}

}  // namespace cadra
