/*
 * Builds the Automatic Download Settings dialog, fills it from the registry settings, keeps its
 * controls consistent while the operator edits, and writes the settings back only after OK. The
 * constructor lays out the widgets, connects each control's signal to its handler and ends with
 * FormShow, so the dialog opens showing the stored values. FormShow calls typeComboChange before
 * it sets the codec and date boxes, and EnableAutoDownCBClick after it sets the main box, because
 * those handlers clear or disable controls. OKBtnClick only checks and accepts.
 * OpenAutoDownloadSettings calls StoreSettings only when the dialog returns Accepted, so Cancel
 * leaves the registry as it was.
 */
#include "AutoDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CodecChoosers.h"
#include "CodecSizes.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// Indexes into typeCombo's list in the order addItems gives it (0 AVI, 4 BIN, 5 TIFF Stack).
// AutoFileType stores the same index.
constexpr int kAviType = 0;
constexpr int kBinType = 4;
constexpr int kLastType = 5;  // "TIFF Stack for ImageJ", after the described types

// Sets the object name and the accessible name and hands the widget back, so each widget is
// created and named in one expression.
template <typename W>
W *named(W *widget, const char *name, const QString &accessible) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessible);
    return widget;
}

// Accepts only ASCII digits and '-'. The unicode() < 128 test rejects non-ASCII digits that
// isDigit() accepts. An empty text passes, so clearing a field shows no error.
bool onlyRangeCharacters(const QString &text) {
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'-')
            return false;
    return true;
}

// An empty field or a lone "-" keeps the setting it was filled from.
std::int32_t rangeValue(const QLineEdit *field, std::int32_t previous) {
    bool ok = false;
    // Text that passes onlyRangeCharacters can still fail toInt. "-5" gives -5, but "5-" or "1-2"
    // keeps the previous value.
    const int value = field->text().toInt(&ok);
    return ok ? value : previous;
}

}  // namespace

TAutoDown::TAutoDown(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AutoDown"));
    setWindowTitle(QStringLiteral("Automatic Download Settings"));
    const QString enableText =
        QStringLiteral("Automatic Download When All Segments Have Been Triggered");
    EnableAutoDownCB = named(new QCheckBox(enableText), "EnableAutoDownCB", enableText);

    FrameRange = named(new QGroupBox(QStringLiteral("Frame Range")), "FrameRange",
                       QStringLiteral("Frame Range"));
    SaveStart = named(new QLineEdit, "SaveStart", QStringLiteral("Start"));
    SaveEnd = named(new QLineEdit, "SaveEnd", QStringLiteral("End"));
    auto *range = new QFormLayout(FrameRange);
    range->addRow(QStringLiteral("Start"), SaveStart);
    range->addRow(QStringLiteral("End"), SaveEnd);

    FileFormat = named(new QGroupBox(QStringLiteral("File Format")), "FileFormat",
                       QStringLiteral("File Format"));
    typeCombo = named(new QComboBox, "typeCombo", QStringLiteral("File Format"));
    typeCombo->addItems({QStringLiteral("AVI"), QStringLiteral("TIFF"), QStringLiteral("BMP"),
                         QStringLiteral("JPEG"), QStringLiteral("BIN"),
                         QStringLiteral("TIFF Stack for ImageJ")});
    const QString codecText = QStringLiteral("Round up to nearest codec compatable resolution");
    CodecCB = named(new QCheckBox(codecText), "CodecCB", codecText);
    const QString dateText = QStringLiteral("Add Date/Time To The File Name");
    DTCB = named(new QCheckBox(dateText), "DTCB", dateText);
    auto *format = new QVBoxLayout(FileFormat);
    format->addWidget(typeCombo);
    format->addWidget(CodecCB);
    format->addWidget(DTCB);

    FileName =
        named(new QGroupBox(QStringLiteral("File Name")), "FileName", QStringLiteral("File Name"));
    fileEB = named(new QLineEdit, "fileEB", QStringLiteral("File Name:"));
    auto *name = new QFormLayout(FileName);
    name->addRow(QStringLiteral("File Name:"), fileEB);

    // "&&" shows one '&' in the label, because a single '&' would mark a keyboard shortcut. The
    // accessible name takes the plain text.
    const QString incText = QStringLiteral("Recursive Arming && Triggering");
    EnableAutoIncCB = named(new QCheckBox(incText), "EnableAutoIncCB",
                            QStringLiteral("Recursive Arming & Triggering"));
    SavePath = named(new QLineEdit, "SavePath", QStringLiteral("Default Save Path:"));
    // Only shown. StoreSettings never writes this field back.
    SavePath->setReadOnly(true);

    OKBtn = named(new QPushButton(QStringLiteral("OK")), "OKBtn", QStringLiteral("OK"));
    CancelBtn =
        named(new QPushButton(QStringLiteral("Cancel")), "CancelBtn", QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *path = new QFormLayout;
    path->addRow(QStringLiteral("Default Save Path:"), SavePath);
    auto *all = new QVBoxLayout(this);
    all->addWidget(EnableAutoDownCB);
    all->addWidget(FrameRange);
    all->addWidget(FileFormat);
    all->addWidget(FileName);
    all->addWidget(EnableAutoIncCB);
    all->addLayout(path);
    all->addLayout(buttons);

    // toggled and currentIndexChanged fire only when the value actually changes, so FormShow also
    // calls both handlers directly. textEdited fires only on typing, not on setText, so filling
    // the fields is never checked.
    connect(EnableAutoDownCB, &QCheckBox::toggled, this, [this] { EnableAutoDownCBClick(); });
    connect(typeCombo, &QComboBox::currentIndexChanged, this, [this] { typeComboChange(); });
    connect(SaveStart, &QLineEdit::textEdited, this, [this] { RangeFieldEdited(SaveStart); });
    connect(SaveEnd, &QLineEdit::textEdited, this, [this] { RangeFieldEdited(SaveEnd); });
    connect(fileEB, &QLineEdit::textEdited, this, [this] { fileEBEdited(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // Cancel closes the dialog without calling StoreSettings.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

void TAutoDown::FormShow() {
    const state::TLumoregistry &reg = state::Lumoreg();
    EnableAutoIncCB->setChecked(reg.AutoFileInc);
    SaveStart->setText(QString::number(reg.AutoSF));
    DTCB->setChecked(reg.DateTime);
    SaveEnd->setText(QString::number(reg.AutoEF));
    fileEB->setText(QString::fromStdString(reg.AutoFilename));
    // A stored type outside 0..5 falls back to AVI. For example, 7 shows AVI.
    typeCombo->setCurrentIndex(
        reg.AutoFileType >= 0 && reg.AutoFileType <= kLastType ? reg.AutoFileType : kAviType);
    typeComboChange();
    // CodecRoundUp is not a registry field. The box shows it only while AVI is chosen.
    CodecCB->setChecked(typeCombo->currentIndex() == kAviType && CodecRoundUp);
    // Set again after typeComboChange, so a non-AVI type shows the box unchecked and AVI shows the
    // stored DateTime.
    DTCB->setChecked(typeCombo->currentIndex() == kAviType && reg.DateTime);
    EnableAutoDownCB->setChecked(reg.AutoDownload);
    EnableAutoDownCBClick();
    SavePath->setText(QString::fromStdString(reg.SavePath));
}

// Turning the download off greys out the four groups but keeps their values, and StoreSettings
// still stores them. SavePath and the buttons stay enabled.
void TAutoDown::EnableAutoDownCBClick() {
    const bool on = EnableAutoDownCB->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(FrameRange), static_cast<QWidget *>(FileFormat),
                       static_cast<QWidget *>(FileName), static_cast<QWidget *>(EnableAutoIncCB)})
        w->setEnabled(on);
}

// Date/time naming and codec round-up apply only to AVI. Leaving AVI clears both, so going back to
// AVI shows them unchecked.
void TAutoDown::typeComboChange() {
    const bool avi = typeCombo->currentIndex() == kAviType;
    if (!avi) {
        DTCB->setChecked(false);
        CodecCB->setChecked(false);
    }
    DTCB->setEnabled(avi);
    CodecCB->setEnabled(avi);
}

// Runs after every keystroke. One bad character clears the whole field, not just that character.
void TAutoDown::RangeFieldEdited(QLineEdit *field) {
    if (onlyRangeCharacters(field->text()))
        return;
    platform::ShowError(QStringLiteral("Please enter only numerical data only."), this);
    field->clear();
}

// The download appends its own extension to this name, so '.' and '\' are refused. The field is
// cleared.
void TAutoDown::fileEBEdited() {
    const QString text = fileEB->text();
    if (!text.contains(u'.') && !text.contains(u'\\'))
        return;
    platform::ShowError(QStringLiteral("Please enter a filename with no '.' or '\\\\'."), this);
    fileEB->clear();
}

void TAutoDown::OKBtnClick() {
    const bool download = EnableAutoDownCB->isChecked();
    // The name is required only when automatic download is on. With download off, OK accepts an
    // empty name.
    if (download && fileEB->text().isEmpty()) {
        platform::ShowError(QStringLiteral("Please enter a file name."), this);
        fileEB->setFocus();
        return;
    }
    if (download && typeCombo->currentIndex() == kAviType) {
        // The probe runs once for each connected camera in slots 0..CameraCount-1; with no
        // connected camera it never runs. The first failure selects BIN, which clears the AVI-only
        // boxes through the signal, and returns without accepting, so the dialog stays open.
        for (int slot = 0; slot < state::State().CameraCount; ++slot) {
            camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
            if (!cam || !cam->Connected)
                continue;
            if (!ProbeCodec(this)) {
                typeCombo->setCurrentIndex(kBinType);
                return;
            }
        }
    }
    // Stored at OK, independently of StoreSettings. Any type but AVI turns it off.
    CodecRoundUp = typeCombo->currentIndex() == kAviType && CodecCB->isChecked();
    accept();
}

// Copies every control into the registry. The range fields fall back through rangeValue, and
// AutoFileType takes the combo index 0..5.
void TAutoDown::StoreSettings() const {
    state::TLumoregistry &reg = state::Lumoreg();
    reg.AutoFileInc = EnableAutoIncCB->isChecked();
    reg.AutoSF = rangeValue(SaveStart, reg.AutoSF);
    reg.AutoEF = rangeValue(SaveEnd, reg.AutoEF);
    reg.AutoFilename = fileEB->text().toStdString();
    reg.AutoFileType = typeCombo->currentIndex();
    reg.AutoDownload = EnableAutoDownCB->isChecked();
    reg.DateTime = DTCB->isChecked();
}

void OpenAutoDownloadSettings(window::MainWindowParts &form) {
    // Without a grid, or with a grid holding no rows, the dialog never opens.
    if (!form.InputGrid || form.InputGrid->topLevelItemCount() == 0)
        return;
    TAutoDown dialog(&form);
    if (platform::RunDialog(dialog) == QDialog::Accepted)
        dialog.StoreSettings();
}

}  // namespace saveout
