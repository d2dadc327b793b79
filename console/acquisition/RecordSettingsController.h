// Handlers of the record settings: frame rate and shutter, trigger position,
// low-light mode, white balance (with picking a white reference on the
// image), gain and pre-record gamma with their Image Quality menu items, and
// the camera's window (area-of-interest presets, a custom resolution, an
// area drawn on the image, cut resolution).
//
// A change that reprograms the heads first protects a recording that was not
// saved, stops a running VIEW while the heads are reprogrammed and enters it
// again afterwards.
#pragma once

#include <QObject>
#include <QPoint>

#include "AoiArithmetic.h"

class QComboBox;
class QTreeWidgetItem;
class QToolButton;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace acquisition {

class AcquisitionController;

class RecordSettingsController : public QObject {
    Q_OBJECT
  public:
    RecordSettingsController(window::MainWindowParts &form, AcquisitionController &acquisition);

    // Frame rate or shutter change; sender is the list that changed. False
    // when nothing was changed (declined, or no camera to change).
    bool FrameRateComboChange(QObject *sender);
    void CustShutButClick();
    void TRiggerComboChange();
    void BitBtn1Click();
    void LowLightSpeedClick();
    // Either white-balance picking button changed.
    void WBSpeed1Click(QToolButton *sender);
    void WBComboChange();
    bool GainComboChange();
    bool PreGammaComboChange();

    // Image Quality menu.
    void N0db1Click() { gainItemClick(0); }
    void N6db1Click() { gainItemClick(1); }
    void N12db1Click() { gainItemClick(2); }
    void N18db1Click() { gainItemClick(3); }
    void N11Click() { gammaItemClick(0); }
    void N141Click() { gammaItemClick(1); }
    void N181Click() { gammaItemClick(2); }
    void N221Click() { gammaItemClick(3); }
    void Off1Click() { whiteBalanceItemClick(0); }
    void Tungsten1Click() { whiteBalanceItemClick(1); }
    void Daylight1Click() { whiteBalanceItemClick(2); }
    void UserDefined1Click() { whiteBalanceItemClick(3); }

    // Area of interest.
    void preCBChange();
    void SelectAOISpeedClick();
    void SetAOIButtonClick();
    void ResetAOIButClick();
    void cutresradioClick(int index);

  private:
    void connectControls();
    // Shows the note beside the record settings; an empty note hides it.
    void showSettingsNote(const QString &note);
    int shutterOfChange(QObject *sender, camera::TSonOfLumoCam &selected);
    int runCustomShutterDialog(camera::TSonOfLumoCam &selected);
    int shutterOfSelectedEntry(camera::TSonOfLumoCam &selected);
    bool storeTriggerIndex(int index);
    void applyWindowTo(camera::TSonOfLumoCam &cam, QSize size);
    void gainItemClick(int index);
    void gammaItemClick(int index);
    void whiteBalanceItemClick(int index);
    void showWhiteBalance(int index);
    void releasePicking();
    void endSelection();
    void showSelectedPicture();
    void snapCurrentBuffer(camera::TSonOfLumoCam &cam);
    void pressSnap();
    void recomputeGridCentre();
    bool liveViewRunning() const;

    window::MainWindowParts &form_;
    AcquisitionController &acquisition_;
};

}  // namespace acquisition
