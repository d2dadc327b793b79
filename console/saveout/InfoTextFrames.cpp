/*
 * Reads numbers back out of an information text. One helper matches a single "Name: number" field
 * on a line, and the two readers go through the text split at LF. Lines ended by CR LF still
 * match, because the helper trims the number. The start reader pairs the first Start Frame with
 * the first End Frame found after it.
 */
#include "InfoTextFrames.h"

#include <QList>
#include <limits>

namespace saveout {

namespace {

// The whole number after "Name<blanks>:" on a line, if the line is that field.
std::optional<std::int64_t> fieldNumber(const QByteArray &line, const QByteArray &name) {
    if (!line.startsWith(name))
        return std::nullopt;
    // The name must begin the line, and blanks before the colon are trimmed, so the padded label
    // "Start Frame          : 12" matches. "Start Frames: 3" is refused, because its rest "s: 3"
    // does not start with ':'.
    const QByteArray rest = line.mid(name.size()).trimmed();
    if (!rest.startsWith(':'))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = rest.mid(1).trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int32_t> InfoTextStartFrame(const QByteArray &text, std::int32_t frameCount) {
    std::optional<std::int64_t> start;
    for (const QByteArray &line : text.split('\n')) {
        // Until a Start Frame is found, each line is only tested for it. Later Start Frame lines
        // are ignored.
        if (!start) {
            start = fieldNumber(line, "Start Frame");
            continue;
        }
        const std::optional<std::int64_t> end = fieldNumber(line, "End Frame");
        if (!end)
            continue;
        constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
        // Example: start 100, end 199 and frameCount 100 gives 199 - 100 + 1 = 100, so the result
        // is 100. The 64-bit values keep the subtraction from overflowing. A mismatch ends the
        // search instead of trying a later End Frame.
        if (frameCount <= 0 || *start < lowest || *end > highest - 1 ||
            *end - *start + 1 != frameCount)
            return std::nullopt;
        return static_cast<std::int32_t>(*start);
    }
    return std::nullopt;
}

std::optional<std::int32_t> InfoTextFrameRate(const QByteArray &text) {
    constexpr std::int64_t kHighestRate = 1000000;
    for (const QByteArray &line : text.split('\n')) {
        const std::optional<std::int64_t> rate = fieldNumber(line, "Frame Rate");
        if (!rate)
            continue;
        // Only the first Frame Rate line counts; a value outside the range ends the search with
        // nothing.
        if (*rate < 1 || *rate > kHighestRate)
            return std::nullopt;
        return static_cast<std::int32_t>(*rate);
    }
    return std::nullopt;
}

}  // namespace saveout
