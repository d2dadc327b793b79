/*
 * Builds the main window's open-video command: a push button put into the camera list group's
 * button row and an action inserted in the File menu, both calling the controller's OpenVideo. The
 * controller is created first so that the connections and the ReleaseVideos hook can capture it,
 * and ReleaseVideos only stops its playback timer.
 */
#include "VideoReviewControls.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "VideoReviewController.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// The row of buttons under the camera list, or the group's own layout.
QBoxLayout *listButtonRow(QGroupBox *group) {
    auto *outer = qobject_cast<QBoxLayout *>(group->layout());
    if (!outer)
        return nullptr;
    // Scans from the last item backwards, so the bottom-most nested box layout is chosen; without
    // one the group's own layout is used.
    for (int i = outer->count() - 1; i >= 0; --i)
        if (auto *row = qobject_cast<QBoxLayout *>(outer->itemAt(i)->layout()))
            return row;
    return outer;
}

}  // namespace

VideoReviewController *BuildVideoReviewControls(window::MainWindowParts &form) {
    auto *controller = new VideoReviewController(form);

    form.AddAVIBtn = new QPushButton(QObject::tr("Open Video"));
    form.AddAVIBtn->setObjectName(QStringLiteral("AddAVIBtn"));
    form.AddAVIBtn->setAccessibleName(QStringLiteral("Open Video"));
    // With no box layout in the group, the button is created but placed nowhere.
    if (QBoxLayout *row = listButtonRow(form.CamVidConGB))
        row->addWidget(form.AddAVIBtn);

    form.OpenVideo1 = new QAction(QObject::tr("Open Video"), &form);
    form.OpenVideo1->setObjectName(QStringLiteral("OpenVideo1"));
    // When no menu named File1 is found, the action is added to the window itself instead.
    if (auto *file = form.findChild<QMenu *>(QStringLiteral("File1")))
        file->insertAction(form.DefaultSettings1, form.OpenVideo1);
    else
        form.addAction(form.OpenVideo1);

    QObject::connect(form.AddAVIBtn, &QPushButton::clicked, controller,
                     [controller] { controller->OpenVideo(); });
    QObject::connect(form.OpenVideo1, &QAction::triggered, controller,
                     [controller] { controller->OpenVideo(); });
    form.ReleaseVideos = [controller] { controller->PlaybackTimer()->stop(); };
    return controller;
}

}  // namespace saveout
