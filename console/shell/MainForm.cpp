/*
 * Implements the main window. The constructor creates the controllers and fills function members
 * such as StopAcquisition, ReleaseCameras, LiveViewCrossHair and SelectRowAgain, through which
 * other parts reach those controllers. FormCreate, called last, resets the program state, probes
 * the boards and closes the library again. FormShow runs once, at the first show, to fill the
 * model's combos and start the auto-run timer. Every close path ends in FormClose, which the
 * closed_ flag lets run only once and which releases cameras, videos, the library and settings in
 * numbered steps.
 */
#include "MainForm.h"

#include <lumopci.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QUrl>

#include <QComboBox>

#include "BoardProbe.h"
#include "CameraListController.h"
#include "KeldaForm.h"
#include "acquisition/AcquisitionController.h"
#include "acquisition/RecordLists.h"
#include "acquisition/RecordSettingsController.h"
#include "acquisition/SnapCommand.h"
#include "acquisition/UnsavedRecording.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraInfoController.h"
#include "cameraui/CameraPicture.h"
#include "platform/Colors.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "platform/TimeText.h"
#include "platform/VideoLibrary.h"
#include "playback/About.h"
#include "playback/LayoutModes.h"
#include "playback/PlaybackController.h"
#include "prefs/PrefsController.h"
#include "remote/RemoteControl.h"
#include "saveout/VideoReviewController.h"
#include "saveout/VideoTrackSubject.h"
#include "state/DebugLog.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "tools/ToolsController.h"
#include "tracking/TrackController.h"
#include "tracking/TrackEntryPoints.h"

namespace shell {

namespace {

// Written to the log at the start and end of each session.
constexpr const char *kAsterisks = "*******************************";
// Value of reg.AdvDebug that, with SStat set, shows the buffer status label.
constexpr int kServiceMode = 5827;

// 0 and 1 name the two models; every other value gets the unknown-setting suffix.
QString captionSuffix(int defCamType) {
    switch (defCamType) {
        case 0:
            return QStringLiteral(" - Tarvo 1280");
        case 1:
            return QStringLiteral(" - Tarvo 512");
        default:
            return QStringLiteral(" - Unknown DefCamType Setting");
    }
}

}  // namespace

// The acquisition controller comes first because the settings controller, the remote control and
// the hooks below use it; FormCreate runs only once every controller exists.
TMasterForm::TMasterForm(QWidget *parent) : MainWindowParts(parent) {
    buildLayout();
    acquisition_ = new acquisition::AcquisitionController(*this);
    StopAcquisition = [this] { acquisition_->StopButClick(); };
    auto *player = new playback::PlaybackController(*this);
    connect(StopBut, &QPushButton::clicked, player, &playback::PlaybackController::StopButClick);
    videoReview_->SetSlider([player] { return player->Slider(); });
    player->SetVideoReview(videoReview_);
    recordSettings_ = new acquisition::RecordSettingsController(*this, *acquisition_);
    cameraList_ = new CameraListController(*this);
    ReleaseCameras = [this] { cameraList_->ReleaseCameras(); };
    new tools::ToolsController(*this);
    tracking::BuildTracking(*this).SetSelectedVideo(saveout::VideoTrackSubject(*videoReview_));
    new cameraui::CameraInfoController(*this);
    new prefs::PrefsController(*this);
    LiveViewCrossHair = [this](bool on, const QColor &c) {
        if (!acquisition_->Live().Running())
            return false;
        acquisition_->Live().SetCrossHair(on, c);
        return true;
    };
    SelectRowAgain = [this] { cameraList_->InputGridSelectItem(); };
    // The script's connect answers the inventory dialog at once; its close command returns
    // close()'s result.
    remote_ = new remote::RemoteControl(
        *this, *saveOut_, acquisition_->ImageTrigger(),
        remote::ShellCommands{[this](bool recover) {
                                  cameraList_->ConnectButClick(
                                      recover
                                          ? CameraListController::InventoryAnswer::Recover
                                          : CameraListController::InventoryAnswer::ConnectSelected);
                              },
                              [this] { return close(); }});
    connect(SnapBut, &QPushButton::clicked, this, [this] { acquisition::SnapButClick(*this); });
    connect(MemSegCB, &QComboBox::activated, this, [this] { MemSegCBChange(); });
    buildButtonMenuEntries();
    FormCreate();
}

TMasterForm::~TMasterForm() {
    // The playback controller filters events of the whole application and of
    // the window's edits; it goes while the window's parts are whole, so the
    // events of their destruction never reach it.
    LoadSliderFromSegment = nullptr;
    SetSliderFrame = nullptr;
    // FindDirectChildrenOnly finds the controller only as a direct child of the window.
    delete findChild<playback::PlaybackController *>(QString(), Qt::FindDirectChildrenOnly);
}

void TMasterForm::FormCreate() {
    state::TLumoregistry &reg = state::Lumoreg();
    state::ProgramState &st = state::State();

    // Appends the model suffix to the title already set by the layout.
    setWindowTitle(windowTitle() + captionSuffix(reg.DefCamType));

    st.VideoCount = 0;
    st.CameraCount = 0;
    st.LibraryOpen = false;
    st.SuperUserMode = false;
    st.ReferenceDate = QDate(2005, 2, 15);
    ChooseControlSet(reg.BasicView);
    DistanceUnit = QStringLiteral("Pixels");
    DistanceFactor = 1.0;
    // Two lines on the button (Qt breaks lines at '\n').
    SettingsBtn->setText(QStringLiteral("Default") + u'\n' + QStringLiteral(" Settings"));

    st.VersionText = state::ProgramFileVersion();

    // Sizes below 10 are raised and saved, so an FSIZE of 6 becomes 10.
    if (reg.FSIZE < 10)
        reg.FSIZE = 10;
    state::WriteSettings();

    // Must be set before ProbeBoards, which looks for the format files in this folder.
    st.ProgramDir = state::ProgramFolder();

    platform::Pause(500);

    Image1->setBackgroundColor(platform::ColorFromStored(reg.BackCol));
    platform::VideoLibraryStart();
    SidePC->setCurrentWidget(Selection);

    state::LogIfOn(kAsterisks);
    state::LogIfOn(QStringLiteral("Tarvo II Started"));
    state::LogIfOn(QStringLiteral("Build: ") + st.VersionText);
    state::LogIfOn(QStringLiteral("Opening PCI Board"));

    // ProbeBoards leaves the library open on success; it is closed straight after, and a nonzero
    // return code is shown.
    st.BoardCount = ProbeBoards(st.ProgramDir);

    if (const int rc = pxd_PIXCIclose(); rc != 0)
        platform::ShowError(QStringLiteral("Problem with Device Driver : ") + QString::number(rc),
                            this);

    BuffStatus->setText(platform::LongTimeText(QTime::currentTime()) +
                        QStringLiteral(" Buffer: 1"));
    // Shown only when AdvDebug equals kServiceMode and SStat is set.
    BuffStatus->setVisible(reg.AdvDebug == kServiceMode && reg.SStat);

    if (st.BoardCount == 0)
        platform::ShowInformation(
            QStringLiteral("There are No Lumo/ Tarvo PCI boards present, please check board "
                           "installation and device drivers."),
            this);

    CrossHairColor = Qt::yellow;  // the colour of the CRColour panel
    KeldaSettings1->setVisible(reg.SpecialFeature == 1);
}

void TMasterForm::showEvent(QShowEvent *e) {
    QMainWindow::showEvent(e);
    // shown_ limits FormShow to the first show, so later show events do not refill the combos.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMasterForm::FormShow() {
    const int model = state::Lumoreg().DefCamType;
    FrameRateCombo->clear();
    FrameRateCombo->addItems(acquisition::FrameRateItems(model));
    ShutterCombo->clear();
    ShutterCombo->addItems(acquisition::ShutterItems(model));
    // Auto-run starts a 500 ms timer whose tick emits autoRunConnect, which the camera list turns
    // into ConnectButClick.
    if (state::Lumoreg().ARUN) {
        Autopilottimer->setInterval(500);
        Autopilottimer->start();
    }
}

void TMasterForm::AutopilottimerTimer() {
    // Stopped first so that the connect runs only once.
    Autopilottimer->stop();
    emit autoRunConnect();
}

void TMasterForm::closeEvent(QCloseEvent *e) {
    // The operator's close (File > Close, the window's close) asks before
    // leaving recordings unsaved; No keeps the console open. A termination
    // signal while the question is open has closed it already.
    if (!closed_ && !closeWithoutQuestion_) {
        // askingToClose_ tells CloseWithoutQuestion that the question is open. If it closes the
        // window meanwhile, closed_ is set and this close goes ahead.
        askingToClose_ = true;
        const bool mayClose = acquisition::MayCloseWithUnsavedRecordings(*this);
        askingToClose_ = false;
        if (!mayClose && !closed_) {
            e->ignore();
            return;
        }
    }
    FormClose();
    e->accept();
}

void TMasterForm::CloseWithoutQuestion() {
    closeWithoutQuestion_ = true;
    // With no question open, the ordinary close runs and closeEvent skips the question.
    if (!askingToClose_) {
        close();
        return;
    }
    // A close is under way and waits for its question (Qt takes no second
    // close meanwhile): the sequence runs now and every event loop ends,
    // that of the question too.
    FormClose();
    QCoreApplication::quit();
}

void TMasterForm::FormClose() {
    // FormClose can be reached from closeEvent and CloseWithoutQuestion; the flag stops a second
    // run.
    if (closed_)
        return;
    closed_ = true;
    acquisition_->WindowClosing();

    // 1. Stop the acquisition and wait, boundedly, for the mode to become idle.
    if (CaptureMode != CaptureModes::Idle && StopAcquisition) {
        StopAcquisition();
        QElapsedTimer waited;
        waited.start();
        // The wait ends when the mode is Idle or after about 10000 ms, whichever comes first.
        while (CaptureMode != CaptureModes::Idle && waited.elapsed() < 10000) {
            platform::ProcessEvents();
            platform::Pause(10);
        }
    }

    // 2.
    platform::ProcessEvents();
    {
        platform::BusyCursor busy;
        platform::Pause(1000);
    }
    Playtimer->stop();
    platform::Pause(500);
    platform::ProcessEvents();

    // 3. to 5.
    if (ReleaseCameras)
        ReleaseCameras();
    if (ReleaseReticle)
        ReleaseReticle();
    Image1->clearPicture();
    Image1->viewport()->repaint();
    if (ReleaseVideos)
        ReleaseVideos();
    state::State().VideoCount = 0;

    // 6.
    pxd_PIXCIclose();
    if (ReleaseAnalysis)
        ReleaseAnalysis();

    // 7.
    if (CloseReticleFile)
        CloseReticleFile();

    // 8.
    state::LogIfOn(QStringLiteral("Write Reg"));
    state::WriteSettings();
    state::LogIfOn(QStringLiteral("Lumo Link II Closed"));
    state::LogIfOn(kAsterisks);

    // 9.
    platform::VideoLibraryStop();
}

void TMasterForm::MemSegCBChange() {
    // With no cameras counted, a segment change does nothing.
    if (state::State().CameraCount == 0)
        return;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    if (cam && cam->Connected) {
        if (LoadSliderFromSegment)
            LoadSliderFromSegment(camera::CurrentCamera());
        cameraui::ShowSegmentOrSnap(*this, *cam);
    }
}

void TMasterForm::Close1Click() {
    close();
}

void TMasterForm::WhatsNew1Click() {
    // The result is ignored: a missing file or viewer gives no message.
    QDesktopServices::openUrl(QUrl::fromLocalFile(state::State().ProgramDir +
                                                  QStringLiteral("Tarvo V1 User Manual.pdf")));
}

void TMasterForm::About1Click() {
    playback::TAboutform about(this);
    about.SetBuild(state::State().VersionText);
    about.exec();
    // The control set is reapplied from BasicView once the dialog closes.
    ChooseControlSet(state::Lumoreg().BasicView);
}

void TMasterForm::KeldaSettings1Click() {
    TKeldaForm kelda(this);
    kelda.exec();
}

// Shared by FormCreate and About1Click, so both apply the same layout choice.
void TMasterForm::ChooseControlSet(bool basic) {
    playback::ChooseControlSet(*this, basic);
}

}  // namespace shell
