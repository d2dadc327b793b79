/*
 * Holds pure helpers for the controller: playback stepping, reading the play rate, the mark rules
 * and the texts of the information fields. A typed mark passes through readTypedMark, which checks
 * the characters, then the 32-bit integer form, then the slider's range. TypedMarkIn and
 * TypedMarkOut then pull an accepted mark to its own side of the other mark. Frame arithmetic is
 * done in 64 bits and brought back to 32 through frameAt, so a mark next to a 32-bit limit
 * saturates instead of wrapping.
 */
#include "PlaybackArithmetic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "FrameInfoText.h"

namespace playback {

namespace {

constexpr int kFileSizeDigits = 5;

// A frame number one past a mark, kept within 32 bits.
std::int32_t frameAt(std::int64_t frame) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        frame, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
constexpr int kMsSignificantDigits = 7;
constexpr int kMsDecimals = 2;

// A text of digits and "-" as a 32-bit integer: one leading "-" at most and
// at least one digit; no value outside the 32-bit range.
bool readInteger(const QString &text, std::int32_t &value) {
    bool ok = false;
    // toLongLong refuses a lone "-", "--5", "5-" and empty text, all of which pass the character
    // check.
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok)
        return false;
    // A value that fits 64 bits but not 32, such as 3000000000, is refused here instead of being
    // truncated.
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool onlyDigitsAndMinus(const QString &text) {
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'-')
            return false;
    return true;
}

// Reads a typed mark and checks it against the range; the caller moves an
// accepted mark past the other one.
TypedMark readTypedMark(const QString &text, const MarkBounds &bounds) {
    // The characters are checked first, so "5a" reports NotWholeNumber while "5-" reports
    // NotAnInteger.
    if (!onlyDigitsAndMinus(text))
        return {TypedMarkError::NotWholeNumber, 0};
    std::int32_t v = 0;
    if (!readInteger(text, v))
        return {TypedMarkError::NotAnInteger, 0};
    if (v < bounds.beg || v > bounds.end)
        return {TypedMarkError::OutOfRange, 0};
    return {TypedMarkError::None, v};
}

}  // namespace

std::optional<int> TypedPlayRate(const QString &text, int maxRate) {
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Past the largest rate the digits need not fit an integer.
    bool ok = false;
    // Digits too long for 64 bits fail to convert, and they give maxRate just as a large value
    // does: "999" with maxRate 100 gives 100.
    const qulonglong v = digits.toULongLong(&ok);
    if (!ok || v > static_cast<qulonglong>(maxRate))
        return maxRate;
    return static_cast<int>(v);
}

TickOutcome NextPlayFrame(std::int32_t current, int step, bool backwards, bool loop,
                          std::int32_t subBeg, std::int32_t subEnd) {
    // Done in 64 bits, so current plus step cannot overflow before the range check.
    const std::int64_t next =
        backwards ? std::int64_t{current} - step : std::int64_t{current} + step;
    // Backwards from 3 by step 5 with marks 2..10 gives -2, which is below 2: with loop the result
    // is 10, otherwise 2 and a stop.
    if (backwards && next < subBeg)
        return loop ? TickOutcome{subEnd, false} : TickOutcome{subBeg, true};
    if (!backwards && next > subEnd)
        return loop ? TickOutcome{subBeg, false} : TickOutcome{subEnd, true};
    return {static_cast<std::int32_t>(next), false};
}

std::int32_t PlayStartFrame(std::int32_t current, bool backwards, std::int32_t subBeg,
                            std::int32_t subEnd) {
    // Backwards, standing on subBeg counts as the stopping end. With marks 10..50, current 10
    // starts at 50 and current 30 stays at 30; forwards, subEnd plays the same role.
    if (backwards)
        return current > subBeg && current <= subEnd ? current : subEnd;
    return current >= subBeg && current < subEnd ? current : subBeg;
}

QString StandingMarkText(const MarkBounds &bounds, bool start) {
    // beg equal to end counts as no recording; the controller loads the range 0..0 for a segment
    // without a recording.
    if (bounds.beg == bounds.end)
        return kNoMarkText;
    return QString::number(start ? bounds.subBeg : bounds.subEnd);
}

int EffectivePlayRate(int rate) {
    return rate <= 0 ? 1 : rate;
}

int PlayIntervalMs(int rate) {
    return static_cast<int>(std::lround(1000.0 / EffectivePlayRate(rate)));
}

TypedMark TypedMarkIn(const QString &text, const MarkBounds &bounds) {
    TypedMark mark = readTypedMark(text, bounds);
    // With range 0..300 and marks 100..200, a typed 250 is taken and lowered to 199.
    if (mark.error == TypedMarkError::None && mark.frame >= bounds.subEnd)
        mark.frame = frameAt(std::int64_t{bounds.subEnd} - 1);
    return mark;
}

TypedMark TypedMarkOut(const QString &text, const MarkBounds &bounds) {
    TypedMark mark = readTypedMark(text, bounds);
    // With marks 100..200, a typed 50 is raised to 101.
    if (mark.error == TypedMarkError::None && mark.frame <= bounds.subBeg)
        mark.frame = frameAt(std::int64_t{bounds.subBeg} + 1);
    return mark;
}

std::int32_t MarkInFromCurrent(std::int32_t current, std::int32_t subEnd) {
    // A current frame equal to subEnd does not count as before it: current 200 with subEnd 200
    // gives 199.
    return current < subEnd ? current : frameAt(std::int64_t{subEnd} - 1);
}

std::int32_t MarkOutFromCurrent(std::int32_t current, std::int32_t subBeg) {
    return subBeg < current ? current : frameAt(std::int64_t{subBeg} + 1);
}

QString TypedMarkMessage(TypedMarkError error, const QString &text) {
    switch (error) {
        case TypedMarkError::NotWholeNumber:
            return QStringLiteral("Please enter a whole number only.");
        case TypedMarkError::NotAnInteger:
            // Only this message repeats the typed text, shown between single quotes.
            return QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value");
        case TypedMarkError::OutOfRange:
            return QStringLiteral("Frame number out of range.");
        case TypedMarkError::None:
            break;
    }
    return {};
}

QString FileSizeText(int width, int height, std::int32_t subBeg, std::int32_t subEnd) {
    // In floating point: no product of picture sizes and frame counts overflows.
    const double frames = static_cast<double>(std::int64_t{subEnd} - subBeg + 1);
    const double bytes = static_cast<double>(width) * height * 3 * frames;
    return QString::number(bytes / 1024.0 / 1024.0, 'g', kFileSizeDigits);
}

QString CurrentFrameText(std::int32_t frame) {
    return FrameNumberText(frame);
}

QString FrameMsText(std::int32_t frame, int frameRate) {
    if (frameRate <= 0)
        return QStringLiteral("--");
    // Frame 25 at 2000 fps gives 25000 / 2000 = 12.5, shown as "12.50"; a frame before the trigger
    // gives a negative time.
    return FixedPointText(static_cast<double>(frame) * 1000.0 / frameRate, kMsSignificantDigits,
                          kMsDecimals);
}

}  // namespace playback
