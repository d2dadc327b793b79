#include "CameraListController.h"

#include <lumopci.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

#include "AddForm.h"
#include "CamInvent.h"
#include "CameraList.h"
#include "DebugLog.h"
#include "Globals.h"
#include "MainForm.h"
#include "Settings.h"
#include "acquisition/RecordSettings.h"
#include "acquisition/SnapCommand.h"
#include "camera/Connection.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"

namespace shell {

namespace {

std::vector<QString> mainListPositions(const QTreeWidget *grid) {
    std::vector<QString> positions;
    for (const QTreeWidgetItem *row : CameraRows(grid))
        positions.push_back(row->text(PositionColumn));
    return positions;
}

}  // namespace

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

void CameraListController::ConnectButClick() {
    ProgramState &st = State();
    TCamInvForm dialog(st.ProgramDir + QStringLiteral("CameraInv.bin"), st.BoardCount,
                       mainListPositions(form_.InputGrid), &form_);
    if (!dialog.FormCreate()) {
        platform::ShowError(dialog.error(), &form_);
        return;
    }
    dialog.FormShow();
    int result;
    if (Lumoreg().ARUN) {
        // Every inventory camera is checked by the fill: take OK at once.
        dialog.show();
        platform::ProcessEvents();
        dialog.hide();
        result = TCamInvForm::ConnectChosen;
    } else {
        result = platform::RunDialog(dialog);
    }

    if (result == TCamInvForm::ConnectChosen || result == TCamInvForm::Recover) {
        for (const InventoryRow &row : dialog.Rows()) {
            if (!row.Checked)
                continue;
            const int slot = row.Position.toInt() - 1;
            if (slot < 0 || slot > 3 || camera::CameraInSlot(slot))
                continue;
            ++st.CameraCount;
            camera::CurrentCamera() = slot;
            QTreeWidgetItem *item =
                AddCameraListRow(form_.InputGrid, row.Name, kCameraType, QStringLiteral("Offline"),
                                 row.Setup, row.Colour, row.Position);
            {
                const QSignalBlocker quiet(form_.InputGrid);  // not connected yet
                form_.InputGrid->setCurrentItem(item);
            }
            form_.InputGrid->setFocus();
        }
        camera::ConnectCameras(form_, result == TCamInvForm::Recover);
        form_.AOIGroup->setEnabled(true);
    }

    acquisition::FrameRateComboChange(form_, form_.FrameRateCombo);
    if (Lumoreg().ARUN)
        platform::Pause(1000);
}

void CameraListController::InputGridSelectItem() {
    QTreeWidgetItem *row = form_.InputGrid->currentItem();
    if (!IsCameraRow(row))
        return;
    const int slot = RowSlot(row);
    camera::CurrentCamera() = slot;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!cam || !cam->Connected)
        return;
    platform::BusyCursor busy;
    SetRowStatus(row, QStringLiteral("Ready"));
    form_.Image1->setPicture(cam->BitmapCopy());
    form_.Image1->setZoom(cam->Zoom);
    cam->ApplyBalance();
    camera::ShowCameraSettings(form_, *cam);
    const int gamma = form_.PreGammaCombo->findText(QString::number(cam->Gamma));
    if (gamma >= 0)
        form_.PreGammaCombo->setCurrentIndex(gamma);
    form_.GainCombo->setCurrentIndex(cam->GainIndex);
    form_.WBCombo->setCurrentIndex(cam->WhiteBalance);
    form_.PostRecWB->setCurrentIndex(cam->WhiteBalance);
    acquisition::ShowSegmentOrSnap(form_, *cam);
}

void CameraListController::editBtnClick() {
    QTreeWidgetItem *row = form_.InputGrid->currentItem();
    if (!IsCameraRow(row) || RowSlot(row) != camera::CurrentCamera())
        return;
    TAddFrm edit(&form_);
    edit.SetValues(row->text(NameColumn), row->text(SetupColumn), row->text(ColorColumn),
                   row->text(PositionColumn));
    edit.ColourCB->setEnabled(false);
    if (platform::RunDialog(edit) == QDialog::Accepted) {
        row->setText(NameColumn, edit.Name());
        row->setText(SetupColumn, edit.Setup());
    }
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(RowSlot(row));
    if (!cam)
        return;
    const bool colour = row->text(ColorColumn) == QStringLiteral("Color");
    cam->WhiteBalance = colour ? 2 : 0;
    cam->Mono = colour ? 0 : 1;
    form_.WBCombo->setCurrentIndex(cam->WhiteBalance);
    form_.PostRecWB->setCurrentIndex(cam->WhiteBalance);
    cam->SetMasterSlave(row->text(SetupColumn) == QStringLiteral("Slave"));
    cam->ApplyBalance();
    if (cam->Connected)
        acquisition::SnapCamera(form_, *cam);
}

void CameraListController::destroyCameraOfRow(int slot) {
    LogIfOn(QStringLiteral("terminate Capture thread if live"));
    LogIfOn(QStringLiteral("terminate grab thread if live"));
    platform::ProcessEvents();
    LogIfOn(QStringLiteral("Go Un Live"));
    pxd_goUnLive(camera::UnitMaskFor(slot + 1));
    camera::Cameras()[static_cast<size_t>(slot)].reset();
}

void CameraListController::delBtnClick() {
    QTreeWidget *grid = form_.InputGrid;
    QTreeWidgetItem *selected = grid->currentItem();
    if (!selected)
        return;
    std::vector<CameraListRow> rows;
    for (int i = 0; i < grid->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *r = grid->topLevelItem(i);
        rows.push_back({r->text(TypeColumn), r->text(StatusColumn), r->text(PositionColumn)});
    }
    if (const auto refusal = CheckDeleteFromCameraList(rows, grid->indexOfTopLevelItem(selected))) {
        platform::ShowError(*refusal, &form_);
        return;
    }
    if (!platform::Confirm(DeleteConfirmationText(selected->text(NameColumn)), &form_))
        return;
    if (IsCameraRow(selected)) {
        const int slot = RowSlot(selected);
        if (camera::CameraInSlot(slot))
            destroyCameraOfRow(slot);
        --State().CameraCount;
    }
    {
        const QSignalBlocker quiet(grid);
        delete selected;
    }
    form_.Image1->clearPicture();
    if (CameraRows(grid).size() > 1)
        grid->setCurrentItem(grid->topLevelItem(0));
    grid->setFocus();
}

void CameraListController::ReleaseCameras() {
    for (const QTreeWidgetItem *row : CameraRows(form_.InputGrid))
        if (camera::CameraInSlot(RowSlot(row)))
            destroyCameraOfRow(RowSlot(row));
}

}  // namespace shell
