#include "ReviewMode.h"

#include <QTreeWidget>

#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace playback {

bool ReviewingVideo(const window::MainWindowParts &form) {
    // A missing camera list or one with no current row counts as reviewing cameras.
    const QTreeWidgetItem *row = form.InputGrid ? form.InputGrid->currentItem() : nullptr;
    return row && !window::IsCameraRow(row);
}

}  // namespace playback
