/*
 * Holds one TrackSet per recording key in an ordered map. Of creates or resets the set, and Find
 * only looks.
 */
#include "TrackStore.h"

#include <algorithm>

namespace tracking {

TrackPoint *TrackSet::Find(int number) {
    const auto it = std::find_if(Points.begin(), Points.end(),
                                 [number](const TrackPoint &p) { return p.Number == number; });
    return it == Points.end() ? nullptr : &*it;
}

// Gaps are not reused: with P1 and P3 present, the next number is 4.
int TrackSet::NextNumber() const {
    int highest = 0;
    for (const TrackPoint &p : Points)
        highest = std::max(highest, p.Number);
    return highest + 1;
}

TrackSet &TrackStore::Of(const RecordingKey &key, const RecordingSignature &signature) {
    TrackSet &set = sets_[key];
    // A different signature means a different recording in that place, so the old points are
    // dropped.
    if (set.Signature != signature) {
        set.Points.clear();
        set.Signature = signature;
    }
    return set;
}

const TrackSet *TrackStore::Find(const RecordingKey &key,
                                 const RecordingSignature &signature) const {
    const auto it = sets_.find(key);
    // An empty set is reported as null, the same as a missing one.
    if (it == sets_.end() || it->second.Signature != signature || it->second.Points.empty())
        return nullptr;
    return &it->second;
}

}  // namespace tracking
