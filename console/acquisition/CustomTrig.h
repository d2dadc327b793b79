// The "Custom Trigger Settings" dialog: where the trigger falls in a memory
// segment of n frames, chosen on a track bar or as percentages, with the
// frames and seconds before and after it.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace acquisition {

class TCustomTrig : public QDialog {
    Q_OBJECT
  public:
    // n: frames of the segment; secondsPerFrame: 1 / frame rate; percent: the
    // percentage before the trigger chosen last (-1: none yet).
    TCustomTrig(int n, double secondsPerFrame, int percent, QWidget *parent = nullptr);

    void TrigTBChange();
    void PreSpinPCChange();
    void PostSpinPCChange();

    // The choice: frames after the trigger and the percentage before it.
    int AfterFrames() const;
    // Moves the track bar to `after` frames after the trigger frame.
    void ChooseAfterFrames(int after);
    int BeforePercent() const;

    QSlider *TrigTB = nullptr;
    QLineEdit *RBF = nullptr;  // frames before the trigger
    QLineEdit *REF = nullptr;  // frames after it
    QLineEdit *RBT = nullptr;  // seconds before
    QLineEdit *RET = nullptr;  // seconds after
    QLineEdit *TF = nullptr;   // frames available
    QLineEdit *TT = nullptr;   // seconds available
    QSpinBox *PreSpinPC = nullptr;
    QSpinBox *PostSpinPC = nullptr;
    QPushButton *BackBut = nullptr;     // "<"
    QPushButton *ForwardBut = nullptr;  // ">"
    QPushButton *OKBut = nullptr;
    QPushButton *CancelBut = nullptr;

  private:
    int n_;
    double secondsPerFrame_;
};

}  // namespace acquisition
