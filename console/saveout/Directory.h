// The folder chooser: a tree of the folders from the top of the file
// system, OK and Cancel. The caller sets the caption ("Save Log File To..."
// or "Defualt Save Path..."), opens it at the current folder and takes the
// selected folder after OK.
#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace saveout {

class TDirectoryForm : public QDialog {
    Q_OBJECT
  public:
    explicit TDirectoryForm(const QString &caption, QWidget *parent = nullptr);

    // Selects the folder and shows it in the tree; a folder that does not
    // exist leaves the tree at its top.
    void OpenAt(const QString &folder);
    // The selected folder's path; empty when none is selected.
    QString SelectedFolder() const;

    QTreeView *ShellTreeView1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

  private:
    void selectionChanged();
    QFileSystemModel *model_ = nullptr;
};

}  // namespace saveout
