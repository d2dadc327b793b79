/*
 * Connects the main window's camera list controls to their actions. The connect command opens the
 * inventory dialog, passing the board count and the positions already listed. The operator, a
 * script or auto-run can answer the dialog. Each ticked row for a free slot becomes an "Offline"
 * list row before cameras::ConnectCameras runs. Selecting a row makes its slot the current camera
 * and, for a connected camera, loads that camera's settings into the controls. Deleting and
 * releasing stop capture on the camera's unit before destroying its object. These steps share
 * state::State().CameraCount and camera::CurrentCamera().
 */
#include "CameraListController.h"

#include <lumopci.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

#include "AddForm.h"
#include "CamInvent.h"
#include "MainForm.h"
#include "acquisition/AcquisitionController.h"
#include "acquisition/RecordSettingsController.h"
#include "acquisition/SnapCommand.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraPicture.h"
#include "cameraui/CameraSettingsView.h"
#include "cameraui/Connection.h"
#include "cameraui/DeviceFaults.h"
#include "cameraui/RecordingOffer.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FrameDisplayControls.h"
#include "playback/ZoomCommands.h"
#include "state/DebugLog.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/CameraList.h"

namespace shell {

namespace {

// The inventory dialog uses these texts to check whether position 1 is already on the main list.
std::vector<QString> mainListPositions(const QTreeWidget *grid) {
    std::vector<QString> positions;
    for (const QTreeWidgetItem *row : window::CameraRows(grid))
        positions.push_back(row->text(window::PositionColumn));
    return positions;
}

}  // namespace

// Parenting to the form ties this object's lifetime to the window. The connect button, the menu
// action and the auto-run signal all reach ConnectButClick with the operator answer.
CameraListController::CameraListController(TMasterForm &form) : QObject(&form), form_(form) {
    connect(form.ConnectBut, &QPushButton::clicked, this, [this] { ConnectButClick(); });
    connect(form.OpenCamera1, &QAction::triggered, this, [this] { ConnectButClick(); });
    connect(&form, &TMasterForm::autoRunConnect, this, [this] { ConnectButClick(); });
    connect(form.InputGrid, &QTreeWidget::currentItemChanged, this,
            [this] { InputGridSelectItem(); });
    connect(form.editBtn, &QPushButton::clicked, this, [this] { editBtnClick(); });
    connect(form.delBtn, &QPushButton::clicked, this, [this] { delBtnClick(); });
    for (QWidget *w : {static_cast<QWidget *>(form.ConnectBut),
                       static_cast<QWidget *>(form.editBtn), static_cast<QWidget *>(form.delBtn)})
        w->setEnabled(true);
    form.OpenCamera1->setEnabled(true);
}

void CameraListController::ConnectButClick(InventoryAnswer answer) {
    // Scripts are told the cameras are connecting while this runs.
    form_.Connecting = true;
    // Resets Connecting on every return, including the early one after a read failure.
    const auto connected = qScopeGuard([this] { form_.Connecting = false; });
    state::ProgramState &st = state::State();
    TCamInvForm dialog(st.ProgramDir + QStringLiteral("CameraInv.bin"), st.BoardCount,
                       mainListPositions(form_.InputGrid), &form_);
    // An unreadable file ends the command here, so even the frame-rate step below is skipped.
    if (!dialog.FormCreate()) {
        platform::ShowError(dialog.error(), &form_);
        return;
    }
    dialog.FormShow();
    int result;
    if (answer == InventoryAnswer::ConnectSelected) {
        dialog.BitBtn5Click();
        // result() reads what accept, reject or done set. A refused connect leaves the dialog
        // unclosed, so result() keeps its initial Rejected (0).
        result = dialog.result();
    } else if (answer == InventoryAnswer::Recover) {
        dialog.RecoverBtnClick();
        result = dialog.result();
    } else if (state::Lumoreg().ARUN) {
        // Every inventory camera is checked by the fill: take OK at once.
        dialog.show();
        platform::ProcessEvents();
        dialog.hide();
        // Counts as a connect without BitBtn5Click, so the inventory file is not written on this
        // path.
        result = TCamInvForm::ConnectChosen;
    } else {
        result = platform::RunDialog(dialog);
    }

    if (result == TCamInvForm::ConnectChosen || result == TCamInvForm::Recover) {
        for (const state::InventoryRow &row : dialog.Rows()) {
            if (!row.Checked)
                continue;
            // Position "3" gives slot 2. A non-numeric position gives toInt() 0, so slot -1, which
            // is skipped, as are positions above 4 and slots already holding a camera.
            const int slot = row.Position.toInt() - 1;
            if (slot < 0 || slot > 3 || camera::CameraInSlot(slot))
                continue;
            ++st.CameraCount;
            // Ends as the slot of the last row added.
            camera::CurrentCamera() = slot;
            QTreeWidgetItem *item = window::AddCameraListRow(
                form_.InputGrid, row.Name, window::kCameraType, QStringLiteral("Offline"),
                row.Setup, row.Colour, row.Position);
            {
                const QSignalBlocker quiet(form_.InputGrid);  // not connected yet
                form_.InputGrid->setCurrentItem(item);
            }
            form_.InputGrid->setFocus();
        }
        // Runs even when no row was added; true asks for recovery.
        cameraui::ConnectCameras(form_, result == TCamInvForm::Recover);
        // The slider hooks are optional and checked before use.
        if (form_.LoadSliderFromSegment)
            form_.LoadSliderFromSegment(camera::CurrentCamera());
        if (camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
            cam && result == TCamInvForm::Recover && form_.SetSliderFrame)
            form_.SetSliderFrame(cam->CurrentFrame);  // shows the recovered frame
        form_.AOIGroup->setEnabled(true);
    }

    // The frame-rate change programs the listed heads at the chosen rate with
    // the largest window for it. Recovered recordings keep the window and
    // rate they were made with, which the connection has programmed: another
    // window would clear the frames from the grabber memory.
    const bool recovered = result == TCamInvForm::Recover && form_.MemoryKept;
    if (!recovered)
        form_.RecordSettings().FrameRateComboChange(form_.FrameRateCombo);
    // Auto-run arms the acquisition one second after connecting.
    if (state::Lumoreg().ARUN) {
        platform::Pause(1000);
        form_.Acquisition().AutoRunArm();
    }
}

// Rows that are not camera rows are ignored. The current camera changes even for a camera that is
// not connected, before the connected check returns.
void CameraListController::InputGridSelectItem() {
    QTreeWidgetItem *row = form_.InputGrid->currentItem();
    if (!window::IsCameraRow(row))
        return;
    const int slot = window::RowSlot(row);
    camera::CurrentCamera() = slot;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!cam || !cam->Connected)
        return;
    platform::BusyCursor busy;
    // "Ready", unless the camera's board or head has failed or it holds a
    // recording not saved whole.
    cameraui::ShowIdleStatus(form_, row, *cam);
    form_.Image1->setPicture(cam->BitmapCopy());
    playback::ShowCameraZoom(form_, *cam);
    cam->ApplyBalance();
    playback::ShowBrightContrast(form_, *cam);
    cameraui::ShowCameraSettings(form_, *cam);
    // The gamma is matched by its text; a value missing from the combo leaves it unchanged.
    const int gamma = form_.PreGammaCombo->findText(QString::number(cam->Gamma));
    if (gamma >= 0)
        form_.PreGammaCombo->setCurrentIndex(gamma);
    // GainIndex and WhiteBalance are used directly as combo indexes; both white-balance combos
    // show the same value.
    form_.GainCombo->setCurrentIndex(cam->GainIndex);
    form_.WBCombo->setCurrentIndex(cam->WhiteBalance);
    form_.PostRecWB->setCurrentIndex(cam->WhiteBalance);
    // A running live view follows the camera; otherwise its recording or a
    // snap is shown, unless playback runs.
    if (!form_.Acquisition().CameraRowSelected(*cam, row) && !form_.Playtimer->isActive())
        cameraui::ShowSegmentOrSnap(form_, *cam);
}

// Acts only on the row of the current camera. The colour combo is disabled, so only the name and
// setup can change.
void CameraListController::editBtnClick() {
    QTreeWidgetItem *row = form_.InputGrid->currentItem();
    if (!window::IsCameraRow(row) || window::RowSlot(row) != camera::CurrentCamera())
        return;
    TAddFrm edit(&form_);
    edit.SetValues(row->text(window::NameColumn), row->text(window::SetupColumn),
                   row->text(window::ColorColumn), row->text(window::PositionColumn));
    edit.ColourCB->setEnabled(false);
    if (platform::RunDialog(edit) == QDialog::Accepted) {
        row->setText(window::NameColumn, edit.Name());
        row->setText(window::SetupColumn, edit.Setup());
    }
    // The steps below run after Cancel too, reapplying the camera's colour, balance and
    // master/slave setting from the row.
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
    if (!cam)
        return;
    // "Color" gives WhiteBalance 2 and Mono 0; any other text gives WhiteBalance 0 and Mono 1.
    const bool colour = row->text(window::ColorColumn) == QStringLiteral("Color");
    cam->WhiteBalance = colour ? 2 : 0;
    cam->Mono = colour ? 0 : 1;
    form_.WBCombo->setCurrentIndex(cam->WhiteBalance);
    form_.PostRecWB->setCurrentIndex(cam->WhiteBalance);
    cam->SetMasterSlave(row->text(window::SetupColumn) == QStringLiteral("Slave"));
    cam->ApplyBalance();
    // A snap shows the new settings, but not while live view is running.
    if (cam->Connected && !form_.Acquisition().Live().Running())
        cameraui::SnapCamera(form_, *cam);
}

// Capture is stopped and pending events are processed before the unit goes un-live; only then is
// the slot's object reset.
void CameraListController::destroyCameraOfRow(int slot) {
    state::LogIfOn(QStringLiteral("terminate Capture thread if live"));
    form_.Acquisition().StopCaptureThread();
    state::LogIfOn(QStringLiteral("terminate grab thread if live"));
    platform::ProcessEvents();
    state::LogIfOn(QStringLiteral("Go Un Live"));
    // UnitMaskFor takes the one-based position, hence slot + 1.
    pxd_goUnLive(camera::UnitMaskFor(slot + 1));
    camera::Cameras()[static_cast<size_t>(slot)].reset();
}

void CameraListController::delBtnClick() {
    QTreeWidget *grid = form_.InputGrid;
    QTreeWidgetItem *selected = grid->currentItem();
    if (!selected)
        return;
    // The check sees each row's type, status and position, together with the index of the selected
    // row.
    std::vector<state::CameraListRow> rows;
    for (int i = 0; i < grid->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *r = grid->topLevelItem(i);
        rows.push_back({r->text(window::TypeColumn), r->text(window::StatusColumn),
                        r->text(window::PositionColumn)});
    }
    if (const auto refusal =
            state::CheckDeleteFromCameraList(rows, grid->indexOfTopLevelItem(selected))) {
        platform::ShowError(*refusal, &form_);
        return;
    }
    if (!platform::Confirm(state::DeleteConfirmationText(selected->text(window::NameColumn)),
                           &form_))
        return;
    if (window::IsCameraRow(selected)) {
        const int slot = window::RowSlot(selected);
        if (camera::CameraInSlot(slot))
            destroyCameraOfRow(slot);
        // The count drops even when the row had no camera object.
        --state::State().CameraCount;
    }
    {
        // Blocked so that removing the current row does not run InputGridSelectItem partway
        // through the delete.
        const QSignalBlocker quiet(grid);
        delete selected;
    }
    form_.Image1->clearPicture();
    // The first row is selected only while more than one camera row remains.
    if (window::CameraRows(grid).size() > 1)
        grid->setCurrentItem(grid->topLevelItem(0));
    grid->setFocus();
}

// Only camera rows whose slot still holds an object are destroyed.
void CameraListController::ReleaseCameras() {
    for (const QTreeWidgetItem *row : window::CameraRows(form_.InputGrid))
        if (camera::CameraInSlot(window::RowSlot(row)))
            destroyCameraOfRow(window::RowSlot(row));
}

}  // namespace shell
