// "Save As" with "Save 2 Cameras Joined Together": the two chosen cameras'
// marked ranges checked, the file chooser, the progress window and the
// joined save, and the recordings marked saved when it succeeds.
#pragma once

namespace window {
class MainWindowParts;
}

namespace saveout {

struct SaveOptions;
class TSvForm;

void SaveJoinedCameras(window::MainWindowParts &form, TSvForm &sv, const SaveOptions &options);

}  // namespace saveout
