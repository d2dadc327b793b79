/*
 * Creates the frame display's widgets in the main window and wires them to the playback handlers.
 * BuildFrameDisplayControls adds the zoom buttons and label, then the View menu, whose items need
 * those buttons to exist. Next come the brightness and contrast spins with their debounce timer
 * and the white-balance and gamma hooks, and last Image1's paint hook. ShowBrightContrast writes a
 * camera's values into the spins with their signals blocked.
 */
#include "FrameDisplayControls.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "BrightContrastDebounce.h"
#include "ImagePainters.h"
#include "PostRecordQuality.h"
#include "ZoomCommands.h"
#include "ZoomSteps.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "platform/ValueLabel.h"
#include "window/ControlLines.h"
#include "window/MainWindowParts.h"

namespace playback {

namespace {

// Brightness spins from -255 to 255 and contrast from -125 to 125, both starting at 0.
constexpr int kBrightnessRange = 255;
constexpr int kContrastRange = 125;

// A text button whose hint is also its accessible name.
QToolButton *hintButton(const char *name, const QString &caption, const QString &hint) {
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

QSpinBox *spin(const char *name, const QString &caption, int range) {
    auto *s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(name));
    s->setAccessibleName(caption);
    s->setRange(-range, range);
    s->setValue(0);
    return s;
}

QLabel *captionFor(QWidget *buddy, const QString &caption) {
    auto *l = new QLabel(caption);
    l->setBuddy(buddy);
    return l;
}

void buildZoomGroup(window::MainWindowParts &form) {
    form.ZoomInBut = hintButton("ZoomInBut", QStringLiteral("+"), QStringLiteral("Zoom In"));
    form.ZoomOutBut = hintButton("ZoomOutBut", QStringLiteral("-"), QStringLiteral("Zoom Out"));
    form.NoZoomBut = hintButton("NoZoomBut", QStringLiteral("1:1"), QStringLiteral("Reset Zoom"));
    form.ZoomLabel = new QLabel(ZoomLabelText(1.0));
    form.ZoomLabel->setObjectName("ZoomLabel");
    // Sized for the text 1600% so the label's width stays put as the zoom text changes.
    form.ZoomLabel->setMinimumWidth(form.ZoomLabel->fontMetrics().horizontalAdvance("1600%"));
    platform::MarkValueLabel(form.ZoomLabel, QStringLiteral("Zoom"));
    // The zoom on the group's first line; the tools add theirs below.
    QBoxLayout *zoom = window::GroupLine(form.ZoomGB, 0);
    // The casts give the initializer list one element type, since the buttons and the label are
    // different classes.
    for (QWidget *w :
         {static_cast<QWidget *>(form.ZoomInBut), static_cast<QWidget *>(form.ZoomOutBut),
          static_cast<QWidget *>(form.NoZoomBut), static_cast<QWidget *>(form.ZoomLabel)})
        zoom->addWidget(w);
    zoom->addStretch();

    // Each lambda captures the window by reference; the window is also the connection's context,
    // so the connection ends with it.
    QObject::connect(form.ZoomInBut, &QToolButton::clicked, &form,
                     [&form] { ZoomInButClick(form); });
    QObject::connect(form.ZoomOutBut, &QToolButton::clicked, &form,
                     [&form] { ZoomOutButClick(form); });
    QObject::connect(form.NoZoomBut, &QToolButton::clicked, &form,
                     [&form] { NoZoomButClick(form); });
}

// The View menu, before Help when there is one.
void buildZoomMenu(window::MainWindowParts &form) {
    QMenuBar *bar = form.menuBar();
    QAction *before = nullptr;
    // The last menu whose object name is Help1 becomes the insertion point; with none, insertMenu
    // with a null action appends the View menu at the end.
    for (QAction *a : bar->actions())
        if (a->menu() && a->menu()->objectName() == QStringLiteral("Help1"))
            before = a;
    auto *view = new QMenu(QStringLiteral("&View"), bar);
    view->setObjectName("View1");
    bar->insertMenu(before, view);
    // buildZoomGroup must run first, as these actions connect to ZoomInBut and ZoomOutBut.
    form.ZoomIn1 = view->addAction(QStringLiteral("Zoom In"));
    form.ZoomIn1->setObjectName("ZoomIn1");
    form.ZoomOut1 = view->addAction(QStringLiteral("Zoom Out"));
    form.ZoomOut1->setObjectName("ZoomOut1");
    // The menu items press the buttons, so they follow the buttons' state.
    QObject::connect(form.ZoomIn1, &QAction::triggered, form.ZoomInBut, &QToolButton::click);
    QObject::connect(form.ZoomOut1, &QAction::triggered, form.ZoomOutBut, &QToolButton::click);
}

void buildQualityGroup(window::MainWindowParts &form) {
    form.BrightSpin = spin("BrightSpin", QStringLiteral("Brightness"), kBrightnessRange);
    form.ContrastSpin = spin("ContrastSpin", QStringLiteral("Contrast"), kContrastRange);
    // Below the post-record white balance and gamma.
    QBoxLayout *quality = window::GroupLine(form.ImgQuality, 1);
    quality->addWidget(captionFor(form.BrightSpin, QStringLiteral("Brightness")));
    quality->addWidget(form.BrightSpin);
    quality->addWidget(captionFor(form.ContrastSpin, QStringLiteral("Contrast")));
    quality->addWidget(form.ContrastSpin);

    // Timer1 must exist before BrightContrastDebounce is built, since its constructor configures
    // it; the debounce object is parented to the window, which deletes it.
    form.Timer1 = new QTimer(&form);
    form.Timer1->setObjectName("Timer1");
    auto *debounce = new BrightContrastDebounce(form);
    // Both spins feed one debounce object, so changing either restarts the same timer.
    for (QSpinBox *s : {form.BrightSpin, form.ContrastSpin})
        QObject::connect(s, &QSpinBox::valueChanged, debounce,
                         [debounce] { debounce->BrightContSpinChange(); });

    // activated is emitted only on a user's choice, so setting these lists from code does not call
    // the handlers.
    QObject::connect(form.PostRecWB, &QComboBox::activated, &form,
                     [&form] { PostRecWBChange(form); });
    QObject::connect(form.PostGammaCombo, &QComboBox::activated, &form,
                     [&form] { PostGammaComboChange(form); });
}

}  // namespace

void BuildFrameDisplayControls(window::MainWindowParts &form) {
    buildZoomGroup(form);
    buildZoomMenu(form);
    buildQualityGroup(form);
    form.Image1->paintHook = [&form](QPainter &p) { Image1Paint(form, p); };
}

void ShowBrightContrast(window::MainWindowParts &form, const camera::TSonOfLumoCam &cam) {
    // The blockers silence valueChanged during both setValue calls, so showing a camera's values
    // does not restart Timer1 and write them back; they unblock on return.
    const QSignalBlocker quietBright(form.BrightSpin), quietContrast(form.ContrastSpin);
    form.BrightSpin->setValue(cam.Brightness);
    form.ContrastSpin->setValue(cam.Contrast);
}

}  // namespace playback
