/*
 * Builds the Tools page widgets and stores each one in its MainWindowParts field, giving every
 * widget an object name and an accessible name. BuildToolControls runs the builders in a fixed
 * order. The cross-hair and reticle groups are both appended to column 0 of the Measure page, so
 * the cross hair ends up above the reticle. Colour buttons keep their colour in a "colour"
 * property: SetPanelColour writes it and restyles the button, and PanelColour reads it back. Other
 * code reads these fields; ReticleTool, for example, takes the calibration text from CalStatic.
 */
#include "ToolControls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "ChannelValues.h"
#include "platform/ValueLabel.h"
#include "window/ControlLines.h"
#include "window/MainWindowParts.h"

namespace tools {

namespace {

// Sets the object name, which findChild looks up by, and the accessible name, then returns the
// same pointer with its own type so the caller can keep using it.
template <typename W>
W *named(W *w, const char *name, const QString &accessible) {
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(accessible);
    return w;
}

// A checkable, text-only button. When a hint is given it becomes both the tooltip and the
// accessible name, while the caption stays on the face: "M" shows, and "Measure" is announced.
// Without a hint, the caption serves as the accessible name.
QToolButton *toggle(const char *name, const QString &caption, const QString &hint = {}) {
    auto *b = named(new QToolButton, name, hint.isEmpty() ? caption : hint);
    b->setText(caption);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QPushButton *push(const char *name, const QString &caption) {
    auto *b = named(new QPushButton(caption), name, caption);
    return b;
}

// Because the colour goes through SetPanelColour, PanelColour can read it back later.
QPushButton *panel(const char *name, const QString &caption, const QColor &colour) {
    QPushButton *b = push(name, caption);
    SetPanelColour(b, colour);
    return b;
}

QGroupBox *group(const char *name, const QString &caption) {
    return named(new QGroupBox(caption), name, caption);
}

// Radio buttons in a group box, the first one chosen, `columns` to a line.
QGroupBox *radios(const char *name, const QString &caption, const QStringList &items,
                  QRadioButton **out, const char *prefix, int columns = 0) {
    QGroupBox *g = group(name, caption);
    auto *l = new QGridLayout(g);
    l->setContentsMargins(6, 2, 6, 2);
    l->setVerticalSpacing(0);
    // Items are placed at row i / perLine and column i % perLine. With 2 columns, the four grid
    // types fall at (0,0), (0,1), (1,0) and (1,1). With columns 0, all items share one line.
    const int perLine = columns > 0 ? columns : static_cast<int>(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items[i]);
        // Object names are the prefix plus the index, so Polar becomes "GridType3". out needs one
        // slot per item, and items must not be empty, because out[0] is checked below.
        r->setObjectName(QString::fromLatin1(prefix) + QString::number(i));
        r->setAccessibleName(items[i]);
        l->addWidget(r, i / perLine, i % perLine);
        out[i] = r;
    }
    out[0]->setChecked(true);
    return g;
}

// A label that shows a value: its caption is said with it (see ValueLabel.h).
QLabel *value(const char *name, const QString &text, const QString &caption,
              QLabel *captionLabel = nullptr) {
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    // The caption and its optional caption label go to MarkValueLabel along with the value label.
    platform::MarkValueLabel(l, caption, captionLabel);
    return l;
}

// Widgets side by side, as one line of a group.
QHBoxLayout *sideBySide(std::initializer_list<QWidget *> widgets) {
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    for (QWidget *w : widgets)
        line->addWidget(w);
    return line;
}

QProgressBar *progress(const char *name, const QString &accessible) {
    auto *p = named(new QProgressBar, name, accessible);
    // The bar ends with range 0–100, value 0, no text, and at most 12 pixels of height.
    p->setRange(0, 0);
    p->setMaximum(100);
    p->setValue(0);
    p->setTextVisible(false);
    p->setMaximumHeight(12);
    return p;
}

// The tool buttons and the pointer's position on the second line of the
// "View / Measure / Reticle" group; the corners of the rubber band in the
// "Area of Interest" group.
void buildViewPanel(window::MainWindowParts &form) {
    form.MeasuringSpeed = toggle("MeasuringSpeed", QStringLiteral("M"), QStringLiteral("Measure"));
    form.CalibrateSpeed =
        toggle("CalibrateSpeed", QStringLiteral("C"), QStringLiteral("Calibrate"));
    form.ReticleSpeed = toggle("ReticleSpeed", QStringLiteral("R"), QStringLiteral("Reticle"));
    auto *xCaption = new QLabel(QStringLiteral("X:"));
    auto *yCaption = new QLabel(QStringLiteral("Y:"));
    form.XlocStatic =
        value("XlocStatic", QStringLiteral("0"), QStringLiteral("X position"), xCaption);
    form.YlocStatic =
        value("YlocStatic", QStringLiteral("0"), QStringLiteral("Y position"), yCaption);
    for (QLabel *l : {form.XlocStatic, form.YlocStatic})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    QBoxLayout *line = window::GroupLine(form.ZoomGB, 1);
    for (QWidget *w :
         {static_cast<QWidget *>(form.MeasuringSpeed), static_cast<QWidget *>(form.CalibrateSpeed),
          static_cast<QWidget *>(form.ReticleSpeed), static_cast<QWidget *>(xCaption),
          static_cast<QWidget *>(form.XlocStatic), static_cast<QWidget *>(yCaption),
          static_cast<QWidget *>(form.YlocStatic)})
        line->addWidget(w);
    line->addStretch();

    form.TLLAb = value("TLLAb", QString(), QStringLiteral("Top left of the selected area"));
    form.BRLAb = value("BRLAb", QString(), QStringLiteral("Bottom right of the selected area"));
    auto *corners = new QHBoxLayout;
    corners->addWidget(form.TLLAb);
    corners->addWidget(form.BRLAb);
    // In a form layout the corners form a full-width row; any other layout takes them as a plain
    // item.
    if (auto *aoi = qobject_cast<QFormLayout *>(form.AOIGroup->layout()))
        aoi->addRow(corners);
    else
        form.AOIGroup->layout()->addItem(corners);
}

void buildCalibrate(window::MainWindowParts &form) {
    form.CalibrateSpeed2 = toggle("CalibrateSpeed2", QStringLiteral("Calibrate"));
    // This text is written as the "Calibration : " line of the reticle file.
    form.CalStatic =
        value("CalStatic", QStringLiteral("1 Pixel = 1 Pixel"), QStringLiteral("Calibration"));
    form.CalStatic->setWordWrap(true);
    form.CalStatus = value("CalStatus", QStringLiteral("Click the First Calibration point"),
                           QStringLiteral("Calibration status"));
    form.CalStatus->setWordWrap(true);
    // The status line starts hidden.
    form.CalStatus->setVisible(false);
    QLayout *l = form.Calibrate->layout();
    l->addWidget(form.CalibrateSpeed2);
    l->addWidget(form.CalStatic);
    l->addWidget(form.CalStatus);
}

void buildMeasure(window::MainWindowParts &form) {
    form.MeasuringSpeed2 = toggle("MeasuringSpeed2", QStringLiteral("Measure"));
    form.Measurestatic = value("Measurestatic", QString(), QStringLiteral("Measured distance"));
    form.MTcrossColour = panel("MTcrossColour", QStringLiteral("Marker Color"), Qt::yellow);
    QLayout *l = form.MeasureGB->layout();
    l->addWidget(form.MeasuringSpeed2);
    l->addWidget(form.Measurestatic);
    l->addWidget(form.MTcrossColour);
}

void buildGrid(window::MainWindowParts &form) {
    form.GridOnSpeed = toggle("GridOnSpeed", QStringLiteral("Grid On"));
    form.GridTypeRadio = radios("GridTypeRadio", QStringLiteral("Grid Type"),
                                {QStringLiteral("X"), QStringLiteral("Y"),
                                 QStringLiteral("X and Y"), QStringLiteral("Polar")},
                                form.GridTypeButtons, "GridType", 2);
    form.FreqSpin =
        named(new QLineEdit(QStringLiteral("10")), "FreqSpin", QStringLiteral("Grid Frequency"));
    form.frequnitlab = value("frequnitlab", QStringLiteral("Pixels"), QStringLiteral("Grid unit"));
    form.rotategridspin = named(new QSpinBox, "rotategridspin", QStringLiteral("Grid Rotation"));
    // One step past each end, so the arrows wrap the rotation around.
    form.rotategridspin->setRange(-1, 90);
    form.rotategridspin->setValue(0);
    form.SetPolarCentreSpeed = toggle("SetPolarCentreSpeed", QStringLiteral("Set Centre"),
                                      QStringLiteral("Set Grid Centre"));
    form.GRColour = panel("GRColour", QStringLiteral("Grid Color"), Qt::yellow);

    // This cast assumes the group's layout is a box layout.
    auto *l = static_cast<QBoxLayout *>(form.GridGroup->layout());
    l->addWidget(form.GridOnSpeed);
    l->addWidget(form.GridTypeRadio);
    auto *fields = new QFormLayout;
    auto *freq = new QHBoxLayout;
    freq->addWidget(form.FreqSpin);
    freq->addWidget(form.frequnitlab);
    auto *freqLabel = new QLabel(QStringLiteral("Frequency"));
    // Each buddy links a caption label to its field, so activating the label moves focus to that
    // field.
    freqLabel->setBuddy(form.FreqSpin);
    fields->addRow(freqLabel, freq);
    auto *rotLabel = new QLabel(QStringLiteral("Rotation"));
    rotLabel->setBuddy(form.rotategridspin);
    fields->addRow(rotLabel, form.rotategridspin);
    l->addLayout(fields);
    l->addWidget(form.SetPolarCentreSpeed);
    l->addWidget(form.GRColour);
}

// Under measure, in the Tools page's first column (the second holds the
// grid and the track points' group).
void buildCrossHair(window::MainWindowParts &form) {
    form.CrossHairGB = group("CrossHairGB", QStringLiteral("Image Cross Hair"));
    auto *l = new QVBoxLayout(form.CrossHairGB);
    window::CompactGroup(form.CrossHairGB);
    form.SpeedButton1 = toggle("SpeedButton1", QStringLiteral("Cross Hair On Screen"));
    form.CRColour = panel("CRColour", QStringLiteral("Cross-Hair Color"),
                          form.CrossHairColor.isValid() ? form.CrossHairColor : QColor(Qt::yellow));
    l->addWidget(form.SpeedButton1);
    l->addWidget(form.CRColour);
    window::AddToColumn(form.Measure, 0, form.CrossHairGB);
}

// Under calibrate and measure, in the Tools page's first column.
void buildReticle(window::MainWindowParts &form) {
    form.RetGroup = group("RetGroup", QStringLiteral("Reticle"));
    auto *l = new QVBoxLayout(form.RetGroup);
    window::CompactGroup(form.RetGroup);
    form.MeasurereticleSPeed = toggle("MeasurereticleSPeed", QStringLiteral("Reticle"));
    form.RetNumP = named(new QSpinBox, "RetNumP", QStringLiteral("Number of Reticle Points"));
    // The range 1–15 bounds the points per table row, which ReticleTool reads when the mode
    // starts.
    form.RetNumP->setRange(1, 15);
    form.RetNumP->setValue(1);
    form.RetBurnCB = named(new QCheckBox(QStringLiteral("Burn Onto Images")), "RetBurnCB",
                           QStringLiteral("Burn Onto Images"));
    form.RetClear = push("RetClear", QStringLiteral("Clear points"));
    form.RetWrite = push("RetWrite", QStringLiteral("Write Out Reticle File"));
    form.RetReset = push("RetReset", QStringLiteral("Reset Reticle"));
    form.RColour = panel("RColour", QStringLiteral("Reticle Color"), Qt::yellow);
    auto *countLabel = new QLabel(QStringLiteral("Number of Reticle Points"));
    countLabel->setWordWrap(true);
    countLabel->setBuddy(form.RetNumP);
    l->addWidget(form.MeasurereticleSPeed);
    l->addLayout(sideBySide({countLabel, form.RetNumP}));
    l->addWidget(form.RetBurnCB);
    l->addLayout(sideBySide({form.RetClear, form.RetReset}));
    l->addWidget(form.RetWrite);
    l->addWidget(form.RColour);
    window::AddToColumn(form.Measure, 0, form.RetGroup);
}

// The button, the area and its colour beside the size choice.
void buildPixelPeak(window::MainWindowParts &form) {
    form.PixelPeakbtn = push("PixelPeakbtn", QStringLiteral("Pixel Peak"));
    form.PPRBGridSize = radios("PPRBGridSize", QStringLiteral("Size of Grid"),
                               {QStringLiteral("Whole Image Size"), QStringLiteral("Defined Area")},
                               form.PPGridSizeButtons, "PPRBGridSize", 1);
    // Radio buttons in one group box exclude each other, so checking the second unchecks the first
    // that radios chose. "Defined Area" therefore starts selected.
    form.PPGridSizeButtons[1]->setChecked(true);
    form.PPGridSize = named(new QComboBox, "PPGridSize", QStringLiteral("Area Size"));
    form.PPGridSize->addItems({QStringLiteral("11 x 11"), QStringLiteral("51 x 51")});
    form.PPColour = panel("PPColour", QStringLiteral("Pixel Marker Color"), Qt::yellow);
    auto *grid = new QGridLayout;
    grid->addWidget(form.PixelPeakbtn, 0, 0);
    grid->addWidget(form.PPGridSize, 1, 0);
    grid->addWidget(form.PPColour, 2, 0);
    // The size choice spans all three rows of the second column.
    grid->addWidget(form.PPRBGridSize, 0, 1, 3, 1);
    static_cast<QBoxLayout *>(form.PixPeakGB->layout())->addLayout(grid);
}

// The channel choice on top; row / column intensity and intensity over time
// side by side; the average over time below them.
void buildPixelValues(window::MainWindowParts &form) {
    auto *l = static_cast<QBoxLayout *>(form.PixValGB->layout());
    form.RCDis = named(new QComboBox, "RCDis", QStringLiteral("Display Options For All Tools"));
    // The channel choices come from ChannelItems.
    form.RCDis->addItems(ChannelItems());
    auto *optionLabel = new QLabel(QStringLiteral("Display Options For All Tools"));
    optionLabel->setBuddy(form.RCDis);
    l->addLayout(sideBySide({optionLabel, form.RCDis}));

    QGroupBox *rc = group("PixelRCGB", QStringLiteral("Row / Column Intensity"));
    auto *rcl = new QVBoxLayout(rc);
    window::CompactGroup(rc);
    form.PixelRCpick = push("PixelRCpick", QStringLiteral("Pick Pixel"));
    form.PixelRCOr = radios("PixelRCOr", QStringLiteral("Orientation"),
                            {QStringLiteral("Row"), QStringLiteral("Coloumn")},
                            form.PixelRCOrButtons, "PixelRCOr");
    form.pixelRCPos =
        value("pixelRCPos", QStringLiteral("x: 0 y: 0"), QStringLiteral("Picked pixel"));
    rcl->addWidget(form.PixelRCpick);
    rcl->addWidget(form.PixelRCOr);
    rcl->addWidget(form.pixelRCPos);

    QGroupBox *ot = group("PixelOTGB", QStringLiteral("Intensity Over Time"));
    auto *otl = new QVBoxLayout(ot);
    window::CompactGroup(ot);
    form.PixelOTBut = push("PixelOTBut", QStringLiteral("Pick Pixel"));
    form.PixelOTCancelBut = push("PixelOTCancelBut", QStringLiteral("Cancel"));
    form.PixelOTCancelBut->setEnabled(false);
    otl->addLayout(sideBySide({form.PixelOTBut, form.PixelOTCancelBut}));
    form.pixelOTPos =
        value("pixelOTPos", QStringLiteral("x: 0 y: 0"), QStringLiteral("Picked pixel"));
    form.pixelOTSS = value("pixelOTSS", QStringLiteral("From: To:"), QStringLiteral("Frame range"));
    form.OTProgress = progress("OTProgress", QStringLiteral("Intensity over time progress"));
    otl->addWidget(form.pixelOTPos);
    otl->addWidget(form.pixelOTSS);
    otl->addWidget(form.OTProgress);

    auto *pair = new QHBoxLayout;
    pair->addWidget(rc);
    pair->addWidget(ot);
    l->addLayout(pair);

    QGroupBox *aot = group("PixelAOTGB", QStringLiteral("Average Over Time"));
    auto *aotl = new QGridLayout(aot);
    window::CompactGroup(aot);
    form.PixelAOTBut = push("PixelAOTBut", QStringLiteral("Pick Pixel"));
    form.PixelAOTCancelBut = push("PixelAOTCancelBut", QStringLiteral("Cancel"));
    form.PixelAOTCancelBut->setEnabled(false);
    form.AOTor = radios(
        "AOTor", QStringLiteral("Average Value Of"),
        {QStringLiteral("Row"), QStringLiteral("Column"), QStringLiteral("Area of Interest")},
        form.AOTorButtons, "AOTor", 1);
    form.pixelAOTPos =
        value("pixelAOTPos", QStringLiteral("x: 0 y: 0"), QStringLiteral("Picked pixel"));
    form.pixelAOTSS =
        value("pixelAOTSS", QStringLiteral("From: To:"), QStringLiteral("Frame range"));
    form.AOTProgress = progress("AOTProgress", QStringLiteral("Average over time progress"));
    aotl->addWidget(form.PixelAOTBut, 0, 0);
    aotl->addWidget(form.PixelAOTCancelBut, 1, 0);
    aotl->addWidget(form.pixelAOTPos, 2, 0);
    aotl->addWidget(form.pixelAOTSS, 3, 0);
    // The three average options stack in one column, spanning rows 0–3 beside the buttons and
    // labels. The progress bar takes row 4 across both columns.
    aotl->addWidget(form.AOTor, 0, 1, 4, 1);
    aotl->addWidget(form.AOTProgress, 4, 0, 1, 2);
    l->addWidget(aot);
}

}  // namespace

void SetPanelColour(QPushButton *panel, const QColor &colour) {
    panel->setProperty("colour", colour);
    // The text colour is chosen for contrast: white (lightness 1.0) gets black text, and black
    // (lightness 0) gets white text.
    const QColor text = colour.lightnessF() > 0.5 ? Qt::black : Qt::white;
    panel->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                             .arg(colour.name(), text.name()));
}

QColor PanelColour(const QPushButton *panel) {
    // A button never passed to SetPanelColour has no such property, so this returns an invalid
    // QColor.
    return panel->property("colour").value<QColor>();
}

void BuildToolControls(window::MainWindowParts &form) {
    // Builders that append to the Measure page's first column run in this order, which sets the
    // order of their groups there.
    buildViewPanel(form);
    buildCalibrate(form);
    buildMeasure(form);
    buildGrid(form);
    buildCrossHair(form);
    buildReticle(form);
    buildPixelPeak(form);
    buildPixelValues(form);
}

}  // namespace tools
