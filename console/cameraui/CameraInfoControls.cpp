/*
 * Creates the Information button disabled and stores it in the window's parts, where the
 * information controller later connects and enables it.
 */
#include "CameraInfoControls.h"

#include <QPushButton>

#include "window/MainWindowParts.h"

namespace cameraui {

QPushButton *BuildCameraInfoButton(window::MainWindowParts &form) {
    form.CamInfo = new QPushButton(QStringLiteral("Information"));
    form.CamInfo->setObjectName(QStringLiteral("CamInfo"));
    form.CamInfo->setAccessibleName(QStringLiteral("Information"));
    form.CamInfo->setEnabled(false);
    return form.CamInfo;
}

}  // namespace cameraui
