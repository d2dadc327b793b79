#include "SnapCommand.h"

#include <QComboBox>
#include <QMutexLocker>

#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "platform/Pause.h"
#include "shell/CameraList.h"
#include "shell/MainForm.h"

namespace acquisition {

int SelectedSegmentFirstBuffer(shell::TMasterForm &form, camera::TSonOfLumoCam &cam) {
    const int index = form.MemSegCB->currentIndex();
    auto &segments = cam.Segments();
    if (index >= 0 && index < static_cast<int>(segments.size()))
        return segments[static_cast<size_t>(index)].FirstBuffer;
    return segments.empty() ? 1 : segments.front().FirstBuffer;
}

void SnapCamera(shell::TMasterForm &form, camera::TSonOfLumoCam &cam) {
    cam.SnapFrame(SelectedSegmentFirstBuffer(form, cam));
    QMutexLocker lock(&cam.BitmapLock);
    form.Image1->setPicture(cam.Bitmap.copy());
}

bool SelectedSegmentRecorded(shell::TMasterForm &form, camera::TSonOfLumoCam &cam) {
    const int index = form.MemSegCB->currentIndex();
    const auto &segments = cam.Segments();
    return index >= 0 && index < static_cast<int>(segments.size()) &&
           segments[static_cast<size_t>(index)].Recorded != 0;
}

void ShowSegmentOrSnap(shell::TMasterForm &form, camera::TSonOfLumoCam &cam) {
    if (!SelectedSegmentRecorded(form, cam)) {
        SnapCamera(form, cam);
        return;
    }
    // Frame n of a recording is in the trigger buffer + n, wrapped once into
    // the segment.
    const auto &seg = cam.Segments()[static_cast<size_t>(form.MemSegCB->currentIndex())];
    const int length = seg.LastBuffer - seg.FirstBuffer + 1;
    int buffer = seg.TriggerBuffer + cam.CurrentFrame;
    if (length > 0) {
        if (buffer > seg.LastBuffer)
            buffer -= length;
        if (buffer < seg.FirstBuffer)
            buffer += length;
    }
    cam.RenderBuffer(buffer);
    QMutexLocker lock(&cam.BitmapLock);
    form.Image1->setPicture(cam.Bitmap.copy());
}

void SnapButClick(shell::TMasterForm &form) {
    const int slot = camera::CurrentCamera();
    if (!shell::CameraRowAt(form.InputGrid, slot + 1))
        return;
    platform::BusyCursor busy;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (cam && cam->Connected)
        SnapCamera(form, *cam);
    platform::ProcessEvents();
}

}  // namespace acquisition
