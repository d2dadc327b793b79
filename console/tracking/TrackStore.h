// The track points of every recording the console holds: per camera and
// memory segment, and per opened video. A camera's points belong to the
// recording in the segment when they were placed: a new recording there
// (another trigger buffer, frame range or picture size) starts with none.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "TrackPoint.h"

namespace tracking {

// Which recording: a camera slot and segment, or a video.
struct RecordingKey {
    int Slot = -1;
    int Segment = -1;
    const void *Video = nullptr;
    bool operator<(const RecordingKey &o) const {
        return std::tie(Slot, Segment, Video) < std::tie(o.Slot, o.Segment, o.Video);
    }
};

// What tells one recording in a place from the next one made there.
using RecordingSignature = std::vector<std::int64_t>;

struct TrackSet {
    RecordingSignature Signature;
    std::vector<TrackPoint> Points;

    TrackPoint *Find(int number);
    // P1 for the first point, then one more than the highest.
    int NextNumber() const;
};

class TrackStore {
  public:
    // The points of the recording, none when it is not the one they were
    // placed on.
    TrackSet &Of(const RecordingKey &key, const RecordingSignature &signature);
    // The same without creating anything: null when there are none.
    const TrackSet *Find(const RecordingKey &key, const RecordingSignature &signature) const;

  private:
    std::map<RecordingKey, TrackSet> sets_;
};

}  // namespace tracking
