/*
 * Builds and runs the "Save As" dialog. A list view and a detail view share one
 * QStandardItemModel, beside the name and type fields, the frame range and the codec options. The
 * folder shown is held in folder_, and every move to another folder goes through OpenFolder, which
 * rebuilds the "Save In" chain and the file list. The type list in filters_ decides which files
 * are listed and whether the compression and codec groups are enabled. Save joins the folder with
 * the extension-free name into ChosenPath and accepts; the caller reads the range, type and 8-bit
 * box afterwards.
 */
#include "Save.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "CodecChoosers.h"
#include "CodecSizes.h"
#include "Folders.h"
#include "SaveNames.h"
#include "state/Settings.h"

namespace saveout {

namespace {

// Each row's name item carries its absolute path and whether it is a folder, so clicks can act
// without parsing the displayed text.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kIsFolderRole = Qt::UserRole + 2;

// Gives a widget an object name and an accessible name, and returns it so that creation and naming
// fit in one expression.
template <typename W>
W *named(W *w, const char *name, const QString &accessible) {
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(accessible);
    return w;
}

QToolButton *toolButton(const char *name, const QString &caption, const QString &hint) {
    auto *b = named(new QToolButton, name, hint);
    b->setText(caption);
    b->setToolTip(hint);
    return b;
}

QLabel *labelFor(const QString &text, QWidget *buddy) {
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

// Returns the folder itself when there is no parent, as at a drive root; fillCombo relies on this
// to stop its loop.
QString parentOf(const QString &folder) {
    QDir dir(folder);
    return dir.cdUp() ? dir.absolutePath() : folder;
}

}  // namespace

TSvForm::TSvForm(QWidget *parent) : QDialog(parent) {
    setObjectName("SvForm");
    setWindowTitle(tr("Save As"));
    // The model is created before buildBrowser, because both views are given it there.
    model_ = new QStandardItemModel(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildBrowser(), 1);
    layout->addWidget(buildOptions());
    resize(640, 520);
}

QWidget *TSvForm::buildBrowser() {
    auto *browser = new QWidget;
    Combo = named(new QComboBox, "Combo", tr("Save In:"));
    BackBtn = toolButton("BackBtn", tr("<"), tr("Back"));
    UpBtn = toolButton("UpBtn", tr("^"), tr("Up One Level"));
    NewFolderBtn = toolButton("NewFolderBtn", tr("+"), tr("Create New Folder"));
    ViewBtn = toolButton("ViewBtn", tr("View"), tr("View Menu"));
    // Each menu entry passes its index to ViewStyleClick, so the order of styles must match the
    // numbers that ViewStyleClick tests.
    ViewMenu = new QMenu(ViewBtn);
    ViewMenu->setObjectName("ViewMenu");
    const QStringList styles{tr("Large Icon"), tr("Small Icon"), tr("List"), tr("Detail")};
    for (int i = 0; i < styles.size(); ++i) {
        QAction *a = ViewMenu->addAction(styles[i]);
        a->setObjectName(QStringLiteral("ViewStyle%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { ViewStyleClick(i); });
    }
    ViewBtn->setMenu(ViewMenu);
    ViewBtn->setPopupMode(QToolButton::InstantPopup);

    List = named(new QListView, "List", tr("Files and folders"));
    List->setModel(model_);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DetailList = named(new QTreeView, "DetailList", tr("Files and folders"));
    DetailList->setModel(model_);
    DetailList->setRootIsDecorated(false);
    DetailList->header()->setAccessibleName(tr("Columns"));
    DetailList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViews = new QStackedWidget;
    ListViews->setObjectName("ListViews");
    ListViews->addWidget(List);
    ListViews->addWidget(DetailList);
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(List), static_cast<QAbstractItemView *>(DetailList)}) {
        connect(view, &QAbstractItemView::clicked, this,
                [this](const QModelIndex &i) { ListItemChosen(i); });
        connect(view, &QAbstractItemView::activated, this,
                [this](const QModelIndex &i) { ListItemOpened(i); });
    }
    // Starts in the "List" style. This must come after both views are in ListViews, because it
    // switches between them.
    ViewStyleClick(2);

    FileName = named(new QLineEdit, "FileName", tr("File name:"));
    FilterComboBox1 = named(new QComboBox, "FilterComboBox1", tr("Save as type:"));
    SaveBtn = named(new QPushButton(tr("Save")), "SaveBtn", tr("Save"));
    CancelBtn = named(new QPushButton(tr("Cancel")), "CancelBtn", tr("Cancel"));
    // Save stays disabled until FileNameChange sees a non-empty name.
    SaveBtn->setEnabled(false);
    SaveBtn->setDefault(true);

    connect(Combo, &QComboBox::activated, this, [this](int i) { ComboChange(i); });
    connect(BackBtn, &QToolButton::clicked, this, [this] { BackBtnClick(); });
    connect(UpBtn, &QToolButton::clicked, this, [this] { UpBtnClick(); });
    connect(NewFolderBtn, &QToolButton::clicked, this, [this] { NewFolderBtnClick(); });
    connect(FileName, &QLineEdit::textChanged, this, [this] { FileNameChange(); });
    connect(FilterComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { FilterComboBox1Change(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    // Cancel rejects directly, so ChosenPath keeps whatever FormShow left in it, which is empty.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(labelFor(tr("Save In:"), Combo));
    top->addWidget(Combo, 1);
    for (QToolButton *b : {BackBtn, UpBtn, NewFolderBtn, ViewBtn})
        top->addWidget(b);
    auto *names = new QGridLayout;
    names->addWidget(labelFor(tr("File name:"), FileName), 0, 0);
    names->addWidget(FileName, 0, 1);
    names->addWidget(SaveBtn, 0, 2);
    names->addWidget(labelFor(tr("Save as type:"), FilterComboBox1), 1, 0);
    names->addWidget(FilterComboBox1, 1, 1);
    names->addWidget(CancelBtn, 1, 2);
    auto *v = new QVBoxLayout(browser);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(top);
    v->addWidget(ListViews, 1);
    v->addLayout(names);
    return browser;
}

QWidget *TSvForm::buildOptions() {
    auto *options = new QWidget;
    auto *range = named(new QGroupBox(tr("Save Out Range")), "RangeGroup", tr("Save Out Range"));
    SaveStart = named(new QLineEdit, "SaveStart", tr("Save Start:"));
    SaveEnd = named(new QLineEdit, "SaveEnd", tr("Save End:"));
    auto *rangeForm = new QFormLayout(range);
    rangeForm->addRow(labelFor(tr("Save Start:"), SaveStart), SaveStart);
    rangeForm->addRow(labelFor(tr("Save End:"), SaveEnd), SaveEnd);
    connect(SaveStart, &QLineEdit::textEdited, this, [this] { SaveStartChange(); });
    connect(SaveEnd, &QLineEdit::textEdited, this, [this] { SaveEndChange(); });

    auto *compression = CompressionGroup = named(new QGroupBox(tr("Compression Settings")),
                                                 "CompressionGroup", tr("Compression Settings"));
    EBCheckBox1 = named(new QCheckBox(tr("8 Bit Mono Uncompressed")), "EBCheckBox1",
                        tr("8 Bit Mono Uncompressed"));
    CompName = named(new QLineEdit, "CompName", tr("Compress Programme:"));
    CompQuality = named(new QLineEdit, "CompQuality", tr("Compress Quality:"));
    CompName->setReadOnly(true);
    CompQuality->setReadOnly(true);
    CompSettingBtn = named(new QPushButton(tr("Settings")), "CompSettingBtn", tr("Settings"));
    CompSettingBtn->setAutoDefault(false);
    connect(CompSettingBtn, &QPushButton::clicked, this, [this] { CompSettingBtnClick(); });
    auto *compForm = new QFormLayout(compression);
    compForm->addRow(EBCheckBox1);
    compForm->addRow(labelFor(tr("Compress Programme:"), CompName), CompName);
    compForm->addRow(labelFor(tr("Compress Quality:"), CompQuality), CompQuality);
    compForm->addRow(CompSettingBtn);

    auto *codec = CodecGroup = named(new QGroupBox(tr("Codec Compatable Resolution")), "CodecGroup",
                                     tr("Codec Compatable Resolution"));
    CodecCB = named(new QCheckBox(tr("Round up to nearest codec compatable resolution")), "CodecCB",
                    tr("Round up to nearest codec compatable resolution"));
    connect(CodecCB, &QCheckBox::clicked, this, [this] { CodecCBClick(); });
    (new QVBoxLayout(codec))->addWidget(CodecCB);

    auto *right = new QVBoxLayout;
    right->addWidget(compression);
    right->addWidget(codec);
    auto *h = new QHBoxLayout(options);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(range);
    h->addLayout(right, 1);
    return options;
}

void TSvForm::SetFilters(const QString &filterList) {
    filters_ = ParseFilterList(filterList);
    // Signals are blocked while the combo is refilled, so FilterComboBox1Change does not run for
    // each added item. The list and the groups are then updated once, below.
    const QSignalBlocker quiet(FilterComboBox1);
    FilterComboBox1->clear();
    for (const FileFilter &f : filters_)
        FilterComboBox1->addItem(f.description);
    // With no filters nothing is chosen, and FilterIndex then returns 0.
    FilterComboBox1->setCurrentIndex(filters_.empty() ? -1 : 0);
    refreshList();
    followType();
}

void TSvForm::followType() {
    const int i = FilterComboBox1->currentIndex();
    // With no valid type chosen, the compression and codec groups stay enabled.
    const bool video = i < 0 || i >= static_cast<int>(filters_.size()) ||
                       MaskTakesCompression(filters_[static_cast<std::size_t>(i)].mask);
    CompressionGroup->setEnabled(video);
    CodecGroup->setEnabled(video);
}

void TSvForm::SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t start,
                       std::int32_t end) {
    minimum_ = minimum;
    // A maximum below the minimum is raised to it. For example, SetRange(1, 0, 5, -3) gives the
    // range 1..1 with start and end both 1.
    maximum_ = std::max(minimum, maximum);
    start_ = std::clamp(start, minimum_, maximum_);
    end_ = std::clamp(end, minimum_, maximum_);
    SaveStart->setText(QString::number(start_));
    SaveEnd->setText(QString::number(end_));
}

void TSvForm::FormShow() {
    state::TLumoregistry &reg = state::Lumoreg();
    OpenFolder(QString::fromStdString(reg.SavePath));
    // The remembered codec is made the active one before showCodec reads it.
    reg.Handler = reg.CodecFCC;
    reg.Quality = reg.CodecQual;
    showCodec();
    // CodecRoundUp is written back by CodecCBClick, so the box opens the way the user last left
    // it.
    CodecCB->setChecked(CodecRoundUp);
    // Cleared so that a later Cancel leaves no path from an earlier save.
    ChosenPath.clear();
}

void TSvForm::showCodec() {
    const CodecDisplay shown = CurrentCodecDisplay();
    CompName->setText(shown.name);
    CompQuality->setText(shown.quality);
}

void TSvForm::OpenFolder(const QString &folder) {
    const QFileInfo info(folder);
    // A path that is not an existing folder opens the home folder instead.
    folder_ = info.isDir() ? info.absoluteFilePath() : QDir::homePath();
    fillCombo();
    refreshList();
}

void TSvForm::fillCombo() {
    QStringList chain;
    // Walks up from folder_ to the root, prepending each step, so the chain runs from the root
    // down to the current folder.
    for (QString f = folder_;; f = parentOf(f)) {
        chain.prepend(f);
        if (parentOf(f) == f)
            break;
    }
    const QSignalBlocker quiet(Combo);
    Combo->clear();
    for (int i = 0; i < chain.size(); ++i) {
        const QString name = QFileInfo(chain[i]).fileName();
        // Each level is indented two more spaces. A root has no file name, so its full path is
        // shown; the item data keeps the full path for ComboChange.
        Combo->addItem(QString(i * 2, u' ') + (name.isEmpty() ? chain[i] : name), chain[i]);
    }
    // The last entry, the current folder, is selected.
    Combo->setCurrentIndex(static_cast<int>(chain.size()) - 1);
}

void TSvForm::refreshList() {
    // clear() also drops the header labels, so they are set again on every refresh.
    model_->clear();
    model_->setHorizontalHeaderLabels({tr("Name"), tr("Size"), tr("Type"), tr("Date Modified")});
    if (folder_.isEmpty())
        return;
    // Uses the chosen type's mask, or "*.*" when no valid type is chosen.
    const QString mask =
        FilterComboBox1->currentIndex() >= 0 &&
                FilterComboBox1->currentIndex() < static_cast<int>(filters_.size())
            ? filters_[static_cast<std::size_t>(FilterComboBox1->currentIndex())].mask
            : QStringLiteral("*.*");
    QFileIconProvider icons;
    const QDir dir(folder_);
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    auto addRow = [&](const QFileInfo &f, bool isFolder) {
        auto *name = new QStandardItem(icons.icon(f), f.fileName());
        name->setData(f.absoluteFilePath(), kPathRole);
        name->setData(isFolder, kIsFolderRole);
        auto *size = new QStandardItem(isFolder ? QString() : QString::number(f.size()));
        auto *type =
            new QStandardItem(isFolder ? tr("Folder") : f.suffix().toUpper() + tr(" File"));
        auto *date = new QStandardItem(f.lastModified().toString(Qt::ISODate));
        model_->appendRow({name, size, type, date});
    };
    // All folders are listed first and unfiltered; only files go through the mask.
    for (const QFileInfo &f : folders)
        addRow(f, true);
    for (const QFileInfo &f : files)
        if (MaskShows(mask, f.fileName()))
            addRow(f, false);
    DetailList->resizeColumnToContents(0);
}

QStringList TSvForm::ListedNames() const {
    QStringList names;
    for (int r = 0; r < model_->rowCount(); ++r)
        names << model_->item(r, 0)->text();
    return names;
}

void TSvForm::FileNameChange() {
    SaveBtn->setEnabled(!FileName->text().isEmpty());
}

void TSvForm::ListItemChosen(const QModelIndex &index) {
    // A click in any column is mapped to the name column, which holds the roles.
    const QModelIndex name = index.siblingAtColumn(0);
    if (!name.isValid() || name.data(kIsFolderRole).toBool())
        return;
    const QString file = name.data(Qt::DisplayRole).toString();
    // Drops the last four characters as the extension, so "run.avi" becomes "run"; a name of four
    // or fewer characters becomes empty.
    FileName->setText(file.left(std::max<qsizetype>(file.size() - 4, 0)));
}

void TSvForm::ListItemOpened(const QModelIndex &index) {
    const QModelIndex name = index.siblingAtColumn(0);
    // Only folders open; activating a file does nothing here.
    if (name.isValid() && name.data(kIsFolderRole).toBool())
        OpenFolder(name.data(kPathRole).toString());
}

void TSvForm::ComboChange(int index) {
    OpenFolder(Combo->itemData(index).toString());
}

void TSvForm::FilterComboBox1Change() {
    refreshList();
    followType();
}

void TSvForm::BackBtnClick() {
    OpenFolder(parentOf(folder_));
}

void TSvForm::UpBtnClick() {
    OpenFolder(parentOf(folder_));
}

void TSvForm::NewFolderBtnClick() {
    if (!NewFolderIn(folder_, this).isEmpty())
        refreshList();
}

void TSvForm::ViewStyleClick(int style) {
    // Style 3 shows the tree; the other styles reconfigure the one list view.
    if (style == 3) {
        ListViews->setCurrentWidget(DetailList);
        return;
    }
    ListViews->setCurrentWidget(List);
    List->setViewMode(style == 0 ? QListView::IconMode : QListView::ListMode);
    List->setIconSize(style == 0 ? QSize(32, 32) : QSize(16, 16));
    List->setFlow(style == 2 ? QListView::TopToBottom : QListView::LeftToRight);
    List->setWrapping(true);
    List->setResizeMode(QListView::Adjust);
}

void TSvForm::SaveBtnClick() {
    const QString name = NameWithoutExtension(FileName->text());
    if (name.isEmpty())
        return;
    // NameWithoutExtension strips any extension typed, so ChosenPath has none. An empty result
    // leaves the dialog open.
    ChosenPath = QDir(folder_).filePath(name);
    accept();
}

void TSvForm::rangeChange(QLineEdit *field) {
    // RangeFieldText rewrites the field to a value inside minimum_..maximum_. The text is set only
    // when it changed, to avoid needless edits.
    const QString text = RangeFieldText(field->text(), minimum_, maximum_);
    if (text != field->text())
        field->setText(text);
    // The cursor is put at the end because replacing the text would otherwise leave it elsewhere
    // while typing.
    field->setCursorPosition(static_cast<int>(text.size()));
}

void TSvForm::SaveStartChange() {
    rangeChange(SaveStart);
}

void TSvForm::SaveEndChange() {
    rangeChange(SaveEnd);
}

void TSvForm::CodecCBClick() {
    CodecRoundUp = CodecCB->isChecked();
}

void TSvForm::CompSettingBtnClick() {
    const CodecDisplay shown = ChooseCodec(this);
    CompName->setText(shown.name);
    CompQuality->setText(shown.quality);
}

int TSvForm::FilterIndex() const {
    // Counts from 1, so the first type gives 1 and no selection gives 0.
    return FilterComboBox1->currentIndex() + 1;
}

std::int32_t TSvForm::rangeValue(const QLineEdit *field, std::int32_t fallback) const {
    bool ok = false;
    const qlonglong v = field->text().toLongLong(&ok);
    // Text that is not a number falls back to the value preset by SetRange. A number is clamped,
    // so "99999" with a maximum of 500 gives 500.
    return ok ? static_cast<std::int32_t>(std::clamp<qlonglong>(v, minimum_, maximum_)) : fallback;
}

std::int32_t TSvForm::StartFrame() const {
    return rangeValue(SaveStart, start_);
}

std::int32_t TSvForm::EndFrame() const {
    return rangeValue(SaveEnd, end_);
}

bool TSvForm::EightBitMono() const {
    return EBCheckBox1->isChecked();
}

}  // namespace saveout
