// The "Camera Inventory" dialog: the cameras known to this PC, edited and
// chosen for connection.
#pragma once

#include <QDialog>
#include <vector>

#include "state/CameraInventoryFile.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

class TCamInvForm : public QDialog {
    Q_OBJECT
  public:
    // How the dialog was left.
    enum Result { Cancelled = QDialog::Rejected, ConnectChosen = QDialog::Accepted, Recover = 2 };

    // inventoryPath: the inventory file; mainListPositions: positions of the
    // rows already on the main camera list.
    TCamInvForm(const QString &inventoryPath, int boardCount,
                std::vector<QString> mainListPositions, QWidget *parent = nullptr);

    // Reads the file and fills the list. False when the file exists but
    // could not be read (error() says why); a missing file asks whether to
    // create one and opens with an empty list.
    bool FormCreate();
    void FormShow();

    void InputGrid2SelectItem();
    void AddBtnClick();
    void editBtnClick();
    void delBtnClick();
    void DelAllBtnClick();
    void SelAllBtnClick();
    void UnSelAllBtnClick();
    void BitBtn5Click();  // "Connect Selected Cameras"
    void RecoverBtnClick();

    // The list as it stands.
    std::vector<state::InventoryRow> Rows() const;
    const state::CameraInventory &Records() const { return records_; }
    const QString &error() const { return error_; }

    QTreeWidget *InputGrid2 = nullptr;
    QLineEdit *CamNameEB = nullptr;
    QComboBox *CamSetupCB = nullptr;
    QComboBox *CamPosCB = nullptr;
    QComboBox *ColourCB = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DelBtn = nullptr;
    QPushButton *DelAllBtn = nullptr;
    QPushButton *SelAllBtn = nullptr;
    QPushButton *UnSelAllBtn = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *RecoverBtn = nullptr;

  private:
    void fillFromRecords();
    void addRow(const state::InventoryRow &row);
    void rebuildRecords();
    QTreeWidgetItem *rowItem(int i) const;

    QString path_;
    int boardCount_;
    std::vector<QString> mainListPositions_;
    state::CameraInventory records_{};
    QString error_;
};

}  // namespace shell
