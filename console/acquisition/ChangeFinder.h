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
//    among the lost buffers): the region held still before the gap, differs
//    across it, and holds still again in the ring (the oldest kept buffer
//    matches the newest). Found at the oldest kept buffer, the nearest to
//    its start that can still be seen.
//  - the scene changing slowly (an object moving through the region, light
//    drifting): every step is below the level or the area, but the steps
//    add up across a gap. It shows as a region that was changing over the
//    stretch compared before the gap (the buffer a stretch back differs from
//    the reference), or that goes on changing in the ring (the oldest kept
//    buffer differs from the newest). Not counted.
// Whatever the gap showed, the comparison then goes on from the oldest kept
// buffer, each with the one before it, so a change that starts among the
// buffers still in the ring is found there, frame-exact; the newest becomes
// the reference once they are compared.
//
// A change whose start was lost and that does not hold to the newest
// buffer (it ends in the ring, or something else steps in) is found when
// that step comes up:
// if the region held still from the oldest kept buffer to the buffer before
// that step, the change is the lost one, found where it showed; otherwise
// the step is an ordinary change. If the comparisons reach the newest
// buffer of the catch-up without a step, the ring was changing slowly: not
// counted. A gap that comes while such a change waits keeps it waiting when
// the region still shows it on both sides.
//
// "Still" and "differs" are the detector's own level and area, and the
// stretch judged on either side of a gap is about as long as the ring keeps
// (or the whole history when it is shorter): a scene that changes too
// slowly to show within that stretch cannot be told from a light switched
// on while the watch was not looking, and a light switched on while the
// watch was not looking and the region was changing slowly cannot be told
// from that change (it is not found; a change after the gap is).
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

    // stretch: buffers a catch-up keeps, the stretch stillness is judged
    // over before and after a gap (at least 1).
    ChangeFinder(const ChangeDetector &detector, int stretch);

    // The first reference, and an earlier buffer of the same capture, up to
    // a stretch before it (the reference itself when there is none).
    void Begin(const std::uint8_t *reference, const std::uint8_t *earlier);

    // The next buffer (`buffer`, pixels `after`) compared with the one
    // before it (`before`, the reference until now).
    std::optional<Finding> Next(const std::uint8_t *before, const std::uint8_t *after, int buffer,
                                int previousBuffer);

    // A gap: `last` the last buffer compared; the ring keeps the buffers
    // from `oldestBuffer` (pixels `oldest`) to `newestBuffer` (`newest`),
    // `span` buffers after the oldest. The comparisons go on from the
    // oldest kept buffer.
    std::optional<Finding> AcrossGap(const std::uint8_t *last, const std::uint8_t *oldest,
                                     int oldestBuffer, const std::uint8_t *newest, int newestBuffer,
                                     int span);

    // A change whose start was lost waits to be found or dropped.
    bool Waiting() const { return waiting_; }

  private:
    bool differs(const std::vector<std::uint8_t> &a, const std::uint8_t *b) const;
    void restartStretch(const std::uint8_t *from);

    const ChangeDetector &detector_;
    const int stretch_;
    // The stretch before the reference: anchor_ is between one and two
    // stretches back once that much was compared, fresh_ takes over from it.
    std::vector<std::uint8_t> anchor_, fresh_;
    int freshAge_ = 0;
    // The change whose start was lost, as the oldest kept buffer showed it.
    bool waiting_ = false;
    std::vector<std::uint8_t> lost_;
    int lostBuffer_ = 0;
    int toNewest_ = 0;  // comparisons until the newest buffer of its catch-up
};

}  // namespace acquisition
