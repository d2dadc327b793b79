/*
 * Opens the Default Settings dialog from the settings button or menu command and, on OK, pushes
 * the values through the settings block to the cameras and the main window. SettingsBtnClick
 * builds the dialog from the stored settings and gives it a callback into runMemorySegmentation,
 * which sets a local flag when a new segmentation is confirmed. applyAccepted stores the values
 * first, because applyToCameras and the background colour read them back from the settings block,
 * and it writes the settings last.
 */
#include "PrefsController.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>

#include "Prefs.h"
#include "PrefsValues.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraSettingsView.h"
#include "cameraui/DeviceFaults.h"
#include "cameraui/MemSeg.h"
#include "platform/Colors.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/TimeText.h"
#include "playback/FrameDisplay.h"
#include "playback/LayoutModes.h"
#include "playback/SelectedSegment.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace prefs {

QString SegmentationQuestion() {
    return QStringLiteral(
        "Any changes made to Memory Segmentation will affect any data stored in\r"
        "any of the segments currently recorded on, Do you want to change the memory "
        "segmentation?");
}

PrefsController::PrefsController(window::MainWindowParts &form) : QObject(&form), form_(form) {
    connect(form_.SettingsBtn, &QPushButton::clicked, this, [this] { SettingsBtnClick(); });
    connect(form_.DefaultSettings1, &QAction::triggered, this, [this] { SettingsBtnClick(); });
    form_.SettingsBtn->setEnabled(true);
    form_.DefaultSettings1->setEnabled(true);
}

void PrefsController::SettingsBtnClick() {
    state::TLumoregistry &reg = state::Lumoreg();
    const bool service = ServiceMode(reg);
    // Outside service mode the buffer status is hidden and CPri is reset to 1 before the dialog
    // opens, whether or not it is then accepted.
    if (!service) {
        form_.BuffStatus->setVisible(false);
        reg.CPri = 1;
    }
    const bool cameraSelected = window::IsCameraRow(form_.InputGrid->currentItem());
    bool segmentationChanged = false;
    {
        TPrefsForm dialog(ValuesFromSettings(reg), service, cameraSelected,
                          form_.Image1->backgroundColor(), &form_);
        dialog.RunMemorySegmentation = [this, &dialog, &segmentationChanged] {
            runMemorySegmentation(dialog, segmentationChanged);
        };
        if (platform::RunDialog(dialog) == QDialog::Accepted)
            applyAccepted(dialog.Values(), segmentationChanged);
    }
    // Runs after OK and Cancel alike, with BasicView either just stored or unchanged.
    playback::ChooseControlSet(form_, reg.BasicView);
}

void PrefsController::runMemorySegmentation(TPrefsForm &dialog, bool &segmentationChanged) {
    camera::TSonOfLumoCam *first = camera::CameraInSlot(0);
    cameraui::TMemSeg memSeg(
        camera::CameraInSlot(camera::CurrentCamera()), state::State().CameraCount > 0,
        first && first->Connected, [this] { cameraui::ApplySegmentation(form_); }, &dialog);
    // The segmentation is stored only when the dialog is accepted and the loss of recorded data is
    // confirmed; cancelling either step leaves segmentationChanged as it was, which may already be
    // true from an earlier run in the same dialog.
    if (platform::RunDialog(memSeg) != QDialog::Accepted)
        return;
    if (!platform::Confirm(SegmentationQuestion(), &dialog))
        return;
    memSeg.StoreSettings();
    segmentationChanged = true;
}

void PrefsController::applyAccepted(const PrefsValues &values, bool segmentationChanged) {
    state::TLumoregistry &reg = state::Lumoreg();
    StoreValues(values, reg);
    form_.Image1->setBackgroundColor(platform::ColorFromStored(reg.BackCol));

    // The buffer number is a service function, as at start.
    form_.BuffStatus->setText(platform::LongTimeText(QTime::currentTime()) +
                              QStringLiteral(" Buffer: 1"));
    // Shown again only in service mode with SStat set.
    form_.BuffStatus->setVisible(ServiceMode(reg) && reg.SStat);

    applyToCameras();
    if (segmentationChanged)
        cameraui::ApplySegmentation(form_);
    state::WriteSettings();
}

void PrefsController::applyToCameras() {
    const state::TLumoregistry &reg = state::Lumoreg();
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        const int slot = window::RowSlot(row);
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
        if (!cam) {
            // A listed camera with no camera object gets the notice and is skipped; the answer is
            // ignored and the loop goes on.
            platform::Confirm(NotConnectedText(row->text(window::NameColumn)), &form_);
            continue;
        }
        // BUSY stands while the settings are applied, then the health status replaces it.
        window::SetRowStatus(row, QStringLiteral("BUSY"));
        cam->CutResMode = reg.CR;
        cam->SyncFalling = reg.SyncMode != 0;
        // Only a Setup column reading exactly "Slave" sets slave mode.
        cam->SetMasterSlave(row->text(window::SetupColumn) == QStringLiteral("Slave"));
        window::SetRowStatus(row, cameraui::HealthStatus(*cam));
        // The preset list and the picture belong to the selected camera.
        if (slot != camera::CurrentCamera())
            continue;
        form_.preCB->clear();
        form_.preCB->addItems(cam->PresetSizes());
        if (playback::SelectedSegmentRecorded(form_, *cam))
            playback::ShowFrame(form_, slot);
    }
}

}  // namespace prefs
