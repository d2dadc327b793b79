/*
 * Tests of the camera inventory dialog, run against an inventory file in a temporary settings
 * folder. Each test writes that file, or leaves it missing or broken, and builds a TCamInvForm
 * from the file path, the board count and the positions already on the main list. It calls
 * FormCreate before FormShow, then drives the dialog's buttons and grid. MessageRecorder catches
 * every message box and gives a fixed answer, and the edit dialog is answered through the dialog
 * runner. Results are checked in the dialog's rows and in the file read back with
 * ReadCameraInventory.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/DialogRunner.h"
#include "shell/AddForm.h"
#include "shell/CamInvent.h"
#include "state/SettingsFixture.h"

using namespace shell;
using testsupport::MessageRecorder;

namespace {

class CamInventTest : public ::testing::Test {
  protected:
    void SetUp() override { fx.storeAll(); }
    QString path() const { return fx.dir.filePath("CameraInv.bin"); }
    // Positions are 1-based, so position 3 fills record 2; positions not named keep the
    // value-initialised record. The write must succeed or the test stops here.
    void storeInventory(std::initializer_list<std::pair<int, const char *>> cams) {
        state::CameraInventory recs{};
        for (auto [pos, name] : cams)
            recs[pos - 1] = {name, 0, 1, 0, 1};
        ASSERT_TRUE(state::WriteCameraInventory(path(), recs));
    }
    testsupport::SettingsStoreFixture fx;
};

// With no file, the missing-file question comes first and is answered No. The file is still absent
// after adding a camera and is written only when BitBtn5 connects.
TEST_F(CamInventTest, FreshInstallationAsksOnceAndWritesTheFileOnConnect) {
    MessageRecorder boxes(platform::MessageAnswer::No);
    TCamInvForm dlg(path(), 2, {});
    ASSERT_TRUE(dlg.FormCreate());
    dlg.FormShow();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], state::kInventoryMissingQuestion);
    EXPECT_EQ(boxes.icons[0], platform::MessageIcon::Error);
    EXPECT_EQ(dlg.InputGrid2->topLevelItemCount(), 0);
    // The position chooser offers one entry per board, so two boards give two entries.
    EXPECT_EQ(dlg.CamPosCB->count(), 2);
    dlg.CamNameEB->setText("Left");
    dlg.CamPosCB->setCurrentText("1");
    dlg.AddBtn->click();
    dlg.InputGrid2->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(QFile::exists(path()));
    dlg.BitBtn5->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The written file has a fixed size whatever the number of cameras added.
    EXPECT_EQ(QFile(path()).size(), 1036);
    state::CameraInventory back{};
    ASSERT_EQ(state::ReadCameraInventory(path(), back), state::InventoryRead::Read);
    EXPECT_EQ(back[0].Name, "Left");
    EXPECT_EQ(back[0].InUse, 1);
    // Connecting adds no message beyond the first question.
    EXPECT_EQ(boxes.texts().size(), 1u);
}

TEST_F(CamInventTest, ListsCamerasInPositionOrderCheckedAndKeepsUncheckedOnConnect) {
    // The cameras are stored in the order 3, 1, but the rows come back sorted by position, and
    // every stored camera starts ticked.
    storeInventory({{3, "Three"}, {1, "One"}});
    MessageRecorder boxes;
    TCamInvForm dlg(path(), 4, {});
    ASSERT_TRUE(dlg.FormCreate());
    dlg.FormShow();
    const auto rows = dlg.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Position, "1");
    EXPECT_EQ(rows[1].Position, "3");
    EXPECT_TRUE(rows[0].Checked && rows[1].Checked);
    dlg.InputGrid2->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    dlg.BitBtn5->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Connecting refills the grid, and a row unticked before the refill stays unticked.
    EXPECT_FALSE(dlg.Rows()[1].Checked);  // its own check state survives the refill
    EXPECT_TRUE(boxes.texts().empty());
}

// Deletion changes only the dialog's rows; Cancel rejects, and the file keeps every byte it had
// before.
TEST_F(CamInventTest, DeleteThenCancelLeavesTheFileUnchanged) {
    storeInventory({{1, "One"}, {2, "Two"}});
    const std::string before = testsupport::readFile(path().toStdString());
    MessageRecorder boxes;
    TCamInvForm dlg(path(), 2, {});
    ASSERT_TRUE(dlg.FormCreate());
    dlg.FormShow();
    dlg.InputGrid2->setCurrentItem(dlg.InputGrid2->topLevelItem(0));
    dlg.DelBtn->click();
    ASSERT_EQ(dlg.Rows().size(), 1u);
    // After the first row is deleted, the current item moves to the row that remains.
    EXPECT_EQ(dlg.InputGrid2->currentItem(), dlg.InputGrid2->topLevelItem(0));
    dlg.CancelBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(testsupport::readFile(path().toStdString()), before);
}

// Refused, the dialog stays open with its rows and their ticks as they were.
TEST_F(CamInventTest, PositionOneIsRequiredUnlessAlreadyConnected) {
    storeInventory({{1, "One"}, {2, "Two"}});
    // Each pass builds its own recorder and dialog, so the messages and results of one pass never
    // reach the other.
    for (bool oneOnMainList : {false, true}) {
        MessageRecorder boxes;
        std::vector<QString> mainList;
        if (oneOnMainList)
            mainList.push_back("1");
        TCamInvForm dlg(path(), 2, mainList);
        ASSERT_TRUE(dlg.FormCreate());
        dlg.FormShow();
        // The dialog is shown so the test can check that it stays visible and whether finished
        // fires.
        dlg.show();
        bool finished = false;
        QObject::connect(&dlg, &QDialog::finished, [&] { finished = true; });
        dlg.InputGrid2->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        dlg.BitBtn5->click();
        if (oneOnMainList) {
            EXPECT_TRUE(finished);
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_TRUE(boxes.texts().empty());
        } else {
            // Without position 1 on the main list, unticking it refuses the connect, and the ticks
            // stay as the operator left them.
            EXPECT_FALSE(finished);
            EXPECT_TRUE(dlg.isVisible());
            ASSERT_EQ(boxes.texts().size(), 1u);
            EXPECT_EQ(boxes.texts()[0], "A camera in position 1 must always be connected");
            ASSERT_EQ(dlg.Rows().size(), 2u);
            EXPECT_FALSE(dlg.Rows()[0].Checked);
            EXPECT_TRUE(dlg.Rows()[1].Checked);
            // Ticking position 1 then connects.
            dlg.InputGrid2->topLevelItem(0)->setCheckState(0, Qt::Checked);
            dlg.BitBtn5->click();
            EXPECT_TRUE(finished);
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
        }
    }
}

// The first run: a camera added and connected at once is kept and connected.
TEST_F(CamInventTest, AnAddedCameraStartsTickedAndIsWrittenOnConnect) {
    // Yes answers the missing-file question; a camera added then is ticked at once and written on
    // connect.
    MessageRecorder boxes(platform::MessageAnswer::Yes);
    TCamInvForm dlg(path(), 1, {});
    ASSERT_TRUE(dlg.FormCreate());
    dlg.FormShow();
    dlg.CamNameEB->setText("Front");
    dlg.CamPosCB->setCurrentText("1");
    dlg.AddBtn->click();
    ASSERT_EQ(dlg.Rows().size(), 1u);
    EXPECT_TRUE(dlg.Rows()[0].Checked);
    dlg.BitBtn5->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.texts().size(), 1u) << "only the question for the missing file";
    state::CameraInventory back{};
    ASSERT_EQ(state::ReadCameraInventory(path(), back), state::InventoryRead::Read);
    EXPECT_EQ(back[0].Name, "Front");
    EXPECT_EQ(back[0].InUse, 1);
    ASSERT_EQ(dlg.Rows().size(), 1u);
    EXPECT_TRUE(dlg.Rows()[0].Checked);
}

TEST_F(CamInventTest, AddRefusesDuplicatesAndTooManyRows) {
    storeInventory({{1, "One"}});
    MessageRecorder boxes;
    TCamInvForm dlg(path(), 2, {});
    ASSERT_TRUE(dlg.FormCreate());
    dlg.FormShow();
    dlg.CamPosCB->setCurrentText("1");
    // Position 1 is already a row, so Add refuses it as a duplicate.
    dlg.AddBtn->click();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "The camera in the selected position is alreay on the list.");
    dlg.CamPosCB->setCurrentText("2");
    dlg.AddBtn->click();
    EXPECT_EQ(dlg.Rows().size(), 2u);
    // Position 2 is still selected, but with two rows and two boards the refusal given is the
    // board limit, not the duplicate.
    dlg.AddBtn->click();
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], "There are only 2 boards in this PC.");
}

TEST_F(CamInventTest, EditChangesNameAndSetupButNotPosition) {
    storeInventory({{1, "One"}});
    MessageRecorder boxes;
    // The runner is set before EditBtn is clicked and cleared after. It expects the edit dialog,
    // with the position chooser disabled so only the name and setup can change.
    platform::SetDialogRunner([](QDialog &d) {
        auto &edit = dynamic_cast<TAddFrm &>(d);
        EXPECT_FALSE(edit.PosCB->isEnabled());
        edit.NameEB->setText("Renamed");
        edit.SetupCB->setCurrentText("Slave");
        return int(QDialog::Accepted);
    });
    TCamInvForm dlg(path(), 1, {});
    ASSERT_TRUE(dlg.FormCreate());
    dlg.FormShow();
    dlg.EditBtn->click();
    platform::SetDialogRunner({});
    EXPECT_EQ(dlg.Rows()[0].Name, "Renamed");
    EXPECT_EQ(dlg.Rows()[0].Setup, "Slave");
    // The edit also copies the new name into the main dialog's name box.
    EXPECT_EQ(dlg.CamNameEB->text(), "Renamed");
}

// A 500-byte file is too short for an inventory, so FormCreate fails with an error and fills no
// rows.
TEST_F(CamInventTest, ShortFileIsAnErrorNotGarbageNames) {
    testsupport::writeFile(path().toStdString(), std::string(500, 'x'));
    MessageRecorder boxes;
    TCamInvForm dlg(path(), 1, {});
    EXPECT_FALSE(dlg.FormCreate());
    EXPECT_FALSE(dlg.error().isEmpty());
    EXPECT_EQ(dlg.InputGrid2->topLevelItemCount(), 0);
}

}  // namespace
