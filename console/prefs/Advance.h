// The "Advance Options" dialog: the live view's capture priority, the buffer
// number on the main window and VIEW during ARM.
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
    // Shows CPri, SStat and ArmView of the settings block.
    explicit TAdvForm(QWidget *parent = nullptr);

    // Stores the three values into the settings block and closes with OK.
    void OKBtnClick();

    QGroupBox *CapRB = nullptr;  // "Capture Update"
    QRadioButton *CapButtons[6] = {};
    QCheckBox *ShowCB = nullptr;
    QCheckBox *ArmViewCB = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

  private:
    QButtonGroup *capGroup_ = nullptr;
};

}  // namespace prefs
