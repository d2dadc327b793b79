/*
 * Builds the Tarvo Default Settings dialog. build() creates and lays out the widgets, then load()
 * fills them from a PrefsValues and the view's background colour, so build must run first.
 * Values() reads the widgets back onto a copy of the loaded values. The custom-trigger dialog
 * changes only the trigger fields of that copy, and OK first validates the preset area.
 */
#include "Prefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "Advance.h"
#include "acquisition/CustomTrig.h"
#include "platform/Colors.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "saveout/Directory.h"
#include "state/Settings.h"

namespace prefs {

namespace {

// Caps each preset edit at 4 characters.
constexpr int kPresetDigits = 4;

template <typename W>
W *named(W *w, const char *name, const QString &accessible) {
    // The object names let widgets be found by name, and the accessible names give the label
    // screen readers announce.
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(accessible);
    return w;
}

QComboBox *list(const char *name, const QString &caption, const QStringList &items) {
    auto *c = named(new QComboBox, name, caption);
    c->addItems(items);
    return c;
}

// A group of two radio buttons; the buttons go into pair.
QGroupBox *radioPair(const char *name, const QString &caption, const QString &first,
                     const QString &second, QRadioButton *(&pair)[2]) {
    auto *g = named(new QGroupBox(caption), name, caption);
    auto *h = new QHBoxLayout(g);
    // The two buttons become children of the same group box, which makes Qt's auto-exclusive radio
    // buttons choose one at a time. They carry an empty object name and are reached through the
    // pair array.
    pair[0] = named(new QRadioButton(first), "", first);
    pair[1] = named(new QRadioButton(second), "", second);
    h->addWidget(pair[0]);
    h->addWidget(pair[1]);
    return g;
}

QPushButton *button(const char *name, const QString &caption, const QString &accessible) {
    return named(new QPushButton(caption), name, accessible);
}

// The colours of the background list: the standard colours, by name.
const std::pair<const char *, QColor> kColours[] = {
    {"Black", QColor(0, 0, 0)},        {"Maroon", QColor(128, 0, 0)},
    {"Green", QColor(0, 128, 0)},      {"Olive", QColor(128, 128, 0)},
    {"Navy", QColor(0, 0, 128)},       {"Purple", QColor(128, 0, 128)},
    {"Teal", QColor(0, 128, 128)},     {"Gray", QColor(128, 128, 128)},
    {"Silver", QColor(192, 192, 192)}, {"Red", QColor(255, 0, 0)},
    {"Lime", QColor(0, 255, 0)},       {"Yellow", QColor(255, 255, 0)},
    {"Blue", QColor(0, 0, 255)},       {"Fuchsia", QColor(255, 0, 255)},
    {"Aqua", QColor(0, 255, 255)},     {"White", QColor(255, 255, 255)},
};

}  // namespace

// The Advance Options button shows only in service mode, and the Memory Segmentation button only
// when memorySegmentation is set.
TPrefsForm::TPrefsForm(const PrefsValues &values, bool serviceMode, bool memorySegmentation,
                       const QColor &background, QWidget *parent)
    : QDialog(parent) {
    setObjectName("PrefsForm");
    setWindowTitle(tr("Tarvo Default Settings"));
    build();
    AdvOpts->setVisible(serviceMode);
    MemSegBtn->setVisible(memorySegmentation);
    load(values, background);
}

void TPrefsForm::build() {
    // The list positions are the entry indices that PrefsValues stores.
    FrameRateCombo = list("FrameRateCombo", tr("Record Frame Rate"), FrameRateEntries());
    ShutterCombo = list("ShutterCombo", tr("Record Shutter Speed"), ShutterEntries());
    TRiggerCombo = list("TRiggerCombo", tr("Record Trigger Setting"), TriggerEntries());
    CustTrigBtn = button("CustTrigBtn", tr("..."), tr("Custom Trigger Settings"));
    WBCombo = list("WBCombo", tr("White Balence"), WhiteBalanceEntries());
    auto *record =
        named(new QGroupBox(tr("Record Defaults")), "RecordGroup", tr("Record Defaults"));
    auto *rf = new QFormLayout(record);
    rf->addRow(tr("Record Frame Rate"), FrameRateCombo);
    rf->addRow(tr("Record Shutter Speed"), ShutterCombo);
    auto *trig = new QHBoxLayout;
    trig->addWidget(TRiggerCombo, 1);
    trig->addWidget(CustTrigBtn);
    rf->addRow(tr("Record Trigger Setting"), trig);
    rf->addRow(tr("White Balence"), WBCombo);

    // Index 0 (rising edge) stands for syncMode 0 and index 1 for any other value; load and Values
    // keep this pairing.
    SyncroRadio = radioPair("SyncroRadio", tr("External Sync"), tr("Rising Edge"),
                            tr("Falling Edge"), SyncroButtons);
    datatags =
        radioPair("datatags", tr("Include frame info"), tr("No"), tr("Yes"), datatagsButtons);
    finfofont = named(new QSpinBox, "finfofont", tr("Font Size"));
    finfofont->setRange(10, 40);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(new QLabel(tr("Font Size")));
    fontRow->addWidget(finfofont);
    // The font row goes inside the frame-info box; radioPair always lays its box out horizontally,
    // which the cast relies on.
    qobject_cast<QHBoxLayout *>(datatags->layout())->addLayout(fontRow);
    cutresradio = radioPair("cutresradio", tr("Cut Resolution is ..."), tr("Only Horizontal"),
                            tr("Horizontal and Vertical"), cutresButtons);
    BasicRadio =
        radioPair("BasicRadio", tr("Software Mode"), tr("Basic"), tr("Expert"), BasicButtons);
    AutoRunRadio = radioPair("AutoRunRadio", tr("Auto Run"), tr("OFF"), tr("ON"), AutoRunButtons);

    savedebugcheck =
        named(new QCheckBox(tr("Save to Debug File")), "savedebugcheck", tr("Save to Debug File"));
    debugpath = named(new QLineEdit, "debugpath", tr("Debug File Folder"));
    Button1 = button("Button1", tr("..."), tr("Save Log File To..."));
    savepath = named(new QLineEdit, "savepath", tr("Default Save Location"));
    Button2 = button("Button2", tr("..."), tr("Defualt Save Path..."));
    auto *files = named(new QGroupBox(tr("Files")), "FilesGroup", tr("Files"));
    auto *fg = new QGridLayout(files);
    fg->addWidget(savedebugcheck, 0, 0, 1, 2);
    fg->addWidget(debugpath, 1, 0);
    fg->addWidget(Button1, 1, 1);
    fg->addWidget(new QLabel(tr("Default Save Location")), 2, 0, 1, 2);
    fg->addWidget(savepath, 3, 0);
    fg->addWidget(Button2, 3, 1);

    BackCol = named(new QComboBox, "BackCol", tr("Image Background Color"));
    // Each item carries its colour as the integer from StoredFromColor, the same form load()
    // searches for and Values() returns as backColour.
    for (const auto &[name, colour] : kColours)
        BackCol->addItem(tr(name), platform::StoredFromColor(colour));
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(tr("Image Background Color")));
    colourRow->addWidget(BackCol, 1);

    // The preset area comes from the settings only; its edits stay disabled.
    PresetGroup = named(new QGroupBox(tr("Preset AOI")), "PresetGroup", tr("Preset AOI"));
    auto *pf = new QFormLayout(PresetGroup);
    // Each tuple holds the address of the member pointer, so *edit = e fills Top, Left, Right or
    // Bottom.
    for (auto [edit, name, caption] :
         {std::tuple{&Top, "Top", tr("Top")}, std::tuple{&Left, "Left", tr("Left")},
          std::tuple{&Right, "Right", tr("Right")}, std::tuple{&Bottom, "Bottom", tr("Bottom")}}) {
        QLineEdit *e = named(new QLineEdit, name, caption);
        e->setMaxLength(kPresetDigits);
        // textEdited fires only on typing, not on setText, so the numbers load() and OKbutClick
        // write are never checked here.
        connect(e, &QLineEdit::textEdited, this, [this, e] { Check(e); });
        pf->addRow(caption, e);
        *edit = e;
    }
    // The edits are still filled by load and read by Values and OK while the group is disabled.
    PresetGroup->setEnabled(false);

    BetaGroup = named(new QGroupBox(tr("Beta")), "BetaGroup", tr("Beta"));
    BetaCB = named(new QCheckBox(tr("Using a Beta Tarvo PCI Board")), "BetaCB",
                   tr("Using a Beta Tarvo PCI Board"));
    (new QVBoxLayout(BetaGroup))->addWidget(BetaCB);
    // The beta box is hidden, but BetaCB is still loaded and read back.
    BetaGroup->setVisible(false);

    AdvOpts = button("AdvOpts", tr("Advance Options"), tr("Advance Options"));
    MemSegBtn = button("MemSegBtn", tr("Memory Segmentation"), tr("Memory Segmentation"));
    OKbut = button("OKbut", tr("OK"), tr("OK"));
    OKbut->setDefault(true);
    CancelBut = button("CancelBut", tr("Cancel"), tr("Cancel"));

    // activated fires only on a user choice, so the setCurrentIndex calls in load and
    // coupleShutter start no handler.
    connect(FrameRateCombo, &QComboBox::activated, this, [this] { FrameRateComboChange(); });
    connect(ShutterCombo, &QComboBox::activated, this, [this] { ShutterComboChange(); });
    connect(TRiggerCombo, &QComboBox::activated, this, [this] { TRiggerComboChange(); });
    connect(CustTrigBtn, &QPushButton::clicked, this, [this] { CustTrigBtnClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(AdvOpts, &QPushButton::clicked, this, [this] { AdvOptsClick(); });
    connect(MemSegBtn, &QPushButton::clicked, this, [this] { MemSegBtnClick(); });
    connect(OKbut, &QPushButton::clicked, this, [this] { OKbutClick(); });
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(record);
    left->addWidget(SyncroRadio);
    left->addWidget(datatags);
    left->addWidget(cutresradio);
    left->addWidget(BasicRadio);
    left->addWidget(AutoRunRadio);
    auto *right = new QVBoxLayout;
    right->addWidget(files);
    right->addLayout(colourRow);
    right->addWidget(PresetGroup);
    right->addWidget(BetaGroup);
    right->addWidget(AdvOpts);
    right->addWidget(MemSegBtn);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKbut);
    buttons->addWidget(CancelBut);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

void TPrefsForm::load(const PrefsValues &v, const QColor &background) {
    // Fields with no widget, such as triggerFrames and triggerPercent, pass through Values()
    // unchanged unless the custom-trigger dialog sets them.
    loaded_ = v;
    FrameRateCombo->setCurrentIndex(v.frameRateEntry);
    ShutterCombo->setCurrentIndex(v.shutterEntry);
    TRiggerCombo->setCurrentIndex(v.triggerEntry);
    WBCombo->setCurrentIndex(v.whiteBalanceEntry);
    SyncroButtons[v.syncMode != 0 ? 1 : 0]->setChecked(true);
    datatagsButtons[v.frameInfo != 0 ? 1 : 0]->setChecked(true);
    finfofont->setValue(v.fontSize);
    cutresButtons[v.cutRes != 0 ? 1 : 0]->setChecked(true);
    // The order is inverted here: basicView true checks the first button, "Basic".
    BasicButtons[v.basicView ? 0 : 1]->setChecked(true);
    AutoRunButtons[v.autoRun ? 1 : 0]->setChecked(true);
    savedebugcheck->setChecked(v.debugOn);
    debugpath->setText(v.debugPath);
    savepath->setText(v.savePath);
    Top->setText(QString::number(v.preset.top));
    Left->setText(QString::number(v.preset.left));
    Right->setText(QString::number(v.preset.right));
    Bottom->setText(QString::number(v.preset.bottom));
    BetaCB->setChecked(v.beta);

    // The view's colour; one that is not a standard colour gets its own entry.
    const std::int32_t stored = platform::StoredFromColor(background);
    // The stored integer is matched against the item data of the standard colours.
    int entry = BackCol->findData(stored);
    if (entry < 0) {
        // A colour not in the list is appended as "Custom" with its own value, so Values() returns
        // it unchanged if the user picks nothing else.
        BackCol->addItem(tr("Custom"), stored);
        entry = BackCol->count() - 1;
    }
    BackCol->setCurrentIndex(entry);
}

// Starts from loaded_, so a trigger range accepted in the custom-trigger dialog is included.
PrefsValues TPrefsForm::Values() const {
    PrefsValues v = loaded_;
    v.frameRateEntry = FrameRateCombo->currentIndex();
    v.shutterEntry = ShutterCombo->currentIndex();
    v.triggerEntry = TRiggerCombo->currentIndex();
    v.whiteBalanceEntry = WBCombo->currentIndex();
    v.syncMode = SyncroButtons[1]->isChecked() ? 1 : 0;
    v.frameInfo = datatagsButtons[1]->isChecked() ? 1 : 0;
    v.fontSize = finfofont->value();
    v.cutRes = cutresButtons[1]->isChecked() ? 1 : 0;
    v.basicView = BasicButtons[0]->isChecked();
    v.autoRun = AutoRunButtons[1]->isChecked();
    v.debugOn = savedebugcheck->isChecked();
    v.debugPath = debugpath->text();
    v.savePath = savepath->text();
    v.backColour = BackCol->currentData().toInt();
    // Text that is not a number reads as 0.
    v.preset = {Top->text().toInt(), Left->text().toInt(), Right->text().toInt(),
                Bottom->text().toInt()};
    v.beta = BetaCB->isChecked();
    return v;
}

// Both list handlers route through here, so the shutter entry follows CoupledShutterEntry for the
// chosen rate and shutter.
void TPrefsForm::coupleShutter() {
    ShutterCombo->setCurrentIndex(
        CoupledShutterEntry(FrameRateCombo->currentIndex(), ShutterCombo->currentIndex()));
}

void TPrefsForm::FrameRateComboChange() {
    coupleShutter();
}

void TPrefsForm::ShutterComboChange() {
    coupleShutter();
}

void TPrefsForm::TRiggerComboChange() {
    // Only the custom trigger entry opens the dialog; any other entry just stays selected.
    if (TRiggerCombo->currentIndex() != kCustomTriggerEntry)
        return;
    const state::TLumoregistry &reg = state::Lumoreg();
    // A negative buffer count is treated as 0 buffers.
    const int n = std::max(reg.BufferCount, 0);
    // The frame time of the rate chosen here; the stored rate while none is.
    const std::int32_t fps = FrameRateCombo->currentIndex() >= 0
                                 ? FrameRateOfEntry(FrameRateCombo->currentText())
                                 : reg.DFPS;
    // The frame time is 1/fps, so 500 fps gives 0.002; a rate of 0 or less passes 0.
    acquisition::TCustomTrig dialog(n, fps > 0 ? 1.0 / fps : 0.0, loaded_.triggerPercent, this);
    // The slider starts at the buffers before the trigger: with 1000 buffers and 200 frames after,
    // it starts at 800; 1500 after clamps to 0.
    dialog.TrigTB->setValue(std::clamp(n - loaded_.triggerFrames, 0, n));
    if (platform::RunDialog(dialog) == QDialog::Accepted) {
        // Accepted values go into loaded_, and the list stays on the custom entry.
        loaded_.triggerFrames = dialog.AfterFrames();
        loaded_.triggerPercent = dialog.BeforePercent();
        return;
    }
    // On cancel the list returns to the stored trigger mode, or to no selection when that mode is
    // outside the list.
    const int mode = reg.TMode >= 0 && reg.TMode < TRiggerCombo->count() ? reg.TMode : -1;
    TRiggerCombo->setCurrentIndex(mode);
}

void TPrefsForm::CustTrigBtnClick() {
    // setCurrentIndex does not emit activated, so the handler is called directly to open the
    // dialog.
    TRiggerCombo->setCurrentIndex(kCustomTriggerEntry);
    TRiggerComboChange();
}

void TPrefsForm::chooseFolder(QLineEdit *edit, const QString &caption) {
    saveout::TDirectoryForm chooser(caption, this);
    chooser.OpenAt(edit->text());
    // A cancelled chooser or an empty folder leaves the edit's path as it was.
    if (platform::RunDialog(chooser) != QDialog::Accepted)
        return;
    const QString folder = chooser.SelectedFolder();
    if (!folder.isEmpty())
        edit->setText(folder);
}

void TPrefsForm::Button1Click() {
    chooseFolder(debugpath, QStringLiteral("Save Log File To..."));
}

void TPrefsForm::Button2Click() {
    chooseFolder(savepath, QStringLiteral("Defualt Save Path..."));
}

void TPrefsForm::Check(QLineEdit *edit) {
    if (AllDigits(edit->text()))
        return;
    platform::ShowError(QStringLiteral("Please enter a valid whole number."), this);
    // clear() is not a user edit, so it does not call Check again.
    edit->clear();
}

void TPrefsForm::OKbutClick() {
    const PresetParse parsed =
        ParsePresetEdits(Top->text(), Left->text(), Right->text(), Bottom->text());
    // On a parse failure the error is shown and the dialog stays open with the edits as typed.
    if (!parsed.area) {
        platform::ShowError(parsed.error, this);
        return;
    }
    // The area OrderedPresetArea returns is written back into the edits, so Values() reads that
    // area and not the text as typed.
    const PresetArea area = OrderedPresetArea(*parsed.area);
    Top->setText(QString::number(area.top));
    Left->setText(QString::number(area.left));
    Right->setText(QString::number(area.right));
    Bottom->setText(QString::number(area.bottom));
    accept();
}

void TPrefsForm::AdvOptsClick() {
    // TAdvForm stores its values in the settings block itself; nothing comes back to this dialog.
    TAdvForm advance(this);
    platform::RunDialog(advance);
}

void TPrefsForm::MemSegBtnClick() {
    // With no function set, the button does nothing.
    if (RunMemorySegmentation)
        RunMemorySegmentation();
}

}  // namespace prefs
