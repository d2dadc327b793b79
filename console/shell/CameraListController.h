// The camera list of the main window: the connect command with the camera
// inventory, selecting, editing and deleting rows, and releasing every
// camera when the program closes.
#pragma once

#include <QObject>

namespace shell {

class TMasterForm;

class CameraListController : public QObject {
    Q_OBJECT
  public:
    explicit CameraListController(TMasterForm &form);

    // How the connect command's inventory dialog is answered: by the
    // operator, or (a script) at once by its "Connect Selected Cameras" or
    // "Recover Data From Buffer" button with every inventory camera ticked.
    enum class InventoryAnswer { Operator, ConnectSelected, Recover };

    void ConnectButClick(InventoryAnswer answer = InventoryAnswer::Operator);
    void InputGridSelectItem();
    void editBtnClick();
    void delBtnClick();
    // Close step 3: stop live capture on each camera's own unit, then
    // destroy its object.
    void ReleaseCameras();

  private:
    void destroyCameraOfRow(int slot);
    TMasterForm &form_;
};

}  // namespace shell
