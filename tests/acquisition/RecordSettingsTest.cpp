// The record settings against the simulated boards: what each control does
// to the heads (read back through the simulation's status), to the lists and
// menu check marks, and to a recording that was not saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "RecordFixture.h"
#include "acquisition/CustShutter.h"
#include "acquisition/Custom.h"
#include "acquisition/CustomTrig.h"
#include "acquisition/UnsavedRecording.h"
#include "platform/DialogRunner.h"
#include "state/Settings.h"
#include "tools/ImagePoint.h"
#include "tools/RubberBand.h"
#include "tools/ToolEntryPoints.h"

using acquisition::GuardedChange;
using testsupport::boardStatusText;
using testsupport::MessageRecorder;
using testsupport::RecordFixture;
using window::CaptureModes;

namespace {

using testsupport::choose;

double statusNumber(const char *key) {
    return boardStatusText(1, QString::fromLatin1(key)).section(u' ', 0, 0).toDouble();
}

// "(w x h)" of the window line of board 1.
QString capturedSize() {
    const QString window = boardStatusText(1, QStringLiteral("window"));
    return window.mid(window.indexOf(u'('));
}

// Every check on the camera object goes through slot 0, and these tests compare it with board 1 of
// the simulation's status, the only board the settings declare.
camera::TSonOfLumoCam &cam0() {
    return *camera::CameraInSlot(0);
}

// Reads the checked state of all four menu items in order, so a test can compare every mark at
// once with a vector such as {false, false, true, false}.
std::vector<bool> checks(QAction *const (&items)[4]) {
    std::vector<bool> out;
    for (QAction *a : items)
        out.push_back(a->isChecked());
    return out;
}

// One connected 1280 head, colour, at 500 fps and 1/1000, in a window made
// once the settings are read, as the program does.
class OneCamera : public ::testing::Test {
  protected:
    using Settings = std::function<void(RecordFixture &)>;
    // Members are built in declaration order: fx first, then read_ (which reads the settings), and
    // only then boxes and form. The settings callback runs after the inventory is stored and
    // before ReadSettings, so the values it sets are the ones read.
    explicit OneCamera(const std::string &ini = "[global]\nboards=1\n",
                       const Settings &settings = {})
        : fx(ini), read_(readSettings(fx, settings)) {}
    // Messages shown while the fixture starts the form are cleared, so each test sees only the
    // boxes and icons its own actions raise.
    void start() {
        fx.start(form);
        boxes.boxes.clear();
        boxes.icons.clear();
    }
    ~OneCamera() override { form.FormClose(); }

    RecordFixture fx;

  private:
    // Returns true only so that it can initialise read_ from the member-initialiser list.
    // CustomTriggerPercent is set to -1 after ReadSettings, so it replaces whatever value was
    // read.
    static bool readSettings(RecordFixture &fx, const Settings &settings) {
        fx.storeInventory({{1, "Left"}});
        if (settings)
            settings(fx);
        state::ReadSettings();
        state::CustomTriggerPercent = -1;
        return true;
    }
    // Holds no information; its initialiser forces readSettings to run before boxes and form are
    // constructed.
    bool read_;

  protected:
    // Answers No to every question, so by default any guarded change in these tests is declined.
    MessageRecorder boxes{platform::MessageAnswer::No};
    shell::TMasterForm form;
};

// For tests that need the window already started by the time the test body runs.
class Started : public OneCamera {
  protected:
    Started() { start(); }
};

// ---- Shutter and frame rate ----------------------------------------------

class CustomShutter512 : public OneCamera {
  protected:
    // Board 1 is given model=512 in the ini and DefCamType is set to 1 before the settings are
    // read; with these the shutter list has 21 entries, the last being the custom one.
    CustomShutter512()
        : OneCamera("[global]\nboards=1\n[board1]\nmodel=512\n",
                    [](RecordFixture &fx) { fx.setInt("DefCamType", 1); }) {
        start();
    }
};

TEST_F(CustomShutter512, ButtonOpensTheDialogOnTheLastOf21Entries) {
    ASSERT_EQ(form.ShutterCombo->count(), 21);
    QStringList opened;
    QString startValue;
    bool refusedZero = false;
    // The runner stands in for the dialog's modal run and drives it by hand. setText alone does
    // not emit textEdited, so the signal is sent explicitly to reach the edit's input check. A "0"
    // is refused, and the dialog stays open for the second OK.
    platform::SetDialogRunner([&](QDialog &d) {
        opened << d.windowTitle();
        auto &dialog = dynamic_cast<acquisition::TCustShutter &>(d);
        startValue = dialog.NewShutter->text();
        dialog.NewShutter->setText("3a");
        emit dialog.NewShutter->textEdited("3a");
        EXPECT_EQ(dialog.NewShutter->text(), "") << "a letter stays in the edit";
        dialog.NewShutter->setText("0");
        dialog.OKBut->click();
        refusedZero = d.result() != QDialog::Accepted;
        dialog.NewShutter->setText("300");
        dialog.OKBut->click();
        return d.result();
    });
    // "1000" is the starting text because the shutter in force is 1/1000.
    form.CustShutBut->click();

    // The runner ran only once, even though OK was clicked twice: the refused OK did not end the
    // dialog.
    EXPECT_EQ(opened, QStringList{"Custom Shutter"});
    EXPECT_EQ(startValue, "1000");
    EXPECT_TRUE(refusedZero);
    EXPECT_EQ(boxes.texts(),
              (std::vector<QString>{"Please enter a whole number only.",
                                    "Please enter a shutter speed of 1 Micro Seconds or more."}));
    EXPECT_EQ(form.ShutterCombo->currentIndex(), 20);
    EXPECT_EQ(form.ShutterCombo->currentText(), "Custom 300us");
    // The shutter is stored as a reciprocal: 1e6 / 300 µs = 3333.3, truncated to 3333. Read back,
    // 1e6 / 3333 ≈ 300.03 µs, which is within the 3 µs tolerance.
    EXPECT_EQ(cam0().Shutter, 3333);
    EXPECT_NEAR(statusNumber("exposure"), 300.0, 3.0);

    // A frame-rate change keeps the custom exposure and writes its entry again.
    choose(form.FrameRateCombo, "1000");
    EXPECT_EQ(form.ShutterCombo->currentText(), "Custom 300us");
    EXPECT_EQ(cam0().Shutter, 3333);
}

// At 2000 fps a frame lasts 500 µs, so 1/1000 (1000 µs) does not fit and 1/2000 is used. The
// custom 5000 µs gives way in the same manner, and the note names what was asked. The note takes
// the place of a message box.
TEST_F(CustomShutter512, ACustomShutterLongerThanAFrameGivesWayAndSaysSo) {
    choose(form.FrameRateCombo, "2000");
    ASSERT_EQ(form.SettingsNote->text(),
              "Shutter 1/1000 is longer than one frame at 2000 fps: 1/2000 is used.");
    platform::SetDialogRunner([](QDialog &d) {
        auto &dialog = dynamic_cast<acquisition::TCustShutter &>(d);
        dialog.NewShutter->setText("5000");
        dialog.OKBut->click();
        return d.result();
    });
    form.CustShutBut->click();
    EXPECT_EQ(form.ShutterCombo->currentText(), "1/2000");
    EXPECT_EQ(cam0().Shutter, 2000);
    EXPECT_EQ(form.SettingsNote->text(),
              "Shutter Custom 5000us is longer than one frame at 2000 fps: 1/2000 is used.");
    EXPECT_TRUE(form.SettingsNote->isVisibleTo(&form));
    // The next change that sets what was asked clears it.
    choose(form.ShutterCombo, "1/5000");
    EXPECT_EQ(cam0().Shutter, 5000);
    EXPECT_EQ(form.SettingsNote->text(), "");
    EXPECT_FALSE(form.SettingsNote->isVisibleTo(&form));
    EXPECT_TRUE(boxes.texts().empty());
}

// Rejecting the dialog leaves the last entry's plain "Custom" text, and neither the list nor the
// head changes.
TEST_F(CustomShutter512, CancelKeepsTheShutterInForce) {
    platform::SetDialogRunner([](QDialog &d) {
        d.reject();
        return d.result();
    });
    form.CustShutBut->click();
    EXPECT_EQ(form.ShutterCombo->currentText(), "1/1000");
    EXPECT_EQ(form.ShutterCombo->itemText(20), "Custom");
    EXPECT_EQ(cam0().Shutter, 1000);
    EXPECT_NEAR(statusNumber("exposure"), 1000.0, 10.0);
}

// A DSHUT of 3333 matches no list entry, so it is shown as the custom entry: 1e6 / 3333 ≈ 300 µs.
class DefaultShutterOffTheList : public OneCamera {
  protected:
    DefaultShutterOffTheList()
        : OneCamera("[global]\nboards=1\n", [](RecordFixture &fx) { fx.setInt("DSHUT", 3333); }) {
        start();
    }
};

TEST_F(DefaultShutterOffTheList, IsShownAsTheCustomEntry) {
    EXPECT_EQ(cam0().Shutter, 3333);
    EXPECT_EQ(form.ShutterCombo->currentText(), "Custom 300us");
    EXPECT_EQ(form.ShutterCombo->currentIndex(), form.ShutterCombo->count() - 1);
    EXPECT_NEAR(statusNumber("exposure"), 300.0, 3.0);
    // An entry chosen later gives the custom entry its plain text back.
    choose(form.ShutterCombo, "1/2000");
    // The last entry goes back to "Custom" once another entry is chosen, and the shutter follows
    // the new choice.
    EXPECT_EQ(form.ShutterCombo->itemText(form.ShutterCombo->count() - 1), "Custom");
    EXPECT_EQ(cam0().Shutter, 2000);
}

// One frame-rate case: the rate to choose, the shutter entry and value expected afterwards, the
// "(w x h)" window read from board 1, and the note.
struct RateCase {
    const char *name;
    const char *rate;
    const char *shutterShown;
    int shutter;
    const char *captured;
    const char *note;  // beside the record settings; empty: none shown
};

class FrameRate : public Started, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRate, ExposureStaysWithinTheFramePeriod) {
    const RateCase &c = GetParam();
    ASSERT_EQ(form.ShutterCombo->currentText(), "1/1000");
    choose(form.FrameRateCombo, c.rate);
    EXPECT_EQ(form.ShutterCombo->currentText(), c.shutterShown);
    EXPECT_EQ(cam0().FrameRate, QString(c.rate).toInt());
    EXPECT_EQ(cam0().Shutter, c.shutter);
    EXPECT_NEAR(statusNumber("frame rate"), QString(c.rate).toDouble(),
                0.01 * QString(c.rate).toDouble());
    // The exposure tolerance is 2% of the expected time; for a shutter of 2000 that is 500 µs ±
    // 10.
    EXPECT_NEAR(statusNumber("exposure"), 1e6 / c.shutter, 0.02 * 1e6 / c.shutter);
    EXPECT_EQ(capturedSize(), c.captured);
    // mid(1).chopped(1) strips the parentheses, so "(1280 x 256)" is compared as "1280 x 256".
    EXPECT_EQ(form.ImSize->text(), QString(c.captured).mid(1).chopped(1));
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
    EXPECT_TRUE(boxes.texts().empty());
    // A shutter that gave way says so where the settings are shown.
    EXPECT_EQ(form.SettingsNote->text(), c.note);
    // The note is visible exactly when the expected note string is non-empty.
    EXPECT_EQ(form.SettingsNote->isVisibleTo(&form), *c.note != 0);
}

// In these cases the window height scales as 1024 × 500 / rate: 1024 at 500 fps, 512 at 1000 fps
// and 256 at 2000 fps, while the width stays 1280.
INSTANTIATE_TEST_SUITE_P(
    Rates, FrameRate,
    ::testing::Values(RateCase{"At2000", "2000", "1/2000", 2000, "(1280 x 256)",
                               "Shutter 1/1000 is longer than one frame at 2000 fps: 1/2000 is "
                               "used."},
                      RateCase{"At500", "500", "1/1000", 1000, "(1280 x 1024)", ""},
                      RateCase{"At1000", "1000", "1/1000", 1000, "(1280 x 512)", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FrameRateInView, StopsReprogramsSnapsAndReturnsToView) {
    // The setup repeats OneCamera's order by hand: inventory, then ReadSettings, then the form.
    // Without that fixture's destructor, the test stops the view and closes the form itself at the
    // end.
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.VABut->click();
    ASSERT_EQ(form.CaptureMode, CaptureModes::View);
    QStringList seen;
    // Records each new status-column text, skipping repeats of the last one. The list therefore
    // shows transitions only: the change leaves View, reprograms the head while BUSY, and returns
    // to VIEW.
    QObject::connect(form.InputGrid, &QTreeWidget::itemChanged,
                     [&](QTreeWidgetItem *row, int column) {
                         if (column == window::StatusColumn &&
                             (seen.isEmpty() || seen.last() != row->text(column)))
                             seen << row->text(column);
                     });
    // A rise in "snaps served" after the change shows that the view took frames again once the
    // head was reprogrammed.
    const long long snapsBefore = testsupport::boardStatus(1, "snaps served");

    choose(form.FrameRateCombo, "1000");
    EXPECT_EQ(seen, (QStringList{"Ready", "BUSY", "Ready", "VIEW"}));
    EXPECT_EQ(form.CaptureMode, CaptureModes::View);
    EXPECT_TRUE(form.Acquisition().Live().Running());
    EXPECT_EQ(capturedSize(), "(1280 x 512)");
    EXPECT_NEAR(statusNumber("frame rate"), 1000.0, 10.0);
    EXPECT_GT(testsupport::boardStatus(1, "snaps served"), snapsBefore);
    // The live view shows pictures of the new size.
    EXPECT_TRUE(fx.waitFor([&] { return form.Image1->picture().size() == QSize(1280, 512); }));
    EXPECT_TRUE(boxes.texts().empty());
    form.StopBut->click();
    form.FormClose();
}

// ---- Custom trigger ------------------------------------------------------

class CustomTrigger : public OneCamera {
  protected:
    // Segments of 2 seconds: 1000 frames at 500 fps, 500 at 250 fps.
    CustomTrigger()
        : OneCamera("[global]\nboards=1\n", [](RecordFixture &fx) {
              fx.setInt("CustomUnits", 1);
              fx.setText("CustomLen", "2");
          }) {
        start();
    }
};

// Segment length 1000 = 2 s × 500 fps. The slider's maximum equals that length.
TEST_F(CustomTrigger, OkKeepsTheSplitAcrossALaterFrameRateChange) {
    ASSERT_EQ(cam0().SegmentLength(), 1000);
    QStringList figures;
    platform::SetDialogRunner([&](QDialog &d) {
        auto &dialog = dynamic_cast<acquisition::TCustomTrig &>(d);
        EXPECT_EQ(dialog.TrigTB->maximum(), 1000);
        // Where the custom count of the settings falls in this segment.
        EXPECT_EQ(dialog.TrigTB->value(), 10 * state::CustomTriggerPercent);
        dialog.TrigTB->setValue(250);
        figures << dialog.RBF->text() << dialog.REF->text() << dialog.RBT->text()
                << dialog.RET->text() << dialog.TF->text() << dialog.TT->text()
                << QString::number(dialog.PreSpinPC->value())
                << QString::number(dialog.PostSpinPC->value());
        dialog.OKBut->click();
        return d.result();
    });
    form.BitBtn1->click();
    // With the slider at 250: 749 = 1000 − 250 − 1; 0.5 = 250 / 500 fps and 1.498 = 749 / 500; 2 =
    // 1000 / 500; 25 and 75 are the shares of the 1000-frame segment.
    EXPECT_EQ(figures, (QStringList{"250", "749", "0.5", "1.498", "1000", "2", "25", "75"}));
    EXPECT_EQ(form.TRiggerCombo->currentText(), "Custom");
    // 3 is the index of the "Custom" trigger entry that the list shows.
    EXPECT_EQ(cam0().TriggerIndex, 3);
    EXPECT_EQ(state::Lumoreg().TOFF, 749);
    EXPECT_EQ(state::CustomTriggerPercent, 25);

    // At 250 fps the 2-second segment is 500 frames, and the kept 75% share gives TOFF = 500 ×
    // 0.75 = 375.
    choose(form.FrameRateCombo, "250");
    EXPECT_EQ(cam0().SegmentLength(), 500);
    EXPECT_EQ(state::Lumoreg().TOFF, 375);

    // The dialog opens again at the chosen share of the new segment.
    int reopenedAt = -1;
    platform::SetDialogRunner([&](QDialog &d) {
        reopenedAt = dynamic_cast<acquisition::TCustomTrig &>(d).TrigTB->value();
        d.reject();
        return d.result();
    });
    choose(form.TRiggerCombo, "Custom");
    // Reopening places the slider at 25% of the new 500-frame segment, which is 125.
    EXPECT_EQ(reopenedAt, 125);
    // After a Cancel, the trigger list and camera go back to the mode held in Lumoreg, and TOFF is
    // left as it was.
    EXPECT_EQ(form.TRiggerCombo->currentIndex(), state::Lumoreg().TMode);
    EXPECT_EQ(cam0().TriggerIndex, state::Lumoreg().TMode);
    EXPECT_EQ(state::Lumoreg().TOFF, 375);
}

// ---- The unsaved-recording question --------------------------------------

struct GuardCase {
    const char *name;
    std::function<void(shell::TMasterForm &)> change;
    GuardedChange question;
};

class DecliningTheQuestion : public Started, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(DecliningTheQuestion, KeepsEverything) {
    const GuardCase &c = GetParam();
    // Gain and gamma differ, so a list put back with the other's value shows.
    boxes.boxes.clear();
    choose(form.GainCombo, "12 db");
    fx.markUnsaved(form);
    // Head programming, capture count and camera values are taken before the change; declining
    // must leave every one of them as it was.
    const QStringList head = testsupport::headProgramming(1);
    const long long captures = testsupport::boardStatus(1, "capture count");
    const int rate = cam0().FrameRate, gain = cam0().GainIndex;
    const double gamma = cam0().Gamma;
    const QString preset = form.preCB->currentText();

    c.change(form);

    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{acquisition::UnsavedRecordingQuestion(c.question)});
    EXPECT_EQ(boxes.icons.at(0), platform::MessageIcon::Information);
    EXPECT_FALSE(form.Warned);
    EXPECT_EQ(testsupport::headProgramming(1), head);
    EXPECT_EQ(testsupport::boardStatus(1, "capture count"), captures) << "a frame was snapped";
    // Recorded stays 1: the unsaved recording is still marked as a recording.
    EXPECT_EQ(fx.segment(form, 0).Recorded, 1);
    EXPECT_EQ(cam0().FrameRate, rate);
    EXPECT_EQ(cam0().GainIndex, gain);
    EXPECT_EQ(cam0().Gamma, gamma);
    EXPECT_EQ(form.FrameRateCombo->currentText(), "500");
    EXPECT_EQ(form.GainCombo->currentText(), "12 db");
    EXPECT_EQ(form.PreGammaCombo->currentText(), "1.4");
    EXPECT_EQ(form.PostGammaCombo->currentText(), "1.4");
    EXPECT_EQ(form.preCB->currentText(), preset);
    // Gain index 2 is "12 db" and gamma index 1 is "1.4", matching the list texts checked above.
    EXPECT_EQ(checks(form.GainItems), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(checks(form.GammaItems), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(fx.statuses(form), QStringList{"Ready"});
}

// The shutter and cut-resolution changes ask the frame-rate question, while the preset and Select
// changes ask the area-of-interest question.
INSTANTIATE_TEST_SUITE_P(
    Changes, DecliningTheQuestion,
    ::testing::Values(
        GuardCase{"FrameRate", [](auto &f) { choose(f.FrameRateCombo, "1000"); },
                  GuardedChange::FrameRate},
        GuardCase{"Shutter", [](auto &f) { choose(f.ShutterCombo, "1/5000"); },
                  GuardedChange::FrameRate},
        GuardCase{"CutResolution", [](auto &f) { f.CutResButtons[1]->click(); },
                  GuardedChange::FrameRate},
        GuardCase{"Gain", [](auto &f) { choose(f.GainCombo, "18 db"); }, GuardedChange::Gain},
        GuardCase{"Gamma", [](auto &f) { choose(f.PreGammaCombo, "2.2"); }, GuardedChange::Gamma},
        GuardCase{"GammaMenu", [](auto &f) { f.GammaItems[3]->trigger(); }, GuardedChange::Gamma},
        GuardCase{"Preset", [](auto &f) { choose(f.preCB, f.preCB->itemText(3)); },
                  GuardedChange::AreaOfInterest},
        GuardCase{"Select", [](auto &f) { f.SelectAOISpeed->click(); },
                  GuardedChange::AreaOfInterest}),
    [](const auto &info) { return std::string(info.param.name); });

// With boxes answering No, each declined control shows the value in force again: the shutter list
// returns to 1/1000, cut button 0 is rechecked with CutRes 0, and Select stays off.
TEST_F(Started, DeclinedShutterCutAndSelectShowTheValuesInForce) {
    fx.markUnsaved(form);
    choose(form.ShutterCombo, "1/5000");
    EXPECT_EQ(form.ShutterCombo->currentText(), "1/1000");
    form.CutResButtons[2]->click();
    EXPECT_TRUE(form.CutResButtons[0]->isChecked());
    EXPECT_EQ(cam0().CutRes, 0);
    form.SelectAOISpeed->click();
    EXPECT_FALSE(form.SelectAOISpeed->isChecked());
    EXPECT_FALSE(tools::AoiSelectionOn(form));
}

class AnsweringYes : public OneCamera {
  protected:
    // The Yes recorder is built only after start(), so the startup still runs with boxes answering
    // No. The test expects the later question to reach this recorder.
    AnsweringYes() {
        start();
        yes.emplace(platform::MessageAnswer::Yes);
    }
    std::optional<MessageRecorder> yes;
};

TEST_F(AnsweringYes, ChangesOnceAskedAndNoLongerOffersTheOverwrittenRecording) {
    fx.markUnsaved(form);
    choose(form.GainCombo, "6 db");
    EXPECT_EQ(yes->texts(),
              std::vector<QString>{acquisition::UnsavedRecordingQuestion(GuardedChange::Gain)});
    // Warned is set once the question has been answered Yes; the second unsaved change below is
    // not asked again.
    EXPECT_TRUE(form.Warned);
    EXPECT_EQ(cam0().GainIndex, 1);
    // The snap went into the recording's first buffer: it is no recording now.
    EXPECT_EQ(fx.segment(form, 0).Recorded, 0);
    fx.markUnsaved(form);
    choose(form.PreGammaCombo, "1.8");
    EXPECT_EQ(yes->texts().size(), 1u) << "asked again";
    EXPECT_EQ(cam0().Gamma, 1.8);
}

struct KeptCase {
    const char *name;
    std::function<void(shell::TMasterForm &)> change;
    bool asks;
};

class MemoryKept : public Started, public ::testing::WithParamInterface<KeptCase> {};

// A recording kept from an earlier session is not asked about by the
// frame-rate, gain and gamma changes, and their snaps do not overwrite it.
TEST_P(MemoryKept, SkipsTheQuestionButNeverSnapsOverTheRecording) {
    // MemoryKept is set before markUnsaved, and both apply to the change under test.
    form.MemoryKept = true;
    fx.markUnsaved(form);
    const long long captures = testsupport::boardStatus(1, "capture count");
    GetParam().change(form);
    // In these cases only the preset change asks. Since boxes answers No, none of the four changes
    // snaps, and the capture count stays the same.
    EXPECT_EQ(boxes.texts().size(), GetParam().asks ? 1u : 0u);
    EXPECT_EQ(fx.segment(form, 0).Recorded, 1);
    EXPECT_EQ(testsupport::boardStatus(1, "capture count"), captures) << "a frame was snapped";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MemoryKept,
    ::testing::Values(KeptCase{"Shutter", [](auto &f) { choose(f.ShutterCombo, "1/5000"); }, false},
                      KeptCase{"Gain", [](auto &f) { choose(f.GainCombo, "18 db"); }, false},
                      KeptCase{"Gamma", [](auto &f) { choose(f.PreGammaCombo, "2.2"); }, false},
                      KeptCase{"Preset", [](auto &f) { choose(f.preCB, f.preCB->itemText(3)); },
                               true}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Image Quality menu --------------------------------------------------

struct MenuCase {
    const char *name;
    std::function<void(shell::TMasterForm &)> act;
    // Expected texts of the recording white-balance list and the post-recording list after the
    // action.
    const char *wb, *postWb;  // WBCombo and PostRecWB afterwards
    int whiteBalance;         // the camera's
    std::vector<bool> wbChecks;
};

class ImageQualityMenu : public Started, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ImageQualityMenu, WhiteBalanceItemsFollowTheirMenuPosition) {
    const MenuCase &c = GetParam();
    // The four menu items map to white-balance values 0 to 3. "User Defined" is value 4 and has no
    // menu item, so it leaves all four marks cleared.
    c.act(form);
    EXPECT_EQ(form.WBCombo->currentText(), c.wb);
    EXPECT_EQ(form.PostRecWB->currentText(), c.postWb);
    EXPECT_EQ(cam0().WhiteBalance, c.whiteBalance);
    EXPECT_EQ(checks(form.WBItems), c.wbChecks);
    EXPECT_TRUE(boxes.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Items, ImageQualityMenu,
                         ::testing::Values(MenuCase{"UserDefinedItem",
                                                    [](auto &f) { f.WBItems[3]->trigger(); },
                                                    "Fluorescent",
                                                    "Fluorescent",
                                                    3,
                                                    {false, false, false, true}},
                                           MenuCase{"TungstenItem",
                                                    [](auto &f) { f.WBItems[1]->trigger(); },
                                                    "Tungsten",
                                                    "Tungsten",
                                                    1,
                                                    {false, true, false, false}},
                                           MenuCase{
                                               "UserDefinedEntry",
                                               [](auto &f) { choose(f.WBCombo, "User Defined"); },
                                               "User Defined",
                                               "User Defined",
                                               4,
                                               {false, false, false, false}},
                                           MenuCase{"OffEntry",
                                                    [](auto &f) { choose(f.WBCombo, "OFF"); },
                                                    "OFF",
                                                    "OFF",
                                                    0,
                                                    {true, false, false, false}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Started, GainAndGammaItemsSetTheirListsAndTheHead) {
    // The DAC codes are read before the change; a different reading afterwards shows that the gain
    // reached the head.
    const QString dacs = boardStatusText(1, "dac codes");
    form.GainItems[2]->trigger();
    EXPECT_EQ(form.GainCombo->currentText(), "12 db");
    EXPECT_EQ(cam0().GainIndex, 2);
    EXPECT_EQ(checks(form.GainItems), (std::vector<bool>{false, false, true, false}));
    EXPECT_NE(boardStatusText(1, "dac codes"), dacs) << "the gain did not reach the head";
    // A gamma item sets both the pre- and post-recording gamma lists to the same value.
    form.GammaItems[2]->trigger();
    EXPECT_EQ(form.PreGammaCombo->currentText(), "1.8");
    EXPECT_EQ(form.PostGammaCombo->currentText(), "1.8");
    EXPECT_EQ(cam0().Gamma, 1.8);
    EXPECT_EQ(checks(form.GammaItems), (std::vector<bool>{false, false, true, false}));
}

// ---- Low light and white-balance picking ---------------------------------

TEST_F(Started, LowLightRunsTheHeadAt60AndBack) {
    // The first click runs the head at 60 fps with an exposure near one full frame (1e6 / 60 ≈
    // 16667 µs, ± 200). The second click restores 500 fps and 1/1000.
    form.LowLightSpeed->click();
    EXPECT_NEAR(statusNumber("frame rate"), 60.0, 0.6);
    EXPECT_NEAR(statusNumber("exposure"), 1e6 / 60, 200.0);
    form.LowLightSpeed->click();
    EXPECT_NEAR(statusNumber("frame rate"), 500.0, 5.0);
    EXPECT_NEAR(statusNumber("exposure"), 1000.0, 20.0);
}

// The view position where the main image shows a picture pixel, and back,
// as the image's mouse handling converts them.
QPoint viewOf(platform::ImageView &view, QPoint pixel) {
    // Both helpers use the same geometry as the image's mouse handling, so viewOf followed by
    // pixelOf should give back the pixel; the white-balance test asserts this for (100, 80).
    return tools::ImageToView(QPointF(pixel), tools::GeometryOf(view));
}

QPoint pixelOf(platform::ImageView &view, QPoint at) {
    return tools::PixelPoint(tools::ViewToImage(QPointF(at), tools::GeometryOf(view)));
}

TEST_F(Started, WhiteBalancePickingTakesTheClickedColourAsUserDefined) {
    // Daylight is chosen first so the drop to OFF when the pick starts is visible. Starting the
    // pick also checks WBspeed2.
    choose(form.WBCombo, "Daylight");
    form.WBSpeed1->click();
    EXPECT_TRUE(tools::WhiteBalancePickOn(form));
    EXPECT_TRUE(form.WBspeed2->isChecked());
    EXPECT_EQ(cam0().WhiteBalance, 0);
    EXPECT_EQ(form.WBCombo->currentText(), "OFF");
    // The pointer over the image is a cross while the pick waits.
    const QPoint view = viewOf(*form.Image1, {100, 80});
    emit form.Image1->viewMouseMove(Qt::NoButton, {}, view);
    EXPECT_EQ(form.Image1->viewport()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(form.XlocStatic->text(), "100");
    EXPECT_EQ(form.YlocStatic->text(), "80");

    // A click on the picture where it shows pixel (100, 80).
    const QPoint pixel = pixelOf(*form.Image1, view);
    ASSERT_EQ(pixel, QPoint(100, 80));
    // The colour is taken from the camera bitmap before the click, at the pixel that the click
    // maps to.
    const QColor colour = cam0().BitmapCopy().pixelColor(pixel);
    emit form.Image1->viewMouseDown(Qt::LeftButton, {}, view);
    emit form.Image1->viewMouseUp(Qt::LeftButton, {}, view);

    // The clicked pixel's red, green and blue become the user white balance, and white balance
    // becomes 4 ("User Defined") in both lists.
    EXPECT_EQ(cam0().UserWbRed, colour.red());
    EXPECT_EQ(cam0().UserWbGreen, colour.green());
    EXPECT_EQ(cam0().UserWbBlue, colour.blue());
    EXPECT_EQ(cam0().WhiteBalance, 4);
    EXPECT_EQ(form.WBCombo->currentText(), "User Defined");
    EXPECT_EQ(form.PostRecWB->currentText(), "User Defined");
    EXPECT_EQ(checks(form.WBItems), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(tools::WhiteBalancePickOn(form));
    EXPECT_FALSE(form.WBSpeed1->isChecked());
    EXPECT_FALSE(form.WBspeed2->isChecked());
    emit form.Image1->viewMouseMove(Qt::NoButton, {}, view);
    EXPECT_EQ(form.Image1->viewport()->cursor().shape(), Qt::ArrowCursor);
    // A second click picks nothing more.
    cam0().UserWbRed = -1;
    emit form.Image1->viewMouseDown(Qt::LeftButton, {}, view);
    EXPECT_EQ(cam0().UserWbRed, -1);

    // Released by hand, the pick ends without a click.
    form.WBspeed2->click();
    ASSERT_TRUE(tools::WhiteBalancePickOn(form));
    form.WBspeed2->click();
    EXPECT_FALSE(tools::WhiteBalancePickOn(form));
    EXPECT_FALSE(form.WBSpeed1->isChecked());
    emit form.Image1->viewMouseDown(Qt::LeftButton, {}, view);
    EXPECT_EQ(cam0().UserWbRed, -1);
    EXPECT_TRUE(boxes.texts().empty());
}

// ---- Area of interest ----------------------------------------------------

struct AoiCase {
    const char *name;
    // The preCB entry to choose. If custom is empty, the dialog is cancelled. A null error means
    // no message box is expected.
    const char *entry;  // preCB entry
    QSize custom;       // typed into "Custom Resolution"; empty: Cancel
    const char *captured;
    const char *error;
    const char *note = "";  // beside the record settings
};

class AreaOfInterest : public Started, public ::testing::WithParamInterface<AoiCase> {};

TEST_P(AreaOfInterest, PresetsAndCustomResolutionReprogramTheWindow) {
    const AoiCase &c = GetParam();
    // Each custom dialog opens showing the window in force, 1280 x 1024.
    platform::SetDialogRunner([&](QDialog &d) {
        auto &dialog = dynamic_cast<acquisition::TCustom &>(d);
        EXPECT_EQ(dialog.WidthEB->text(), "1280");
        EXPECT_EQ(dialog.HeightEB->text(), "1024");
        if (c.custom.isEmpty()) {
            d.reject();
        } else {
            dialog.WidthEB->setText(QString::number(c.custom.width()));
            dialog.HeightEB->setText(QString::number(c.custom.height()));
            dialog.OKBut->click();
        }
        return d.result();
    });
    choose(form.preCB, c.entry);
    EXPECT_EQ(capturedSize(), c.captured);
    EXPECT_EQ(form.ImSize->text(), QString(c.captured).mid(1).chopped(1));
    // After each change, the camera's buffer total matches the frame memory the board reports.
    EXPECT_EQ(cam0().BufferTotal(), testsupport::boardStatus(1, "frame memory"));
    EXPECT_EQ(boxes.texts(), c.error ? std::vector<QString>{c.error} : std::vector<QString>{});
    EXPECT_EQ(form.SettingsNote->text(), c.note);
}

// A custom width of 333 is taken as 330; in these cases the width drops to a multiple of 10. A
// width of 1290, above 1280, is refused and the window stays full.
INSTANTIATE_TEST_SUITE_P(
    Windows, AreaOfInterest,
    ::testing::Values(AoiCase{"Preset", "640 x 510", {}, "(640 x 510)", nullptr},
                      AoiCase{"Custom", "Custom", {400, 300}, "(400 x 300)", nullptr},
                      AoiCase{"CustomSnapped",
                              "Custom",
                              {333, 300},
                              "(330 x 300)",
                              nullptr,
                              "Size 333 x 300 asked; the sensor takes 330 x 300."},
                      AoiCase{"CustomTooLarge",
                              "Custom",
                              {1290, 300},
                              "(1280 x 1024)",
                              "The Width or Height you've enetered is above the maximum allowed "
                              "for the selected Frame Rate"},
                      AoiCase{"CustomCancelled", "Custom", {}, "(1280 x 1024)", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Started, CustomResolutionRefusesWhatIsNoWholeNumber) {
    // The dialog is built directly, with no runner, so OK and the exit check can be driven one
    // step at a time.
    acquisition::TCustom dialog(640, 480);
    dialog.WidthEB->setText("12.5");
    dialog.OKBut->click();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"Please enter a whole number greater than 0."});
    // A refused width is replaced by "1" and the dialog stays open. A "0" height is handled the
    // same way by the exit check, so OK then accepts a 1 x 1 size.
    EXPECT_EQ(dialog.WidthEB->text(), "1");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.HeightEB->setText("0");
    EXPECT_FALSE(dialog.HeightEBExit());
    EXPECT_EQ(dialog.HeightEB->text(), "1");
    dialog.OKBut->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Resolution(), QSize(1, 1));
}

TEST_F(Started, SelectSetAndResetAnAreaDrawnWithTheMouse) {
    ASSERT_FALSE(form.SetAOIButton->isEnabled());
    // The white-balance pick is started first to show that Select ends it.
    form.WBSpeed1->click();
    form.SelectAOISpeed->click();
    ASSERT_TRUE(tools::AoiSelectionOn(form));
    EXPECT_FALSE(tools::WhiteBalancePickOn(form)) << "Select ends the white-balance pick";
    EXPECT_FALSE(form.WBSpeed1->isChecked());
    const QImage picture = form.Image1->picture();
    // The drag runs from the bottom-right to the top-left; RubberBandRect orders the corners so
    // Left 200, Top 300, Right 600 and Bottom 500.
    const QPoint from = viewOf(*form.Image1, {600, 500}), to = viewOf(*form.Image1, {200, 300});
    const tools::PixelRect area =
        tools::RubberBandRect(from, to, tools::GeometryOf(*form.Image1), picture.size());
    ASSERT_EQ(area, (tools::PixelRect{200, 300, 600, 500}));
    emit form.Image1->viewMouseDown(Qt::LeftButton, {}, from);
    emit form.Image1->viewMouseMove(Qt::LeftButton, {}, to);
    emit form.Image1->viewMouseUp(Qt::LeftButton, {}, to);
    ASSERT_TRUE(form.SetAOIButton->isEnabled());
    // The labels list the row first: TL is Top,Left = 300,200 and BR is Bottom,Right = 500,600.
    EXPECT_EQ(form.TLLAb->text(), "TL : 300,200");
    EXPECT_EQ(form.BRLAb->text(), "BR : 500,600");
    // Outside the area the preview keeps only red.
    const QImage preview = form.Image1->picture();
    // Just left of the area the preview has no green, while inside the area it matches the camera
    // bitmap.
    EXPECT_EQ(preview.pixelColor(area.Left - 1, area.Top).green(), 0);
    EXPECT_EQ(preview.pixelColor(area.Left, area.Top),
              cam0().BitmapCopy().pixelColor(area.Left, area.Top));

    form.SetAOIButton->click();
    // Width (600 − 200) / 10 × 10 = 400 and height 500 − 300 = 200. The width drops to a multiple
    // of 10, while the height is used as it is.
    const int width = (area.Right - area.Left) / 10 * 10, height = area.Bottom - area.Top;
    EXPECT_EQ(capturedSize(), QStringLiteral("(%1 x %2)").arg(width).arg(height));
    EXPECT_EQ(cam0().AoiTop, area.Top);
    EXPECT_FALSE(form.SelectAOISpeed->isChecked());
    EXPECT_FALSE(tools::AoiSelectionOn(form));
    EXPECT_FALSE(form.SetAOIButton->isEnabled());
    EXPECT_EQ(form.Image1->picture().size(), QSize(width, height));

    form.ResetAOIBut->click();
    EXPECT_EQ(capturedSize(), "(1280 x 1024)");
    EXPECT_TRUE(boxes.texts().empty());
}

// A grid centre clicked on the picture goes back to the middle of the new
// picture after each change of the window.
TEST_F(Started, WindowChangesPutTheGridCentreBackInTheMiddle) {
    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"preset", [&] { choose(form.preCB, "640 x 510"); }},
        {"frame rate", [&] { choose(form.FrameRateCombo, "2000"); }},
        {"reset", [&] { form.ResetAOIBut->click(); }},
    };
    // For each change, the grid centre is first set to pixel (30, 20) by clicking the picture in
    // polar-centre mode. After the change it must be the middle of the new picture, for example
    // (320, 255) after the 640 x 510 preset.
    for (const auto &[name, change] : changes) {
        form.SetPolarCentreSpeed->click();
        const QPoint at = viewOf(*form.Image1, {30, 20});
        emit form.Image1->viewMouseDown(Qt::LeftButton, {}, at);
        emit form.Image1->viewMouseUp(Qt::LeftButton, {}, at);
        ASSERT_EQ(tools::BurnInGrid(form).Centre, QPoint(30, 20)) << name;
        change();
        EXPECT_EQ(tools::BurnInGrid(form).Centre,
                  QPoint(cam0().ImageWidth / 2, cam0().ImageHeight / 2))
            << name;
        EXPECT_NE(tools::BurnInGrid(form).Centre, QPoint(30, 20)) << name;
    }
    EXPECT_TRUE(boxes.texts().empty());
}

struct CutCase {
    const char *name;
    int index;
    const char *captured;
};

class CutResolution : public Started, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutResolution, NarrowsTheWindowAroundTheCentre) {
    // In these cases the cut keeps the 1024 height and divides the 1280 width: button 1 gives 640
    // and button 2 gives 320. Button 0 restores the full width.
    form.CutResButtons[GetParam().index]->click();
    EXPECT_EQ(cam0().CutRes, GetParam().index);
    EXPECT_EQ(capturedSize(), GetParam().captured);
    EXPECT_EQ(form.ImSize->text(), QString(GetParam().captured).mid(1).chopped(1));
    // Back to the full width.
    form.CutResButtons[0]->click();
    EXPECT_EQ(capturedSize(), "(1280 x 1024)");
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutResolution,
                         ::testing::Values(CutCase{"Half", 1, "(640 x 1024)"},
                                           CutCase{"Quarter", 2, "(320 x 1024)"}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
