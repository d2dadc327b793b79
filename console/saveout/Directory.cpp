/*
 * Shows a folder-only tree of the file system and lets the operator pick one folder. OK stays
 * disabled until a folder is current. OpenAt preselects a starting folder, and SelectedFolder
 * reads the pick back after the dialog closes. Both read the tree's current index over the same
 * QFileSystemModel.
 */
#include "Directory.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace saveout {

TDirectoryForm::TDirectoryForm(const QString &caption, QWidget *parent) : QDialog(parent) {
    setObjectName("DirectoryForm");
    setWindowTitle(caption);
    model_ = new QFileSystemModel(this);
    // Only folders and drives are listed, and the "." and ".." entries are left out.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());

    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setObjectName("ShellTreeView1");
    ShellTreeView1->setAccessibleName(tr("Folders"));
    ShellTreeView1->setModel(model_);
    // Column 0 holds the name. The other model columns, such as size and date, are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        ShellTreeView1->hideColumn(column);
    ShellTreeView1->header()->hide();
    ShellTreeView1->header()->setAccessibleName(tr("Columns"));
    // A right click selects the folder under the pointer, as a left one does.
    ShellTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // No menu is shown: the request only moves the current index, and only when the point is over
    // a row.
    connect(ShellTreeView1, &QTreeView::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex index = ShellTreeView1->indexAt(at);
        if (index.isValid())
            ShellTreeView1->setCurrentIndex(index);
    });

    OKBtn = new QPushButton(tr("OK"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setAccessibleName(tr("OK"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAccessibleName(tr("Cancel"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The view's selection model exists only after setModel, so this connect has to follow it.
    connect(ShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { selectionChanged(); });
    // Runs once now so OK starts disabled while nothing is current.
    selectionChanged();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ShellTreeView1, 1);
    layout->addLayout(buttons);
    resize(360, 420);
}

void TDirectoryForm::OpenAt(const QString &folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // The path is made absolute so a relative folder resolves to the same tree node.
    const QModelIndex index = model_->index(QFileInfo(folder).absoluteFilePath());
    if (!index.isValid())
        return;
    ShellTreeView1->setCurrentIndex(index);
    ShellTreeView1->scrollTo(index);
    // Expands the folder so its subfolders show beneath the selection.
    ShellTreeView1->expand(index);
}

QString TDirectoryForm::SelectedFolder() const {
    const QModelIndex index = ShellTreeView1->currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

void TDirectoryForm::selectionChanged() {
    OKBtn->setEnabled(ShellTreeView1->currentIndex().isValid());
}

}  // namespace saveout
