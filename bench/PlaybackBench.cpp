// Playback of a recorded segment on the real main window, with the slider
// hosted through the component registry:
//   playback [SECONDS]   frames really shown per second at play rate 1000
//                        with Lock off (1280 x 1024 colour), where a tick's
//                        time goes, and with Lock on how close the frames
//                        passed per wall-clock second keep to the chosen
//                        rate (25, 100, 500, 1000).
#include <lumopci.h>
#include <time.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "BenchCommand.h"
#include "camera/FrameNumbering.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "playback/FrameDisplay.h"
#include "playback/FrameSlider.h"
#include "playback/PlaybackController.h"
#include "playback/SelectedSegment.h"
#include "registry/ComponentHost.h"
#include "registry/RegistryStore.h"
#include "setup/FirstRun.h"
#include "shell/CamInvent.h"
#include "shell/MainForm.h"
#include "state/CameraInventoryFile.h"
#include "state/Globals.h"
#include "state/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;

// CustomLen in the installation and the buffer check on the selected segment both rely on this
// count.
constexpr int kSegmentFrames = 500;  // a recording of frames -249..250

// Process-wide CPU time, so the console's other threads count in every figure too.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Calls step n times with the index and prints the mean per call: 200 calls taking 0.5 s of wall
// time print 2.500 ms wall.
void measure(const char *what, int n, const std::function<void(int)> &step) {
    const auto t0 = Clock::now();
    const double cpu0 = cpuSeconds();
    for (int i = 0; i < n; ++i)
        step(i);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    std::printf("  %-46s %7.3f ms wall %7.3f ms CPU each\n", what, 1000 * wall / n, 1000 * cpu / n);
}

// A program folder, settings and simulation of the program's own first run,
// in a temporary folder, with the slider registered there.
struct Installation {
    // The folder and everything in it is deleted with the Installation, so it must outlive the
    // form using it.
    QTemporaryDir dir;
    std::shared_ptr<registry::RegistryStore> store;

    // The store becomes the settings store before the defaults go in, and the values set after
    // InstallDefaults replace what it wrote; false, with the reason printed, when the slider
    // library does not register.
    bool make() {
        const std::string path = dir.filePath("registry.reg").toStdString();
        store = std::make_shared<registry::RegistryStore>(path);
        state::SetSettingsStore(store);
        setup::InstallDefaults(*store, dir.path(), dir.filePath("home"));
        const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + state::kSettingsKey;
        store->setValue(key, "NumSegs", registry::RegValue::fromDword(0));
        store->setValue(key, "CustomUnits", registry::RegValue::fromDword(0));
        store->setValue(key, "CustomLen",
                        registry::RegValue::fromString(std::to_string(kSegmentFrames)));
        store->setValue(key, "dbon", registry::RegValue::fromDword(0));
        state::SetProgramFolderOverride(dir.path());
        ::setenv("TARVO_REGISTRY", path.c_str(), 1);
        // The slider library is looked up relative to the executable's own folder.
        const QString library =
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../lib/libcadra.so");
        std::string why;
        if (registry::RegisterComponentLibrary(library.toStdString(), &why) != 0) {
            std::fprintf(stderr, "cannot register the slider: %s\n", why.c_str());
            return false;
        }
        // One camera, in slot 0, written into the overridden program folder.
        state::CameraInventory cams{};
        cams[0] = {QStringLiteral("Bench"), 0, 1, 0, 1};
        state::WriteCameraInventory(dir.filePath("CameraInv.bin"), cams);
        return true;
    }
};

// Plays in a loop for `ms` and counts what happened between the first tick
// and the last, so that starting and stopping do not count.
struct PlayFigures {
    // Counted only between the first tick and the last; passed is a long long since it sums frame
    // steps over the whole run.
    int ticks = 0, painted = 0;
    long long passed = 0;  // frames the current frame moved on
    double seconds = 0, cpu = 0;
};

// painted is the caller's counter, which the view's paint hook raises; it is reset here and read
// as a difference from the first tick.
PlayFigures playFor(shell::TMasterForm &form, camera::TSonOfLumoCam &cam, int ms, int &painted) {
    const int span = cam.LastFrame - cam.FirstFrame + 1;
    PlayFigures f;
    int previous = cam.CurrentFrame;
    QElapsedTimer t;
    double cpu0 = 0;
    int painted0 = 0;
    // A second slot on the form's play timer does the counting; the returned connection is kept to
    // take it off again.
    auto counter = QObject::connect(form.Playtimer, &QTimer::timeout, &form, [&] {
        if (!t.isValid()) {  // the first tick starts the count
            t.start();
            cpu0 = cpuSeconds();
            painted0 = painted;
        } else {
            ++f.ticks;
            // The step is taken modulo the span so a loop back counts as one frame: from 250 to
            // -249 with span 500, (-499 % 500 + 500) % 500 = 1.
            f.passed += ((cam.CurrentFrame - previous) % span + span) % span;
            // Overwritten at every tick, so the figures end at the last tick, not at the stop.
            f.seconds = t.nsecsElapsed() / 1e9;
            f.cpu = cpuSeconds() - cpu0;
            f.painted = painted - painted0;
        }
        previous = cam.CurrentFrame;
    });
    painted = 0;
    // Two clicks on the play button, the second for looping, so play never ends at the last frame
    // during the run.
    form.PlayBut->click();
    form.PlayBut->click();  // loop
    QTimer::singleShot(ms, qApp, [] { qApp->exit(0); });
    qApp->exec();
    // The slot captures this function's locals by reference, so it must be disconnected before
    // they go out of scope.
    form.StopBut->click();
    QObject::disconnect(counter);
    return f;
}

int benchPlayback(int seconds) {
    // Messages are printed and answered at once, Yes to confirmations and Ok otherwise, so no box
    // waits for a user.
    platform::SetMessageResponder([](const platform::MessageRequest &r) {
        std::fprintf(stderr, "message: %s\n", r.text.toLocal8Bit().constData());
        return r.kind == platform::MessageKind::Confirmation ? platform::MessageAnswer::Yes
                                                             : platform::MessageAnswer::Ok;
    });
    // Any dialog run is taken to be the camera inventory form; dynamic_cast to a reference throws
    // std::bad_cast for any other kind.
    platform::SetDialogRunner([](QDialog &d) {
        auto &inv = dynamic_cast<shell::TCamInvForm &>(d);
        inv.BitBtn5Click();
        return inv.result();
    });
    Installation install;
    if (!install.make())
        return 1;
    // Settings are read only after the installation has written them.
    state::ReadSettings();

    auto form = std::make_unique<shell::TMasterForm>();
    form->show();
    // Connecting goes through the window's own button, as a user would.
    form->ConnectBut->click();
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    auto *player = form->findChild<playback::PlaybackController *>("PlaybackController");
    if (!cam || !cam->Connected || !player || !player->Slider()) {
        std::fprintf(stderr, "no connected camera or no slider\n");
        return 1;
    }
    camera::SegmentRecord *seg = playback::SelectedSegment(*form, *cam);
    // The segment must hold exactly kSegmentFrames buffers, or the frame numbering below would not
    // fit it.
    if (!seg || camera::SegmentBuffers(*seg) != kSegmentFrames) {
        std::fprintf(stderr, "unexpected segment\n");
        return 1;
    }
    // A recording: every buffer of the segment holds a frame, frame 0 in the
    // middle.
    for (int b = seg->FirstBuffer; b <= seg->LastBuffer; ++b)
        pxd_goSnap(cam->UnitMask(), b);
    // With 500 buffers the first buffer is frame -249, the trigger buffer FirstBuffer + 249 is
    // frame 0 and the last buffer is frame 250.
    seg->TriggerBuffer = seg->FirstBuffer + kSegmentFrames / 2 - 1;
    seg->FirstFrame = -(kSegmentFrames / 2 - 1);
    seg->LastFrame = kSegmentFrames / 2;
    // Marks over the whole recording, so play runs through all 500 frames.
    seg->MarkIn = seg->FirstFrame;
    seg->MarkOut = seg->LastFrame;
    seg->Recorded = 1;
    // The slider is loaded after the segment fields are set; processing events lets it take them
    // up before timing starts.
    form->LoadSliderFromSegment(0);
    QCoreApplication::processEvents();

    platform::ImageView &view = *form->Image1;
    int painted = 0;
    view.paintHook = [&painted](QPainter &) { ++painted; };
    // The settings are only read here, for the frame information state in the heading.
    const state::TLumoregistry &reg = state::Lumoreg();
    std::printf(
        "playback: %d x %d %s, frames %d..%d, view %d x %d at zoom %.0f %%, frame information "
        "%s, %d s per figure\n",
        cam->ImageWidth, cam->ImageHeight, cam->Mono ? "monochrome" : "colour", cam->FirstFrame,
        cam->LastFrame, view.viewport()->width(), view.viewport()->height(), 100 * view.zoom(),
        reg.Finfo == 1 ? "on" : "off", seconds);

    // Unchecking this box is Lock off in every printed line.
    form->SkipFramesCheck->setChecked(false);
    form->Playratespin->setValue(1000);
    const PlayFigures free = playFor(*form, *cam, seconds * 1000, painted);
    std::printf(
        "rate 1000, Lock off: %.1f ticks/s, %.1f frames painted/s, %.1f frames passed/s "
        "(%.2f ms CPU a tick)\n",
        free.ticks / free.seconds, free.painted / free.seconds, free.passed / free.seconds,
        free.ticks ? 1000 * free.cpu / free.ticks : 0.0);

    std::printf("where a tick's time goes (%d calls each):\n", 200);
    const int slot = 0;
    measure("ApplyBalance (white balance, gamma)", 200, [&](int) { cam->ApplyBalance(); });
    // Busy is set only for this one measurement and cleared right after it.
    form->Busy = true;  // the slider's frame change shows nothing, as in a tick
    measure("slider CurrentFrame and its frame change", 200, [&](int i) {
        player->Slider()->SetCurrentFrame(cam->FirstFrame + i % kSegmentFrames);
    });
    form->Busy = false;
    measure("render buffer (grabber render + enhancement)", 200,
            [&](int i) { cam->RenderBuffer(seg->FirstBuffer + i % kSegmentFrames); });
    // Cycling i through the segment shows a different buffer on each call.
    measure("show frame (render, overlay, hand-over)", 200, [&](int i) {
        cam->CurrentFrame = cam->FirstFrame + i % kSegmentFrames;
        playback::ShowFrame(*form, slot);
    });
    measure("show frame and paint the view", 200, [&](int i) {
        cam->CurrentFrame = cam->FirstFrame + i % kSegmentFrames;
        playback::ShowFrame(*form, slot);
        // repaint paints at once, whereas update would only queue the paint.
        view.viewport()->repaint();
    });
    // The tick handler is called directly, with no event loop, so no paint follows it.
    measure("whole tick without painting", 200, [&](int) { player->PlaytimerTimer(); });

    std::printf("Lock on: frames passed per wall-clock second against the rate:\n");
    // Each rate starts from a rewind, so every run begins at the same frame.
    form->SkipFramesCheck->setChecked(true);
    for (int rate : {25, 100, 500, 1000}) {
        form->Playratespin->setValue(rate);
        form->RewindBtn->click();
        const PlayFigures f = playFor(*form, *cam, seconds * 1000, painted);
        std::printf(
            "  rate %4d: %7.1f frames passed/s (%5.1f %% of the rate), %6.1f ticks/s, %6.1f "
            "painted/s\n",
            rate, f.passed / f.seconds, 100.0 * f.passed / f.seconds / rate, f.ticks / f.seconds,
            f.painted / f.seconds);
    }
    // Rate 1000 is left out here, as it was already measured with Lock off at the top.
    form->SkipFramesCheck->setChecked(false);
    std::printf("Lock off, for comparison:\n");
    for (int rate : {25, 100, 500}) {
        form->Playratespin->setValue(rate);
        form->RewindBtn->click();
        const PlayFigures f = playFor(*form, *cam, seconds * 1000, painted);
        std::printf("  rate %4d: %7.1f frames passed/s (%5.1f %% of the rate)\n", rate,
                    f.passed / f.seconds, 100.0 * f.passed / f.seconds / rate);
    }

    // The hook captures a local, and the global runner, responder and folder override are reset so
    // nothing points at the form or the temporary folder once they are gone.
    view.paintHook = nullptr;
    form->FormClose();
    form.reset();
    platform::SetDialogRunner({});
    platform::SetMessageResponder({});
    state::SetProgramFolderOverride({});
    return 0;
}

const bench::Registration playbackCommand{
    {"playback", "[SECONDS]",
     "frames shown per second at rate 1000, and wall-clock rate kept with Lock on",
     [](const std::vector<std::string> &args) {
         // Three seconds per figure when none is given; a non-number becomes 1.
         return benchPlayback(args.empty() ? 3 : std::max(1, std::atoi(args[0].c_str())));
     }}};

}  // namespace
