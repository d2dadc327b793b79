/*
 * A memory-segmentation dialog that shows the current camera's recording figures and edits the
 * segmentation settings held in state::Lumoreg. The combo box's six entries map to segment counts
 * through kSegmentEntries. The last entry, Custom, means a record length in seconds or frames
 * instead of a count. FormShow loads the widgets from the registry. Set stores them, runs the
 * caller's applySegmentation callback and then refreshes the figures. OK checks the custom length
 * and closes with accept.
 */
#include "MemSeg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "camera/Segments.h"
#include "camera/TarvoClass.h"
#include "platform/MessageBox.h"
#include "state/Settings.h"

namespace cameraui {

using namespace camera;

namespace {

// Entry 5, Custom, maps to 0 segments. The two functions below convert between entries and counts
// over these six values.
constexpr int kSegmentEntries[] = {1, 2, 4, 8, 16, 0};
const QString kNumberOnly = QStringLiteral("Please enter a whole/decimal number only.");

QLineEdit *figure(const char *name) {
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

}  // namespace

int SegmentsForEntry(int index) {
    // An index outside 0..5 gives one segment.
    return index >= 0 && index < 6 ? kSegmentEntries[index] : 1;
}

int EntryForSegments(int numSegs) {
    for (int i = 0; i < 6; ++i)
        if (kSegmentEntries[i] == numSegs)
            return i;
    // A count not in the table, such as 3, selects the first entry, one segment.
    return 0;
}

TMemSeg::TMemSeg(TSonOfLumoCam *current, bool camerasAdded, bool positionOneConnected,
                 std::function<void()> applySegmentation, QWidget *parent)
    : QDialog(parent),
      current_(current),
      camerasAdded_(camerasAdded),
      positionOneConnected_(positionOneConnected),
      applySegmentation_(std::move(applySegmentation)) {
    setObjectName("MemSeg");
    setWindowTitle(tr("Memory Segmentation"));

    auto *figures = new QGroupBox(tr("Current Camera"));
    auto *ff = new QFormLayout(figures);
    MaxTimeEdit = figure("MaxTimeEdit");
    AvailTimeEdit = figure("AvailTimeEdit");
    MaxFramesEdit = figure("MaxFramesEdit");
    AvailFramesEdit = figure("AvailFramesEdit");
    ff->addRow(tr("Maximum Record Time"), MaxTimeEdit);
    ff->addRow(tr("Available Record Time"), AvailTimeEdit);
    ff->addRow(tr("Maximum Number Frames"), MaxFramesEdit);
    ff->addRow(tr("Available Number Frames"), AvailFramesEdit);

    SetMemSegCB = new QComboBox;
    SetMemSegCB->setObjectName("SetMemSegCB");
    SetMemSegCB->addItems({"1", "2", "4", "8", "16", "Custom"});
    SetMemSegCB->setAccessibleName(tr("Number of memory segments"));

    CustomGroup = new QGroupBox(tr("Custom"));
    CustomGroup->setObjectName("CustomGroup");
    auto *cg = new QFormLayout(CustomGroup);
    auto *units = new QWidget;
    units->setObjectName("AdvOptRB");
    auto *ul = new QHBoxLayout(units);
    ul->setContentsMargins(0, 0, 0, 0);
    SecondsRB = new QRadioButton(tr("Seconds"));
    SecondsRB->setObjectName("SecondsRB");
    FramesRB = new QRadioButton(tr("Frames"));
    FramesRB->setObjectName("FramesRB");
    ul->addWidget(SecondsRB);
    ul->addWidget(FramesRB);
    NewRecordEdit = new QLineEdit;
    NewRecordEdit->setObjectName("NewRecordEdit");
    RecordLengthLabel = new QLabel(tr("Record Length"));
    cg->addRow(tr("Units"), units);
    cg->addRow(RecordLengthLabel, NewRecordEdit);

    AutoIncCB = new QCheckBox(tr("Auto-Increment Memory Segment After Triggering"));
    AutoIncCB->setObjectName("AutoIncCB");

    SetBtn = new QPushButton(tr("Set"));
    SetBtn->setObjectName("SetBtn");
    OKBtn = new QPushButton(tr("OK"));
    OKBtn->setObjectName("OKBtn");
    CancelBtn = new QPushButton(tr("Cancel"));
    CancelBtn->setObjectName("CancelBtn");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SetBtn);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *v = new QVBoxLayout(this);
    v->addWidget(figures);
    auto *segRow = new QFormLayout;
    segRow->addRow(tr("Number of memory segments"), SetMemSegCB);
    v->addLayout(segRow);
    v->addWidget(CustomGroup);
    v->addWidget(AutoIncCB);
    v->addLayout(buttons);

    connect(SetMemSegCB, &QComboBox::currentIndexChanged, this, [this] { enableCustom(); });
    // textEdited fires only when the operator types, so the resets done with setText below do not
    // run the check again.
    connect(NewRecordEdit, &QLineEdit::textEdited, this, [this] { NewRecordEditChange(); });
    // A change of units re-checks the text, because only seconds may hold a decimal point.
    // Checking Frames unchecks Seconds, so this one connection covers both buttons.
    connect(SecondsRB, &QRadioButton::toggled, this, [this] { NewRecordEditChange(); });
    connect(SetBtn, &QPushButton::clicked, this, [this] { SetBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

void TMemSeg::showFigures() {
    if (!current_) {
        // With no current camera, each figure shows eight zeros.
        for (QLineEdit *e : {MaxTimeEdit, AvailTimeEdit, MaxFramesEdit, AvailFramesEdit})
            e->setText(QStringLiteral("00000000"));
        return;
    }
    MaxTimeEdit->setText(RecordTimeText(current_->BufferTotal(), current_->FrameRate));
    // The available figures use the segment length; the maximum figures use the whole buffer.
    AvailTimeEdit->setText(RecordTimeText(current_->SegmentLength(), current_->FrameRate));
    MaxFramesEdit->setText(QString::number(current_->BufferTotal()));
    AvailFramesEdit->setText(QString::number(current_->SegmentLength()));
}

void TMemSeg::enableCustom() {
    // Index 5 is the Custom entry.
    const bool custom = SetMemSegCB->currentIndex() == 5;
    CustomGroup->setEnabled(custom);
    SecondsRB->setEnabled(custom);
    FramesRB->setEnabled(custom);
    NewRecordEdit->setEnabled(custom);
    RecordLengthLabel->setEnabled(custom);
}

void TMemSeg::FormShow() {
    const state::TLumoregistry &reg = state::Lumoreg();
    showFigures();
    SetMemSegCB->setCurrentIndex(EntryForSegments(reg.NumSegs));
    {
        // The blocker stops the loading of the stored units from running the length check. That
        // check could show a message and replace the text before the stored length is loaded.
        const QSignalBlocker quiet(SecondsRB);
        (reg.CustomUnits ? SecondsRB : FramesRB)->setChecked(true);
    }
    AutoIncCB->setChecked(reg.AutoInc);
    NewRecordEdit->setText(QString::fromStdString(reg.CustomLen));
    // setCurrentIndex emits nothing when the index does not change, so the custom widgets are
    // enabled or disabled explicitly here.
    enableCustom();
}

void TMemSeg::NewRecordEditChange() {
    const QString text = NewRecordEdit->text();
    int points = 0;
    bool bad = false;
    for (QChar c : text) {
        if (c == u'.')
            ++points;
        else if (!c.isDigit() || c.unicode() > 0x7F)
            bad = true;
    }
    // Example: "1.2.3" has two points and brings back the stored CustomLen.
    if (bad || points > 1) {
        // The stored length comes back, not the text typed before the bad key.
        platform::ShowError(kNumberOnly, this);
        NewRecordEdit->setText(QString::fromStdString(state::Lumoreg().CustomLen));
        return;
    }
    // A single point is allowed in seconds only; in frames, "12.5" is replaced by 10.
    if (points == 1 && FramesRB->isChecked()) {
        platform::ShowError(kNumberOnly, this);
        NewRecordEdit->setText(QStringLiteral("10"));
    }
}

bool TMemSeg::lengthUsable() {
    // A custom length must give at least one frame: 0 seconds (or an empty
    // length) would divide the memory into nothing.
    if (SetMemSegCB->currentIndex() != 5)
        return true;
    // Text that does not convert reads as 0 and is refused in the same way as 0 itself.
    if (NewRecordEdit->text().toDouble() > 0)
        return true;
    platform::ShowError(QStringLiteral("Please enter a record length greater than 0."), this);
    NewRecordEdit->setText(QStringLiteral("10"));
    return false;
}

void TMemSeg::StoreSettings() {
    state::TLumoregistry &reg = state::Lumoreg();
    reg.AutoInc = AutoIncCB->isChecked();
    reg.NumSegs = SegmentsForEntry(SetMemSegCB->currentIndex());
    reg.CustomLen = NewRecordEdit->text().toStdString();
    // CustomUnits true means seconds.
    reg.CustomUnits = SecondsRB->isChecked();
}

void TMemSeg::SetBtnClick() {
    if (!camerasAdded_) {
        // Nothing is stored or applied on this path.
        platform::ShowInformation(
            QStringLiteral("No cameras are currently connected, but the settings inputted will "
                           "take affect once connected."),
            this);
        return;
    }
    // When position one is not connected, Set does nothing and shows nothing.
    if (!positionOneConnected_ || !lengthUsable())
        return;
    // The registry holds the new settings before the callback runs, and the figures are read again
    // after it.
    StoreSettings();
    if (applySegmentation_)
        applySegmentation_();
    showFigures();
}

void TMemSeg::OKBtnClick() {
    // In frames, a custom length below 10 is refused; text that does not convert reads as 0 and is
    // refused too.
    if (SetMemSegCB->currentIndex() == 5 && FramesRB->isChecked() &&
        NewRecordEdit->text().toLongLong() <= 9) {
        platform::ShowError(QStringLiteral("The Minimum number of frames is 10."), this);
        NewRecordEdit->setText(QStringLiteral("10"));
        return;
    }
    // The common check then refuses a custom length of 0 or less.
    if (!lengthUsable())
        return;
    accept();
}

}  // namespace cameraui
