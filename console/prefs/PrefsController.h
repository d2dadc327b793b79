// Runs the Default Settings dialog from the main window's SettingsBtn and
// its "Default Settings" menu command: the service-mode rules at opening,
// and after OK storing the values, applying them to the listed cameras,
// re-dividing the memory when its segmentation changed and writing the
// settings. The control set is chosen again whatever the answer.
#pragma once

#include <QObject>
#include <QString>

namespace window {
class MainWindowParts;
}

namespace prefs {

struct PrefsValues;
class TPrefsForm;

// The question before a new memory segmentation is applied: the recordings
// held in the segments would be lost.
QString SegmentationQuestion();

class PrefsController : public QObject {
    Q_OBJECT
  public:
    // Connects and enables SettingsBtn and DefaultSettings1.
    explicit PrefsController(window::MainWindowParts &form);

    void SettingsBtnClick();

  private:
    void runMemorySegmentation(TPrefsForm &dialog, bool &segmentationChanged);
    void applyAccepted(const PrefsValues &values, bool segmentationChanged);
    void applyToCameras();

    window::MainWindowParts &form_;
};

}  // namespace prefs
