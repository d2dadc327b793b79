// The "Automatic Download Settings" dialog: whether every segment is saved
// after the last one is recorded, which frames, in which file type and under
// which name, and whether the cameras are armed again after the download.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace window {
class MainWindowParts;
}

namespace saveout {

class TAutoDown : public QDialog {
    Q_OBJECT
  public:
    explicit TAutoDown(QWidget *parent = nullptr);

    // Fills the controls from the settings.
    void FormShow();
    void EnableAutoDownCBClick();
    void typeComboChange();
    // A range field or the name field was typed into.
    void RangeFieldEdited(QLineEdit *field);
    void fileEBEdited();
    // OK: checks the name and, for AVI, the codec of every connected camera.
    void OKBtnClick();
    // After OK: the settings take the controls' values.
    void StoreSettings() const;

    QCheckBox *EnableAutoDownCB = nullptr;
    QGroupBox *FrameRange = nullptr;
    QLineEdit *SaveStart = nullptr;
    QLineEdit *SaveEnd = nullptr;
    QGroupBox *FileFormat = nullptr;
    QComboBox *typeCombo = nullptr;
    QCheckBox *CodecCB = nullptr;
    QCheckBox *DTCB = nullptr;
    QGroupBox *FileName = nullptr;
    QLineEdit *fileEB = nullptr;
    QCheckBox *EnableAutoIncCB = nullptr;
    QLineEdit *SavePath = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// AutoDownloadBut: runs the dialog; nothing happens without a camera row.
void OpenAutoDownloadSettings(window::MainWindowParts &form);

}  // namespace saveout
