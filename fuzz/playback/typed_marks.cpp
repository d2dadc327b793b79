// The marks typed into MarkinEdit and Markoutedit: any text against any
// slider bounds gives a mark or a reason, never undefined arithmetic; with
// bounds the slider can hold, an accepted mark lies in the range on its side
// of the other mark, and a text is refused exactly when it is no whole
// 32-bit number in the range.
//
// Input: four little-endian 32-bit numbers (BegFrame, EndFrame, SubBegFrame,
// SubEndFrame), one byte choosing the mark (even: in, odd: out), then the
// typed text in UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "playback/PlaybackArithmetic.h"

using playback::MarkBounds;
using playback::TypedMark;
using playback::TypedMarkError;

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

std::int32_t readInt(const std::uint8_t *p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    std::int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

bool digitsAndMinus(const QString &text) {
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'-')
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 17)
        return 0;
    const MarkBounds b{readInt(data), readInt(data + 4), readInt(data + 8), readInt(data + 12)};
    const bool in = (data[16] & 1) == 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 17), static_cast<qsizetype>(size - 17));
    const TypedMark mark = in ? playback::TypedMarkIn(text, b) : playback::TypedMarkOut(text, b);

    // The reason follows the text alone, and the message names it.
    check((mark.error == TypedMarkError::NotWholeNumber) == !digitsAndMinus(text));
    bool parsed = false;
    const qlonglong value = text.toLongLong(&parsed, 10);
    const bool whole32 = digitsAndMinus(text) && parsed && value >= INT32_MIN && value <= INT32_MAX;
    if (mark.error == TypedMarkError::NotAnInteger)
        check(!whole32);
    if (mark.error == TypedMarkError::None || mark.error == TypedMarkError::OutOfRange)
        check(whole32);
    if (mark.error == TypedMarkError::OutOfRange)
        check(value < b.beg || value > b.end);
    if (mark.error != TypedMarkError::None)
        check(!playback::TypedMarkMessage(mark.error, text).isEmpty());

    // Bounds of a slider: beg <= subBeg < subEnd <= end.
    const bool sliderBounds = b.beg <= b.subBeg && b.subBeg < b.subEnd && b.subEnd <= b.end;
    if (mark.error == TypedMarkError::None && sliderBounds) {
        check(mark.frame >= b.beg && mark.frame <= b.end);
        if (in)
            check(mark.frame < b.subEnd && (mark.frame == value || mark.frame == b.subEnd - 1));
        else
            check(mark.frame > b.subBeg && (mark.frame == value || mark.frame == b.subBeg + 1));
    }
    // The marks taken from the current frame stay on their side too.
    const std::int32_t current = static_cast<std::int32_t>(value);
    if (sliderBounds) {
        check(playback::MarkInFromCurrent(current, b.subEnd) < b.subEnd);
        check(playback::MarkOutFromCurrent(current, b.subBeg) > b.subBeg);
    } else {
        playback::MarkInFromCurrent(current, b.subEnd);
        playback::MarkOutFromCurrent(current, b.subBeg);
    }
    return 0;
}
