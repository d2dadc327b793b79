// The progress window of a save or a raw load, with its Cancel Save button:
// the only way to stop a save. The window takes the input of the program's
// windows while it is shown, so nothing else starts while the save
// processes window events between its frames.
#pragma once

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace saveout {

// Slot of the camera whose SaveCancel the Cancel Save button sets.
int &SaveCamera();

class TProgForm : public QWidget {
    Q_OBJECT
  public:
    explicit TProgForm(const QString &caption, QWidget *parent = nullptr);

    // Shows the window with Cancel Save enabled (a save) or hidden (a load).
    void Open(bool cancellable);
    // Sets SaveCancel of the SaveCamera's camera.
    void CancelSaveBtnClick();

    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CancelSaveBtn = nullptr;
};

}  // namespace saveout
