// The main window's "Information" command: opens the information window of
// the selected camera, and keeps the button enabled only while the selected
// row is a connected camera.
#pragma once

#include <QObject>

namespace window {
class MainWindowParts;
}

namespace cameraui {

class CameraInfoController : public QObject {
    Q_OBJECT
  public:
    explicit CameraInfoController(window::MainWindowParts &form);

    void CamInfoClick();

  private:
    void updateButton();
    window::MainWindowParts &form_;
};

}  // namespace cameraui
