/*
 * Chooses the cameras that take part from the listed ones. Cameras whose heads answer go in, and a
 * ticked camera that is left out needs one confirmation, remembered by position in agreed_.
 * takingPart_ changes only when the choice succeeds.
 */
#include "AnsweringCameras.h"

#include <QTreeWidgetItem>
#include <algorithm>

#include "camera/TarvoClass.h"
#include "cameraui/DeviceFaults.h"
#include "platform/MessageBox.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace acquisition {

using camera::TSonOfLumoCam;

QString LeftOutQuestion(const QStringList &faults) {
    return faults.join(u'\n') + QStringLiteral("\nRecord with the other cameras?");
}

QString NoCameraAnswersText(const QStringList &faults) {
    return faults.join(u'\n');
}

bool AnsweringCameras::ticked(const TSonOfLumoCam &cam) const {
    // A camera with no row in the grid counts as not ticked.
    const QTreeWidgetItem *row = window::CameraRowAt(form_.InputGrid, cam.Position);
    return row && row->checkState(window::NameColumn) == Qt::Checked;
}

bool AnsweringCameras::agreed(int position) const {
    return std::find(agreed_.begin(), agreed_.end(), position) != agreed_.end();
}

std::optional<std::vector<TSonOfLumoCam *>> AnsweringCameras::Choose(
    const std::vector<TSonOfLumoCam *> &listed) {
    std::vector<TSonOfLumoCam *> answering, leftOut, toAsk;
    for (TSonOfLumoCam *cam : listed) {
        // A ticked camera's new loss is told by the question below.
        if (cameraui::CheckHeadBeforeUse(form_, *cam, !ticked(*cam))) {
            answering.push_back(cam);
            std::erase(agreed_, cam->Position);  // a later loss asks again
            continue;
        }
        leftOut.push_back(cam);
        // Unticked cameras are left out silently, and so is a ticked one already agreed on this
        // road.
        if (ticked(*cam) && !agreed(cam->Position))
            toAsk.push_back(cam);
    }
    // With nobody answering, the fault of every left-out camera is shown and takingPart_ keeps the
    // previous choice.
    if (answering.empty()) {
        QStringList faults;
        for (const TSonOfLumoCam *cam : leftOut)
            faults << cameraui::DeviceFaultText(*cam);
        platform::ShowError(NoCameraAnswersText(faults), &form_);
        return std::nullopt;
    }
    if (!toAsk.empty()) {
        QStringList faults;
        for (const TSonOfLumoCam *cam : toAsk)
            faults << cameraui::DeviceFaultText(*cam);
        // Declining returns before agreed_ or takingPart_ change, so the next press asks again.
        if (!platform::Confirm(LeftOutQuestion(faults), &form_))
            return std::nullopt;
        for (const TSonOfLumoCam *cam : toAsk)
            agreed_.push_back(cam->Position);
    }
    // The choice is replaced only on success, so TakesPart always refers to the last arming or
    // view that went ahead.
    takingPart_.assign(answering.begin(), answering.end());
    return answering;
}

bool AnsweringCameras::TakesPart(const TSonOfLumoCam *cam) const {
    return std::find(takingPart_.begin(), takingPart_.end(), cam) != takingPart_.end();
}

}  // namespace acquisition
