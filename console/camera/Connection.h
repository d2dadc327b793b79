// The main window's connect sequence: offline rows of the camera list become
// identified, programmed cameras showing their first picture. Also the
// segmentation of every camera and the figures shown for it.
#pragma once

namespace shell {
class TMasterForm;
}

namespace camera {

class TSonOfLumoCam;

// keepMemory: "Recover Data From Buffer": the grabber memory is kept and the
// segments stored in "Segments.bin" are taken back as recordings.
void ConnectCameras(shell::TMasterForm &form, bool keepMemory);

// Divides every connected camera's memory by the segmentation settings and
// refills the segment list.
void ApplySegmentation(shell::TMasterForm &form);

// The record time of a segment and the image size, for a camera.
void ShowRecordTime(shell::TMasterForm &form, const TSonOfLumoCam &cam);
void ShowImageSize(shell::TMasterForm &form, const TSonOfLumoCam &cam);

// Writes "Segments.bin" for the connected rows of the list, in list order.
bool SaveSegmentTable(shell::TMasterForm &form);

// The window, frame rate and shutter lists and the menu check marks for a
// camera's values.
void ShowCameraSettings(shell::TMasterForm &form, const TSonOfLumoCam &cam);
void CheckWhiteBalanceItem(shell::TMasterForm &form, int whiteBalance);
void CheckGammaItem(shell::TMasterForm &form, int gammaIndex);
void CheckGainItem(shell::TMasterForm &form, int gainIndex);

}  // namespace camera
