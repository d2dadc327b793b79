/*
 * Drives the main window's Settings button and Default Settings menu item against the stored
 * settings and boards set up by ConnectFixture. The preferences dialog is answered through a
 * replaceable dialog runner. Each test reads settings, builds TMasterForm, may connect cameras,
 * and then clicks to open TPrefsForm. It then checks what reached the cameras, the window, the
 * message boxes and the store. MessageRecorder records and answers message boxes, so its texts
 * list every prompt raised, and every test closes its form with FormClose.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "../shell/ConnectFixture.h"
#include "cameraui/CamInfo.h"
#include "cameraui/MemSeg.h"
#include "platform/Colors.h"
#include "platform/ImageView.h"
#include "prefs/Prefs.h"

using prefs::TPrefsForm;
using testsupport::ConnectFixture;
using testsupport::MessageRecorder;

namespace {

// Answers the Default Settings dialog with answer; every other dialog
// (the inventory while connecting) is answered by the fixture.
void answerPrefsWith(std::function<int(TPrefsForm &)> answer) {
    // The answer is captured by value, so the runner keeps it after this function returns. A
    // dialog of another class records a failure naming its class and is rejected.
    platform::SetDialogRunner([answer](QDialog &d) {
        auto *prefs = dynamic_cast<TPrefsForm *>(&d);
        EXPECT_NE(prefs, nullptr) << d.metaObject()->className();
        return prefs ? answer(*prefs) : int(QDialog::Rejected);
    });
}

// Clicking OK runs the dialog's own validation, so the result is Accepted only when that passes;
// the preset test shows a failed check leaves it not Accepted.
int pressOk(TPrefsForm &d) {
    d.OKbut->click();
    return d.result();
}

TEST(PrefsController, CapturePriorityIsLowOutsideServiceModeEvenWhenCancelled) {
    struct Case {
        std::uint32_t advDebug;
        bool advanceVisible;
        int cpri;
    };
    // Runs once with AdvDebug 0 and once with 5827, the value ServiceMode accepts. CPri is stored
    // as 4 in both runs, yet outside service mode it must read back as 1 even though both dialogs
    // are cancelled.
    for (const Case c : {Case{0, false, 1}, Case{5827, true, 4}}) {
        ConnectFixture fx("[global]\nboards=1\n");
        fx.setInt("AdvDebug", c.advDebug);
        fx.setInt("CPri", 4);
        fx.setInt("SStat", 1);
        MessageRecorder boxes;
        state::ReadSettings();
        shell::TMasterForm form;
        // Both entry points must be enabled before any camera is connected, or the clicks below
        // would open nothing.
        ASSERT_TRUE(form.SettingsBtn->isEnabled());
        ASSERT_TRUE(form.DefaultSettings1->isEnabled());
        int opened = 0;
        // Starts opposite to the expected value, so the later check fails if the dialog never ran.
        bool advanceVisible = !c.advanceVisible;
        answerPrefsWith([&](TPrefsForm &d) {
            ++opened;
            advanceVisible = d.AdvOpts->isVisibleTo(&d);
            return int(QDialog::Rejected);
        });
        // Both entry points open the same dialog class, so the counter must reach two.
        form.SettingsBtn->click();
        form.DefaultSettings1->trigger();
        EXPECT_EQ(opened, 2);
        EXPECT_EQ(advanceVisible, c.advanceVisible) << c.advDebug;
        EXPECT_EQ(state::Lumoreg().CPri, c.cpri) << c.advDebug;
        // The buffer status display follows service mode as well: it must be visible exactly when
        // the advanced button is.
        EXPECT_EQ(form.BuffStatus->isVisibleTo(&form), c.advanceVisible) << c.advDebug;
        EXPECT_TRUE(boxes.texts().empty());
        form.FormClose();
    }
}

TEST(PrefsController, OkStoresEveryValueAppliesThemAndReadsBackTheSame) {
    ConnectFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    fx.setInt("BasicView", 0);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    ASSERT_EQ(fx.statuses(form), QStringList{"Ready"});
    // The fixture's single board puts a camera object in slot 0, which the applied values are read
    // from.
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    ASSERT_NE(cam, nullptr);
    const QString logFolder = fx.dir.filePath("logs");
    const QString saveFolder = fx.dir.filePath("saves");
    // Drops the boxes raised while connecting, so the empty checks below cover only the dialog.
    boxes.boxes.clear();
    answerPrefsWith([&](TPrefsForm &d) {
        d.FrameRateCombo->setCurrentText("2000");
        d.ShutterCombo->setCurrentText("1/50000");
        d.TRiggerCombo->setCurrentText("End");
        d.WBCombo->setCurrentText("Fluorescent");
        // Index 1 of SyncroButtons selects the falling edge, as the SyncFalling check here and the
        // slave timings test confirm.
        d.SyncroButtons[1]->setChecked(true);
        d.datatagsButtons[1]->setChecked(true);
        d.finfofont->setValue(31);
        d.cutresButtons[1]->setChecked(true);
        // BasicView was stored as 0 before the dialog; choosing BasicButtons[0] must read back as
        // true.
        d.BasicButtons[0]->setChecked(true);
        d.AutoRunButtons[1]->setChecked(true);
        d.savedebugcheck->setChecked(false);
        d.debugpath->setText(logFolder);
        d.savepath->setText(saveFolder);
        d.BackCol->setCurrentText("Navy");
        d.Top->setText("10");
        d.Left->setText("20");
        d.Right->setText("300");
        d.Bottom->setText("400");
        d.BetaCB->setChecked(true);
        return pressOk(d);
    });
    form.SettingsBtn->click();
    // The text after << is evaluated only when the expectation fails, so the first recorded text
    // is indexed only when one exists.
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toStdString();

    // Applied to the camera and the window.
    EXPECT_EQ(cam->CutResMode, 1);
    EXPECT_TRUE(cam->SyncFalling);
    EXPECT_FALSE(cam->Slave);
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
    // Navy must appear as RGB 0,0,128, both on the image view and after converting the stored
    // BackCol.
    EXPECT_EQ(form.Image1->backgroundColor(), QColor(0, 0, 128));
    EXPECT_FALSE(form.SidePC->isTabVisible(form.SidePC->indexOf(form.Measure)));

    // Written to the store: a fresh read gives the same values.
    state::Lumoreg() = state::TLumoregistry{};
    state::ReadSettings();
    const state::TLumoregistry &reg = state::Lumoreg();
    EXPECT_EQ(reg.DFPS, 2000);
    EXPECT_EQ(reg.DSHUT, 50000);
    // The trigger text End reads back as TMode 2, and Fluorescent as WBMode 3.
    EXPECT_EQ(reg.TMode, 2);
    EXPECT_EQ(reg.WBMode, 3);
    EXPECT_EQ(reg.SyncMode, 1);
    EXPECT_EQ(reg.Finfo, 1);
    EXPECT_EQ(reg.FSIZE, 31);
    EXPECT_EQ(reg.CR, 1);
    EXPECT_TRUE(reg.BasicView);
    EXPECT_TRUE(reg.ARUN);
    EXPECT_FALSE(reg.dbon);
    EXPECT_EQ(reg.dbpath, logFolder.toStdString());
    EXPECT_EQ(reg.SavePath, saveFolder.toStdString());
    EXPECT_EQ(platform::ColorFromStored(reg.BackCol), QColor(0, 0, 128));
    EXPECT_EQ(reg.DefTop, 10);
    EXPECT_EQ(reg.DefLeft, 20);
    EXPECT_EQ(reg.DefRight, 300);
    EXPECT_EQ(reg.DefBottom, 400);
    // A checked BetaCB is stored as 2; PrefsValuesTest shows 1 reads back as unchecked.
    EXPECT_EQ(reg.Beta, 2);
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toStdString();
    form.FormClose();
}

// The registry holds left 1300 and right 200. OK must clamp 1300 to 1280 and swap the pair into
// order, giving 200 and 1280 in both the registry and the stored dwords.
TEST(PrefsController, PresetAreaFromTheRegistryIsStoredInOrder) {
    ConnectFixture fx("[global]\nboards=1\n");
    fx.setInt("DefLeft", 1300);
    fx.setInt("DefRight", 200);
    fx.setInt("DefTop", 0);
    fx.setInt("DefBottom", 1024);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    // pressOk changes no control, so only the dialog's own preset handling alters the edges.
    answerPrefsWith(pressOk);
    form.SettingsBtn->click();
    EXPECT_EQ(state::Lumoreg().DefLeft, 200);
    EXPECT_EQ(state::Lumoreg().DefRight, 1280);
    ASSERT_TRUE(fx.stored("DefLeft"));
    EXPECT_EQ(fx.stored("DefLeft")->dword, 200u);
    EXPECT_EQ(fx.stored("DefRight")->dword, 1280u);
    form.FormClose();
}

// Every message box is answered No, yet the values must still be stored, so declining a prompt
// does not stop the save.
TEST(PrefsController, EveryRowWithoutACameraIsAskedAboutOnceAndValuesAreStillStored) {
    // Without boards the listed cameras get no camera objects.
    ConnectFixture fx("[global]\nboards=0\n");
    fx.storeInventory({{1, "One"}, {2, "Two", false, true}});
    MessageRecorder boxes(platform::MessageAnswer::No);
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    // With no boards both rows stay Offline and no camera object exists, which is the case under
    // test.
    ASSERT_EQ(fx.statuses(form), (QStringList{"Offline", "Offline"}));
    ASSERT_EQ(camera::LiveCameraObjects(), 0);
    boxes.boxes.clear();
    answerPrefsWith([](TPrefsForm &d) {
        d.cutresButtons[1]->setChecked(true);
        d.finfofont->setValue(25);
        return pressOk(d);
    });
    form.SettingsBtn->click();
    // One confirmation per listed row that has no camera object, each naming its row through
    // NotConnectedText.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Confirmation);
    EXPECT_EQ(boxes.boxes[1].first, platform::MessageKind::Confirmation);
    EXPECT_EQ(boxes.texts(),
              (std::vector<QString>{
                  "One not connected yet, but changes will take effect when connected.",
                  "Two not connected yet, but changes will take effect when connected."}));
    // Storing settings does not bring either row online.
    EXPECT_EQ(fx.statuses(form), (QStringList{"Offline", "Offline"}));
    EXPECT_EQ(fx.stored("CR")->dword, 1u);
    EXPECT_EQ(fx.stored("FSIZE")->dword, 25u);
    form.FormClose();
}

}  // namespace

namespace {

// Runs with the segmentation warning answered Yes and then No.
TEST(PrefsController, SegmentationChosenInTheDialogIsAppliedAfterOkWhenConfirmed) {
    for (const bool confirmed : {true, false}) {
        ConnectFixture fx("[global]\nboards=1\n");
        fx.storeInventory({{1, "One"}});
        fx.setInt("NumSegs", 1);
        MessageRecorder boxes(confirmed ? platform::MessageAnswer::Yes
                                        : platform::MessageAnswer::No);
        state::ReadSettings();
        shell::TMasterForm form;
        fx.connect(form);
        // Selects the first row so the segment list holds that camera's single segment.
        form.InputGrid->setCurrentItem(form.InputGrid->topLevelItem(0));
        ASSERT_EQ(form.MemSegCB->count(), 1);
        boxes.boxes.clear();
        bool memSegShown = false;
        // One runner serves two dialogs: the segmentation dialog opened from inside the
        // preferences dialog, and the preferences dialog itself.
        platform::SetDialogRunner([&](QDialog &d) {
            if (auto *memSeg = dynamic_cast<cameraui::TMemSeg *>(&d)) {
                memSeg->SetMemSegCB->setCurrentIndex(2);  // "4"
                memSeg->OKBtnClick();
                return memSeg->result();
            }
            // A reference dynamic_cast throws std::bad_cast for any other dialog, which ends the
            // test.
            auto &prefs = dynamic_cast<TPrefsForm &>(d);
            memSegShown = prefs.MemSegBtn->isVisibleTo(&prefs);
            prefs.MemSegBtn->click();
            // Nothing is divided before the settings are confirmed.
            EXPECT_EQ(form.MemSegCB->count(), 1);
            return pressOk(prefs);
        });
        form.SettingsBtn->click();
        EXPECT_TRUE(memSegShown);
        // Exactly one box must appear: the segmentation warning, whose answer decides whether four
        // segments are applied.
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_TRUE(boxes.texts()[0].startsWith(
            "Any changes made to Memory Segmentation will affect any data stored in\r"));
        // Declining leaves both the segment list and the stored NumSegs at one.
        EXPECT_EQ(form.MemSegCB->count(), confirmed ? 4 : 1) << confirmed;
        EXPECT_EQ(fx.stored("NumSegs")->dword, confirmed ? 4u : 1u) << confirmed;
        form.FormClose();
    }
}

}  // namespace

// A slave head times its frames on the falling edge once the dialog is
// confirmed with "Falling Edge"; its information window says so.
TEST(PrefsController, FallingEdgeConfirmedShowsInTheSlaveHeadsTimings) {
    // Two boards give both rows camera objects; slot 1 holds the camera read as the slave.
    ConnectFixture fx("[global]\nboards=2\n");
    fx.storeInventory({{1, "Left"}, {2, "Right", true, true}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.connect(form);
    camera::TSonOfLumoCam *slave = camera::CameraInSlot(1);
    ASSERT_NE(slave, nullptr);
    // Scans the CamInfoFields label and value pairs for Timings; an empty string means the label
    // was absent.
    const auto timings = [&] {
        for (const auto &[label, value] : cameraui::CamInfoFields(*slave))
            if (label == "Timings")
                return value;
        return QString();
    };
    // Before the dialog, the slave reports the rising edge.
    EXPECT_EQ(timings(), "External Rising Edge");
    answerPrefsWith([](TPrefsForm &d) {
        d.SyncroButtons[1]->setChecked(true);
        return pressOk(d);
    });
    form.SettingsBtn->click();
    EXPECT_EQ(timings(), "External Falling Edge");
    form.FormClose();
}
