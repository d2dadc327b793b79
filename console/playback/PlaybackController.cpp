/*
 * Drives playback on the main window. It hosts the frame slider, wires the transport and mark
 * controls, runs the play timer and maps keys to commands through an application-wide event
 * filter. The slider is the hub: moving it, from code or the mouse, fires ChangeFrame, which
 * copies the frame onto the camera rows and shows it. Marks set on the slider come back through
 * the sub-range events to the cameras and segments. In video mode most actions go to video_
 * instead. The flags Busy, batch_ and loading_ stop the controller's own slider calls from showing
 * frames twice.
 */
#include "PlaybackController.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <limits>
#include <utility>

#include "FrameDisplay.h"
#include "FrameSlider.h"
#include "FullView.h"
#include "LayoutModes.h"
#include "PlayRateSpin.h"
#include "PlaybackArithmetic.h"
#include "PlaybackControls.h"
#include "PlaybackKeys.h"
#include "ReviewMode.h"
#include "SelectedSegment.h"
#include "VideoReview.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "registry/RegistryStore.h"
#include "state/DebugLog.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace playback {

using camera::TSonOfLumoCam;
using window::CaptureModes;

namespace {

// Frames of a video review are counted in milliseconds.
constexpr int kVideoFrameRate = 1000;

// Saturates a 64-bit frame such as current + 1 at a 32-bit limit instead of wrapping it.
std::int32_t clampToFrame(std::int64_t frame) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        frame, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool shiftHeld() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

// A control the operator types text into keeps the keys it types with; the
// play rate box only those that can be part of a rate.
bool takesText(const QWidget *w, const QString &typed) {
    if (!w)
        return false;
    // The rate box is tested before the general line-edit case, so only characters that can be
    // part of a rate stay with it.
    if (const auto *rate = dynamic_cast<const PlayRateSpin *>(w))
        return rate->TakesText(typed);
    // When the focus is in the rate box's inner line edit, the box's rule still decides.
    if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        if (const auto *rate = dynamic_cast<const PlayRateSpin *>(edit->parentWidget()))
            return rate->TakesText(typed);
        return !edit->isReadOnly();
    }
    // Other spin boxes keep keys only while their editor can be written to.
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
        const auto *edit = spin->findChild<QLineEdit *>();
        return edit && !edit->isReadOnly();
    }
    // A combo box that is not editable takes no text, so the window's command wins.
    if (const auto *list = qobject_cast<const QComboBox *>(w))
        return list->isEditable();
    return false;
}

// A disabled button gives no command, so a key cannot do what a click could not.
void clickIfEnabled(QAbstractButton *button) {
    if (button && button->isEnabled())
        button->click();
}

}  // namespace

// The filter on the whole application lets the window's keys work whichever child has the focus.
// The controller is a QObject child of the form and is deleted with it.
PlaybackController::PlaybackController(window::MainWindowParts &form)
    : QObject(&form), form_(form), clock_(platform::MonotonicMs) {
    setObjectName(QStringLiteral("PlaybackController"));
    hostSlider();
    wireControls();
    qApp->installEventFilter(this);
}

// Clears the host's closing callback so that it cannot call into a destroyed controller.
PlaybackController::~PlaybackController() {
    if (host_)
        host_->Closing = nullptr;
}

void PlaybackController::hostSlider() {
    // A store of its own: the slider may have been registered after the
    // settings store was read.
    const registry::RegistryStore store(state::SettingsStore()->path());
    QString why;
    // On failure the play and mark panels are disabled and the reason is shown. Every method that
    // uses the slider checks slider_ for null because of this path.
    slider_ = FrameSlider::Create(store, form_.Cadra1, &why);
    if (!slider_) {
        for (const char *name : {"PlayStrip", "MarkPanel"})
            if (auto *w = form_.findChild<QWidget *>(QString::fromLatin1(name)))
                w->setEnabled(false);
        platform::ShowError(QStringLiteral("The frame slider cannot be created, so recordings "
                                           "cannot be played back.\n") +
                                why,
                            &form_);
        return;
    }
    // When Cadra1 is a SliderHost, its Closing callback destroys the slider while the host still
    // exists.
    host_ = dynamic_cast<SliderHost *>(form_.Cadra1);
    if (host_)
        host_->Closing = [this] { slider_.reset(); };
    form_.Cadra1->layout()->addWidget(slider_->Window());
    slider_->Window()->show();
    // The events and the form's hooks are bound only once the control exists. SetSliderFrame
    // checks slider_, so it stays harmless after Closing has reset the slider.
    slider_->ChangeFrame = [this](std::int32_t f) { Cadra1ChangeFrame(f); };
    slider_->ChangeSubBegFrame = [this](std::int32_t f) { Cadra1ChangeSubBegFrame(f); };
    slider_->ChangeSubEndFrame = [this](std::int32_t f) { Cadra1ChangeSubEndFrame(f); };
    form_.LoadSliderFromSegment = [this](int slot) { LoadSliderFromSegment(slot); };
    form_.SetSliderFrame = [this](std::int32_t f) {
        if (slider_)
            slider_->SetCurrentFrame(f);
    };
}

void PlaybackController::wireControls() {
    // Connects a button's click to a member handler.
    auto onClick = [this](QAbstractButton *b, void (PlaybackController::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(form_.RewindBtn, &PlaybackController::RewindBtnClick);
    onClick(form_.StepBBut, &PlaybackController::StepBButClick);
    onClick(form_.PlayBackBut, &PlaybackController::PlayBackButClick);
    onClick(form_.PlayBut, &PlaybackController::PlayButClick);
    onClick(form_.StepFBut, &PlaybackController::StepFButClick);
    onClick(form_.EndBut, &PlaybackController::EndButClick);
    onClick(form_.Markinbut, &PlaybackController::MarkinbutClick);
    onClick(form_.Markoutbut, &PlaybackController::MarkoutbutClick);
    connect(form_.SkipFramesCheck, &QCheckBox::toggled, this, [this] { SkipFramesCheckClick(); });
    connect(form_.Playratespin, &QSpinBox::valueChanged, this, [this] { PlayratespinChange(); });
    // A precise timer keeps short intervals, such as 40 ms at 25 fps, close to their value.
    form_.Playtimer->setTimerType(Qt::PreciseTimer);
    connect(form_.Playtimer, &QTimer::timeout, this, [this] { PlaytimerTimer(); });
    // A click into a mark's edit, or typing into it, makes the next press of
    // its button take the typed number; Enter presses the button.
    for (QLineEdit *edit : {form_.MarkinEdit, form_.Markoutedit})
        edit->installEventFilter(this);
    // textEdited fires only for typing, not for setText, so the controller's own updates never set
    // the typed flags.
    connect(form_.MarkinEdit, &QLineEdit::textEdited, this, [this] { markInTyped_ = true; });
    connect(form_.Markoutedit, &QLineEdit::textEdited, this, [this] { markOutTyped_ = true; });
    connect(form_.MarkinEdit, &QLineEdit::returnPressed, this,
            [this] { MarkinEditKeyDown(Qt::Key_Return); });
    connect(form_.Markoutedit, &QLineEdit::returnPressed, this,
            [this] { MarkouteditKeyDown(Qt::Key_Return); });
    // Applies the starting rate to the timer once, since valueChanged has not fired yet.
    PlayratespinChange();
}

bool PlaybackController::videoReview() const {
    return ReviewingVideo(form_);
}

// With allRows every camera row is taken; otherwise only the focused row, when it is a camera row,
// and no such row gives an empty list with complete still true. The loop stops at the first row
// whose slot has no connected camera and sets complete to false; cameras from earlier rows are
// still returned.
std::vector<TSonOfLumoCam *> PlaybackController::rowCameras(bool allRows, bool &complete) const {
    std::vector<TSonOfLumoCam *> cams;
    complete = true;
    std::vector<QTreeWidgetItem *> rows;
    if (allRows) {
        rows = window::CameraRows(form_.InputGrid);
    } else if (QTreeWidgetItem *focused = form_.InputGrid->currentItem();
               window::IsCameraRow(focused)) {
        rows.push_back(focused);
    }
    for (QTreeWidgetItem *row : rows) {
        TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        if (!cam || !cam->Connected) {
            complete = false;
            break;
        }
        cams.push_back(cam);
    }
    return cams;
}

// ---- Step and jump ---------------------------------------------------------

void PlaybackController::jumpTo(std::int64_t frame, const char *logText) {
    if (!slider_)
        return;
    state::LogIfOn(QString::fromLatin1(logText) + QString::number(frame));
    moveTo(frame);
}

void PlaybackController::moveTo(std::int64_t frame) {
    // Clamped before it reaches any camera: stepping forward from 2147483647 stays at 2147483647.
    const std::int32_t n = clampToFrame(frame);
    bool complete = false;
    for (TSonOfLumoCam *cam : rowCameras(true, complete))
        cam->CurrentFrame = n;
    // The slider is moved only when each row's camera took the frame, and its ChangeFrame then
    // shows that frame.
    if (!complete)
        return;
    // The slider clamps the frame into the range and reports where it is.
    slider_->SetCurrentFrame(n);
}

void PlaybackController::RewindBtnClick() {
    // In video mode the video player steps by itself and the slider is not touched here.
    if (videoReview()) {
        if (video_)
            video_->Rewind();
        return;
    }
    if (slider_)
        jumpTo(slider_->SubBegFrame(), "First frame button clicked: ");
}

void PlaybackController::EndButClick() {
    if (videoReview()) {
        if (video_)
            video_->ToEnd();
        return;
    }
    if (slider_)
        jumpTo(slider_->SubEndFrame(), "Last frame button clicked: ");
}

void PlaybackController::StepBButClick() {
    if (videoReview()) {
        if (video_)
            video_->StepBackwards();
        return;
    }
    if (const TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera())) {
        // Steps from the selected camera's frame, not the slider's; the 64-bit argument keeps the
        // lowest frame from wrapping.
        jumpTo(std::int64_t{cam->CurrentFrame} - 1, "Previous frame button clicked: ");
        // The reticle's file position follows the step back.
        if (form_.ReticleStepBack)
            form_.ReticleStepBack();
    }
}

void PlaybackController::StepFButClick() {
    if (videoReview()) {
        if (video_)
            video_->StepForwards();
        return;
    }
    if (const TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera()))
        jumpTo(std::int64_t{cam->CurrentFrame} + 1, "Next frame button clicked: ");
}

// ---- Play and stop ---------------------------------------------------------

bool PlaybackController::Playing() const {
    // In video mode, playing means the video player is playing; otherwise it means the timer is
    // running.
    if (videoReview())
        return video_ && video_->Playing();
    return form_.Playtimer->isActive();
}

void PlaybackController::showIndicator(PlayIndicator which) {
    form_.playimage->setPixmap(PlayIndicatorPicture(which));
    form_.playimage->setProperty("picture", PlayIndicatorName(which));
}

void PlaybackController::play(bool backwards) {
    if (videoReview()) {
        if (video_)
            video_->Play(backwards);
        return;
    }
    // View/Arm stays disabled while the timer plays; StopButClick and endPlaying enable it again.
    form_.VABut->setEnabled(false);
    backwards_ = backwards;
    // A press while the timer runs changes only the direction and the loop flag; the current frame
    // and the lock's count are kept.
    if (form_.Playtimer->isActive()) {
        // A second press loops in this button's direction until Stop.
        loop_ = true;
        showIndicator(backwards ? PlayIndicator::LoopBackwards : PlayIndicator::LoopForwards);
    } else {
        // From outside the marks (or from the end it would stop at) playback
        // starts at the mark it runs from, shown at once.
        if (const TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
            cam && slider_) {
            const std::int32_t start = PlayStartFrame(
                cam->CurrentFrame, backwards, slider_->SubBegFrame(), slider_->SubEndFrame());
            // Moved only when the start differs, so a start inside the range shows no extra frame.
            if (start != cam->CurrentFrame)
                moveTo(start);
        }
        showIndicator(backwards ? PlayIndicator::PlayBackwards : PlayIndicator::PlayForwards);
        // The lock's count starts again, so the first tick after a start advances one frame.
        pace_.Reset();
        form_.Playtimer->start();
        loop_ = false;
    }
}

void PlaybackController::PlayButClick() {
    play(false);
}

void PlaybackController::PlayBackButClick() {
    play(true);
}

void PlaybackController::StopButClick() {
    if (videoReview()) {
        if (video_)
            video_->Stop();
        // In video mode the indicator is reset and the tool panels return to that mode's state:
        // all disabled except the camera list, View/Arm and zoom.
        showIndicator(PlayIndicator::NoPlay);
        step_ = 1;
        SetToolPanels(form_, false, true);
        return;
    }
    form_.Playtimer->stop();
    step_ = 1;
    loop_ = false;
    // Busy is reset as well, so frame changes after the stop are shown.
    form_.Busy = false;
    showIndicator(PlayIndicator::NoPlay);
    form_.VABut->setEnabled(true);
}

// Playback ends by itself: at the end of the marked range, when a camera is
// missing, or when its recording is gone.
void PlaybackController::endPlaying() {
    // Unlike a stop, this leaves step_, loop_ and Busy alone; the tick that calls it clears Busy
    // itself.
    form_.Playtimer->stop();
    showIndicator(PlayIndicator::NoPlay);
    form_.VABut->setEnabled(true);
}

void PlaybackController::PlaytimerTimer() {
    // Busy covers the whole tick, so a tick that comes while a frame is still being shown, or
    // while other code holds Busy, is skipped.
    if (form_.Busy)
        return;
    if (lock_)
        step_ = pace_.StepAt(clock_(), form_.Playratespin->value());
    form_.Busy = true;
    const int slot = camera::CurrentCamera();
    TSonOfLumoCam *selected = camera::CameraInSlot(slot);
    // Playback ends with its recording: a change that deleted it leaves only
    // snaps in the buffers.
    if (!slider_ || !selected || !selected->Connected ||
        !SelectedSegmentRecorded(form_, *selected)) {
        endPlaying();
        form_.Busy = false;
        return;
    }
    selected->ApplyBalance();
    const TickOutcome next = NextPlayFrame(selected->CurrentFrame, step_, backwards_, loop_,
                                           slider_->SubBegFrame(), slider_->SubEndFrame());
    // The selected camera takes the frame first. When reaching the end of the range stops
    // playback, the rest of the tick still shows that last frame.
    selected->CurrentFrame = next.frame;
    if (next.stop)
        endPlaying();
    bool complete = false;
    for (TSonOfLumoCam *cam : rowCameras(true, complete))
        cam->CurrentFrame = next.frame;
    // If any camera row has no connected camera, playback ends and the slider keeps its place.
    if (!complete) {
        endPlaying();
        form_.Busy = false;
        return;
    }
    // The slider follows; its frame change sees the tick busy and shows
    // nothing, the tick shows the frame itself.
    slider_->SetCurrentFrame(next.frame);
    ShowFrame(form_, slot);
    form_.Busy = false;
}

void PlaybackController::PlayratespinChange() {
    int rate = form_.Playratespin->value();
    // A rate of zero or below is put back to 1 in the box, with signals blocked so that this
    // handler does not run a second time.
    if (rate <= 0) {
        rate = EffectivePlayRate(rate);
        const QSignalBlocker quiet(form_.Playratespin);
        form_.Playratespin->setValue(rate);
    }
    const int ms = PlayIntervalMs(rate);
    form_.Playtimer->setInterval(ms);
    pace_.Reset();  // the new rate counts from now
    if (video_)
        video_->SetPlayInterval(ms);
}

void PlaybackController::SkipFramesCheckClick() {
    lock_ = form_.SkipFramesCheck->isChecked();
    pace_.Reset();
    // Turning the lock off brings back single steps and the interval of the box's rate.
    if (!lock_) {
        step_ = 1;
        form_.Playtimer->setInterval(PlayIntervalMs(form_.Playratespin->value()));
    }
}

// ---- The slider's events ---------------------------------------------------

void PlaybackController::Cadra1ChangeFrame(std::int32_t frame) {
    // markAll moves the slider with batch_ set, and those frame changes are ignored entirely, so
    // the cameras keep their frames.
    if (batch_)
        return;
    if (videoReview()) {
        // Video frames are milliseconds, so the time field uses a rate of 1000: frame 1500 shows
        // "1500.00".
        form_.CurrentFrameEdit->setText(CurrentFrameText(frame));
        form_.CurMSEdit->setText(FrameMsText(frame, kVideoFrameRate));
        if (video_)
            video_->ChangeFrame(frame);
        return;
    }
    bool complete = false;
    for (TSonOfLumoCam *cam : rowCameras(true, complete))
        cam->CurrentFrame = frame;
    // Nothing is shown or written while some camera row lacks a connected camera.
    if (!complete)
        return;
    const int slot = camera::CurrentCamera();
    const TSonOfLumoCam *selected = camera::CameraInSlot(slot);
    form_.CurrentFrameEdit->setText(CurrentFrameText(frame));
    if (selected)
        form_.CurMSEdit->setText(FrameMsText(frame, selected->FrameRate));
    // The frame is shown only when no tick is running (a tick shows the frame itself), the slider
    // is not being loaded and no capture mode is active.
    if (selected && !form_.Busy && !loading_ && form_.CaptureMode == CaptureModes::Idle)
        ShowFrame(form_, slot);
}

void PlaybackController::showFileSize(const TSonOfLumoCam &cam) {
    if (slider_)
        form_.FileSizeEdit->setText(FileSizeText(cam.ImageWidth, cam.ImageHeight,
                                                 slider_->SubBegFrame(), slider_->SubEndFrame()));
}

void PlaybackController::Cadra1ChangeSubBegFrame(std::int32_t frame) {
    if (videoReview()) {
        form_.MarkinEdit->setText(QString::number(frame));
        if (video_ && slider_)
            video_->MarksChanged(frame, slider_->SubEndFrame());
        return;
    }
    bool complete = false;
    // With Shift held the mark goes to every camera row, otherwise only to the focused camera row.
    // The edit and the file size are set inside the loop, so with no such camera they stay as they
    // were.
    for (TSonOfLumoCam *cam : rowCameras(shiftHeld(), complete)) {
        form_.MarkinEdit->setText(QString::number(frame));
        showFileSize(*cam);
        cam->MarkIn = frame;
        if (camera::SegmentRecord *seg = SelectedSegment(form_, *cam))
            seg->MarkIn = frame;
    }
}

void PlaybackController::Cadra1ChangeSubEndFrame(std::int32_t frame) {
    if (videoReview()) {
        form_.Markoutedit->setText(QString::number(frame));
        if (video_ && slider_)
            video_->MarksChanged(slider_->SubBegFrame(), frame);
        return;
    }
    bool complete = false;
    // Same rule as the mark in: Shift spreads the mark out to every camera row.
    for (TSonOfLumoCam *cam : rowCameras(shiftHeld(), complete)) {
        form_.Markoutedit->setText(QString::number(frame));
        showFileSize(*cam);
        cam->MarkOut = frame;
        if (camera::SegmentRecord *seg = SelectedSegment(form_, *cam))
            seg->MarkOut = frame;
    }
}

// ---- Marks -----------------------------------------------------------------

void PlaybackController::MarkinEditClick() {
    markInTyped_ = true;
}

void PlaybackController::MarkouteditClick() {
    markOutTyped_ = true;
}

void PlaybackController::MarkinEditKeyDown(int key) {
    // Only Return and Enter press the mark button, and an empty edit becomes 0 first so the
    // typed-mark rules decide.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (form_.MarkinEdit->text().isEmpty())
        form_.MarkinEdit->setText(QStringLiteral("0"));
    MarkinbutClick();
}

void PlaybackController::MarkouteditKeyDown(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (form_.Markoutedit->text().isEmpty())
        form_.Markoutedit->setText(QStringLiteral("0"));
    MarkoutbutClick();
}

void PlaybackController::MarkinbutClick() {
    // std::exchange reads the typed flag and clears it. Only the first press after a click or an
    // edit uses the text; later presses mark from the current frame.
    setMark(true, std::exchange(markInTyped_, false));
}

void PlaybackController::MarkoutbutClick() {
    setMark(false, std::exchange(markOutTyped_, false));
}

// Mark in (start) or mark out from the typed text or the current frame. The
// mark is worked out once and every camera (or the open video) takes it.
void PlaybackController::setMark(bool start, bool typed) {
    if (!slider_)
        return;
    const bool video = videoReview();
    bool complete = false;
    // Cameras are gathered first. Outside video mode, with no camera, nothing is marked and no
    // message appears.
    const std::vector<TSonOfLumoCam *> cams =
        video ? std::vector<TSonOfLumoCam *>{} : rowCameras(shiftHeld(), complete);
    if (!video && cams.empty())
        return;
    QLineEdit *edit = start ? form_.MarkinEdit : form_.Markoutedit;
    // All four bounds are read before the slider changes, so both mark rules see the same range.
    const MarkBounds bounds{slider_->BegFrame(), slider_->EndFrame(), slider_->SubBegFrame(),
                            slider_->SubEndFrame()};
    std::int32_t v = 0;
    if (typed) {
        const QString text = edit->text();
        const TypedMark mark = start ? TypedMarkIn(text, bounds) : TypedMarkOut(text, bounds);
        if (mark.error != TypedMarkError::None) {
            platform::ShowError(TypedMarkMessage(mark.error, text), &form_);
            // The typed number is dropped: the edit shows the mark that stands.
            if (mark.error != TypedMarkError::NotAnInteger)
                edit->setText(StandingMarkText(bounds, start));
            return;
        }
        v = mark.frame;
    } else {
        // From the current frame: with marks 100..200, a mark in at current frame 250 becomes 199.
        v = start ? MarkInFromCurrent(slider_->CurrentFrame(), bounds.subEnd)
                  : MarkOutFromCurrent(slider_->CurrentFrame(), bounds.subBeg);
    }
    if (start)
        slider_->SetSubBegFrame(v);
    else
        slider_->SetSubEndFrame(v);
    // What the slider holds after the set, rather than v, is what the edit, the video and the
    // cameras take.
    const std::int32_t held = start ? slider_->SubBegFrame() : slider_->SubEndFrame();
    edit->setText(QString::number(held));
    if (video && video_)
        video_->MarksChanged(slider_->SubBegFrame(), slider_->SubEndFrame());
    for (TSonOfLumoCam *cam : cams) {
        (start ? cam->MarkIn : cam->MarkOut) = held;
        if (camera::SegmentRecord *seg = SelectedSegment(form_, *cam))
            (start ? seg->MarkIn : seg->MarkOut) = held;
    }
    // The file size follows the first camera's picture size.
    if (!cams.empty())
        showFileSize(*cams.front());
    if (typed)
        (start ? form_.Markinbut : form_.Markoutbut)->setFocus();
}

void PlaybackController::markAll() {
    // Does nothing while marking is disabled, the same as the mark keys.
    if (!slider_ || !form_.Markinbut->isEnabled())
        return;
    // The slider moves without showing frames; the cameras keep theirs.
    batch_ = true;
    // With the typed flags cleared, both marks come from the slider's frame, set first to BegFrame
    // and then to EndFrame: a range of 0..500 marks 0..500. The current frame is put back
    // afterwards.
    markInTyped_ = markOutTyped_ = false;
    const std::int32_t current = slider_->CurrentFrame();
    slider_->SetCurrentFrame(slider_->BegFrame());
    MarkinbutClick();
    slider_->SetCurrentFrame(slider_->EndFrame());
    MarkoutbutClick();
    slider_->SetCurrentFrame(current);
    batch_ = false;
}

// ---- Loading the slider ----------------------------------------------------

void PlaybackController::LoadSliderFromSegment(int slot) {
    TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!slider_ || !cam)
        return;
    camera::SegmentRecord *seg = SelectedSegment(form_, *cam);
    // A segment without the recorded flag loads as the single frame 0, which StandingMarkText
    // reads as no recording.
    const bool recorded = seg && seg->Recorded != 0;
    // loading_ keeps ChangeFrame from showing frames while the range and the current frame are
    // being set.
    loading_ = true;
    if (recorded) {
        slider_->SetFrameRange(seg->FirstFrame, seg->LastFrame);
        slider_->SetSubRange(seg->MarkIn, seg->MarkOut);
    } else {
        slider_->SetFrameRange(0, 0);
        slider_->SetSubRange(0, 0);
    }
    // A ring that was never triggered has no trigger frame: the mark stays
    // off its frames 1..n.
    if (recorded && seg->NotTriggered)
        slider_->SetTrigger(0);
    else
        slider_->SetTrigger(form_.TRiggerCombo->currentText() == QStringLiteral("Start") ? 1 : 0);
    slider_->SetFrameRate(cam->FrameRate);
    const std::int32_t start = FirstShownFrame(*cam, seg);
    slider_->SetCurrentFrame(start);

    // The camera and the segment take the range and the marks back from the slider, so they hold
    // what the slider kept of the segment's values.
    cam->FirstFrame = slider_->BegFrame();
    cam->LastFrame = slider_->EndFrame();
    cam->MarkIn = slider_->SubBegFrame();
    cam->MarkOut = slider_->SubEndFrame();
    if (seg) {
        seg->MarkIn = cam->MarkIn;
        seg->MarkOut = cam->MarkOut;
    }
    cam->CurrentFrame = start;
    form_.MarkinEdit->setText(recorded ? QString::number(cam->MarkIn) : kNoMarkText);
    form_.Markoutedit->setText(recorded ? QString::number(cam->MarkOut) : kNoMarkText);
    if (recorded)
        showFileSize(*cam);
    else
        form_.FileSizeEdit->clear();  // no recording, nothing to save

    // A newly loaded recording plays from step 1 without the lock; the box
    // says so too.
    step_ = 1;
    lock_ = false;
    {
        // The box is unchecked with signals blocked, so SkipFramesCheckClick does not run.
        const QSignalBlocker quiet(form_.SkipFramesCheck);
        form_.SkipFramesCheck->setChecked(false);
    }
    // A segment without a recording has no frames to play.
    if (!recorded || form_.CaptureMode == CaptureModes::Idle)
        for (QToolButton *b : {form_.RewindBtn, form_.StepBBut, form_.PlayBackBut, form_.PlayBut,
                               form_.StepFBut, form_.EndBut})
            b->setEnabled(recorded);
    loading_ = false;
}

// ---- Keyboard and full screen ----------------------------------------------

bool PlaybackController::FormKeyDown(QKeyEvent *event, QWidget *receiver) {
    // Returns true when the key ran a command, so it should not reach the control it was meant
    // for.
    const KeyCommand command = CommandForKey(event->key(), event->modifiers());
    if (command == KeyCommand::None)
        return false;
    // A typing command is left to a control that takes its text, so such a key types instead of
    // acting.
    if (IsTypingCommand(command) &&
        takesText(receiver ? receiver : QApplication::focusWidget(), event->text()))
        return false;
    return runCommand(static_cast<int>(command));
}

bool PlaybackController::runCommand(int value) {
    const auto command = static_cast<KeyCommand>(value);
    switch (command) {
        case KeyCommand::SelectCamera1:
        case KeyCommand::SelectCamera2:
        case KeyCommand::SelectCamera3:
        case KeyCommand::SelectCamera4: {
            // The position counts from SelectCamera1: position 3 means slot 2 and the third camera
            // row.
            const int position = value - static_cast<int>(KeyCommand::SelectCamera1) + 1;
            const TSonOfLumoCam *cam = camera::CameraInSlot(position - 1);
            if (cam && cam->Connected)
                if (QTreeWidgetItem *row = window::CameraRowAt(form_.InputGrid, position)) {
                    form_.InputGrid->setCurrentItem(row);
                    form_.InputGrid->setFocus();
                }
            break;
        }
        case KeyCommand::FullScreen:
            OpenFullScreen();
            break;
        case KeyCommand::PlayOrStop:
            // Presses Stop while playing and Play otherwise, each only when enabled.
            clickIfEnabled(Playing() ? static_cast<QAbstractButton *>(form_.StopBut)
                                     : form_.PlayBut);
            break;
        case KeyCommand::Stop:
            clickIfEnabled(form_.StopBut);
            break;
        case KeyCommand::View:
            if (form_.CaptureMode == CaptureModes::Idle)
                clickIfEnabled(form_.VABut);
            break;
        case KeyCommand::MarkIn:
            clickIfEnabled(form_.Markinbut);
            break;
        case KeyCommand::MarkOut:
            clickIfEnabled(form_.Markoutbut);
            break;
        case KeyCommand::MarkAll:
            markAll();
            break;
        case KeyCommand::Trigger:
            clickIfEnabled(form_.TriggerBut);
            break;
        case KeyCommand::Rewind:
            clickIfEnabled(form_.RewindBtn);
            break;
        case KeyCommand::ToEnd:
            clickIfEnabled(form_.EndBut);
            break;
        case KeyCommand::SlowerOrStepBack:
        case KeyCommand::FasterOrStepForward: {
            const bool faster = command == KeyCommand::FasterOrStepForward;
            // While playing these keys change the rate by one, and the box's change handler resets
            // the interval and the pace; while stopped they step a frame.
            if (Playing()) {
                if (form_.Playratespin->isEnabled())
                    form_.Playratespin->setValue(form_.Playratespin->value() + (faster ? 1 : -1));
            } else {
                clickIfEnabled(faster ? form_.StepFBut : form_.StepBBut);
            }
            break;
        }
        case KeyCommand::StopAndArm:
            if (form_.Arm1 && form_.Arm1->isEnabled())
                form_.Arm1->trigger();
            break;
        case KeyCommand::CopyFrame:
            if (form_.CopyFrame)
                form_.CopyFrame();
            break;
        case KeyCommand::None:
            // Not a command, so the key goes on to its receiver.
            return false;
    }
    return true;
}

void PlaybackController::OpenFullScreen() {
    QWidget *window = form_.FullScreenWindow;
    if (!window || !form_.FullScreenImage)
        return;
    // The full-screen window's hooks are set once, the first time it opens.
    if (auto *full = qobject_cast<TFullScreenForm *>(window); full && !fullScreenHooked_) {
        fullScreenHooked_ = true;
        full->forwardKey = [this](QKeyEvent *e) { FormKeyDown(e); };
        full->saveAs = [this] { fullScreenSaveAs(); };
    }
    TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    // The selected camera's picture is shown, with the cross-hair overlay when it is on; without a
    // connected camera the picture is cleared.
    if (cam && cam->Connected)
        form_.FullScreenImage->setPicture(cam->BitmapShared(),
                                          form_.CrossHairOn ? CrossHairOverlay(form_.CrossHairColor)
                                                            : platform::ImageView::Overlay{});
    else
        form_.FullScreenImage->clearPicture();
    // Maximised over the main window's screen, also where no window manager
    // maximises it. Showing it points a running capture thread at it.
    if (const QScreen *screen = form_.screen())
        window->setGeometry(screen->availableGeometry());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    window->show();
    window->raise();
    window->activateWindow();
}

void PlaybackController::fullScreenSaveAs() {
    // With no cameras listed nothing is saved and the window stays hidden.
    if (state::State().CameraCount == 0)
        return;
    clickIfEnabled(form_.findChild<QAbstractButton *>(QStringLiteral("DownloadConvertBut")));
    // The full-screen window is shown again after the save button's click returns.
    if (form_.FullScreenWindow)
        form_.FullScreenWindow->show();
}

bool PlaybackController::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // Only presses and keys are taken; the window's parts are not looked at
    // for any other event (some arrive while the window is being destroyed).
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress &&
        type != QEvent::ShortcutOverride)
        return false;
    // A press in a mark's edit sets its typed flag and still reaches the edit.
    if ((watched == form_.MarkinEdit || watched == form_.Markoutedit) &&
        type == QEvent::MouseButtonPress) {
        if (watched == form_.MarkinEdit)
            MarkinEditClick();
        else
            MarkouteditClick();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only keys for widgets of the main window are taken here; the full-screen window passes its
    // keys on through forwardKey.
    if (!widget || widget->window() != &form_)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Accepting ShortcutOverride makes Qt deliver a command key as a KeyPress instead of firing a
    // menu shortcut, and the command then runs on that KeyPress.
    if (type == QEvent::ShortcutOverride) {
        // The window's commands come before the menus' shortcuts.
        const KeyCommand command = CommandForKey(key->key(), key->modifiers());
        if (command == KeyCommand::None ||
            (IsTypingCommand(command) && takesText(widget, key->text())))
            return false;
        key->accept();
        return true;
    }
    return FormKeyDown(key, widget);
}

}  // namespace playback
