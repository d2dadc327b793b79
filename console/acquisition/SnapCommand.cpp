#include "SnapCommand.h"

#include "camera/TarvoClass.h"
#include "cameraui/CameraPicture.h"
#include "platform/ImageView.h"
#include "platform/Pause.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace acquisition {

void SnapButClick(window::MainWindowParts &form) {
    const int slot = camera::CurrentCamera();
    if (!window::CameraRowAt(form.InputGrid, slot + 1))
        return;
    platform::BusyCursor busy;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (cam && cam->Connected)
        cameraui::SnapCamera(form, *cam);
    platform::ProcessEvents();
}

}  // namespace acquisition
