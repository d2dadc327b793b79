#include "model/EventList.h"

#include "common/TextNumbers.h"

namespace cadra {

std::vector<EventMark> ParsePlainEventList(const std::string &text) {
    std::vector<EventMark> marks;
    for (const auto &piece : SplitRuns(text, ' '))
        marks.push_back({0, ReadLeadingInt(piece)});
    return marks;
}

std::vector<EventMark> ParseBlockEventList(const std::string &text) {
    std::vector<EventMark> marks;
    EventMark last;
    for (const auto &piece : SplitRuns(text, ' ')) {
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
        marks.push_back(last);
    }
    return marks;
}

}  // namespace cadra
