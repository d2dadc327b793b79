// cadra-demo: a small host of the frame-slider control. It creates the
// control by its class identifier through the registry store, loads a sample
// recording (range with a marked sub-range, trigger, event marks, or with
// --blocks three recording blocks) and prints every event it receives.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "CadraInterfaces.h"
#include "registry/ComponentHost.h"

namespace {

// Flushes after each line so events show up at once even when standard output is a pipe.
class PrintingSink : public cadra::_DCadraEvents {
  public:
    void ChangeFrame(cadra::LONG f) override { print("ChangeFrame", f); }
    void ChangeSubBegFrame(cadra::LONG f) override { print("ChangeSubBegFrame", f); }
    void ChangeSubEndFrame(cadra::LONG f) override { print("ChangeSubEndFrame", f); }

  private:
    static void print(const char *event, cadra::LONG frame) {
        std::printf("%s(%d)\n", event, static_cast<int>(frame));
        std::fflush(stdout);
    }
};

// The range is set before the sub-range, trigger and current frame, which are all given inside it.
// The event marks are one space-separated text.
void loadPlainSample(cadra::_DCadra *slider) {
    slider->SetFrameRange(-200, 799);
    slider->SetSubRange(-50, 300);
    slider->SetTrigger(0);
    slider->SetEventFrameList("-120 40 250 600");
    slider->SetCurrent(0);
}

// The range 0..649 covers the 650 frames of the three blocks together (300 + 200 + 150).
void loadBlockSample(cadra::_DCadra *slider) {
    // Three recordings of 300, 200 and 150 frames, each around its trigger.
    slider->SetBlockInfo(0,
                         "3/0 240315101500 0 0 -100.199"
                         "/1 240315102000 250 420 -50.149"
                         "/2 240315102500 500 0 -75.74");
    slider->SetFrameRange(0, 649);
    slider->SetSubRange(0, 649);
    slider->SetTrigger(0);
    slider->SetEventFrameList2("0:50 1:120 2:-20");
    slider->SetCurrent(0);
}

// Resolved against the executable's folder, not the working directory, so the default works
// wherever the demo is started from.
QString defaultLibraryPath() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../lib/libcadra.so");
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Shows the frame-slider control and prints its events.");
    parser.addHelpOption();
    parser.addOption({"blocks", "Show three recording blocks instead of one range."});
    parser.addOption({"register", "Register the control library first."});
    parser.addOption(
        {"library", "The library --register registers (default ../lib/libcadra.so).", "path"});
    parser.addOption({"exit-after", "Quit after this many milliseconds.", "ms"});
    parser.addOption({"grab", "Save a picture of the window to this file and quit.", "file"});
    parser.process(app);

    // Registration is only attempted on request. Any result other than S_OK ends the demo before a
    // control is created.
    if (parser.isSet("register")) {
        const QString lib =
            parser.isSet("library") ? parser.value("library") : defaultLibraryPath();
        std::string error;
        const std::int32_t hr = registry::RegisterComponentLibrary(lib.toStdString(), &error);
        if (hr != cadra::S_OK) {
            std::fprintf(stderr, "cadra-demo: %s\n", error.c_str());
            return 1;
        }
    }

    // On success `object` holds the _DCadra interface with one reference. It is released at each
    // exit path below.
    void *object = nullptr;
    std::string error;
    if (registry::CreateComponentInstance(cadra::CLSID_CadraCtrl, cadra::DIID__DCadra, &object,
                                          &error) != cadra::S_OK) {
        std::fprintf(stderr, "cadra-demo: %s\n(register the control with: cadra-demo --register)\n",
                     error.c_str());
        return 1;
    }
    auto *slider = static_cast<cadra::_DCadra *>(object);
    void *controlObject = nullptr;
    // The control interface carries its own reference, which is given back with control->Release()
    // next to the slider's.
    slider->QueryInterface(cadra::IID_ICadraControl, &controlObject);
    auto *control = static_cast<cadra::ICadraControl *>(controlObject);

    QWidget window;
    window.setWindowTitle("Cadra Control demo");
    auto *layout = new QVBoxLayout(&window);
    auto *hint = new QLabel(
        "Drag the thumb or the sub-range marks, click the bar, or use the keys. "
        "Events are printed on standard output.",
        &window);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    // The control owns this window; the layout only places it.
    QWidget *controlWindow = control->CreateControlWindow(&window);
    controlWindow->setMinimumHeight(44);
    layout->addWidget(controlWindow);
    window.resize(700, 120);

    // The sink lives on this stack frame, and every exit path below calls Unadvise before main
    // returns.
    PrintingSink sink;
    std::uint32_t cookie = 0;
    // Connected before the sample is loaded, so any events the loading fires are printed too.
    control->Advise(&sink, &cookie);

    slider->SetFrameRate(500);
    slider->SetDisplayType(0);
    slider->SetThumToolTip(cadra::kTrue);
    if (parser.isSet("blocks"))
        loadBlockSample(slider);
    else
        loadPlainSample(slider);

    window.show();
    if (parser.isSet("grab")) {
        // Lets the window lay out and paint once before grab() reads its pixels.
        QCoreApplication::processEvents();
        const bool saved = window.grab().save(parser.value("grab"));
        control->Unadvise(cookie);
        control->Release();
        slider->Release();
        return saved ? 0 : 1;
    }
    // QString::toInt gives 0 for text that is not a number, so such a value quits as soon as the
    // event loop runs.
    if (parser.isSet("exit-after"))
        QTimer::singleShot(parser.value("exit-after").toInt(), &app, &QCoreApplication::quit);
    const int rc = app.exec();

    control->Unadvise(cookie);
    control->Release();
    slider->Release();
    return rc;
}
