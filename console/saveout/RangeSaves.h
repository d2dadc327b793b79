// The range savers: a range of frames of one camera's memory segment as a
// numbered image sequence, as an AVI with its information text file, or as
// one TIFF stack for ImageJ with its frame table and information text file.
// The "Save As" command and the automatic download call them. They run in
// the window's thread, let window events run once per frame and stop after
// the frame in which the camera's SaveCancel was set.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <cstdint>

#include "SaveNames.h"

class QProgressBar;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}
namespace platform {
class ImageView;
}

namespace saveout {

struct SaveRequest {
    camera::TSonOfLumoCam *camera = nullptr;
    std::int32_t first = 0;  // frame numbers, both included
    std::int32_t last = -1;
    QColor crossHairColour;
    bool crossHairOn = false;
    bool quiet = false;                      // no "Save complete." at the end
    int segment = 0;                         // index of the memory segment
    QSize output;                            // size of the saved frames (an AVI may round it up)
    platform::ImageView *preview = nullptr;  // shows each frame saved; may be null
    QProgressBar *progress = nullptr;        // may be null
    // An image sequence's base name (folder and name) or the AVI's path.
    QString name;
};

enum class SaveOutcome {
    Saved,      // every frame of the range is on disk
    Cancelled,  // Cancel Save: images written stay, an AVI is deleted
    Failed,     // stopped by a failure, after a message saying what is left
};

// Each image as base + signed, zero-padded frame number + ".bmp", ".tif" or
// ".jpg"; 8-bit grey when the camera's EightBitMono is on, else 24-bit
// colour. "Save complete." at the end unless quiet or cancelled. A frame
// that cannot be rendered or written stops the save with a message; the
// images written before it stay (they are whole), the failed one is removed.
SaveOutcome SaveFrameRange(window::MainWindowParts &form, const SaveRequest &request,
                           ImageType type);

// An AVI at 25 frames per second with the active Handler and Quality (its
// frames rounded up to a standard size when CodecRoundUp is on), and its
// information text file. A codec that refuses the frames brings the
// question to choose another; OK chooses one and starts again. A cancelled
// or failed AVI is deleted with its text file and is never reported saved.
SaveOutcome SaveAviRange(window::MainWindowParts &form, const SaveRequest &request);

// One multi-page TIFF at the path in name (8-bit grey when the camera's
// EightBitMono is on, else 24-bit colour; the overlays and the reticle
// marks burnt in as in an AVI), whose first page's ImageJ description gives
// the page count, the frame interval (1 / the recording's frame rate) and
// the tools' calibration unit, with the calibration as X and Y resolution;
// BigTIFF when it does not fit below 4 GiB. Beside it the frame table
// (name less its extension + ".csv") and the information text file. A
// cancelled or failed stack is deleted with the files beside it and is
// never reported saved; a failure says which file and why.
SaveOutcome SaveStackRange(window::MainWindowParts &form, const SaveRequest &request);

// The pause after every image of a sequence, 50 ms as the console has always
// waited; measurements set it to 0 to show what it costs.
int SequenceFramePause();
void SetSequenceFramePause(int ms);

}  // namespace saveout
