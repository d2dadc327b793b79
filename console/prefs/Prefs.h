// The "Tarvo Default Settings" dialog (TPrefsForm): the defaults a camera
// gets when it connects and the program's own preferences. The dialog only
// shows and collects values (PrefsValues); storing them and applying them to
// the cameras is the caller's (PrefsController).
#pragma once

#include <QColor>
#include <QDialog>
#include <functional>

#include "PrefsValues.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace prefs {

class TPrefsForm : public QDialog {
    Q_OBJECT
  public:
    // serviceMode shows "Advance Options"; memorySegmentation shows "Memory
    // Segmentation"; background is the image view's current colour.
    TPrefsForm(const PrefsValues &values, bool serviceMode, bool memorySegmentation,
               const QColor &background, QWidget *parent = nullptr);

    // The values the controls show now.
    PrefsValues Values() const;

    // Runs the Memory Segmentation dialog; set by the caller (it knows the
    // cameras).
    std::function<void()> RunMemorySegmentation;

    // Handlers of the original design.
    void FrameRateComboChange();
    void ShutterComboChange();
    void TRiggerComboChange();
    void CustTrigBtnClick();
    void Button1Click();  // log folder
    void Button2Click();  // save folder
    void Check(QLineEdit *edit);
    void OKbutClick();
    void AdvOptsClick();
    void MemSegBtnClick();

    QComboBox *FrameRateCombo = nullptr;
    QComboBox *ShutterCombo = nullptr;
    QComboBox *TRiggerCombo = nullptr;
    QPushButton *CustTrigBtn = nullptr;
    QComboBox *WBCombo = nullptr;
    QGroupBox *SyncroRadio = nullptr;
    QRadioButton *SyncroButtons[2] = {};  // "Rising Edge", "Falling Edge"
    QGroupBox *datatags = nullptr;
    QRadioButton *datatagsButtons[2] = {};  // "No", "Yes"
    QSpinBox *finfofont = nullptr;
    QGroupBox *cutresradio = nullptr;
    QRadioButton *cutresButtons[2] = {};  // "Only Horizontal", "Horizontal and Vertical"
    QGroupBox *BasicRadio = nullptr;
    QRadioButton *BasicButtons[2] = {};  // "Basic", "Expert"
    QGroupBox *AutoRunRadio = nullptr;
    QRadioButton *AutoRunButtons[2] = {};  // "OFF", "ON"
    QCheckBox *savedebugcheck = nullptr;
    QLineEdit *debugpath = nullptr;
    QPushButton *Button1 = nullptr;  // "..." of the log folder
    QLineEdit *savepath = nullptr;
    QPushButton *Button2 = nullptr;  // "..." of the save folder
    QComboBox *BackCol = nullptr;    // colour entries, the stored value as item data
    QGroupBox *PresetGroup = nullptr;
    QLineEdit *Top = nullptr;
    QLineEdit *Left = nullptr;
    QLineEdit *Right = nullptr;
    QLineEdit *Bottom = nullptr;
    QGroupBox *BetaGroup = nullptr;  // hidden
    QCheckBox *BetaCB = nullptr;
    QPushButton *AdvOpts = nullptr;
    QPushButton *MemSegBtn = nullptr;
    QPushButton *OKbut = nullptr;
    QPushButton *CancelBut = nullptr;

  private:
    void build();
    void load(const PrefsValues &values, const QColor &background);
    void chooseFolder(QLineEdit *edit, const QString &caption);
    void coupleShutter();

    PrefsValues loaded_;  // TMode, TOFF and the colour as they were loaded
};

}  // namespace prefs
