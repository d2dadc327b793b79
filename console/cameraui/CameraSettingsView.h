// A camera's settings shown on the main window: the segmentation of every
// camera with its segment list, record time and image size, the frame-rate
// and shutter lists, the Image Quality menu's check marks, and the segment
// table of the connected rows.
#pragma once

#include "window/ImageQualityMenu.h"

namespace camera {
class TSonOfLumoCam;
}

namespace cameraui {

// Divides every connected camera's memory by the segmentation settings and
// refills the segment list.
void ApplySegmentation(window::MainWindowParts &form);

// The record time of a segment and the image size, for a camera.
void ShowRecordTime(window::MainWindowParts &form, const camera::TSonOfLumoCam &cam);
void ShowImageSize(window::MainWindowParts &form, const camera::TSonOfLumoCam &cam);

// Writes "Segments.bin" for the connected rows of the list, in list order.
// A failure shows its reason; with tell false (the notes of an arming, which
// are written while the cameras record) it only goes to the diagnostic log.
bool SaveSegmentTable(window::MainWindowParts &form, bool tell = true);

// The window, frame rate and shutter lists and the menu check marks for a
// camera's values.
void ShowCameraSettings(window::MainWindowParts &form, const camera::TSonOfLumoCam &cam);
// The shutter list for a camera's shutter: its "1/N" entry, or else the
// custom entry written with the exposure in microseconds.
void ShowShutter(window::MainWindowParts &form, const camera::TSonOfLumoCam &cam);
// The menu check marks live with the window's parts.
using window::CheckGainItem;
using window::CheckGammaItem;
using window::CheckWhiteBalanceItem;

}  // namespace cameraui
