// Running the file chooser of a save until it gives a name that may be
// written: files of the save that are there already are replaced only after
// one overwrite question listing them.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace saveout {

class TSvForm;

enum class ReplaceAnswer {
    Free,      // nothing is there (any more): the files may be written
    Declined,  // the operator keeps the existing files
    Failed,    // agreed, but one cannot be deleted (the operator was told)
};

// Those of files that are there already: files, folders, links (also links
// that lead nowhere), in the order given.
QStringList ExistingFiles(const QStringList &files);

// The overwrite question for files that are there, named without their
// folder: for one, "<name> already exists. Do you want to overwrite it.";
// for more, each on a line (the first kOverwriteNamesShown, then how many
// more) before "Do you want to overwrite them."
inline constexpr int kOverwriteNamesShown = 10;
QString OverwriteQuestion(const QStringList &existing);

// The files a save makes are written only when none is there, or after the
// overwrite question about those that are (error icon, Yes and No); Yes
// deletes them, a link itself and never what it leads to.
ReplaceAnswer MayWriteSaveFiles(const QStringList &files, QWidget *owner);

// Shows the prepared chooser; the chosen path with the extension of the
// chosen type, or empty when the operator cancels. The files the save of
// the chosen type and range makes are asked about as above; No shows the
// chooser again as it was left.
QString RunSaveChooser(TSvForm &sv, QWidget *owner);

}  // namespace saveout
