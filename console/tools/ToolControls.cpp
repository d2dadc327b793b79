#include "ToolControls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "ChannelValues.h"
#include "window/MainWindowParts.h"

namespace tools {

namespace {

template <typename W>
W *named(W *w, const char *name, const QString &accessible) {
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(accessible);
    return w;
}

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

QPushButton *panel(const char *name, const QString &caption, const QColor &colour) {
    QPushButton *b = push(name, caption);
    SetPanelColour(b, colour);
    return b;
}

QLabel *label(const char *name, const QString &text, const QString &accessible) {
    return named(new QLabel(text), name, accessible);
}

QGroupBox *group(const char *name, const QString &caption) {
    return named(new QGroupBox(caption), name, caption);
}

// Radio buttons in a group box, the first one chosen.
QGroupBox *radios(const char *name, const QString &caption, const QStringList &items,
                  QRadioButton **out, const char *prefix) {
    QGroupBox *g = group(name, caption);
    auto *l = new QHBoxLayout(g);
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items[i]);
        r->setObjectName(QString::fromLatin1(prefix) + QString::number(i));
        r->setAccessibleName(items[i]);
        l->addWidget(r);
        out[i] = r;
    }
    out[0]->setChecked(true);
    return g;
}

QProgressBar *progress(const char *name, const QString &accessible) {
    auto *p = named(new QProgressBar, name, accessible);
    p->setRange(0, 0);
    p->setMaximum(100);
    p->setValue(0);
    p->setTextVisible(false);
    p->setMaximumHeight(12);
    return p;
}

// Puts a widget into a page before its closing stretch.
void addToPage(QWidget *page, QWidget *w) {
    auto *v = static_cast<QBoxLayout *>(page->layout());
    v->insertWidget(v->count() - 1, w);
}

void buildViewPanel(window::MainWindowParts &form) {
    form.MeasuringSpeed = toggle("MeasuringSpeed", QStringLiteral("M"), QStringLiteral("Measure"));
    form.CalibrateSpeed =
        toggle("CalibrateSpeed", QStringLiteral("C"), QStringLiteral("Calibrate"));
    form.ReticleSpeed = toggle("ReticleSpeed", QStringLiteral("R"), QStringLiteral("Reticle"));
    form.XlocStatic = label("XlocStatic", QStringLiteral("0"), QStringLiteral("X position"));
    form.YlocStatic = label("YlocStatic", QStringLiteral("0"), QStringLiteral("Y position"));
    for (QLabel *l : {form.XlocStatic, form.YlocStatic})
        l->setMinimumWidth(44);
    QLayout *zoom = form.ZoomGB->layout();
    for (QWidget *w :
         {static_cast<QWidget *>(form.MeasuringSpeed), static_cast<QWidget *>(form.CalibrateSpeed),
          static_cast<QWidget *>(form.ReticleSpeed)})
        zoom->addWidget(w);
    zoom->addWidget(new QLabel(QStringLiteral("X:")));
    zoom->addWidget(form.XlocStatic);
    zoom->addWidget(new QLabel(QStringLiteral("Y:")));
    zoom->addWidget(form.YlocStatic);

    form.TLLAb = label("TLLAb", QString(), QStringLiteral("Top left of the selected area"));
    form.BRLAb = label("BRLAb", QString(), QStringLiteral("Bottom right of the selected area"));
    auto *corners = new QHBoxLayout;
    corners->addWidget(form.TLLAb);
    corners->addWidget(form.BRLAb);
    if (auto *aoi = qobject_cast<QFormLayout *>(form.AOIGroup->layout()))
        aoi->addRow(corners);
    else
        form.AOIGroup->layout()->addItem(corners);
}

void buildCalibrate(window::MainWindowParts &form) {
    form.CalibrateSpeed2 = toggle("CalibrateSpeed2", QStringLiteral("Calibrate"));
    form.CalStatic =
        label("CalStatic", QStringLiteral("1 Pixel = 1 Pixel"), QStringLiteral("Calibration"));
    form.CalStatus = label("CalStatus", QStringLiteral("Click the First Calibration point"),
                           QStringLiteral("Calibration status"));
    form.CalStatus->setVisible(false);
    QLayout *l = form.Calibrate->layout();
    l->addWidget(form.CalibrateSpeed2);
    l->addWidget(form.CalStatic);
    l->addWidget(form.CalStatus);
}

void buildMeasure(window::MainWindowParts &form) {
    form.MeasuringSpeed2 = toggle("MeasuringSpeed2", QStringLiteral("Measure"));
    form.Measurestatic = label("Measurestatic", QString(), QStringLiteral("Measured distance"));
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
                                form.GridTypeButtons, "GridType");
    form.FreqSpin =
        named(new QLineEdit(QStringLiteral("10")), "FreqSpin", QStringLiteral("Grid Frequency"));
    form.frequnitlab = label("frequnitlab", QStringLiteral("Pixels"), QStringLiteral("Grid unit"));
    form.rotategridspin = named(new QSpinBox, "rotategridspin", QStringLiteral("Grid Rotation"));
    // One step past each end, so the arrows wrap the rotation around.
    form.rotategridspin->setRange(-1, 90);
    form.rotategridspin->setValue(0);
    form.SetPolarCentreSpeed = toggle("SetPolarCentreSpeed", QStringLiteral("Set Centre"),
                                      QStringLiteral("Set Grid Centre"));
    form.GRColour = panel("GRColour", QStringLiteral("Grid Color"), Qt::yellow);

    auto *l = static_cast<QBoxLayout *>(form.GridGroup->layout());
    l->addWidget(form.GridOnSpeed);
    l->addWidget(form.GridTypeRadio);
    auto *fields = new QFormLayout;
    auto *freq = new QHBoxLayout;
    freq->addWidget(form.FreqSpin);
    freq->addWidget(form.frequnitlab);
    auto *freqLabel = new QLabel(QStringLiteral("Frequency"));
    freqLabel->setBuddy(form.FreqSpin);
    fields->addRow(freqLabel, freq);
    auto *rotLabel = new QLabel(QStringLiteral("Rotation"));
    rotLabel->setBuddy(form.rotategridspin);
    fields->addRow(rotLabel, form.rotategridspin);
    l->addLayout(fields);
    l->addWidget(form.SetPolarCentreSpeed);
    l->addWidget(form.GRColour);
}

void buildCrossHair(window::MainWindowParts &form) {
    form.CrossHairGB = group("CrossHairGB", QStringLiteral("Image Cross Hair"));
    auto *l = new QVBoxLayout(form.CrossHairGB);
    form.SpeedButton1 = toggle("SpeedButton1", QStringLiteral("Cross Hair On Screen"));
    form.CRColour = panel("CRColour", QStringLiteral("Cross-Hair Color"),
                          form.CrossHairColor.isValid() ? form.CrossHairColor : QColor(Qt::yellow));
    l->addWidget(form.SpeedButton1);
    l->addWidget(form.CRColour);
    addToPage(form.Measure, form.CrossHairGB);
}

void buildReticle(window::MainWindowParts &form) {
    form.RetGroup = group("RetGroup", QStringLiteral("Reticle"));
    auto *l = new QVBoxLayout(form.RetGroup);
    form.MeasurereticleSPeed = toggle("MeasurereticleSPeed", QStringLiteral("Reticle"));
    form.RetNumP = named(new QSpinBox, "RetNumP", QStringLiteral("Number of Reticle Points"));
    form.RetNumP->setRange(1, 15);
    form.RetNumP->setValue(1);
    form.RetBurnCB = named(new QCheckBox(QStringLiteral("Burn Onto Images")), "RetBurnCB",
                           QStringLiteral("Burn Onto Images"));
    form.RetClear = push("RetClear", QStringLiteral("Clear points"));
    form.RetWrite = push("RetWrite", QStringLiteral("Write Out Reticle File"));
    form.RetReset = push("RetReset", QStringLiteral("Reset Reticle"));
    form.RColour = panel("RColour", QStringLiteral("Reticle Color"), Qt::yellow);
    l->addWidget(form.MeasurereticleSPeed);
    auto *count = new QFormLayout;
    auto *countLabel = new QLabel(QStringLiteral("Number of Reticle Points"));
    countLabel->setBuddy(form.RetNumP);
    count->addRow(countLabel, form.RetNumP);
    l->addLayout(count);
    for (QWidget *w : {static_cast<QWidget *>(form.RetBurnCB),
                       static_cast<QWidget *>(form.RetClear), static_cast<QWidget *>(form.RetWrite),
                       static_cast<QWidget *>(form.RetReset), static_cast<QWidget *>(form.RColour)})
        l->addWidget(w);
    addToPage(form.Measure, form.RetGroup);
}

void buildPixelPeak(window::MainWindowParts &form) {
    form.PixelPeakbtn = push("PixelPeakbtn", QStringLiteral("Pixel Peak"));
    form.PPRBGridSize = radios("PPRBGridSize", QStringLiteral("Size of Grid"),
                               {QStringLiteral("Whole Image Size"), QStringLiteral("Defined Area")},
                               form.PPGridSizeButtons, "PPRBGridSize");
    form.PPGridSizeButtons[1]->setChecked(true);
    form.PPGridSize = named(new QComboBox, "PPGridSize", QStringLiteral("Area Size"));
    form.PPGridSize->addItems({QStringLiteral("11 x 11"), QStringLiteral("51 x 51")});
    form.PPColour = panel("PPColour", QStringLiteral("Pixel Marker Color"), Qt::yellow);
    QLayout *l = form.PixPeakGB->layout();
    l->addWidget(form.PixelPeakbtn);
    l->addWidget(form.PPRBGridSize);
    l->addWidget(form.PPGridSize);
    l->addWidget(form.PPColour);
}

void buildPixelValues(window::MainWindowParts &form) {
    auto *l = static_cast<QBoxLayout *>(form.PixValGB->layout());
    form.RCDis = named(new QComboBox, "RCDis", QStringLiteral("Display Options For All Tools"));
    form.RCDis->addItems(ChannelItems());
    auto *optionLabel = new QLabel(QStringLiteral("Display Options For All Tools"));
    optionLabel->setBuddy(form.RCDis);
    l->addWidget(optionLabel);
    l->addWidget(form.RCDis);

    QGroupBox *rc = group("PixelRCGB", QStringLiteral("Row / Column Intensity"));
    auto *rcl = new QVBoxLayout(rc);
    form.PixelRCpick = push("PixelRCpick", QStringLiteral("Pick Pixel"));
    form.PixelRCOr = radios("PixelRCOr", QStringLiteral("Orientation"),
                            {QStringLiteral("Row"), QStringLiteral("Coloumn")},
                            form.PixelRCOrButtons, "PixelRCOr");
    form.pixelRCPos =
        label("pixelRCPos", QStringLiteral("x: 0 y: 0"), QStringLiteral("Picked pixel"));
    rcl->addWidget(form.PixelRCpick);
    rcl->addWidget(form.PixelRCOr);
    rcl->addWidget(form.pixelRCPos);
    l->addWidget(rc);

    QGroupBox *ot = group("PixelOTGB", QStringLiteral("Intensity Over Time"));
    auto *otl = new QVBoxLayout(ot);
    auto *otButtons = new QHBoxLayout;
    form.PixelOTBut = push("PixelOTBut", QStringLiteral("Pick Pixel"));
    form.PixelOTCancelBut = push("PixelOTCancelBut", QStringLiteral("Cancel"));
    form.PixelOTCancelBut->setEnabled(false);
    otButtons->addWidget(form.PixelOTBut);
    otButtons->addWidget(form.PixelOTCancelBut);
    otl->addLayout(otButtons);
    form.pixelOTPos =
        label("pixelOTPos", QStringLiteral("x: 0 y: 0"), QStringLiteral("Picked pixel"));
    form.pixelOTSS = label("pixelOTSS", QStringLiteral("From: To:"), QStringLiteral("Frame range"));
    form.OTProgress = progress("OTProgress", QStringLiteral("Intensity over time progress"));
    otl->addWidget(form.pixelOTPos);
    otl->addWidget(form.pixelOTSS);
    otl->addWidget(form.OTProgress);
    l->addWidget(ot);

    QGroupBox *aot = group("PixelAOTGB", QStringLiteral("Average Over Time"));
    auto *aotl = new QVBoxLayout(aot);
    auto *aotButtons = new QHBoxLayout;
    form.PixelAOTBut = push("PixelAOTBut", QStringLiteral("Pick Pixel"));
    form.PixelAOTCancelBut = push("PixelAOTCancelBut", QStringLiteral("Cancel"));
    form.PixelAOTCancelBut->setEnabled(false);
    aotButtons->addWidget(form.PixelAOTBut);
    aotButtons->addWidget(form.PixelAOTCancelBut);
    aotl->addLayout(aotButtons);
    form.AOTor = radios(
        "AOTor", QStringLiteral("Average Value Of"),
        {QStringLiteral("Row"), QStringLiteral("Column"), QStringLiteral("Area of Interest")},
        form.AOTorButtons, "AOTor");
    form.pixelAOTPos =
        label("pixelAOTPos", QStringLiteral("x: 0 y: 0"), QStringLiteral("Picked pixel"));
    form.pixelAOTSS =
        label("pixelAOTSS", QStringLiteral("From: To:"), QStringLiteral("Frame range"));
    form.AOTProgress = progress("AOTProgress", QStringLiteral("Average over time progress"));
    aotl->addWidget(form.AOTor);
    aotl->addWidget(form.pixelAOTPos);
    aotl->addWidget(form.pixelAOTSS);
    aotl->addWidget(form.AOTProgress);
    l->addWidget(aot);
}

}  // namespace

void SetPanelColour(QPushButton *panel, const QColor &colour) {
    panel->setProperty("colour", colour);
    const QColor text = colour.lightnessF() > 0.5 ? Qt::black : Qt::white;
    panel->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                             .arg(colour.name(), text.name()));
}

QColor PanelColour(const QPushButton *panel) {
    return panel->property("colour").value<QColor>();
}

void BuildToolControls(window::MainWindowParts &form) {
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
