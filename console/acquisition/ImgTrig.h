// The "Image Trigger" dialog (menu Control, "Image Trigger..."): the image
// trigger on or off, its region in sensor pixels (typed, or taken from the
// area selected on the picture with the image tools), the level and the
// area. OK hands the values to the controller's Apply; a reason it gives
// is shown and the dialog stays open.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "ImageTriggerSettings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace acquisition {

class TImageTriggerForm : public QDialog {
    Q_OBJECT
  public:
    using Apply = std::function<std::optional<QString>(const ImageTriggerSettings &)>;

    // window: the sensor pixels the selected camera captures; selection: the
    // area selected with the image tools, in sensor pixels, if any.
    TImageTriggerForm(const ImageTriggerSettings &current, const tools::PixelRect &window,
                      std::optional<tools::PixelRect> selection, Apply apply,
                      QWidget *parent = nullptr);

    // The values the dialog shows.
    ImageTriggerSettings Values() const;

    void FromSelectionButClick();
    void OKButClick();

    QCheckBox *ImgTrigCB = nullptr;
    QSpinBox *LeftSpin = nullptr;
    QSpinBox *TopSpin = nullptr;
    QSpinBox *RightSpin = nullptr;
    QSpinBox *BottomSpin = nullptr;
    QSpinBox *LevelSpin = nullptr;
    QSpinBox *AreaSpin = nullptr;
    QLabel *WindowLabel = nullptr;  // the camera's window, for reference
    QPushButton *FromSelectionBut = nullptr;
    QPushButton *OKBut = nullptr;
    QPushButton *CancelBut = nullptr;

  private:
    std::optional<tools::PixelRect> selection_;
    Apply apply_;
};

// "Camera window: columns L to R - 1, rows T to B - 1".
QString CameraWindowText(const tools::PixelRect &window);

}  // namespace acquisition
