// The main window: its areas, its own commands, start-up (FormCreate,
// FormShow) and the close sequence. Subsystem handlers live in their own
// controllers; this class owns the window state they share.
#pragma once

#include "window/MainWindowParts.h"

namespace acquisition {
class AcquisitionController;
class RecordSettingsController;
}  // namespace acquisition
namespace saveout {
class SaveOutController;
class VideoReviewController;
}  // namespace saveout
namespace remote {
class RemoteControl;
}

namespace shell {

using window::CaptureModes;

class CameraListController;

class TMasterForm : public window::MainWindowParts {
    Q_OBJECT
  public:
    explicit TMasterForm(QWidget *parent = nullptr);
    ~TMasterForm() override;

    // Window events of the original design.
    void FormCreate();
    void FormShow();
    // Runs the close sequence once; later calls do nothing.
    void FormClose();
    // Closes without the question about unsaved recordings (a termination
    // signal: the recordings stay in the grabber memory for recovery).
    void CloseWithoutQuestion();

    // Menu commands.
    void Close1Click();
    void WhatsNew1Click();
    void About1Click();
    void KeldaSettings1Click();
    void AutopilottimerTimer();
    // Another memory segment chosen: show it (or, when empty, a live snap).
    void MemSegCBChange();

    // Basic or Expert control set.
    void ChooseControlSet(bool basic);

    acquisition::AcquisitionController &Acquisition() { return *acquisition_; }
    acquisition::RecordSettingsController &RecordSettings() { return *recordSettings_; }
    // Scripts' way in; the program starts it once the windows exist.
    remote::RemoteControl &Remote() { return *remote_; }

  signals:
    void autoRunConnect();

  protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

  private:
    void buildLayout();
    void buildMenus();
    QWidget *buildSelectionPage();
    QWidget *buildToolsPage();
    QWidget *buildPixelAnalysisPage();
    QWidget *buildBottomPanel();
    QGroupBox *buildRecordControls();
    void buildImageQualityMenu();

    CameraListController *cameraList_ = nullptr;
    acquisition::AcquisitionController *acquisition_ = nullptr;
    acquisition::RecordSettingsController *recordSettings_ = nullptr;
    saveout::VideoReviewController *videoReview_ = nullptr;
    saveout::SaveOutController *saveOut_ = nullptr;
    remote::RemoteControl *remote_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;
    bool closeWithoutQuestion_ = false;
    bool askingToClose_ = false;  // the close question is open
};

}  // namespace shell
