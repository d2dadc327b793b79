/*
 * Builds the acquisition controls into the window's parts and lays them out: the View/Arm, Trigger
 * and Stop buttons go at the front of the play-controls group's first line, and the indicators,
 * trigger picture and progress bar at the front of its second. It also builds the Control menu
 * with View, Arm and Trigger, and the pre-trigger timer. Every control gets an object name, so it
 * can be found by name later. Nothing is connected or started here, so the caller wires the
 * signals and starts the timer.
 */
#include "AcquisitionControls.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "IndicatorPictures.h"
#include "platform/NamedButton.h"
#include "window/ControlLines.h"
#include "window/MainWindowParts.h"

namespace acquisition {

namespace {

// An indicator label: coloured while enabled, grey while off.
QLabel *indicator(const char *name, const QString &caption, const char *colour) {
    auto *l = new QLabel(caption);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(caption);
    // Only the enabled state is styled, so a disabled indicator falls back to the style's grey
    // text.
    l->setStyleSheet(QStringLiteral("QLabel:enabled { color: %1; font-weight: bold; }")
                         .arg(QLatin1String(colour)));
    // Indicators start off; the acquisition state turns them on.
    l->setEnabled(false);
    return l;
}

}  // namespace

void BuildAcquisitionControls(window::MainWindowParts &form) {
    form.VABut = platform::NamedButton("VABut", QStringLiteral("View/Arm"));
    form.VABut->setIcon(VAButPicture(kVAButIdleImage));
    // The "image" property records which picture index the icon shows, since an icon cannot be
    // read back as an index.
    form.VABut->setProperty("image", kVAButIdleImage);
    form.TriggerBut = platform::NamedButton("TriggerBut", QStringLiteral("Trigger"));
    form.StopBut = platform::NamedButton("StopBut", QStringLiteral("Stop"));
    form.ViewLabel = indicator("ViewLabel", QStringLiteral("VIEW"), "green");
    form.ArmLabel = indicator("ArmLabel", QStringLiteral("ARM"), "red");
    form.TrigLabel = indicator("TrigLabel", QStringLiteral("TRIG"), "red");

    form.TrigImage = new QLabel;
    form.TrigImage->setObjectName(QStringLiteral("TrigImage"));
    // The screen reader gets the hint until a picture is set.
    form.TrigImage->setAccessibleName(QString::fromLatin1(kTrigImageHint));
    form.TrigImage->setFixedSize(24, 24);
    // An empty "picture" property means no trigger picture is shown yet.
    form.TrigImage->setProperty("picture", QString());

    form.ArmingProgress = new QProgressBar;
    form.ArmingProgress->setObjectName(QStringLiteral("ArmingProgress"));
    form.ArmingProgress->setAccessibleName(QStringLiteral("Arming progress"));
    form.ArmingProgress->setTextVisible(false);
    form.ArmingProgress->setMaximumWidth(70);
    // Hidden until an arming shows it.
    form.ArmingProgress->setVisible(false);
    // Blinking and showing the progress bar do not move the other controls.
    for (QWidget *w :
         {static_cast<QWidget *>(form.TrigImage), static_cast<QWidget *>(form.ArmingProgress)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    // The buttons on the group's first line; the indicators on its second,
    // before Snap.
    QBoxLayout *buttons = window::GroupLine(form.PlayGB, 0);
    // Indexes 0 to 2 put the buttons ahead of whatever that line already holds.
    buttons->insertWidget(0, form.VABut);
    buttons->insertWidget(1, form.TriggerBut);
    buttons->insertWidget(2, form.StopBut);
    QBoxLayout *lights = window::GroupLine(form.PlayGB, 1);
    int at = 0;
    for (QWidget *w :
         {static_cast<QWidget *>(form.ViewLabel), static_cast<QWidget *>(form.ArmLabel),
          static_cast<QWidget *>(form.TrigLabel), static_cast<QWidget *>(form.TrigImage),
          static_cast<QWidget *>(form.ArmingProgress)})
        lights->insertWidget(at++, w);
    // The stretch after them keeps the indicators packed to the left and pushes the rest to the
    // right.
    lights->insertStretch(at);

    form.Control1 = new QMenu(QStringLiteral("&Control"), &form);
    form.Control1->setObjectName(QStringLiteral("Control1"));
    form.View2 = form.Control1->addAction(QStringLiteral("View"));
    form.View2->setObjectName(QStringLiteral("View2"));
    form.Arm1 = form.Control1->addAction(QStringLiteral("Arm"));
    form.Arm1->setObjectName(QStringLiteral("Arm1"));
    form.Trigger1 = form.Control1->addAction(QStringLiteral("Trigger"));
    form.Trigger1->setObjectName(QStringLiteral("Trigger1"));
    QMenuBar *bar = form.menuBar();
    // Control sits just before Help when that menu exists; otherwise it goes last.
    if (auto *help = form.findChild<QMenu *>(QStringLiteral("Help1")))
        bar->insertMenu(help->menuAction(), form.Control1);
    else
        bar->addMenu(form.Control1);

    form.DelayForArm = new QTimer(&form);
    form.DelayForArm->setObjectName(QStringLiteral("DelayForArm"));
    // 50 ms per tick; the timer is only set up here and is started elsewhere.
    form.DelayForArm->setInterval(50);
    // Never early, so the pre-trigger wait is not stretched by extra ticks.
    form.DelayForArm->setTimerType(Qt::PreciseTimer);
}

}  // namespace acquisition
