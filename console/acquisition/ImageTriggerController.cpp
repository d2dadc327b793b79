/*
 * Ties the image trigger to the main window: its stored settings, the outline drawn over the live
 * picture, the mark on the trigger indicator and the watch that runs while the cameras are armed.
 * Apply is the only path that changes the settings, and it rebuilds the watch only while ready_ is
 * set. The arming sequence calls PrepareArming, which records the camera and ring and decides
 * armedWith_, then StartWatching, repeated Poll calls, and finally Finish, Withdraw or Abort, each
 * of which clears ready_. The status label holds the notice for the current arming.
 */
#include "ImageTriggerController.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <limits>

#include "AcquisitionControls.h"
#include "ImgTrig.h"
#include "IndicatorPictures.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "playback/ImagePainters.h"
#include "state/DebugLog.h"
#include "state/Settings.h"
#include "tools/ToolEntryPoints.h"
#include "window/MainWindowParts.h"

namespace acquisition {

using camera::TSonOfLumoCam;

namespace {

// The sensor of the 1280 model, for a region set while no camera is there.
constexpr tools::PixelRect kLargestSensor{0, 0, 1280, 1024};

void log(const QString &line) {
    state::LogIfOn(line);
}

// The settings as one log line, for example "left 10, top 20, right 110, bottom 80, level 32, area
// 5 %".
QString regionText(const ImageTriggerSettings &s) {
    return QStringLiteral("left %1, top %2, right %3, bottom %4, level %5, area %6 %")
        .arg(s.Left)
        .arg(s.Top)
        .arg(s.Right)
        .arg(s.Bottom)
        .arg(s.Level)
        .arg(s.Area);
}

// A selected camera that is not connected counts as none, so Window falls back to kLargestSensor
// and paintRegion draws nothing.
TSonOfLumoCam *watchedCamera() {
    TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    return cam && cam->Connected ? cam : nullptr;
}

// For example, AoiLeft 64, AoiTop 32 and a 640x480 image give {64, 32, 704, 512}, with right and
// bottom exclusive.
tools::PixelRect windowOf(const TSonOfLumoCam &cam) {
    return CapturedArea(cam.AoiLeft, cam.AoiTop, cam.ImageWidth, cam.ImageHeight);
}

}  // namespace

const QString ImageTriggerController::kFellBehindText = QStringLiteral(
    "The image trigger cannot keep up with the capture rate: some buffers were captured over "
    "before they could be compared.");

// The QObject parent is the form, so the controller lives as long as the window. The menu entry
// exists only when Control1 does, and the painter hook redraws the region on every repaint of
// Image1.
ImageTriggerController::ImageTriggerController(window::MainWindowParts &form)
    : QObject(&form), form_(form) {
    if (form.Control1) {
        QAction *open = form.Control1->addAction(QStringLiteral("Image Trigger..."));
        open->setObjectName(QStringLiteral("ImageTrigger1"));
        connect(open, &QAction::triggered, this, [this] { ImageTrigger1Click(); });
    }
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("ImgTrigStatus"));
    status_->setAccessibleName(QStringLiteral("Image trigger notice"));
    form.statusBar()->addWidget(status_, 1);
    playback::AddImage1Painter(form, [this](QPainter &p) { paintRegion(p); });
}

// Ends and joins any watch thread before the members it reads are destroyed.
ImageTriggerController::~ImageTriggerController() {
    Abort();
}

ImageTriggerSettings ImageTriggerController::Current() const {
    return ImageTriggerFromSettings(state::Lumoreg());
}

tools::PixelRect ImageTriggerController::Window() const {
    const TSonOfLumoCam *cam = watchedCamera();
    return cam ? windowOf(*cam) : kLargestSensor;
}

std::optional<QString> ImageTriggerController::Apply(const ImageTriggerSettings &s) {
    // Switching off is never refused for a region the window no longer holds
    // (another frame rate narrows it): the region is checked again when the
    // trigger is switched on and when the cameras are armed with it.
    constexpr int kMost = std::numeric_limits<int>::max();
    // Every region lies inside this rectangle, so a switched-off setting is checked only for
    // emptiness, level and area.
    const tools::PixelRect anywhere{-kMost, -kMost, kMost, kMost};
    if (auto error = ImageTriggerError(s, s.On ? Window() : anywhere))
        return error;
    // Storing happens only after the check passes, so a refused setting leaves both the registry
    // and the watch unchanged.
    StoreImageTrigger(s, state::Lumoreg());
    state::WriteSettings();
    log(QStringLiteral("Image trigger %1: %2").arg(s.On ? "on" : "off", regionText(s)));
    if (form_.Image1)
        form_.Image1->viewport()->update();
    // Not armed: the new settings are picked up by the next PrepareArming.
    if (!ready_)
        return std::nullopt;
    // Armed and waiting: the new settings take over the watch at once; a
    // watch that found a change already ends its recording as it was.
    if (watch_ && !watch_->Withdraw())
        return std::nullopt;
    // A successful Withdraw has joined the thread, so the old watch can be destroyed here.
    watch_.reset();
    // The check uses the watched camera's window, not Window(), because the watched camera can be
    // the master rather than the selected camera. Switching off gives false, so no watch starts
    // and MarkIndicator drops the mark.
    armedWith_ = s.On && watched_ && !ImageTriggerError(s, windowOf(*watched_));
    if (armedWith_)
        startWatch();
    MarkIndicator();
    return std::nullopt;
}

// The rubber-band selection is in frame pixels and becomes sensor pixels by adding the window's
// offset. For example, with AoiLeft 64, a selection left of 10 becomes 74. The selection is
// offered only when it is non-empty and a camera is connected.
void ImageTriggerController::ImageTrigger1Click() {
    std::optional<tools::PixelRect> selection;
    const tools::PixelRect area = tools::SelectedAoi(form_);
    if (const TSonOfLumoCam *cam = watchedCamera();
        cam && area.Right > area.Left && area.Bottom > area.Top)
        selection = tools::PixelRect{cam->AoiLeft + area.Left, cam->AoiTop + area.Top,
                                     cam->AoiLeft + area.Right, cam->AoiTop + area.Bottom};
    TImageTriggerForm dialog(
        Current(), Window(), selection, [this](const ImageTriggerSettings &s) { return Apply(s); },
        &form_);
    platform::RunDialog(dialog);
}

bool ImageTriggerController::PrepareArming(TSonOfLumoCam &watched, const WatchedRing &ring) {
    // Ends a watch left from an earlier arming. It also resets behindSaid_, so the fall-behind
    // notice is given once per arming.
    Abort();
    watched_ = &watched;
    ring_ = ring;
    behindSaid_ = false;
    armedWith_ = false;
    setNotice(QString());
    const ImageTriggerSettings s = Current();
    if (!s.On)
        return true;
    // On failure armedWith_ stays false, so StartWatching starts no watch for this arming.
    if (const auto error = ImageTriggerError(s, windowOf(watched))) {
        const QString text = *error + QStringLiteral(" The cameras are armed without it.");
        log(text);
        platform::ShowError(text, &form_);
        return false;
    }
    armedWith_ = true;
    return true;
}

void ImageTriggerController::StartWatching() {
    // From here on, Apply may restart the watch with new settings.
    ready_ = true;
    if (armedWith_)
        startWatch();
}

// Needs watched_ and ring_ from PrepareArming. The region is converted into frame pixels; for
// example, left 100 in a window starting at 64 becomes column 36.
void ImageTriggerController::startWatch() {
    const ImageTriggerSettings s = Current();
    WatchedRegion region;
    region.area = RegionInFrame(s, windowOf(*watched_));
    region.level = s.Level;
    region.areaPercent = s.Area;
    watch_ = std::make_unique<ImageTriggerWatch>(ring_, region, holdBack_, stallMs_);
    watch_->Start();
    log(QStringLiteral("Image trigger watching Cam%1: %2")
            .arg(watched_->Position)
            .arg(regionText(s)));
}

// Returns false when no watch exists. The failure notice is set only when the status is empty, so
// it never replaces the fall-behind notice and is not logged again on later polls.
bool ImageTriggerController::Poll() {
    if (!watch_)
        return false;
    if (!behindSaid_ && watch_->FellBehind()) {
        behindSaid_ = true;
        setNotice(kFellBehindText);
        log(kFellBehindText);
    }
    const auto phase = watch_->CurrentPhase();
    if (phase == ImageTriggerWatch::Phase::Failed && status_->text().isEmpty()) {
        const QString text = QStringLiteral(
            "The image trigger cannot read its region from the grabber; it is off for this "
            "recording.");
        setNotice(text);
        log(text);
    }
    // Ending also counts as found: the watch is still waiting for the post-trigger frames.
    return phase == ImageTriggerWatch::Phase::Ending || phase == ImageTriggerWatch::Phase::Ended;
}

// Withdraw stops a watch that is still watching, and Join waits for the thread, so the phase and
// figures read below are final. An Ending is returned only when the watch itself stopped the
// capture.
std::optional<ImageTriggerController::Ending> ImageTriggerController::Finish() {
    ready_ = false;
    if (!watch_)
        return std::nullopt;
    watch_->Withdraw();
    watch_->Join();
    Poll();  // a fall behind in the last moments is said too
    const ImageTriggerWatch::Figures f = watch_->GetFigures();
    std::optional<Ending> ending;
    if (watch_->CurrentPhase() == ImageTriggerWatch::Phase::Ended) {
        ending = Ending{watch_->TriggerBuffer(), watch_->FramesAfter()};
        log(QStringLiteral("Image trigger at buffer %1, seen %2 buffers after it was captured; "
                           "%3 frames after it")
                .arg(ending->triggerBuffer)
                .arg(f.delay)
                .arg(ending->framesAfter));
    }
    log(QStringLiteral("Image trigger compared %1 buffers, %2 captured over before they could be")
            .arg(f.compared)
            .arg(f.skipped));
    // Without a watch, later Poll calls return false and Abort has nothing to end.
    watch_.reset();
    return ending;
}

// True when there is no watch, so the software trigger proceeds.
bool ImageTriggerController::Withdraw() {
    ready_ = false;
    return !watch_ || watch_->Withdraw();
}

void ImageTriggerController::Abort() {
    ready_ = false;
    if (watch_)
        watch_->Abort();
    watch_.reset();
}

// Unknown "picture" names count as None. The mark needs armedWith_, a shown picture and Arm mode.
// The tooltip is rewritten only when one is already set.
void ImageTriggerController::MarkIndicator() {
    QLabel *indicator = form_.TrigImage;
    if (!indicator)
        return;
    const QString name = indicator->property("picture").toString();
    const TrigPicture picture = name == QStringLiteral("Wait")   ? TrigPicture::Wait
                                : name == QStringLiteral("Good") ? TrigPicture::Good
                                                                 : TrigPicture::None;
    const bool marked = armedWith_ && picture != TrigPicture::None &&
                        form_.CaptureMode == window::CaptureModes::Arm;
    indicator->setPixmap(TrigImagePicture(picture, marked));
    indicator->setProperty("imageTrigger", marked);
    // The picture's meaning is its accessible value: red, green or nothing.
    QString shown = picture == TrigPicture::Good   ? QString::fromLatin1(kTrigImageGood)
                    : picture == TrigPicture::Wait ? QString::fromLatin1(kTrigImageWait)
                                                   : QString();
    if (marked)
        shown += u' ' + QString::fromLatin1(kImageTriggerHint);
    indicator->setAccessibleDescription(shown);
    if (!indicator->toolTip().isEmpty()) {
        QString hint = QString::fromLatin1(kTrigImageHint);
        if (marked)
            hint += u' ' + QString::fromLatin1(kImageTriggerHint);
        indicator->setToolTip(hint);
    }
}

QString ImageTriggerController::Notice() const {
    return status_->text();
}

void ImageTriggerController::setNotice(const QString &text) {
    status_->setText(text);
    status_->setAccessibleDescription(text);
}

// Draws only while the trigger is on, a camera is connected and the window is not idle.
void ImageTriggerController::paintRegion(QPainter &p) const {
    const ImageTriggerSettings s = Current();
    const TSonOfLumoCam *cam = watchedCamera();
    if (!s.On || !cam || form_.CaptureMode == window::CaptureModes::Idle || !form_.Image1)
        return;
    const QImage &picture = form_.Image1->picture();
    const QRect shown = form_.Image1->pictureRect();
    // Skips drawing rather than dividing by a zero image size.
    if (picture.isNull() || shown.isEmpty() || cam->ImageWidth <= 0 || cam->ImageHeight <= 0)
        return;
    // Sensor pixels to the picture (the camera's captured image, stretched
    // as the view shows it).
    const double sx = double(shown.width()) / cam->ImageWidth;
    const double sy = double(shown.height()) / cam->ImageHeight;
    const QRectF region(shown.x() + (s.Left - cam->AoiLeft) * sx,
                        shown.y() + (s.Top - cam->AoiTop) * sy, (s.Right - s.Left) * sx,
                        (s.Bottom - s.Top) * sy);
    p.setBrush(Qt::NoBrush);
    // A wide black pen under a dashed yellow one keeps the outline visible on both dark and light
    // pictures.
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(region);
    p.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
    p.drawRect(region);
}

}  // namespace acquisition
