// Runs modal dialogs, with a seam for tests: an installed runner receives
// the dialog instead of the user, may fill its fields and press its buttons,
// and returns the dialog's result, so no test blocks on exec().
#pragma once

#include <functional>

class QDialog;

namespace platform {

using DialogRunner = std::function<int(QDialog &)>;

// Installs a runner (empty function: run dialogs modally again); returns
// the one it replaces.
DialogRunner SetDialogRunner(DialogRunner runner);

// Shows the dialog modally (or hands it to the runner); returns its result.
int RunDialog(QDialog &dialog);

}  // namespace platform
