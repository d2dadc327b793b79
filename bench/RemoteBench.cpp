// The remote control's answer time on the real main window:
//   remote [SECONDS]   round trips of "status" requests from a script's
//                      thread over the console's socket (send, the window
//                      thread answers, the reply read back), one after the
//                      other, as percentiles: with the console idle, and
//                      with the live view running at 1280 x 1024 colour.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "BenchCommand.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "registry/ComponentHost.h"
#include "registry/RegistryStore.h"
#include "remote/RemoteControl.h"
#include "setup/FirstRun.h"
#include "shell/CamInvent.h"
#include "shell/MainForm.h"
#include "state/CameraInventoryFile.h"
#include "state/Globals.h"
#include "state/Settings.h"

namespace {

// A first-run installation in a temporary folder with one camera.
bool install(QTemporaryDir &dir) {
    // The same installation as the playback bench, without the segment settings, with one camera
    // in slot 0.
    const std::string path = dir.filePath("registry.reg").toStdString();
    auto store = std::make_shared<registry::RegistryStore>(path);
    state::SetSettingsStore(store);
    setup::InstallDefaults(*store, dir.path(), dir.filePath("home"));
    // Written after InstallDefaults, so it replaces the default value.
    store->setValue(std::string("HKEY_LOCAL_MACHINE\\") + state::kSettingsKey, "dbon",
                    registry::RegValue::fromDword(0));
    state::SetProgramFolderOverride(dir.path());
    ::setenv("TARVO_REGISTRY", path.c_str(), 1);
    const QString library =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../lib/libcadra.so");
    std::string why;
    if (registry::RegisterComponentLibrary(library.toStdString(), &why) != 0) {
        std::fprintf(stderr, "cannot register the slider: %s\n", why.c_str());
        return false;
    }
    state::CameraInventory cams{};
    cams[0] = {QStringLiteral("Bench"), 0, 1, 0, 1};
    state::WriteCameraInventory(dir.filePath("CameraInv.bin"), cams);
    return true;
}

// A zeroed address with the path cut to sun_path minus one byte keeps it NUL-terminated; on a
// failed connect the socket is closed and -1 returned.
int connectTo(const QString &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.toLocal8Bit().constData(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Round trips in milliseconds, for `seconds`, from a thread of its own
// while the window thread runs its event loop.
std::vector<double> roundTrips(const QString &socket, int seconds, int &failures) {
    // Filled only by the script thread and read only after join, so no lock is needed.
    std::vector<double> ms;
    std::atomic<bool> done{false};
    failures = 0;
    // The script thread does blocking socket I/O while the window thread, which answers the
    // requests, keeps running its event loop below.
    std::thread script([&] {
        const int fd = connectTo(socket);
        if (fd < 0) {
            ++failures;
            done = true;
            return;
        }
        // One request per line; a reply is complete once a newline has arrived.
        const QByteArray request = "{\"command\":\"status\"}\n";
        QElapsedTimer total;
        total.start();
        char buffer[65536];
        // Round trips are strictly one after the other: the next request goes out only when the
        // reply is in.
        while (total.elapsed() < seconds * 1000) {
            QElapsedTimer one;
            one.start();
            if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) !=
                request.size()) {
                ++failures;
                break;
            }
            QByteArray reply;
            while (!reply.contains('\n')) {
                pollfd p{fd, POLLIN, 0};
                // Up to 10 s for each piece of the reply; a timeout, error or closed socket leaves
                // the reply without a newline, which counts as a failure.
                if (::poll(&p, 1, 10000) <= 0)
                    break;
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                reply.append(buffer, n);
            }
            // A reply mentioning "error" also counts as failed and ends the run.
            if (!reply.contains('\n') || reply.contains("\"error\"")) {
                ++failures;
                break;
            }
            ms.push_back(one.nsecsElapsed() / 1e6);
        }
        ::close(fd);
        done = true;
    });
    // Waits at most 5 ms for events, so the done flag is checked often even while no request
    // arrives.
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    script.join();
    return ms;
}

// Taken by value, so sorting does not touch the caller's vector.
void print(const char *what, std::vector<double> ms, int failures) {
    if (ms.empty()) {
        std::printf("%-22s no answers (%d failures)\n", what, failures);
        return;
    }
    std::sort(ms.begin(), ms.end());
    // The same nearest-rank pick as the other benches: index floor(q * n), held to the last
    // element.
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * ms.size()))]; };
    std::printf(
        "%-22s p50 %6.3f ms  p90 %6.3f ms  p99 %6.3f ms  max %7.3f ms  (%zu round trips, %d "
        "failed)\n",
        what, at(0.50), at(0.90), at(0.99), ms.back(), ms.size(), failures);
}

int benchRemote(int seconds) {
    platform::SetMessageResponder([](const platform::MessageRequest &r) {
        std::fprintf(stderr, "message: %s\n", r.text.toLocal8Bit().constData());
        return r.kind == platform::MessageKind::Confirmation ? platform::MessageAnswer::Yes
                                                             : platform::MessageAnswer::Ok;
    });
    platform::SetDialogRunner([](QDialog &d) {
        auto &inv = dynamic_cast<shell::TCamInvForm &>(d);
        inv.BitBtn5Click();
        return inv.result();
    });
    // The socket and the settings live inside this folder until the function returns.
    QTemporaryDir dir;
    if (!install(dir))
        return 1;
    state::ReadSettings();
    auto form = std::make_unique<shell::TMasterForm>();
    form->show();
    form->ConnectBut->click();
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(0);
    if (!cam || !cam->Connected) {
        std::fprintf(stderr, "no connected camera\n");
        return 1;
    }
    const QString socket = dir.filePath("run/tarvo.sock");
    // An empty string means the console listens; anything else is the reason it could not.
    if (const QString why = form->Remote().Listen(socket); !why.isEmpty()) {
        std::fprintf(stderr, "remote control: %s\n", qPrintable(why));
        return 1;
    }
    std::printf("remote: status round trips over %s, %d s each, %d x %d colour\n",
                qPrintable(socket), seconds, cam->ImageWidth, cam->ImageHeight);

    // Pictures the main view paints meanwhile: the live view's frames.
    int painted = 0;
    // Counts the main view's paints; the hook captures a local.
    form->Image1->paintHook = [&painted](QPainter &) { ++painted; };

    // roundTrips resets the failure count at the start of each run.
    int failures = 0;
    std::vector<double> idle = roundTrips(socket, seconds, failures);
    print("idle", idle, failures);

    // The capture mode is checked afterwards, since clicking does not prove the view started.
    form->VABut->click();  // VIEW: the live view runs
    if (form->CaptureMode != window::CaptureModes::View) {
        std::fprintf(stderr, "the live view did not start\n");
        return 1;
    }
    // Only paints during the live run count.
    painted = 0;
    std::vector<double> live = roundTrips(socket, seconds, failures);
    print("live view running", live, failures);
    // Divided by the requested seconds, not by measured time.
    std::printf("%-22s %.1f pictures painted per second meanwhile\n", "",
                double(painted) / seconds);
    // The live view is stopped before the form closes.
    form->StopBut->click();
    form->FormClose();
    form.reset();
    platform::SetDialogRunner({});
    platform::SetMessageResponder({});
    return 0;
}

const bench::Registration registration{
    {"remote", "[SECONDS]", "remote control: status round trips, idle and with live view",
     [](const std::vector<std::string> &args) {
         // Five seconds when none is given; a non-number becomes 1.
         const int seconds = args.empty() ? 5 : std::max(1, std::atoi(args[0].c_str()));
         return benchRemote(seconds);
     }}};

}  // namespace
