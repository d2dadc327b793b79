// Where the image trigger's watch finds a change, from the region's pixels
// of the buffers it compares: each buffer with the one before it while the
// watch keeps up, and across the gap a watch that fell behind leaves (the
// ring wrote over the buffers after the last one it compared). No grabber
// calls: the watch reads the buffers and names them.
//
// Between consecutive buffers a change counts as the detector says, at the
// later buffer: frame-exact.
//
// Across a gap the change's start is not there to see. The last buffer
// compared before the gap (the reference) and what the ring still holds,
// from its oldest kept buffer to its newest, tell two things apart:
//  - a change that lasts and whose start was lost (a light switched on
//    among the lost buffers): the region held still for a stretch before
//    the gap, differs across it, and holds still again for a stretch from
//    the oldest kept buffer on. Found at the oldest kept buffer, the
//    nearest to its start that can still be seen (the watch takes the
//    oldest the ring still holds when it was decided later).
//  - the scene changing slowly (an object moving through the region, light
//    drifting): every step is below the level or the area, but the steps
//    add up across a gap. It shows as a region that was changing over the
//    stretch before the gap (the buffer a stretch back differs from the
//    reference), or that goes on changing after it (the oldest kept buffer
//    differs from the one a stretch later). Not counted.
// Whatever the gap showed, when the oldest kept buffer and the newest
// differ, the comparison goes on from the oldest kept buffer, each with the
// one before it, so a change that starts among the buffers still in the
// ring is found there, frame-exact; the newest becomes the reference once
// they are compared. When they match, the ring held still: the newest
// becomes the reference at once, so a watch that is only just fast enough
// is not kept near the ring's end (a change that came and went between
// them, shorter than the ring, is not seen).
//
// A stretch is counted in frames, gaps included, and must be whole on both
// sides: after a gap that showed a change the region must be seen still for
// a whole stretch again before a later gap can count, and when the ring kept
// fewer buffers than a stretch, the change waits until the comparisons have
// covered one. Without that, a watch that falls behind again and again would
// judge stillness over a few buffers and take an object moving slowly for a
// light switched on.
//
// A change whose start was lost and that does not hold (it ends in the
// ring, or something else steps in) is found when that step comes up: if
// the region held still from the oldest kept buffer to the buffer before
// the step, the change is the lost one, found where it showed; otherwise
// the step is an ordinary change. A gap that comes while such a change
// waits keeps it waiting when the region still shows it on both sides.
//
// "Still" and "differs" are the detector's own level and area, and a
// stretch is about as long as the ring keeps at a catch-up (the history
// the ring holds when watching starts counts as one): a scene that changes
// too slowly to show within a stretch cannot be told from a light switched
// on while the watch was not looking, and a light switched on while the
// watch was not looking and the region was changing slowly cannot be told
// from that change (it is not found; a change after the gap is, its end
// among them when that, too, falls in a gap).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ChangeDetector.h"

namespace acquisition {

class ChangeFinder {
  public:
    struct Finding {
        int buffer = 0;  // where the change is found
        // Its start was lost: every buffer from `buffer` to `latest` shows
        // it, and the watch takes the oldest of them the ring still holds.
        bool lost = false;
        int latest = 0;
    };

    // stretch: frames over which stillness is judged on either side of a
    // gap (at least 1).
    ChangeFinder(const ChangeDetector &detector, int stretch);

    // The first reference, and the oldest buffer of the same capture the
    // watch read before it, up to a stretch back (the reference itself when
    // there is none).
    void Begin(const std::uint8_t *reference, const std::uint8_t *earlier);

    // The next buffer (`buffer`, pixels `after`) compared with the one
    // before it (`previousBuffer`, pixels `before`).
    std::optional<Finding> Next(const std::uint8_t *before, const std::uint8_t *after, int buffer,
                                int previousBuffer);

    // A gap: `last` the last buffer compared, `lostFrames` frames before the
    // oldest kept buffer (`oldestBuffer`, pixels `oldest`); the ring keeps
    // `span` buffers after it, up to `newestBuffer` (`newest`).
    struct AfterGap {
        std::optional<Finding> found;
        // The comparisons go on from the newest buffer, else from the oldest
        // kept one.
        bool fromNewest = false;
    };
    AfterGap AcrossGap(const std::uint8_t *last, int lostFrames, const std::uint8_t *oldest,
                       int oldestBuffer, const std::uint8_t *newest, int newestBuffer, int span);

  private:
    bool differs(const std::vector<std::uint8_t> &a, const std::uint8_t *b) const;
    // The reference moved `frames` on, to `now`, with the region still.
    void age(int frames, const std::uint8_t *now);
    void restartStretch(const std::uint8_t *from);
    std::optional<Finding> wait(const std::uint8_t *oldest, int oldestBuffer,
                                const std::uint8_t *newest, int newestBuffer, int span,
                                bool fromNewest);

    const ChangeDetector &detector_;
    const int stretch_;
    // The stretch before the reference: anchor_, anchorAge_ frames back, is
    // between one and two stretches back once the region was seen still
    // that long; fresh_ takes over from it.
    std::vector<std::uint8_t> anchor_, fresh_;
    int anchorAge_ = 0, freshAge_ = 0;
    // The change whose start was lost, as the oldest kept buffer showed it,
    // the frames seen since, and the frames to the newest of its catch-up.
    bool waiting_ = false;
    std::vector<std::uint8_t> lost_;
    int lostBuffer_ = 0;
    int seen_ = 0, untilNewest_ = 0;
};

}  // namespace acquisition
