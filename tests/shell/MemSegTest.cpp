/*
 * Drives the TMemSeg dialog by calling its handlers (NewRecordEditChange, OKBtnClick, SetBtnClick)
 * directly. Each test then checks the dialog's widgets, the boxes caught by MessageRecorder, and
 * the shared Lumoreg() block. The fixture's store is in place before SetUp seeds the record
 * settings, so every dialog opens from the same values.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "cameraui/MemSeg.h"
#include "state/SettingsFixture.h"

using cameraui::TMemSeg;
using state::Lumoreg;
using testsupport::MessageRecorder;

namespace {

class MemSegTest : public ::testing::Test {
  protected:
    // This runs after the fx member's constructor has reset Lumoreg() to a fresh TLumoregistry, so
    // these values are the ones the dialog reads; CustomUnits true is what opens it on seconds.
    void SetUp() override {
        state::Lumoreg().NumSegs = 0;
        state::Lumoreg().CustomLen = "2.5";
        state::Lumoreg().CustomUnits = true;
        state::Lumoreg().AutoInc = false;
    }
    testsupport::SettingsStoreFixture fx;
};

TEST_F(MemSegTest, OpensWithTheSettingsAndNoCameraFigures) {
    MessageRecorder boxes;
    // With both flags false the dialog acts as with no camera: MaxFramesEdit shows eight zeros,
    // and in the Set test nothing is stored.
    TMemSeg dlg(nullptr, false, false, {});
    EXPECT_EQ(dlg.SetMemSegCB->currentText(), "Custom");
    EXPECT_TRUE(dlg.SecondsRB->isChecked());
    EXPECT_EQ(dlg.NewRecordEdit->text(), "2.5");
    EXPECT_TRUE(dlg.NewRecordEdit->isEnabled());
    EXPECT_EQ(dlg.MaxFramesEdit->text(), "00000000");
    dlg.SetMemSegCB->setCurrentIndex(3);
    EXPECT_FALSE(dlg.NewRecordEdit->isEnabled());
}

TEST_F(MemSegTest, RecordLengthAcceptsOnlyNumbersOfItsUnit) {
    struct Case {
        bool frames;
        const char *typed;
        const char *after;
        bool message;
    };
    // Each case gives the unit, the text typed, the text expected afterwards and whether the
    // number message shows. A rejected seconds entry goes back to the stored 2.5, while a decimal
    // in frames turns the edit to 10.
    for (const Case c : {Case{false, "12.5", "12.5", false}, Case{false, "1.2.", "2.5", true},
                         Case{false, "4a", "2.5", true}, Case{true, "1.5", "10", true},
                         Case{true, "250", "250", false}}) {
        MessageRecorder boxes;
        TMemSeg dlg(nullptr, false, false, {});
        (c.frames ? dlg.FramesRB : dlg.SecondsRB)->setChecked(true);
        // Drops any box raised while switching units, so only the reaction to the typed text is
        // counted.
        boxes.boxes.clear();
        dlg.NewRecordEdit->setText(c.typed);
        dlg.NewRecordEditChange();
        EXPECT_EQ(dlg.NewRecordEdit->text(), c.after) << c.typed;
        EXPECT_EQ(!boxes.texts().empty(), c.message) << c.typed;
        if (c.message) {
            EXPECT_EQ(boxes.texts()[0], "Please enter a whole/decimal number only.");
        }
    }
}

TEST_F(MemSegTest, ABadKeyBringsBackTheStoredLengthNotTheLastTyped) {
    MessageRecorder boxes;
    TMemSeg dlg(nullptr, false, false, {});
    dlg.NewRecordEdit->setText("12");
    // Accepting 12 does not make it the fallback; the bad entry after it still restores the stored
    // 2.5.
    dlg.NewRecordEditChange();
    dlg.NewRecordEdit->setText("12x");
    dlg.NewRecordEditChange();
    EXPECT_EQ(dlg.NewRecordEdit->text(), "2.5");
}

TEST_F(MemSegTest, OkRefusesTooFewFramesAndZeroSeconds) {
    MessageRecorder boxes;
    TMemSeg dlg(nullptr, false, false, {});
    dlg.FramesRB->setChecked(true);
    // The text is set without NewRecordEditChange, so OKBtnClick checks the value itself and
    // raises 9 frames to the minimum of 10.
    dlg.NewRecordEdit->setText("9");
    dlg.OKBtnClick();
    EXPECT_EQ(boxes.texts().back(), "The Minimum number of frames is 10.");
    EXPECT_EQ(dlg.NewRecordEdit->text(), "10");
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    dlg.SecondsRB->setChecked(true);
    dlg.NewRecordEdit->setText("0");
    dlg.OKBtnClick();
    EXPECT_EQ(boxes.texts().back(), "Please enter a record length greater than 0.");
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    // Any seconds value above zero is enough, even a fraction.
    dlg.NewRecordEdit->setText("0.5");
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(MemSegTest, SetStoresOnlyWithCamerasAndRedividesThem) {
    MessageRecorder boxes;
    TMemSeg none(nullptr, false, false, {});
    none.SetMemSegCB->setCurrentIndex(3);
    none.SetBtnClick();
    EXPECT_EQ(boxes.texts().back(),
              "No cameras are currently connected, but the settings inputted will take affect "
              "once connected.");
    EXPECT_EQ(state::Lumoreg().NumSegs, 0);

    // Counts calls of the dialog's callback. With both flags true, one Set click stores preset 3
    // as 8 segments plus AutoInc and calls the callback once.
    int applied = 0;
    TMemSeg dlg(nullptr, true, true, [&] { ++applied; });
    dlg.SetMemSegCB->setCurrentIndex(3);
    dlg.AutoIncCB->setChecked(true);
    dlg.SetBtnClick();
    EXPECT_EQ(state::Lumoreg().NumSegs, 8);
    EXPECT_TRUE(state::Lumoreg().AutoInc);
    EXPECT_EQ(applied, 1);
}

}  // namespace
