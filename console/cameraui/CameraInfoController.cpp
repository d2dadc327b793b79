/*
 * Wires the main window's Information button to the camera list. The button is enabled only while
 * the selected row is a connected camera, and this is checked again whenever the current row
 * changes or any row's data changes. A click opens a modal information window for the current
 * camera.
 */
#include "CameraInfoController.h"

#include <QPushButton>
#include <QTreeWidget>

#include "CamInfo.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/Pause.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace cameraui {

namespace {

// The connected camera of the selected row, or null.
camera::TSonOfLumoCam *SelectedCamera(QTreeWidget *grid) {
    const QTreeWidgetItem *row = grid->currentItem();
    if (!window::IsCameraRow(row))
        return nullptr;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
    // A slot with no object, or one whose object is not yet connected, gives null. The button
    // therefore stays disabled until the connect sequence marks the camera connected.
    return cam && cam->Connected ? cam : nullptr;
}

}  // namespace

CameraInfoController::CameraInfoController(window::MainWindowParts &form)
    : QObject(&form), form_(form) {
    connect(form.CamInfo, &QPushButton::clicked, this, [this] { CamInfoClick(); });
    // Rows change status as cameras connect and fail; the selection moves.
    connect(form.InputGrid, &QTreeWidget::currentItemChanged, this, [this] { updateButton(); });
    connect(form.InputGrid, &QTreeWidget::itemChanged, this, [this] { updateButton(); });
    updateButton();
}

void CameraInfoController::updateButton() {
    form_.CamInfo->setEnabled(SelectedCamera(form_.InputGrid) != nullptr);
}

void CameraInfoController::CamInfoClick() {
    camera::TSonOfLumoCam *cam = nullptr;
    {
        platform::BusyCursor busy;
        const int slot = camera::CurrentCamera();
        // The click goes by the current camera's slot, not the selected row, and asks the grid for
        // a camera row at slot + 1 first. The busy cursor ends with this block, before the dialog
        // opens.
        if (window::CameraRowAt(form_.InputGrid, slot + 1))
            cam = camera::CameraInSlot(slot);
    }
    if (!cam || !cam->Connected)
        return;
    TCamInfoForm info(*cam, &form_);
    info.FormShow();
    platform::RunDialog(info);
}

}  // namespace cameraui
