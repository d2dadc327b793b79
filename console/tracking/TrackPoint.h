// The points a recording's motion is measured at. A point is placed on one
// frame (a click, or a script) with a template box around it and a search
// box, and its track is followed from there towards both ends of the
// recording: forwards (later frames) and backwards, each side with a
// template of its own that evolves as the object turns or deforms, until
// the side reaches its end or the point is lost. Dragging the point on some
// frame replaces its track from that frame on (away from where it was
// placed) by a new start there.
//
// Positions are in picture pixels with the centre of pixel (0, 0) at 0, 0:
// x to the right, y down.
#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "GreyPicture.h"

namespace tracking {

inline constexpr int kMaxPoints = 99;  // per recording
inline constexpr int kSmallestTemplate = 9;
inline constexpr int kLargestTemplate = 255;
inline constexpr int kDefaultTemplate = 31;
inline constexpr int kLargestSearch = 1023;

// The default search box: three templates wide.
inline int DefaultSearchSize(int templateSize) {
    return 3 * templateSize;
}

struct TrackSample {
    QPointF Position;
    double Score = 1;  // the match that found it; 1 where the point was placed
};

enum class Direction { Forward, Backward };

// Why a side of a track ended before its end of the recording.
enum class LossReason {
    LowMatch,     // the best match fell below the lost threshold
    LeftPicture,  // the template no longer fits inside the picture there
    LeftSearch,   // the best place was the search box's edge: it moved farther
    Unreadable,   // the frame could not be read
};

struct TrackLoss {
    std::int32_t Frame = 0;  // the first frame where the point was not found
    double Score = 0;        // the best match there (0 where there was none)
    LossReason Reason = LossReason::LowMatch;
};

// One side of a point's track.
struct TrackSide {
    std::int32_t KeyFrame = 0;  // where its start was placed (or corrected)
    GreyPicture Template;       // the template it follows now
    QPointF Offset;             // the point relative to the template's centre pixel
    std::optional<TrackLoss> Loss;
};

struct TrackPoint {
    int Number = 0;  // 1 .. kMaxPoints: "P1" ...
    int TemplateSize = kDefaultTemplate;
    int SearchSize = DefaultSearchSize(kDefaultTemplate);
    std::int32_t Origin = 0;  // the frame it was placed on
    std::map<std::int32_t, TrackSample> Samples;
    TrackSide Forward, Backward;

    QString Name() const;
    TrackSide &Side(Direction d) { return d == Direction::Forward ? Forward : Backward; }
    const TrackSide &Side(Direction d) const {
        return d == Direction::Forward ? Forward : Backward;
    }
    // The first and last frame tracked (the track may have gaps where a
    // lost point was placed again farther on).
    std::int32_t FirstFrame() const { return Samples.begin()->first; }
    std::int32_t LastFrame() const { return Samples.rbegin()->first; }
    const TrackSample *At(std::int32_t frame) const;
};

// The template box of a point: T x T pixels around the pixel nearest to
// its position.
QRect TemplateBox(QPointF position, int templateSize);
// The search box around a predicted position (not clipped).
QRect SearchBox(QPointF position, int searchSize);

// What a new point asks for, and the recording it goes into.
struct PointRequest {
    std::int32_t Frame = 0;
    QPointF Position;
    int TemplateSize = kDefaultTemplate;
    int SearchSize = DefaultSearchSize(kDefaultTemplate);
};
struct Recording {
    QSize Picture;
    std::int32_t FirstFrame = 0, LastFrame = 0;
};

// Why the point cannot be placed, or nothing when it can: sizes, the frame,
// the position, the template box inside the picture, the number of points.
std::optional<QString> CheckNewPoint(const PointRequest &request, const Recording &recording,
                                     int pointsNow);
// The same checks for a point dragged to another place.
std::optional<QString> CheckMove(const TrackPoint &point, std::int32_t frame, QPointF position,
                                 const Recording &recording);

// A new point whose template was read around its position on its frame.
TrackPoint NewPoint(int number, const PointRequest &request, const GreyPicture &templ);

// The point placed again at position on frame (with the template read
// there): its track from that frame on, away from where it was placed, is
// dropped and starts anew from there; on the frame it was placed, both
// sides start anew.
void MovePoint(TrackPoint &point, std::int32_t frame, QPointF position, const GreyPicture &templ);

// "P3 lost at frame 412 (match 0.41)" and its kin.
QString LossText(const TrackPoint &point, const TrackLoss &loss);

}  // namespace tracking
