// The "Tarvo Information" window: what the console knows about a connected
// head, and in super-user mode the service group with the information-memory
// editor and the head resets.
#pragma once

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace camera {
class TSonOfLumoCam;
}

namespace cameraui {

// "Internal {Master}" for a master head; a slave follows the falling or the
// rising edge of the external synchronisation.
QString TimingsText(bool slave, bool syncFalling);

// The window's fields, (label, text) in the order shown.
std::vector<std::pair<QString, QString>> CamInfoFields(const camera::TSonOfLumoCam &cam);

class TCamInfoForm : public QDialog {
    Q_OBJECT
  public:
    explicit TCamInfoForm(camera::TSonOfLumoCam &cam, QWidget *parent = nullptr);

    // Fills the fields from the camera; the service group shows only in
    // super-user mode.
    void FormShow();
    void eprombutClick();
    void restcamerabutClick();
    void ResetCameraClick();

    // The text shown for a label ("Model", "Serial No", ...); empty if none.
    QString FieldText(const QString &label) const;
    // The label showing a field's value (null for an unknown field).
    QLabel *FieldValue(const QString &label) const;

    QGroupBox *InfoGroup = nullptr;
    QGroupBox *SuperUserGroup = nullptr;
    QPushButton *eprombut = nullptr;
    QPushButton *restcamerabut = nullptr;
    // "reset sensor" has nothing to do on these heads; it stays disabled.
    QPushButton *resetsensbut = nullptr;
    QPushButton *ResetCamera = nullptr;
    QPushButton *CloseBut = nullptr;

  private:
    camera::TSonOfLumoCam &cam_;
    std::vector<std::pair<QString, QLabel *>> values_;
};

}  // namespace cameraui
