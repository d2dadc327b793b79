/*
 * Builds the progress window and links its Cancel Save button to a camera through one program-wide
 * slot number. A save stores its camera's slot in SaveCamera. A click then sets that camera's
 * SaveCancel, which the save reads between frames.
 */
#include "Progress.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "camera/TarvoClass.h"
#include "platform/Pause.h"

namespace saveout {

int &SaveCamera() {
    // A single static slot, starting at 0; each save that sets it replaces the last value.
    static int slot = 0;
    return slot;
}

TProgForm::TProgForm(const QString &caption, QWidget *parent) : QWidget(parent, Qt::Dialog) {
    setObjectName("ProgForm");
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setAccessibleName(tr("Progress"));
    // A range of 0..0 shows a busy bar until the caller sets a real range.
    ProgressBar1->setRange(0, 0);
    CancelSaveBtn = new QPushButton(tr("Cancel Save"), this);
    CancelSaveBtn->setObjectName("CancelSaveBtn");
    CancelSaveBtn->setAccessibleName(tr("Cancel Save"));
    connect(CancelSaveBtn, &QPushButton::clicked, this, [this] { CancelSaveBtnClick(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar1);
    layout->addWidget(CancelSaveBtn, 0, Qt::AlignHCenter);
    resize(360, 90);
}

void TProgForm::Open(bool cancellable) {
    CancelSaveBtn->setVisible(cancellable);
    CancelSaveBtn->setEnabled(cancellable);
    show();
    // Events are processed once so the window appears before the caller's work begins.
    platform::ProcessEvents();
}

void TProgForm::CancelSaveBtnClick() {
    // A slot with no camera makes the click do nothing.
    if (camera::TSonOfLumoCam *cam = camera::CameraInSlot(SaveCamera()))
        cam->SaveCancel = true;
}

}  // namespace saveout
