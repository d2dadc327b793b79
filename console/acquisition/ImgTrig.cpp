/*
 * Builds the Image Trigger dialog and turns its controls into settings. The constructor fills each
 * control from the current settings, lays the controls out and wires the buttons. Values reads
 * them back as they stand. OK passes those values to the caller's apply callback and closes the
 * dialog only when the callback gives no reason. When a selection was given, its area can
 * overwrite the four region spin boxes. Apart from the spin boxes' ranges, nothing is checked
 * here: the callback alone decides what is accepted.
 */
#include "ImgTrig.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "platform/NamedButton.h"
#include "platform/NamedSpinBox.h"

namespace acquisition {

namespace {

// Sensor coordinates: the largest sensor's and a little more, so a region
// beyond the window can be typed and is then refused with its reason.
constexpr int kMaxCoordinate = 8192;

}  // namespace

// Right and Bottom are exclusive, so the text shows Right - 1 and Bottom - 1. A window with Left 0
// and Right 640 reads "columns 0 to 639".
QString CameraWindowText(const tools::PixelRect &window) {
    return QStringLiteral("Camera window: columns %1 to %2, rows %3 to %4")
        .arg(window.Left)
        .arg(window.Right - 1)
        .arg(window.Top)
        .arg(window.Bottom - 1);
}

TImageTriggerForm::TImageTriggerForm(const ImageTriggerSettings &current,
                                     const tools::PixelRect &window,
                                     std::optional<tools::PixelRect> selection, Apply apply,
                                     QWidget *parent)
    : QDialog(parent), selection_(selection), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("ImageTriggerForm"));
    setWindowTitle(QStringLiteral("Image Trigger"));
    // While shown, the modal dialog blocks input to the window behind it.
    setModal(true);

    ImgTrigCB = new QCheckBox(QStringLiteral("Trigger on a change in the region"));
    ImgTrigCB->setObjectName(QStringLiteral("ImgTrigCB"));
    ImgTrigCB->setAccessibleName(ImgTrigCB->text());
    ImgTrigCB->setChecked(current.On);
    // The region spin boxes take 0 to kMaxCoordinate whatever the camera window is. A region
    // outside the window therefore reaches the apply callback instead of being limited here.
    LeftSpin =
        platform::NamedSpinBox("LeftSpin", QStringLiteral("Left"), 0, kMaxCoordinate, current.Left);
    TopSpin =
        platform::NamedSpinBox("TopSpin", QStringLiteral("Top"), 0, kMaxCoordinate, current.Top);
    RightSpin = platform::NamedSpinBox("RightSpin", QStringLiteral("Right"), 0, kMaxCoordinate,
                                       current.Right);
    BottomSpin = platform::NamedSpinBox("BottomSpin", QStringLiteral("Bottom"), 0, kMaxCoordinate,
                                        current.Bottom);
    // Level and Area are bounded by ImageTriggerSettings' own limits, so Values cannot hold a
    // level or area outside them.
    LevelSpin = platform::NamedSpinBox("LevelSpin", QStringLiteral("Level"),
                                       ImageTriggerSettings::kMinLevel,
                                       ImageTriggerSettings::kMaxLevel, current.Level);
    AreaSpin =
        platform::NamedSpinBox("AreaSpin", QStringLiteral("Area"), ImageTriggerSettings::kMinArea,
                               ImageTriggerSettings::kMaxArea, current.Area);
    AreaSpin->setSuffix(QStringLiteral(" %"));
    WindowLabel = new QLabel(CameraWindowText(window));
    WindowLabel->setObjectName(QStringLiteral("WindowLabel"));
    WindowLabel->setAccessibleName(WindowLabel->text());
    FromSelectionBut =
        platform::NamedButton("FromSelectionBut", QStringLiteral("Use Selected Area"));
    // The button is usable only when a selection was passed. FromSelectionButClick still checks,
    // since it is public and can be called directly.
    FromSelectionBut->setEnabled(selection_.has_value());
    FromSelectionBut->setToolTip(
        QStringLiteral("Takes the region from the area selected on the picture (Select)"));
    OKBut = platform::NamedButton("OKBut", QStringLiteral("OK"));
    OKBut->setDefault(true);
    CancelBut = platform::NamedButton("CancelBut", QStringLiteral("Cancel"));

    auto *grid = new QGridLayout;
    // Each label becomes its control's buddy, so the label's & letter moves focus to the control.
    // The label takes the given column and the control the next one, which puts two pairs on each
    // of rows 0 and 1.
    auto label = [&](const QString &text, QWidget *buddy, int row, int column) {
        auto *l = new QLabel(text);
        l->setBuddy(buddy);
        grid->addWidget(l, row, column);
        grid->addWidget(buddy, row, column + 1);
    };
    label(QStringLiteral("&Left"), LeftSpin, 0, 0);
    label(QStringLiteral("&Top"), TopSpin, 0, 2);
    label(QStringLiteral("&Right"), RightSpin, 1, 0);
    label(QStringLiteral("&Bottom"), BottomSpin, 1, 2);
    label(QStringLiteral("Le&vel (grey levels a pixel must change)"), LevelSpin, 2, 0);
    label(QStringLiteral("&Area (of the region's pixels)"), AreaSpin, 3, 0);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FromSelectionBut);
    buttons->addStretch();
    buttons->addWidget(OKBut);
    buttons->addWidget(CancelBut);
    // Built on the dialog, this layout becomes its top layout, and every widget added under it is
    // parented to the dialog.
    auto *v = new QVBoxLayout(this);
    v->addWidget(ImgTrigCB);
    v->addWidget(
        new QLabel(QStringLiteral("Region, in sensor pixels (right and bottom exclusive)")));
    v->addLayout(grid);
    v->addWidget(WindowLabel);
    v->addLayout(buttons);

    connect(FromSelectionBut, &QPushButton::clicked, this, [this] { FromSelectionButClick(); });
    connect(OKBut, &QPushButton::clicked, this, [this] { OKButClick(); });
    // Cancel goes straight to reject, so the apply callback is never called and the settings stay
    // as they were.
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads every control as it stands, unchecked: a Right smaller than Left passes through and is
// left to the apply callback.
ImageTriggerSettings TImageTriggerForm::Values() const {
    ImageTriggerSettings s;
    s.On = ImgTrigCB->isChecked();
    s.Left = LeftSpin->value();
    s.Top = TopSpin->value();
    s.Right = RightSpin->value();
    s.Bottom = BottomSpin->value();
    s.Level = LevelSpin->value();
    s.Area = AreaSpin->value();
    return s;
}

// Copies the four edges as they are, in sensor pixels. Without a selection, nothing changes.
void TImageTriggerForm::FromSelectionButClick() {
    if (!selection_)
        return;
    LeftSpin->setValue(selection_->Left);
    TopSpin->setValue(selection_->Top);
    RightSpin->setValue(selection_->Right);
    BottomSpin->setValue(selection_->Bottom);
}

void TImageTriggerForm::OKButClick() {
    // A reason from the callback is shown, and the dialog stays open with the typed values so they
    // can be corrected. An empty optional accepts and closes the dialog.
    if (const auto error = apply_(Values())) {
        platform::ShowError(*error, this);
        return;
    }
    accept();
}

}  // namespace acquisition
