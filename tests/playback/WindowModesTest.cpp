// The window around playback: the hosted slider (and the console without
// it), the play controls' names, the Basic and Expert control sets, the
// tool-panel states, the full-screen window and the about window.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "CadraInterfaces.h"
#include "RecordingFixture.h"
#include "playback/About.h"
#include "playback/FullView.h"
#include "playback/LayoutModes.h"
#include "state/Globals.h"

using testsupport::ConnectFixture;
using testsupport::MessageRecorder;
using testsupport::RecordFixture;

namespace {

// One board, the settings most tests here start from.
constexpr const char *kIni = "[global]\nboards=1\n";

// The in-process server key of the slider control. Its default value, written under the empty
// name, holds the library path.
std::string inprocKey() {
    return std::string("HKEY_CLASSES_ROOT\\CLSID\\") + cadra::CLSID_CadraCtrl + "\\InprocServer32";
}

// The form is checked before start, so names and hints come from construction alone.
TEST(SliderHosting, ThePlayControlsAreNamedByTheirHints) {
    RecordFixture fx(kIni);
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    EXPECT_TRUE(boxes.texts().empty());
    const std::pair<const char *, const char *> names[] = {
        {"RewindBtn", "Rewind"},
        {"StepBBut", "Step Backwards"},
        {"PlayBackBut", "Play Backwards"},
        {"StopBut", "Stop"},
        {"PlayBut", "Play"},
        {"StepFBut", "Step Forwards"},
        {"EndBut", "To End"},
        {"Markinbut", "Mark In"},
        {"Markoutbut", "Mark Out"},
        {"SkipFramesCheck", "Lock"},
        {"CurrentFrameEdit", "Current Frame"},
        {"Cadra1", "Frame slider"},
        {"Playratespin", "Play Rate"},
        {"RecTimeEdit", "Available Record Time"},
    };
    for (auto [object, name] : names) {
        auto *w = form.findChild<QWidget *>(object);
        ASSERT_NE(w, nullptr) << object;
        EXPECT_EQ(w->accessibleName(), name) << object;
        // Only buttons without text are picture buttons; their tooltip must repeat the accessible
        // name.
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->text().isEmpty()) {
            EXPECT_EQ(b->toolTip(), name) << object << ": a picture button's hint";
        }
    }
    // The record time is shown with the recorded information.
    EXPECT_TRUE(form.RecordedInfoGB->isAncestorOf(form.RecTimeEdit));
    fx.start(form);
    EXPECT_EQ(form.RecTimeEdit->text(), "0.12");  // 60 frames at 500 a second
    form.FormClose();
}

// A label, a step that damages the registry in the fixture's store before the form is built, and
// text the error box must contain.
struct BrokenRegistration {
    const char *what;
    std::function<void(ConnectFixture &)> breakIt;
    const char *messagePart;
};

TEST(SliderHosting, WithoutTheControlTheOperatorIsToldAndRecordingStillWorks) {
    const BrokenRegistration cases[] = {
        {"not registered",
         [](ConnectFixture &fx) {
             // Appended rather than added: GCC 12 warns falsely (-Warray-bounds)
             // on the inlined operator+ of a literal and a string.
             std::string key = "HKEY_CLASSES_ROOT\\CLSID\\";
             key += cadra::CLSID_CadraCtrl;
             // Deleting the whole CLSID key leaves the control unregistered.
             fx.store->deleteKey(key);
         },
         "is not registered"},
        {"library missing",
         [](ConnectFixture &fx) {
             // Points the default value at a library path that does not exist, and the error must
             // name that path.
             fx.store->setValue(inprocKey(), "",
                                registry::RegValue::fromString("/nowhere/libcadra.so"));
         },
         "/nowhere/libcadra.so"},
    };
    for (const auto &c : cases) {
        RecordFixture fx(kIni);
        fx.storeInventory({{1, "Left"}});
        // The damage must come before the form is constructed, because the error box is raised
        // during construction.
        c.breakIt(fx);
        MessageRecorder boxes;
        state::ReadSettings();
        shell::TMasterForm form;
        // Exactly one error box is raised, naming why the slider could not be created.
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Error) << c.what;
        EXPECT_TRUE(boxes.boxes[0].second.startsWith("The frame slider cannot be created"))
            << boxes.boxes[0].second.toStdString();
        EXPECT_TRUE(boxes.boxes[0].second.contains(c.messagePart))
            << boxes.boxes[0].second.toStdString();
        // Cleared so that the final check sees only boxes raised while recording and trying to
        // play.
        boxes.boxes.clear();

        // A recording is still made and shown; playback stays unavailable.
        fx.start(form);
        form.VABut->click();
        fx.whenArmed(form, [&] { form.TriggerBut->click(); });
        form.VABut->click();
        const camera::SegmentRecord &seg = fx.segment(form, 0);
        ASSERT_EQ(seg.Recorded, 1) << c.what;
        // Without the slider the trigger buffer is still shown, and the mark-in edit holds the
        // segment's first frame.
        EXPECT_EQ(camera::CameraInSlot(0)->CurrentBuffer, seg.TriggerBuffer) << c.what;
        EXPECT_EQ(form.MarkinEdit->text(), QString::number(seg.FirstFrame)) << c.what;
        for (QWidget *w :
             {static_cast<QWidget *>(form.PlayBut), static_cast<QWidget *>(form.RewindBtn),
              static_cast<QWidget *>(form.Markinbut), static_cast<QWidget *>(form.Playratespin)})
            EXPECT_FALSE(w->isEnabled()) << c.what << " " << w->objectName().toStdString();
        // Space, which plays when the slider is present, must not start the timer here.
        QTest::keyClick(form.InputGrid, Qt::Key_Space);
        EXPECT_FALSE(form.Playtimer->isActive()) << c.what;
        form.TriggerBut->click();  // the jump to frame 0 works without the slider
        EXPECT_EQ(camera::CameraInSlot(0)->CurrentFrame, 0);
        EXPECT_TRUE(boxes.texts().empty()) << c.what;
        form.FormClose();
    }
}

// BasicView is cleared before construction so the form starts with the Expert set. Two rounds
// check that switching back and forth repeats cleanly. The Tools page is current each time Basic
// is chosen, so the current page must move to Selection.
TEST(ControlSets, BasicHidesTheToolPagesEvenWhenOneIsShown) {
    RecordFixture fx(kIni);
    MessageRecorder boxes;
    state::ReadSettings();
    state::Lumoreg().BasicView = false;
    shell::TMasterForm form;
    QTabWidget *pages = form.SidePC;
    const int tools = pages->indexOf(form.Measure), analysis = pages->indexOf(form.PixelAnalysis);
    EXPECT_TRUE(pages->isTabVisible(tools));
    EXPECT_FALSE(form.MemSegCB->isHidden());
    pages->setCurrentIndex(tools);
    for (int round = 0; round < 2; ++round) {
        playback::ChooseControlSet(form, true);
        EXPECT_TRUE(state::Lumoreg().BasicView);
        EXPECT_FALSE(pages->isTabVisible(tools));
        EXPECT_FALSE(pages->isTabVisible(analysis));
        EXPECT_EQ(pages->currentWidget(), form.Selection);
        for (QWidget *w :
             {static_cast<QWidget *>(form.MemSegCB), static_cast<QWidget *>(form.SegmentLabel),
              static_cast<QWidget *>(form.preCB), static_cast<QWidget *>(form.PresetSizeLabel)})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        // Expert again, with the Tools page shown.
        state::Lumoreg().BasicView = false;
        // The flag is cleared by hand, and the call with false is checked only through the widgets
        // it shows again.
        playback::ChooseControlSet(form, false);
        EXPECT_TRUE(pages->isTabVisible(tools));
        EXPECT_TRUE(pages->isTabVisible(analysis));
        EXPECT_FALSE(form.MemSegCB->isHidden());
        pages->setCurrentIndex(tools);
    }
    form.FormClose();
}

TEST(ToolPanels, ArmingReviewAndPlaybackStates) {
    RecordFixture fx(kIni);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    const std::vector<QWidget *> panels = {
        form.PixPeakGB,   form.PixValGB,   form.GridGroup, form.MeasureGB,     form.Calibrate,
        form.CamVidConGB, form.SaveOutGB,  form.RecInfoGB, form.RecGroupBox,   form.AOIGroup,
        form.ZoomGB,      form.ImgQuality, form.Measure,   form.PixelAnalysis, form.ZoomInBut,
        form.ZoomOutBut,  form.NoZoomBut};
    // With both flags false every listed panel is disabled. With the second flag true only the
    // camera video controls and the zoom group and buttons stay enabled. With the first flag true
    // all are enabled again.
    playback::SetToolPanels(form, false, false);
    for (QWidget *w : panels)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    playback::SetToolPanels(form, false, true);
    for (QWidget *w : panels) {
        const bool kept = w == form.CamVidConGB || w == form.ZoomGB || w == form.ZoomInBut ||
                          w == form.ZoomOutBut;
        EXPECT_EQ(w->isEnabled(), kept) << w->objectName().toStdString();
    }
    // View/Arm stays usable in the state that keeps the camera controls.
    EXPECT_TRUE(form.VABut->isEnabled());
    playback::SetToolPanels(form, true, false);
    for (QWidget *w : panels)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    form.FormClose();
}

TEST(FullScreen, TakesTheLivePictureAndEscapeGivesItBack) {
    RecordFixture fx(kIni);
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    playback::TFullScreenForm full;
    form.FullScreenWindow = &full;
    form.FullScreenImage = full.Fullscreen;
    form.show();

    // No camera yet: an empty full-screen window.
    QTest::keyClick(form.InputGrid, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(full.isVisible());
    EXPECT_TRUE(full.Fullscreen->picture().isNull());
    QTest::keyClick(&full, Qt::Key_Escape);
    EXPECT_FALSE(full.isVisible());

    fx.start(form);
    form.VABut->click();
    ASSERT_EQ(form.CaptureMode, window::CaptureModes::View);
    QTest::keyClick(form.InputGrid, Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(full.isVisible());
    quint32 seen = 0;
    // The first wait stores a non-zero stamp in seen. The second waits for a later one, showing
    // the window is drawn repeatedly rather than given one copy.
    ASSERT_TRUE(
        fx.waitFor([&] { return (seen = testsupport::stampOf(full.Fullscreen->picture())) > 0; }));
    ASSERT_TRUE(fx.waitFor([&] { return testsupport::stampOf(full.Fullscreen->picture()) > seen; }))
        << "the live view does not draw into the full-screen window";
    const quint32 mainStill = testsupport::stampOf(form.Image1->picture());
    // For 60 ms the main image's stamp must not change while full-screen takes the live picture.
    QTest::qWait(60);
    EXPECT_EQ(testsupport::stampOf(form.Image1->picture()), mainStill)
        << "the main view kept being drawn";

    QTest::keyClick(&full, Qt::Key_Escape);
    EXPECT_FALSE(full.isVisible());
    // Escape only hides the window; capture stays in View and the main image starts changing
    // again.
    EXPECT_EQ(form.CaptureMode, window::CaptureModes::View);
    EXPECT_TRUE(fx.waitFor([&] {
        return testsupport::stampOf(form.Image1->picture()) > mainStill;
    })) << "the live picture did not come back to the main view";

    // Keys of the full-screen window reach the main window: Alt+H stops.
    QTest::keyClick(form.InputGrid, Qt::Key_Return, Qt::AltModifier);
    // Alt+H sent to the full-screen window reaches the main window and stops capture.
    QTest::keyClick(&full, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(form.CaptureMode, window::CaptureModes::Idle);

    // Alt+S hides the window for "Save As" and shows it again afterwards.
    auto *saveAs = new QPushButton(QStringLiteral("Save As"), &form);
    // The shortcut finds the button by this object name. The slot records, at click time, whether
    // the full-screen window was hidden.
    saveAs->setObjectName(QStringLiteral("DownloadConvertBut"));
    bool hiddenWhileSaving = false;
    QObject::connect(saveAs, &QPushButton::clicked, [&] { hiddenWhileSaving = !full.isVisible(); });
    QTest::keyClick(&full, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(hiddenWhileSaving);
    EXPECT_TRUE(full.isVisible());
    full.hide();
    form.FormClose();
}

TEST(About, ShowsTheBuildLine) {
    RecordFixture fx(kIni);
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    QString build, caption;
    // Runs once About1Click's modal dialog is up. It reads the title and build line, then accepts
    // so that About1Click returns. If the active modal widget is not the about form, the strings
    // stay empty and the checks fail.
    QTimer::singleShot(0, [&] {
        auto *about = qobject_cast<playback::TAboutform *>(QApplication::activeModalWidget());
        if (!about)
            return;
        build = about->BuildLabel->text();
        caption = about->windowTitle();
        about->accept();
    });
    form.About1Click();
    EXPECT_EQ(caption, "About Tarvo");
    EXPECT_EQ(build, "Build : " + state::State().VersionText);
    // A non-empty version keeps the build check from passing on "Build : " alone.
    EXPECT_FALSE(state::State().VersionText.isEmpty());
    form.FormClose();
}

TEST(About, TheServiceCodeTurnsSuperUserModeOn) {
    // Upper case still unlocks. A space, a missing letter, a missing first letter or stopping
    // short does not.
    const std::pair<const char *, bool> cases[] = {
        {"quentv", true},   {"QUENTV", true},
        {"qqUentV", true},  {"quenqtv", true},  // the first letter only sets its own flag again
        {"quen tv", false}, {"quetv", false},
        {"uentv", false},   {"quent", false},
    };
    for (auto [typed, unlocks] : cases) {
        MessageRecorder boxes;
        // Each case starts locked, with a new about form and its own message recorder.
        state::State().SuperUserMode = false;
        playback::TAboutform about;
        about.show();
        QTest::keyClicks(&about, typed);
        EXPECT_EQ(state::State().SuperUserMode, unlocks) << typed;
        if (unlocks) {
            // Unlocking raises exactly one information box.
            ASSERT_EQ(boxes.boxes.size(), 1u) << typed;
            EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Information);
            EXPECT_EQ(boxes.boxes[0].second, "!!!!!!Rebvn Jqjw!!!!!!");
        } else {
            EXPECT_TRUE(boxes.texts().empty()) << typed;
        }
    }
    // Reset so later tests do not start in super-user mode.
    state::State().SuperUserMode = false;
}

}  // namespace
