/*
 * Plays opened videos and image sequences in the main window's viewer. Each opened file becomes a
 * TAVIinfo owned by videos_ and a row in InputGrid whose position column holds its index.
 * Selecting such a row enters video mode, fits the zoom, shows the current frame and loads the
 * slider; selecting a camera row leaves video mode. Play, step and jump methods move CurrentFrame
 * and refresh the picture and slider, and a precise QTimer drives AVIPlaybackTimer for continuous
 * play. The tick_ flag marks moves made by the controller itself, so the slider's frame-change
 * callback does not fetch the frame a second time.
 */
#include "VideoReviewController.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "AVIClass.h"
#include "RawBuffers.h"
#include "VideoPlayback.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FrameSlider.h"
#include "playback/LayoutModes.h"
#include "playback/PlaybackPictures.h"
#include "playback/ZoomFit.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// Set again on every open, so a new video starts at this rate; SetPlayInterval changes it
// afterwards.
constexpr int kOpenInterval = 200;  // ms, the play timer of a video just opened

// The order matters: the saved Last setting is a 1-based index into this list.
const QStringList &openFilters() {
    static const QStringList filters{
        QStringLiteral("Windows Video File (AVI) (*.avi *.AVI)"),
        QStringLiteral("Windows Bitmap (BMP) (*.bmp *.BMP)"),
        QStringLiteral("Joint Photographics Experts Group (JPG) (*.jpg *.JPG)"),
        QStringLiteral("Tagged Image File Format (TIF) (*.tif *.TIF)"),
        QStringLiteral("Raw Tarvo Data (BIN) (*.bin *.BIN)")};
    return filters;
}

// Any extension other than AVI, TIF or JPG is shown as BMP in the list.
QString typeOf(const QString &path) {
    const QString ext = QFileInfo(path).suffix().toUpper();
    return ext == QStringLiteral("AVI") || ext == QStringLiteral("TIF") ||
                   ext == QStringLiteral("JPG")
               ? ext
               : QStringLiteral("BMP");
}

void showIndicator(window::MainWindowParts &form, playback::PlayIndicator which) {
    form.playimage->setPixmap(playback::PlayIndicatorPicture(which));
    // The indicator's name is also stored as a property of the label.
    form.playimage->setProperty("picture", playback::PlayIndicatorName(which));
}

}  // namespace

VideoReviewController::VideoReviewController(window::MainWindowParts &form)
    : QObject(&form), form_(form), clock_(platform::MonotonicMs) {
    setObjectName(QStringLiteral("VideoReviewController"));
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("AVIPlayback"));
    timer_->setInterval(kOpenInterval);
    timer_->setTimerType(Qt::PreciseTimer);
    // The timer drives AVIPlaybackTimer, and a change of the list's current row runs rowSelected,
    // the entry into video mode.
    connect(timer_, &QTimer::timeout, this, [this] { AVIPlaybackTimer(); });
    connect(form_.InputGrid, &QTreeWidget::currentItemChanged, this, [this] { rowSelected(); });
}

VideoReviewController::~VideoReviewController() = default;

TAVIinfo *VideoReviewController::SelectedVideo() const {
    const QTreeWidgetItem *row = form_.InputGrid->currentItem();
    if (!row || window::IsCameraRow(row))
        return nullptr;
    bool ok = false;
    // The position column holds the index into videos_; text that does not parse or is out of
    // range yields no video.
    const int index = row->text(window::PositionColumn).toInt(&ok);
    if (!ok || index < 0 || index >= int(videos_.size()))
        return nullptr;
    return videos_[size_t(index)].get();
}

// ---- Open ------------------------------------------------------------------

void VideoReviewController::OpenVideo() {
    state::TLumoregistry &reg = state::Lumoreg();
    QFileDialog dialog(&form_, QStringLiteral("Open..."), QString::fromStdString(reg.SavePath));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(openFilters());
    // A stored entry outside the list's range is clamped onto it.
    const int entry = std::clamp(int(reg.Last), 1, int(openFilters().size()));
    dialog.selectNameFilter(openFilters()[entry - 1]);
    if (platform::RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // indexOf gives -1 for an unknown filter, which makes 0, so the previous entry is kept.
    const int chosenEntry = int(openFilters().indexOf(dialog.selectedNameFilter())) + 1;
    OpenChosenFile(dialog.selectedFiles().front(), chosenEntry > 0 ? chosenEntry : entry);
}

void VideoReviewController::OpenChosenFile(const QString &path, int filterEntry) {
    if (QFileInfo(path).suffix().compare(QStringLiteral("bin"), Qt::CaseInsensitive) == 0) {
        // Raw .bin data is not a video: it goes to the raw-buffer loader and adds no row.
        LoadRawBuffers(form_, path);
    } else {
        // Playback of the previous video is stopped before the new one becomes current.
        stopTimer();
        auto video = std::make_unique<TAVIinfo>();
        if (video->Open(path) != 0) {
            // The row is still added: it shows the reason on an empty frame.
            platform::ShowError(video->Error().startsWith(QStringLiteral("Invalid filename"))
                                    ? video->Error()
                                    : QStringLiteral("Cannot open %1.\n%2")
                                          .arg(QFileInfo(path).fileName(), video->Error()),
                                &form_);
            // The failed file gets a range of frame 0 only, with EndFrame 1, like a one-frame
            // video.
            video->FirstFrame = video->LastFrame = video->CurrentFrame = 0;
            video->EndFrame = 1;
            video->MarkIn = video->MarkOut = 0;
        } else if (video->EndsEarly()) {
            platform::ShowInformation(
                QStringLiteral("The video %1 ends early: only its first %2 of %3 frames could be "
                               "read, and they are shown.")
                    .arg(QFileInfo(path).fileName())
                    .arg(video->EndFrame - video->FirstFrame)
                    .arg(video->FramesAnnounced()),
                &form_);
        } else if (video->FramesAfterGap() > 0) {
            platform::ShowInformation(
                QStringLiteral("The image sequence stops at frame %1: its file is missing, so "
                               "%2 later image(s) are not shown.")
                    .arg(video->GapFrame())
                    .arg(video->FramesAfterGap()),
                &form_);
        }
        // The index is taken before push_back, so it is the new video's position in videos_.
        const int index = int(videos_.size());
        videos_.push_back(std::move(video));
        ++state::State().VideoCount;
        timer_->setInterval(kOpenInterval);
        QTreeWidgetItem *row = window::AddCameraListRow(
            form_.InputGrid, QFileInfo(path).fileName(), typeOf(path), QStringLiteral("File"),
            QStringLiteral("N/A"), QStringLiteral("N/A"), QString::number(index));
        form_.InputGrid->setCurrentItem(row);
        form_.InputGrid->setFocus();
        // If rowSelected, run through the signal, did not turn video mode on, the new row is
        // selected directly.
        if (form_.InputGrid->currentItem() == row && !videoMode_)
            rowSelected();
    }
    // The filter entry is saved even for raw data and for files that failed to open.
    state::Lumoreg().Last = filterEntry;
    state::WriteSettings();
}

// ---- Video rows ------------------------------------------------------------

void VideoReviewController::rowSelected() {
    TAVIinfo *video = SelectedVideo();
    if (!video) {
        if (videoMode_)
            leaveVideoMode();
        return;
    }
    // Order: stop any play, switch the panels, fit the zoom to the video width, show the frame,
    // then load the slider under tick_ so it does not fetch the frame again.
    stopTimer();
    enterVideoMode();
    fitZoom(*video);
    showCurrent(*video);
    loadSlider(*video);
    form_.MarkinEdit->setText(QString::number(video->MarkIn));
    form_.Markoutedit->setText(QString::number(video->MarkOut));
}

void VideoReviewController::enterVideoMode() {
    videoMode_ = true;
    playback::SetToolPanels(form_, false, true);
    // VABut and TriggerBut are disabled while a video is selected; either may be null.
    for (QWidget *w :
         {static_cast<QWidget *>(form_.VABut), static_cast<QWidget *>(form_.TriggerBut)})
        if (w)
            w->setEnabled(false);
}

void VideoReviewController::leaveVideoMode() {
    videoMode_ = false;
    stopTimer();
    playback::SetToolPanels(form_, true, false);
    // VABut is enabled again only when no capture is running.
    if (form_.VABut && form_.CaptureMode == window::CaptureModes::Idle)
        form_.VABut->setEnabled(true);
    const int slot = camera::CurrentCamera();
    // The slider goes back to the current camera's segment when a camera is in that slot.
    if (camera::CameraInSlot(slot) && form_.LoadSliderFromSegment)
        form_.LoadSliderFromSegment(slot);
}

void VideoReviewController::fitZoom(const TAVIinfo &video) {
    const double zoom = playback::FitZoom(form_.Image1->viewport()->width(), video.Bitmap.width());
    form_.Image1->setZoom(zoom);
    form_.ZoomLabel->setText(QString::number(qRound(zoom * 100)) + u'%');
}

void VideoReviewController::loadSlider(TAVIinfo &video) {
    playback::FrameSlider *slider = slider_ ? slider_() : nullptr;
    if (!slider)
        return;
    // The previous flag is restored rather than cleared, so this also works inside a tick that has
    // already set it.
    const bool was = tick_;
    tick_ = true;  // the slider's frame change must not fetch the frame again
    slider->SetFrameRange(video.FirstFrame, video.LastFrame);
    slider->SetSubRange(video.MarkIn, video.MarkOut);
    slider->SetFrameRate(video.FrameRate);
    slider->SetTrigger(video.TriggerFrame);
    slider->SetCurrentFrame(video.CurrentFrame);
    tick_ = was;
}

void VideoReviewController::showCurrent(TAVIinfo &video) {
    form_.Image1->setPicture(video.GetVideoFrame());
}

// After a step or jump: the time, the frame, and the slider following it.
void VideoReviewController::afterMove(TAVIinfo &video) {
    // Time is counted from the trigger: frame 110, trigger 100 and 0.001 s per frame give 0.01 s.
    video.Time = (video.CurrentFrame - video.TriggerFrame) * video.SecondsPerFrame;
    showCurrent(video);
    if (playback::FrameSlider *slider = slider_ ? slider_() : nullptr) {
        const bool was = tick_;
        tick_ = true;
        slider->SetCurrentFrame(video.CurrentFrame);
        tick_ = was;
    }
}

void VideoReviewController::stopTimer() {
    timer_->stop();
}

// ---- Play controls ---------------------------------------------------------

void VideoReviewController::Play(bool backwards) {
    if (!SelectedVideo())
        return;
    backwards_ = backwards;
    // Pressing play while already playing switches to looping within the marks; the first press
    // plays once.
    if (timer_->isActive()) {
        loop_ = true;
        showIndicator(form_, backwards ? playback::PlayIndicator::LoopBackwards
                                       : playback::PlayIndicator::LoopForwards);
    } else {
        showIndicator(form_, backwards ? playback::PlayIndicator::PlayBackwards
                                       : playback::PlayIndicator::PlayForwards);
        timer_->start();
        loop_ = false;
    }
}

void VideoReviewController::Stop() {
    stopTimer();
    // The step grown by slow ticks is reset to single frames.
    if (TAVIinfo *video = SelectedVideo())
        video->PlaybackStep = 1;
}

bool VideoReviewController::Playing() const {
    return timer_->isActive();
}

void VideoReviewController::StepForwards() {
    TAVIinfo *video = SelectedVideo();
    if (!video)
        return;
    stopTimer();
    showIndicator(form_, playback::PlayIndicator::NoPlay);
    video->PlaybackStep = 1;
    // Clamped at EndFrame, one past the last frame, as forward play is.
    video->CurrentFrame = std::min(video->CurrentFrame + 1, video->EndFrame);
    afterMove(*video);
}

void VideoReviewController::StepBackwards() {
    TAVIinfo *video = SelectedVideo();
    if (!video)
        return;
    stopTimer();
    showIndicator(form_, playback::PlayIndicator::NoPlay);
    video->PlaybackStep = 1;
    video->CurrentFrame = std::max(video->CurrentFrame - 1, video->FirstFrame);
    afterMove(*video);
}

void VideoReviewController::Rewind() {
    TAVIinfo *video = SelectedVideo();
    if (!video)
        return;
    // Rewind leaves the timer running, so play continues from the mark in.
    video->CurrentFrame = video->MarkIn;
    video->PlaybackStep = 1;
    afterMove(*video);
}

void VideoReviewController::ToEnd() {
    TAVIinfo *video = SelectedVideo();
    if (!video)
        return;
    video->CurrentFrame = video->MarkOut;
    video->PlaybackStep = 1;
    stopTimer();
    showIndicator(form_, playback::PlayIndicator::NoPlay);
    afterMove(*video);
}

void VideoReviewController::ChangeFrame(std::int32_t frame) {
    TAVIinfo *video = SelectedVideo();
    if (!video)
        return;
    video->CurrentFrame = frame;
    video->Time = (frame - video->TriggerFrame) * video->SecondsPerFrame;
    // During the controller's own moves tick_ is set and the caller shows the frame, so it is not
    // fetched twice.
    if (!tick_)
        showCurrent(*video);
}

void VideoReviewController::MarksChanged(std::int32_t markIn, std::int32_t markOut) {
    if (TAVIinfo *video = SelectedVideo()) {
        video->MarkIn = markIn;
        video->MarkOut = markOut;
    }
}

void VideoReviewController::SetPlayInterval(int ms) {
    timer_->setInterval(ms);
}

// ---- The playback tick -----------------------------------------------------

void VideoReviewController::AVIPlaybackTimer() {
    // The window's Playtimer is stopped so that it does not run alongside video play.
    if (form_.Playtimer && form_.Playtimer->isActive())
        form_.Playtimer->stop();
    // When a tick or a controller move is already under way (tick_ set), this tick does nothing.
    if (tick_)
        return;
    tick_ = true;
    TAVIinfo *video = SelectedVideo();
    playback::FrameSlider *slider = slider_ ? slider_() : nullptr;
    if (!video) {
        stopTimer();
        tick_ = false;
        return;
    }
    const std::int64_t started = clock_();
    // The marks come from the slider when there is one, otherwise from the video.
    const std::int32_t subBeg = slider ? slider->SubBegFrame() : video->MarkIn;
    const std::int32_t subEnd = slider ? slider->SubEndFrame() : video->MarkOut;
    const VideoTick next =
        NextVideoFrame(video->CurrentFrame, video->PlaybackStep, backwards_, loop_,
                       video->FirstFrame, video->EndFrame, subBeg, subEnd);
    video->CurrentFrame = next.frame;
    video->Time = (video->CurrentFrame - video->TriggerFrame) * video->SecondsPerFrame;
    // At a stop the timer halts and the indicator clears; looping keeps the timer running and
    // shows the loop indicator.
    if (next.stop) {
        stopTimer();
        showIndicator(form_, playback::PlayIndicator::NoPlay);
    } else if (loop_) {
        if (!timer_->isActive())
            timer_->start();
        showIndicator(form_, backwards_ ? playback::PlayIndicator::LoopBackwards
                                        : playback::PlayIndicator::LoopForwards);
    }
    showCurrent(*video);
    if (slider)
        slider->SetCurrentFrame(video->CurrentFrame);
    // The measured time covers computing, fetching and showing the frame, so with SkipFramesCheck
    // on, a slow fetch makes later ticks skip frames.
    video->PlaybackStep =
        VideoStepAfterTick(video->PlaybackStep, form_.SkipFramesCheck->isChecked(),
                           clock_() - started, timer_->interval());
    tick_ = false;
}

}  // namespace saveout
