// One frame of a save, drawn as the screen shows it: the buffer of the frame
// rendered with the post-record white balance, gamma, brightness and
// contrast, stretched to the requested size, with the overlays that are on
// burnt in.
#pragma once

#include <QColor>
#include <QSize>
#include <cstdint>

class QImage;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace saveout {

// What every frame of one save is drawn with.
struct SaveFrameLook {
    int segment = 0;  // index of the memory segment
    QSize requested;  // the camera picture is stretched to this size ...
    QSize bitmap;     // ... at the top left of a frame of this size
    bool crossHairOn = false;
    QColor crossHairColour;
    bool reticle = false;  // the reticle marks (AVI frames only)
};

// Width of the cross-hair lines burnt into saved frames.
inline constexpr int kSaveCrossHairPen = 5;

// Renders frame n of the camera's segment into output (24 bits per pixel,
// the bitmap size, black where the picture does not reach) and lets pending
// window events run, so the progress window repaints and Cancel Save can be
// pressed. The camera's CurrentBuffer becomes the frame's buffer. False when
// the segment does not exist, the grabber cannot render the buffer or the
// output cannot be made: the frame is then not drawn.
bool RenderSaveFrame(window::MainWindowParts &form, camera::TSonOfLumoCam &cam, QImage &output,
                     std::int32_t frame, const SaveFrameLook &look);

}  // namespace saveout
