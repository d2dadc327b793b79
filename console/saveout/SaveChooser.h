// Running the file chooser of a save until it gives a name that may be
// written: an existing file is replaced only after the overwrite question.
#pragma once

#include <QString>

class QWidget;

namespace saveout {

class TSvForm;

enum class ReplaceAnswer {
    Free,      // nothing is there (any more): the file may be written
    Declined,  // the operator keeps the existing file
    Failed,    // agreed, but it cannot be deleted (the operator was told)
};

// An existing file at path is replaced only after the overwrite question
// ("... already exists. Do you want to overwrite it."); Yes deletes it.
ReplaceAnswer MayWriteSaveFile(const QString &path, QWidget *owner);

// Shows the prepared chooser; the chosen path with the extension of the
// chosen type, or empty when the operator cancels. No to the overwrite
// question shows the chooser again as it was left.
QString RunSaveChooser(TSvForm &sv, QWidget *owner);

}  // namespace saveout
