// The arithmetic of playback, without a window: the next frame of a play
// tick, the play rate's timer interval, the mark-in
// and mark-out rules, and the texts of the recorded-information fields.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace playback {

// The next frame of a play tick from `current`, `step` frames on (back
// when `backwards`). Leaving the marked range [subBeg, subEnd] wraps to its
// other end with `loop`, else stops at the end it left.
struct TickOutcome {
    std::int32_t frame = 0;
    bool stop = false;
};
TickOutcome NextPlayFrame(std::int32_t current, int step, bool backwards, bool loop,
                          std::int32_t subBeg, std::int32_t subEnd);

// The frame playback starts from. Inside the marked range the current frame,
// unless it already stands at the end playing would stop at; from there, or
// from outside the range, the mark in when playing forwards and the mark out
// when playing backwards, so that playback (and a second press's loop) runs
// over the marked frames.
std::int32_t PlayStartFrame(std::int32_t current, bool backwards, std::int32_t subBeg,
                            std::int32_t subEnd);

// A play rate of 0 or less counts as 1 frame per second.
int EffectivePlayRate(int rate);
// The timer interval of a play rate: round(1000 / rate) ms (5 gives 200,
// 3 gives 333, 7 gives 143, 0 gives 1000).
int PlayIntervalMs(int rate);

// A play rate typed into the rate box: a whole number of frames per second,
// blanks around it allowed; a number above maxRate is maxRate. Nothing for
// any other text (a sign, a fraction, letters, nothing typed).
std::optional<int> TypedPlayRate(const QString &text, int maxRate);

// A number typed into MarkinEdit or Markoutedit, read for a mark.
enum class TypedMarkError {
    None,
    NotWholeNumber,  // a character other than "0".."9" and "-"
    NotAnInteger,    // only such characters, but no 32-bit integer ("--5", "5-", "")
    OutOfRange,      // outside [BegFrame, EndFrame]
};
struct TypedMark {
    TypedMarkError error = TypedMarkError::None;
    std::int32_t frame = 0;  // the mark to set when there is no error
};

// The slider's range and marked range as the mark rules see them.
struct MarkBounds {
    std::int32_t beg = 0, end = 0;        // BegFrame, EndFrame
    std::int32_t subBeg = 0, subEnd = 0;  // SubBegFrame, SubEndFrame
};

// A typed mark in: in range it is taken, lowered to subEnd - 1 when it does
// not lie before the mark out.
TypedMark TypedMarkIn(const QString &text, const MarkBounds &bounds);
// A typed mark out: in range it is taken, raised to subBeg + 1 when it does
// not lie after the mark in.
TypedMark TypedMarkOut(const QString &text, const MarkBounds &bounds);
// Marks from the current frame: before the mark out (else subEnd - 1), after
// the mark in (else subBeg + 1).
std::int32_t MarkInFromCurrent(std::int32_t current, std::int32_t subEnd);
std::int32_t MarkOutFromCurrent(std::int32_t current, std::int32_t subBeg);

// The message of a typed mark's error ("Please enter a whole number only.",
// "Frame number out of range.", or the integer conversion's own text).
QString TypedMarkMessage(TypedMarkError error, const QString &text);

// The marks' edits show this while there is nothing to mark.
inline const QString kNoMarkText = QStringLiteral("0000000");

// What a mark's edit shows for the mark that stands (mark in when `start`):
// its frame number, or kNoMarkText while the slider holds no recording (its
// range is a single frame 0).
QString StandingMarkText(const MarkBounds &bounds, bool start);

// Estimated uncompressed size in Mb of the frames subBeg..subEnd of a picture
// width x height with 3 bytes a pixel, 5 significant digits ("3750").
QString FileSizeText(int width, int height, std::int32_t subBeg, std::int32_t subEnd);

// "Current Frame": |frame| with leading "0" to 7 digits, "-" in front when
// negative ("0000025", "-0000025").
QString CurrentFrameText(std::int32_t frame);
// The time of a frame in milliseconds, frame x 1000 / frameRate, fixed-point
// with 2 decimals from 7 significant digits ("12.50"); "--" without a rate.
QString FrameMsText(std::int32_t frame, int frameRate);

}  // namespace playback
