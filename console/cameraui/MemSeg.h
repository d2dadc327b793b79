// The "Memory Segmentation" dialog: how the grabber memory is divided into
// segments, with the record time and frame figures of the current camera.
#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace camera {
class TSonOfLumoCam;
}

namespace cameraui {

// Number of segments of the list entries "1", "2", "4", "8", "16", "Custom".
int SegmentsForEntry(int index);
// The list entry showing a NumSegs value (0 = "Custom").
int EntryForSegments(int numSegs);

class TMemSeg : public QDialog {
    Q_OBJECT
  public:
    // current: the current camera (null: none); camerasAdded: camera rows
    // exist; positionOneConnected: the camera in position 1 is connected;
    // applySegmentation re-divides every camera.
    TMemSeg(camera::TSonOfLumoCam *current, bool camerasAdded, bool positionOneConnected,
            std::function<void()> applySegmentation, QWidget *parent = nullptr);

    void FormShow();
    void NewRecordEditChange();
    void SetBtnClick();
    void OKBtnClick();
    // Stores the dialog's values into the settings block.
    void StoreSettings();

    QLineEdit *MaxTimeEdit = nullptr;
    QLineEdit *AvailTimeEdit = nullptr;
    QLineEdit *MaxFramesEdit = nullptr;
    QLineEdit *AvailFramesEdit = nullptr;
    QComboBox *SetMemSegCB = nullptr;
    QGroupBox *CustomGroup = nullptr;
    QRadioButton *SecondsRB = nullptr;
    QRadioButton *FramesRB = nullptr;
    QLabel *RecordLengthLabel = nullptr;
    QLineEdit *NewRecordEdit = nullptr;
    QCheckBox *AutoIncCB = nullptr;
    QPushButton *SetBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

  private:
    void showFigures();
    void enableCustom();
    bool lengthUsable();

    camera::TSonOfLumoCam *current_;
    bool camerasAdded_;
    bool positionOneConnected_;
    std::function<void()> applySegmentation_;
};

}  // namespace cameraui
