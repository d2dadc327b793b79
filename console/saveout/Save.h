// The "Save As" file chooser: a folder browser with its file list, the file
// name and type, the frame range to save, the 8-bit and codec options. The
// caller sets the caption, the type list and the range before showing it,
// and reads the chosen path, range, type and 8-bit box after Save.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "FileFilters.h"

class QCheckBox;
class QGroupBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace saveout {

class TSvForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSvForm(QWidget *parent = nullptr);

    // The type list as "description|mask|...", first entry chosen.
    void SetFilters(const QString &filterList);
    // Both range fields are limited to minimum..maximum and preset.
    void SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t start, std::int32_t end);

    // Run before showing: the folder SavePath, the remembered codec made
    // active and shown, no chosen path.
    void FormShow();

    // Handlers.
    void FileNameChange();
    void ListItemChosen(const QModelIndex &index);
    void ListItemOpened(const QModelIndex &index);
    void ComboChange(int index);
    void FilterComboBox1Change();
    void BackBtnClick();
    void UpBtnClick();
    void NewFolderBtnClick();
    void ViewStyleClick(int style);  // 0 Large Icon, 1 Small Icon, 2 List, 3 Detail
    void SaveBtnClick();
    void SaveStartChange();
    void SaveEndChange();
    void CodecCBClick();
    void CompSettingBtnClick();

    // The folder shown; opening a folder that does not exist opens the home
    // folder instead.
    void OpenFolder(const QString &folder);
    QString CurrentFolder() const { return folder_; }
    // Names the list shows now, folders first.
    QStringList ListedNames() const;

    // Results: folder + "/" + name without extension; the entry of the type
    // list (1 for the first); the range.
    QString ChosenPath;
    int FilterIndex() const;
    std::int32_t StartFrame() const;
    std::int32_t EndFrame() const;
    bool EightBitMono() const;

    QComboBox *Combo = nullptr;  // "Save In:"
    QToolButton *BackBtn = nullptr;
    QToolButton *UpBtn = nullptr;
    QToolButton *NewFolderBtn = nullptr;
    QToolButton *ViewBtn = nullptr;
    QMenu *ViewMenu = nullptr;
    QStackedWidget *ListViews = nullptr;
    QListView *List = nullptr;        // icon and list styles
    QTreeView *DetailList = nullptr;  // the "Detail" style
    QLineEdit *FileName = nullptr;
    QComboBox *FilterComboBox1 = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QLineEdit *SaveStart = nullptr;
    QLineEdit *SaveEnd = nullptr;
    QCheckBox *EBCheckBox1 = nullptr;
    QLineEdit *CompName = nullptr;
    QLineEdit *CompQuality = nullptr;
    QPushButton *CompSettingBtn = nullptr;
    QCheckBox *CodecCB = nullptr;
    QGroupBox *CompressionGroup = nullptr;  // enabled only for a video type
    QGroupBox *CodecGroup = nullptr;        // likewise

  private:
    QWidget *buildBrowser();
    QWidget *buildOptions();
    void refreshList();
    // The compression and codec groups follow the chosen type.
    void followType();
    void fillCombo();
    void rangeChange(QLineEdit *field);
    std::int32_t rangeValue(const QLineEdit *field, std::int32_t fallback) const;
    void showCodec();

    QStandardItemModel *model_ = nullptr;
    QString folder_;
    std::vector<FileFilter> filters_;
    std::int32_t minimum_ = 0, maximum_ = 0, start_ = 0, end_ = 0;
};

}  // namespace saveout
