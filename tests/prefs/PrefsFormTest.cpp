/*
 * Exercises TPrefsForm on its own, without the main window. SetUp seeds the shared settings
 * registry, and each test builds the dialog from ValuesFromSettings and then drives its controls.
 * Child dialogs (the folder chooser, custom trigger and advanced options) are answered by
 * installing a runner, which TearDown clears again. The choose helper emits activated, so handlers
 * that react to a user's choice run as they would after a click.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "acquisition/CustomTrig.h"
#include "platform/DialogRunner.h"
#include "prefs/Advance.h"
#include "prefs/Prefs.h"
#include "saveout/Directory.h"
#include "state/SettingsFixture.h"

using prefs::TAdvForm;
using prefs::TPrefsForm;
using testsupport::MessageRecorder;

namespace {

class PrefsFormTest : public ::testing::Test {
  protected:
    // These values are the baselines the checks rely on. Rate and shutter 500 select the 1/500
    // pair, and BufferCount 400 with TOFF 100 gives a custom trigger range of 400 that starts at
    // 300.
    void SetUp() override {
        state::TLumoregistry &reg = state::Lumoreg();
        reg.DFPS = 500;
        reg.DSHUT = 500;
        reg.TMode = 1;
        reg.TOFF = 100;
        reg.BufferCount = 400;
        reg.FSIZE = 12;
        reg.DefRight = 1280;
        reg.DefBottom = 1024;
        reg.dbpath = fx.dir.path().toStdString();
    }
    void TearDown() override { platform::SetDialogRunner({}); }

    // The service flag decides whether the AdvOpts button is shown.
    std::unique_ptr<TPrefsForm> open(bool service = false) {
        return std::make_unique<TPrefsForm>(prefs::ValuesFromSettings(state::Lumoreg()), service,
                                            true, QColor(Qt::black));
    }
    // setCurrentIndex alone does not emit activated, the user-choice signal, so it is emitted by
    // hand to run the coupling and trigger handlers. A text not in the list fails the assertion
    // and leaves the list untouched.
    static void choose(QComboBox *list, const QString &text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    testsupport::SettingsStoreFixture fx;
};

// Raising the rate to 1000 pulls the shutter to 1/1000. Picking the longer 1/60 is pushed back to
// 1/1000, while the shorter 1/8000 is kept.
TEST_F(PrefsFormTest, FrameRateAndShutterMoveTogether) {
    auto dlg = open();
    EXPECT_EQ(dlg->FrameRateCombo->currentText(), "500");
    EXPECT_EQ(dlg->ShutterCombo->currentText(), "1/500");
    choose(dlg->FrameRateCombo, "1000");
    EXPECT_EQ(dlg->ShutterCombo->currentText(), "1/1000");
    choose(dlg->ShutterCombo, "1/60");
    EXPECT_EQ(dlg->ShutterCombo->currentText(), "1/1000");
    choose(dlg->ShutterCombo, "1/8000");
    EXPECT_EQ(dlg->ShutterCombo->currentText(), "1/8000");
    // A slower rate leaves a shorter shutter alone.
    choose(dlg->FrameRateCombo, "60");
    EXPECT_EQ(dlg->ShutterCombo->currentText(), "1/8000");
}

// 400 fps and 1/40000 have no list entries, so both lists show no selection, while TMode 1 still
// shows as Centre (50%).
TEST_F(PrefsFormTest, ARateOrShutterWithoutAnEntryLeavesItsListEmpty) {
    state::Lumoreg().DFPS = 400;
    state::Lumoreg().DSHUT = 40000;
    auto dlg = open();
    EXPECT_EQ(dlg->FrameRateCombo->currentIndex(), -1);
    EXPECT_EQ(dlg->ShutterCombo->currentIndex(), -1);
    EXPECT_EQ(dlg->TRiggerCombo->currentText(), "Centre (50%)");
}

TEST_F(PrefsFormTest, EveryControlHasAnAccessibleName) {
    auto dlg = open(true);
    TAdvForm adv;
    // Both the preferences dialog and the advanced dialog are scanned; only buttons, lists, line
    // edits, spin boxes and group boxes must have a name.
    for (QWidget *window : {static_cast<QWidget *>(dlg.get()), static_cast<QWidget *>(&adv)}) {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QComboBox *>(w) &&
                !qobject_cast<QLineEdit *>(w) && !qobject_cast<QSpinBox *>(w) &&
                !qobject_cast<QGroupBox *>(w))
                continue;
            // Line edits inside spin boxes and lists belong to their owner.
            if (qobject_cast<QLineEdit *>(w) && (qobject_cast<QSpinBox *>(w->parentWidget()) ||
                                                 qobject_cast<QComboBox *>(w->parentWidget())))
                continue;
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
    // Button1 and Button2 carry the captions that their folder choosers use as window titles,
    // checked in the next test.
    EXPECT_EQ(dlg->Button1->accessibleName(), "Save Log File To...");
    EXPECT_EQ(dlg->Button2->accessibleName(), "Defualt Save Path...");
}

// For each of the log and save folders, the chooser must open at the edit's current text and take
// the button's caption as its title, and the chosen folder is written back to the edit.
TEST_F(PrefsFormTest, DotButtonsChooseAFolderStartingAtTheCurrentOne) {
    QDir(fx.dir.path()).mkpath("chosen");
    const QString chosen = fx.dir.filePath("chosen");
    for (const bool logFolder : {true, false}) {
        auto dlg = open();
        QLineEdit *edit = logFolder ? dlg->debugpath : dlg->savepath;
        edit->setText(fx.dir.path());
        QString caption, startedAt;
        platform::SetDialogRunner([&](QDialog &d) {
            auto &chooser = dynamic_cast<saveout::TDirectoryForm &>(d);
            caption = chooser.windowTitle();
            startedAt = chooser.SelectedFolder();
            chooser.OpenAt(chosen);
            return int(QDialog::Accepted);
        });
        (logFolder ? dlg->Button1 : dlg->Button2)->click();
        EXPECT_EQ(caption, logFolder ? "Save Log File To..." : "Defualt Save Path...");
        EXPECT_EQ(startedAt, fx.dir.path());
        EXPECT_EQ(edit->text(), chosen);
        // Cancel keeps the text.
        platform::SetDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
        edit->setText("kept");
        (logFolder ? dlg->Button1 : dlg->Button2)->click();
        EXPECT_EQ(edit->text(), "kept");
    }
}

// The slider spans BufferCount (400). Setting it to 150 gives 249 trigger frames, that is 400
// minus 150 minus one.
TEST_F(PrefsFormTest, CustomTriggerStartsAtTheStoredOffsetAndCancelGoesBack) {
    auto dlg = open();
    int startedAt = -1, range = -1;
    platform::SetDialogRunner([&](QDialog &d) {
        auto &trig = dynamic_cast<acquisition::TCustomTrig &>(d);
        startedAt = trig.TrigTB->value();
        range = trig.TrigTB->maximum();
        trig.TrigTB->setValue(150);
        return int(QDialog::Accepted);
    });
    choose(dlg->TRiggerCombo, "Custom");
    EXPECT_EQ(range, 400);
    EXPECT_EQ(startedAt, 300);                    // BufferCount - TOFF
    EXPECT_EQ(dlg->Values().triggerFrames, 249);  // the trigger frame is not after itself
    EXPECT_EQ(dlg->TRiggerCombo->currentText(), "Custom");

    // A cancelled custom dialog sets the list back to Centre (50%) but leaves the earlier 249
    // frames in Values.
    platform::SetDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
    dlg->CustTrigBtn->click();
    EXPECT_EQ(dlg->TRiggerCombo->currentText(), "Centre (50%)");
    EXPECT_EQ(dlg->Values().triggerFrames, 249);
}

// Check clears an edit holding non-digits and shows a message. OK then refuses the empty edit with
// the parse error and does not accept. With valid numbers OK accepts and rewrites the edits in
// order, turning 1300 and 200 into 200 and 1280.
TEST_F(PrefsFormTest, PresetEditsTakeDigitsOnlyAndOkNeedsANumberInEach) {
    auto dlg = open();
    EXPECT_FALSE(dlg->PresetGroup->isEnabled());
    MessageRecorder boxes;
    dlg->Left->setText("12a");
    dlg->Check(dlg->Left);
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"Please enter a valid whole number."});
    EXPECT_TRUE(dlg->Left->text().isEmpty());
    boxes.boxes.clear();
    dlg->OKbut->click();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"'' is not a valid integer value."});
    EXPECT_NE(dlg->result(), QDialog::Accepted);

    dlg->Left->setText("1300");
    dlg->Right->setText("200");
    dlg->OKbut->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->Left->text(), "200");
    EXPECT_EQ(dlg->Right->text(), "1280");
}

TEST_F(PrefsFormTest, AdvanceOptionsOnlyInServiceModeAndOkStoresThem) {
    auto plain = open(false);
    // Without service mode the advanced button stays hidden.
    EXPECT_FALSE(plain->AdvOpts->isVisibleTo(plain.get()));
    auto dlg = open(true);
    EXPECT_TRUE(dlg->AdvOpts->isVisibleTo(dlg.get()));
    // The registry is changed after the dialog is built, so CapButtons[2] being checked shows that
    // the advanced dialog reads the registry when it opens.
    state::Lumoreg().CPri = 2;
    state::Lumoreg().SStat = false;
    state::Lumoreg().ArmView = true;
    state::Lumoreg().RemoteOn = true;
    bool shown = false;
    platform::SetDialogRunner([&](QDialog &d) {
        auto &adv = dynamic_cast<TAdvForm &>(d);
        shown = adv.CapButtons[2]->isChecked() && !adv.ShowCB->isChecked() &&
                adv.ArmViewCB->isChecked() && adv.RemoteCB->isChecked();
        adv.CapButtons[5]->setChecked(true);
        adv.ShowCB->setChecked(true);
        adv.ArmViewCB->setChecked(false);
        adv.RemoteCB->setChecked(false);
        adv.OKBtn->click();
        return adv.result();
    });
    // OK on the advanced dialog writes its choices straight to the registry, with no OK needed on
    // the preferences dialog.
    dlg->AdvOpts->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(state::Lumoreg().CPri, 5);
    EXPECT_TRUE(state::Lumoreg().SStat);
    EXPECT_FALSE(state::Lumoreg().ArmView);
    EXPECT_FALSE(state::Lumoreg().RemoteOn);

    // Cancel stores nothing.
    platform::SetDialogRunner([](QDialog &d) {
        auto &adv = dynamic_cast<TAdvForm &>(d);
        adv.CapButtons[0]->setChecked(true);
        adv.CancelBtn->click();
        return adv.result();
    });
    // The cancelled dialog had checked CapButtons[0], yet CPri must stay 5.
    dlg->AdvOpts->click();
    EXPECT_EQ(state::Lumoreg().CPri, 5);
}

}  // namespace
