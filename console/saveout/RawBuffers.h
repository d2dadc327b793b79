// Raw recordings: every frame buffer of a camera's board in a ".BIN" file
// with its ".HDC" header beside it, saved loss-free and loaded back into a
// camera so the old recording can be replayed and saved again.
#pragma once

#include <QString>

#include "RangeSaves.h"
#include "RawHeader.h"

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace saveout {

class TProgForm;

// The header of a camera as a save writes it: its picture size, buffers,
// segments, rate and shutter, with NumSegs the setting of the time.
HdcHeader HdcHeaderOf(camera::TSonOfLumoCam &cam);

// Saves every buffer of the camera into binPath, one per step of the
// progress window (whose Cancel Save stops it), then the header beside it.
// Only when both are whole on the disk are the camera's recorded segments
// marked saved. Cancel Save deletes the ".BIN" and writes no header; a
// failure (disk full, write error) deletes what was written and says so.
SaveOutcome SaveRawBuffers(window::MainWindowParts &form, camera::TSonOfLumoCam &cam,
                           const QString &binPath, TProgForm &progress);

// Loads a raw recording into the camera of the selected camera row: its
// picture size, segments, rate and shutter from the header, its buffers
// from the ".BIN"; then the slider, the picture and "Save As" follow it.
// Files that are missing, damaged, too short or of a size the camera cannot
// take are refused with a message before the camera changes.
void LoadRawBuffers(window::MainWindowParts &form, const QString &binPath);

}  // namespace saveout
