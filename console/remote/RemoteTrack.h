// The track commands of scripts: points placed, tracked, exported and
// cleared in a camera's recording through the controller the "Track"
// group's buttons use, and the points a camera's status lists.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>

#include "RemoteRequest.h"

namespace window {
class MainWindowParts;
}

namespace remote {

struct TrackReport {
    QJsonObject result;
    QString failure;  // the controller's refusal; empty when done
};

TrackReport RunRemoteTrack(window::MainWindowParts &form, const TrackArguments &args);

// The point-frames a "track run" may have to follow (every point over the
// whole recording, at most), so its time limit fits the work; 0 for the other
// track commands.
std::int64_t TrackWork(window::MainWindowParts &form, const TrackArguments &args);
// Cancels the run of "Track" going on, as its progress window's Cancel
// does; false when none runs.
bool CancelTracking(window::MainWindowParts &form);

// The track points of the camera at a position in its selected segment's
// recording: name, first and last frame tracked, frames, and where each
// side was lost. Empty without points (or without a recording).
QJsonArray TrackStatusOf(const window::MainWindowParts &form, int position);

}  // namespace remote
