// What other parts of the console use of the motion analysis, by window.
// Each does nothing (or gives the neutral answer) for a window without it.
//
// The shell builds it and lets the full-screen picture draw the tracks;
// the save-out asks whether "Burn In Tracks" is ticked (the Saving Out
// Options set it) and burns the tracks into saved frames.
#pragma once

#include <QSize>
#include <cstdint>

class QImage;

namespace window {
class MainWindowParts;
}

namespace tracking {

class TrackController;

// The controller and its panel (the "Track" group of the Tools page and the
// mouse mode on the picture) for a window whose tools exist.
TrackController &BuildTracking(window::MainWindowParts &form);

// The full-screen image draws the tracks too; once it exists.
void AttachFullScreen(window::MainWindowParts &form);

bool BurnTracksOn(const window::MainWindowParts &form);
void SetBurnTracks(window::MainWindowParts &form, bool on);

// With "Burn In Tracks" ticked: the tracks of camera slot's recording in the
// memory segment at frame n, drawn into a saved frame whose part of size
// `requested` at the top left holds the camera picture (of size `picture`)
// stretched.
void BurnTracksIntoSave(const window::MainWindowParts &form, QImage &frame, int slot, int segment,
                        std::int32_t n, QSize requested, QSize picture);

}  // namespace tracking
