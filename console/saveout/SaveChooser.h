// Running the file chooser of a save until it gives a name that may be
// written: an existing file is replaced only after the overwrite question.
#pragma once

#include <QString>

class QWidget;

namespace saveout {

class TSvForm;

// Shows the prepared chooser; the chosen path with the extension of the
// chosen type, or empty when the operator cancels. No to the overwrite
// question shows the chooser again as it was left.
QString RunSaveChooser(TSvForm &sv, QWidget *owner);

}  // namespace saveout
