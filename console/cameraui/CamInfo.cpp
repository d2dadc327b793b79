/*
 * Shows a camera object's identity and settings in a dialog and, in super-user mode, offers
 * buttons to open the EPROM editor, reset the head and reload the defaults. CamInfoFields turns
 * the camera's fields into label and text pairs in kFieldLabels order. The constructor builds one
 * value label per entry in that same order, and FormShow fills them by position. The constructor
 * leaves every value empty until FormShow runs.
 */
#include "CamInfo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "Eprom.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/Pause.h"
#include "platform/ValueLabel.h"
#include "state/Globals.h"

namespace cameraui {

namespace {

// The order here is the dialog's row order and must match the texts array in CamInfoFields, since
// FormShow pairs the two by index.
const QString kFieldLabels[] = {QStringLiteral("Make"),      QStringLiteral("Model"),
                                QStringLiteral("Serial No"), QStringLiteral("Frame Rate"),
                                QStringLiteral("Exposure"),  QStringLiteral("AOI TL"),
                                QStringLiteral("AOIBR"),     QStringLiteral("Timings"),
                                QStringLiteral("Type"),      QStringLiteral("Firmware Date")};

QPushButton *button(const char *name, const QString &caption, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    // Not auto-default, so a button does not become the dialog's default button when it gets
    // focus.
    b->setAutoDefault(false);
    return b;
}

QString Corner(int x, int y) {
    return QStringLiteral("X: %1 Y: %2").arg(x).arg(y);
}

}  // namespace

QString TimingsText(bool slave, bool syncFalling) {
    // A master shows as internal timing; a slave shows which sync edge it follows.
    if (!slave)
        return QStringLiteral("Internal {Master}");
    return syncFalling ? QStringLiteral("External Falling Edge")
                       : QStringLiteral("External Rising Edge");
}

std::vector<std::pair<QString, QString>> CamInfoFields(const camera::TSonOfLumoCam &cam) {
    // An invalid build date leaves the Firmware Date field empty.
    const QString date = cam.BuildDate.isValid()
                             ? QLocale::system().toString(cam.BuildDate, QLocale::ShortFormat)
                             : QString();
    // The make is a fixed text, and the exposure shows as 1/Shutter.
    const QString texts[] = {QStringLiteral("Quen "),
                             cam.ModelText,
                             cam.SerialText,
                             QString::number(cam.FrameRate),
                             QStringLiteral("1/") + QString::number(cam.Shutter),
                             Corner(cam.AoiLeft, cam.AoiTop),
                             Corner(cam.AoiRight, cam.AoiBottom),
                             TimingsText(cam.Slave, cam.SyncFalling),
                             cam.ColourText,
                             date};
    std::vector<std::pair<QString, QString>> fields;
    for (std::size_t i = 0; i < std::size(kFieldLabels); ++i)
        fields.emplace_back(kFieldLabels[i], texts[i]);
    return fields;
}

TCamInfoForm::TCamInfoForm(camera::TSonOfLumoCam &cam, QWidget *parent)
    : QDialog(parent), cam_(cam) {
    setObjectName(QStringLiteral("CamInfoForm"));
    setWindowTitle(QStringLiteral("Tarvo Information"));
    setAccessibleName(QStringLiteral("Tarvo Information"));
    auto *layout = new QVBoxLayout(this);

    InfoGroup = new QGroupBox(QStringLiteral("Camera Information"), this);
    InfoGroup->setObjectName(QStringLiteral("InfoGroup"));
    InfoGroup->setAccessibleName(InfoGroup->title());
    auto *form = new QFormLayout(InfoGroup);
    // Each value label is kept with its caption text in values_, so FieldValue and FieldText find
    // it by label and FormShow finds it by row index.
    for (const QString &label : kFieldLabels) {
        auto *value = new QLabel(InfoGroup);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *caption = new QLabel(label, InfoGroup);
        // Heard by its value ("Internal {Master}"), the caption as its label.
        platform::MarkValueLabel(value, label, caption);
        form->addRow(caption, value);
        values_.emplace_back(label, value);
    }
    layout->addWidget(InfoGroup);

    SuperUserGroup = new QGroupBox(QStringLiteral("Super User"), this);
    SuperUserGroup->setObjectName(QStringLiteral("SuperUserGroup"));
    SuperUserGroup->setAccessibleName(SuperUserGroup->title());
    auto *service = new QVBoxLayout(SuperUserGroup);
    eprombut = button("eprombut", QStringLiteral("View / Edit EPROM"), SuperUserGroup);
    restcamerabut = button("restcamerabut", QStringLiteral("reset camera"), SuperUserGroup);
    resetsensbut = button("resetsensbut", QStringLiteral("reset sensor"), SuperUserGroup);
    ResetCamera = button("ResetCamera", QStringLiteral("Reset Defaults"), SuperUserGroup);
    // Reset sensor stays disabled and gets no click handler.
    resetsensbut->setEnabled(false);
    for (auto *b : {eprombut, restcamerabut, resetsensbut, ResetCamera})
        service->addWidget(b);
    layout->addWidget(SuperUserGroup);

    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    CloseBut = button("CloseBut", QStringLiteral("Close"), this);
    closeRow->addWidget(CloseBut);
    layout->addLayout(closeRow);

    connect(eprombut, &QPushButton::clicked, this, [this] { eprombutClick(); });
    connect(restcamerabut, &QPushButton::clicked, this, [this] { restcamerabutClick(); });
    connect(ResetCamera, &QPushButton::clicked, this, [this] { ResetCameraClick(); });
    // Close only accepts the dialog; nothing is written back to the camera.
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::accept);
}

void TCamInfoForm::FormShow() {
    const auto fields = CamInfoFields(cam_);
    for (std::size_t i = 0; i < fields.size(); ++i)
        values_[i].second->setText(fields[i].second);
    // The super-user buttons are hidden rather than disabled outside super-user mode, and the mode
    // is read again on each show.
    SuperUserGroup->setVisible(state::State().SuperUserMode);
}

QLabel *TCamInfoForm::FieldValue(const QString &label) const {
    for (const auto &[name, value] : values_)
        if (name == label)
            return value;
    // Null for a label that is not in kFieldLabels.
    return nullptr;
}

QString TCamInfoForm::FieldText(const QString &label) const {
    for (const auto &[name, value] : values_)
        if (name == label)
            return value->text();
    // An empty string for an unknown label.
    return {};
}

void TCamInfoForm::eprombutClick() {
    // The editor lives only for this modal run; it is set up and its read action runs before it is
    // shown.
    TEprom editor(cam_, this);
    editor.FormCreate();
    editor.ReadInfobutClick();
    platform::RunDialog(editor);
}

void TCamInfoForm::restcamerabutClick() {
    // The busy cursor lasts until ResetHead returns.
    platform::BusyCursor busy;
    cam_.ResetHead();
}

void TCamInfoForm::ResetCameraClick() {
    // The button stays disabled while LoadDefaults runs, so it cannot be clicked again meanwhile;
    // the inner scope restores the cursor before the button is enabled again.
    ResetCamera->setEnabled(false);
    {
        platform::BusyCursor busy;
        cam_.LoadDefaults();
    }
    ResetCamera->setEnabled(true);
}

}  // namespace cameraui
