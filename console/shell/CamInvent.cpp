/*
 * Implements the camera inventory dialog. FormCreate reads the inventory file into records_, and
 * fillFromRecords turns those records into rows of the InputGrid2 tree. From then on the tree is
 * the working copy: Rows() reads it back, and the buttons change it directly. Delete and connect
 * rebuild records_ from the tree and refill it. Only BitBtn5Click writes the inventory file, and
 * then it accepts the dialog. FormCreate must run before FormShow, because FormShow fills the
 * position combo from boardCount_ and then copies the current row into the fields.
 */
#include "CamInvent.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AddForm.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "state/Settings.h"

namespace shell {

namespace {

// Column indexes follow the order of the header labels; NameCol also carries each row's check box.
enum Column { NameCol, SetupCol, ColourCol, PositionCol };

// The mnemonic marker is dropped from the accessible name, so "&Edit" becomes "Edit".
QPushButton *button(const char *name, const QString &caption) {
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString(caption).remove(u'&'));
    return b;
}

}  // namespace

// Only builds the widgets; the list stays empty until FormCreate.
TCamInvForm::TCamInvForm(const QString &inventoryPath, int boardCount,
                         std::vector<QString> mainListPositions, QWidget *parent)
    : QDialog(parent),
      path_(inventoryPath),
      boardCount_(boardCount),
      mainListPositions_(std::move(mainListPositions)) {
    setObjectName("CamInvForm");
    setWindowTitle(tr("Camera Inventory"));

    InputGrid2 = new QTreeWidget;
    InputGrid2->setObjectName("InputGrid2");
    InputGrid2->setAccessibleName(tr("Camera inventory"));
    InputGrid2->setRootIsDecorated(false);
    InputGrid2->setHeaderLabels({tr("Name"), tr("Setup"), tr("Color"), tr("Position")});
    InputGrid2->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Each change of selection copies the current row into the edit fields below.
    connect(InputGrid2, &QTreeWidget::itemSelectionChanged, this,
            [this] { InputGrid2SelectItem(); });

    auto *fields = new QGroupBox(tr("Camera"));
    auto *form = new QFormLayout(fields);
    CamNameEB = new QLineEdit(QStringLiteral("Cam"));
    CamNameEB->setObjectName("CamNameEB");
    // AddBtnClick and editBtnClick also cut the name with left(), since text set in code is not
    // held to this limit.
    CamNameEB->setMaxLength(state::kInventoryNameBytes);
    CamSetupCB = new QComboBox;
    CamSetupCB->setObjectName("CamSetupCB");
    // These texts must match what rows store, because InputGrid2SelectItem picks entries by text;
    // a text not in the list leaves the combo where it was.
    CamSetupCB->addItems({"Master", "Slave"});
    // Stays empty until FormShow fills it with the positions 1 to boardCount_.
    CamPosCB = new QComboBox;
    CamPosCB->setObjectName("CamPosCB");
    ColourCB = new QComboBox;
    ColourCB->setObjectName("ColourCB");
    ColourCB->addItems({"Color", "Monochrome"});
    form->addRow(tr("Camera &Name"), CamNameEB);
    form->addRow(tr("Camera &Setup"), CamSetupCB);
    form->addRow(tr("&Position"), CamPosCB);
    form->addRow(tr("&Color Setup:"), ColourCB);

    EditBtn = button("editBtn", tr("&Edit"));
    DelBtn = button("delBtn", tr("&Delete Sel"));
    DelAllBtn = button("DelAllBtn", tr("Dele&te All"));
    SelAllBtn = button("SelAllBtn", tr("Se&lect All"));
    UnSelAllBtn = button("UnSelAllBtn", tr("&Unselect All"));
    AddBtn = button("AddBtn", tr("&Add"));
    BitBtn5 = button("BitBtn5", tr("Connect Selected Cameras"));
    CancelBtn = button("CancelBtn", tr("Cancel"));
    RecoverBtn = button("RecoverBtn", tr("Recover Data From Buffer"));
    connect(EditBtn, &QPushButton::clicked, this, [this] { editBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { delBtnClick(); });
    connect(DelAllBtn, &QPushButton::clicked, this, [this] { DelAllBtnClick(); });
    connect(SelAllBtn, &QPushButton::clicked, this, [this] { SelAllBtnClick(); });
    connect(UnSelAllBtn, &QPushButton::clicked, this, [this] { UnSelAllBtnClick(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    // Cancel leaves the dialog with the Cancelled result.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(RecoverBtn, &QPushButton::clicked, this, [this] { RecoverBtnClick(); });

    auto *listButtons = new QGridLayout;
    listButtons->addWidget(EditBtn, 0, 0);
    listButtons->addWidget(DelBtn, 0, 1);
    listButtons->addWidget(DelAllBtn, 0, 2);
    listButtons->addWidget(SelAllBtn, 1, 0);
    listButtons->addWidget(UnSelAllBtn, 1, 1);
    listButtons->addWidget(AddBtn, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BitBtn5);
    bottom->addWidget(CancelBtn);
    bottom->addWidget(RecoverBtn);

    auto *v = new QVBoxLayout(this);
    v->addWidget(InputGrid2, 1);
    v->addLayout(listButtons);
    v->addWidget(fields);
    v->addLayout(bottom);
    // Enter in the dialog presses "Connect Selected Cameras".
    BitBtn5->setDefault(true);
    resize(520, 480);
}

// Returns nullptr when i is out of range.
QTreeWidgetItem *TCamInvForm::rowItem(int i) const {
    return InputGrid2->topLevelItem(i);
}

// Rows come out in display order, and Checked is the state of the Name column's box.
std::vector<state::InventoryRow> TCamInvForm::Rows() const {
    std::vector<state::InventoryRow> rows;
    for (int i = 0; i < InputGrid2->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = rowItem(i);
        rows.push_back({it->text(NameCol), it->text(SetupCol), it->text(ColourCol),
                        it->text(PositionCol), it->checkState(NameCol) == Qt::Checked});
    }
    return rows;
}

void TCamInvForm::addRow(const state::InventoryRow &row) {
    auto *it = new QTreeWidgetItem(InputGrid2, {row.Name, row.Setup, row.Colour, row.Position});
    // The user-checkable flag lets the operator tick the row; the item is appended at the end
    // through its parent.
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(NameCol, row.Checked ? Qt::Checked : Qt::Unchecked);
}

// Every row becomes current as it is added, so the last one is current afterwards; with no
// records, no row is current.
void TCamInvForm::fillFromRecords() {
    InputGrid2->clear();
    for (const state::InventoryRow &row : state::RowsFromRecords(records_)) {
        addRow(row);
        InputGrid2->setCurrentItem(rowItem(InputGrid2->topLevelItemCount() - 1));
    }
}

// The tree is authoritative: records_ is derived from it here and replaced whole.
void TCamInvForm::rebuildRecords() {
    records_ = state::RecordsFromRows(Rows());
}

bool TCamInvForm::FormCreate() {
    QString why;
    switch (state::ReadCameraInventory(path_, records_, &why)) {
        case state::InventoryRead::Read:
            fillFromRecords();
            return true;
        case state::InventoryRead::NotFound:
            // Either answer opens an empty list; the file is written when
            // cameras are connected.
            platform::Confirm(state::kInventoryMissingQuestion, this, platform::MessageIcon::Error);
            // Clears any partial read so the list and records_ both start empty.
            records_ = {};
            InputGrid2->clear();
            return true;
        case state::InventoryRead::Failed:
            // Kept so the caller can show it through error().
            error_ = why;
            return false;
    }
    // Reached only for a value outside the three cases.
    return false;
}

void TCamInvForm::FormShow() {
    CamPosCB->clear();
    // For example, boardCount_ 3 gives the entries "1", "2" and "3"; boardCount_ 0 leaves the
    // combo empty.
    for (int p = 1; p <= boardCount_; ++p)
        CamPosCB->addItem(QString::number(p));
    if (InputGrid2->topLevelItemCount() > 0) {
        InputGrid2->setFocus();
        if (!InputGrid2->currentItem())
            InputGrid2->setCurrentItem(rowItem(0));
        // Called directly because the current row may already be set by fillFromRecords, so no
        // selection signal fires. The position combo has only now been filled, so the position can
        // match.
        InputGrid2SelectItem();
    } else {
        InputGrid2->setCurrentItem(nullptr);
    }
}

void TCamInvForm::InputGrid2SelectItem() {
    const QTreeWidgetItem *it = InputGrid2->currentItem();
    if (!it)
        return;
    CamNameEB->setText(it->text(NameCol));
    CamSetupCB->setCurrentText(it->text(SetupCol));
    ColourCB->setCurrentText(it->text(ColourCol));
    // A position above boardCount_ has no entry and leaves the combo unchanged.
    CamPosCB->setCurrentText(it->text(PositionCol));
}

void TCamInvForm::AddBtnClick() {
    // CheckAddCamera returns a refusal only when adding is not allowed, and the refusal's Kind
    // chooses an error box or an information box.
    if (const auto refusal = state::CheckAddCamera(Rows(), boardCount_, CamPosCB->currentText())) {
        if (refusal->Kind == platform::MessageKind::Error)
            platform::ShowError(refusal->Text, this);
        else
            platform::ShowInformation(refusal->Text, this);
        return;
    }
    // A camera just added is one to connect: it starts ticked.
    addRow({CamNameEB->text().left(state::kInventoryNameBytes), CamSetupCB->currentText(),
            ColourCB->currentText(), CamPosCB->currentText(), true});
    // Making the new row current also copies it back into the fields.
    InputGrid2->setCurrentItem(rowItem(InputGrid2->topLevelItemCount() - 1));
    InputGrid2->setFocus();
}

// Only the name, setup and colour are written back; the position of the row stays as it was.
void TCamInvForm::editBtnClick() {
    QTreeWidgetItem *it = InputGrid2->currentItem();
    if (!it)
        return;
    TAddFrm edit(this);
    edit.SetValues(it->text(NameCol), it->text(SetupCol), it->text(ColourCol),
                   it->text(PositionCol));
    // Cancelling the edit leaves the row untouched.
    if (platform::RunDialog(edit) != QDialog::Accepted)
        return;
    it->setText(NameCol, edit.Name().left(state::kInventoryNameBytes));
    it->setText(SetupCol, edit.Setup());
    it->setText(ColourCol, edit.Colour());
    InputGrid2SelectItem();
}

void TCamInvForm::delBtnClick() {
    QTreeWidgetItem *it = InputGrid2->currentItem();
    if (!it)
        return;
    // Deleting the item removes it from the tree before the records are rebuilt.
    delete it;
    rebuildRecords();
    state::WriteSettings();
    // The refill sets each row's check state from the records, so ticks set by hand are not
    // carried over here.
    fillFromRecords();
    if (const int n = InputGrid2->topLevelItemCount(); n > 0)
        InputGrid2->setCurrentItem(rowItem(n - 1));
}

// Empties records_ too, but the inventory file changes only when BitBtn5Click writes it.
void TCamInvForm::DelAllBtnClick() {
    InputGrid2->clear();
    rebuildRecords();
    state::WriteSettings();
    fillFromRecords();
}

// Changes check boxes only; records_ is rebuilt from them at the next delete or connect.
void TCamInvForm::SelAllBtnClick() {
    for (int i = 0; i < InputGrid2->topLevelItemCount(); ++i)
        rowItem(i)->setCheckState(NameCol, Qt::Checked);
}

void TCamInvForm::UnSelAllBtnClick() {
    for (int i = 0; i < InputGrid2->topLevelItemCount(); ++i)
        rowItem(i)->setCheckState(NameCol, Qt::Unchecked);
}

// The steps run in a fixed order: check position 1, save the ticks, rebuild, refill, restore the
// ticks, write the file, then close the dialog. The file is written from records_ as rebuilt
// before the ticks are restored.
void TCamInvForm::BitBtn5Click() {
    // Refused, the dialog stays open with what was entered, so the operator
    // can tick or add the camera in position 1.
    if (!state::PositionOneTaken(Rows(), mainListPositions_)) {
        platform::ShowError(state::kPositionOneRequired, this);
        return;
    }
    // Rebuilding refills the list in position order with every row checked;
    // give each camera its own check state back.
    std::vector<std::pair<QString, bool>> checks;
    for (const state::InventoryRow &r : Rows())
        checks.emplace_back(r.Position, r.Checked);
    rebuildRecords();
    state::WriteSettings();
    fillFromRecords();
    for (int i = 0; i < InputGrid2->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = rowItem(i);
        for (const auto &[position, checked] : checks)
            if (position == it->text(PositionCol))
                it->setCheckState(NameCol, checked ? Qt::Checked : Qt::Unchecked);
    }
    QString why;
    if (!state::WriteCameraInventory(path_, records_, &why)) {
        platform::ShowError(why, this);
        // A failed write closes the dialog as Cancelled after the message.
        reject();
        return;
    }
    accept();
}

void TCamInvForm::RecoverBtnClick() {
    // exec() and result() then give 2, which the caller treats like a connect with recovery.
    done(Recover);
}

}  // namespace shell
