// The "Advance Options" dialog: the live view's capture priority, the buffer
// number on the main window, VIEW during ARM and the remote control socket.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace prefs {

class TAdvForm : public QDialog {
    Q_OBJECT
  public:
    // Shows CPri, SStat, ArmView and RemoteOn of the settings block.
    explicit TAdvForm(QWidget *parent = nullptr);

    // Stores the four values into the settings block and closes with OK.
    void OKBtnClick();

    QGroupBox *CapRB = nullptr;  // "Capture Update"
    QRadioButton *CapButtons[6] = {};
    QCheckBox *ShowCB = nullptr;
    QCheckBox *ArmViewCB = nullptr;
    QCheckBox *RemoteCB = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

  private:
    QButtonGroup *capGroup_ = nullptr;
};

}  // namespace prefs
