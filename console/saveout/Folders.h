// New folders that take a name nobody uses yet: the file chooser's New
// Folder and UniqueFolder, which the download folders are made with.
#pragma once

#include <QString>

class QWidget;

namespace saveout {

// The folder made is parent/name when the name ends in a digit and no such
// folder exists; otherwise parent/name 1, parent/name 2, ... the first that
// does not exist ("Session" gives Session 1, then Session 2; "Cam1" gives
// Cam1, then Cam1 2). Returns its path, or an empty text after "ERROR:
// Unable to create folder!" when it cannot be made.
QString UniqueFolder(const QString &parent, const QString &name, QWidget *owner = nullptr);

// The file chooser's New Folder: "New Folder" in folder, or the first of
// New Folder 1, New Folder 2, ... that does not exist. Its path, or an empty
// text after the same message.
QString NewFolderIn(const QString &folder, QWidget *owner = nullptr);

}  // namespace saveout
