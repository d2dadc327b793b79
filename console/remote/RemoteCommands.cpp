#include "RemoteCommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "RemoteSave.h"
#include "RemoteTrack.h"
#include "acquisition/ImageTriggerController.h"
#include "camera/TarvoClass.h"
#include "cameraui/DeviceFaults.h"
#include "playback/SelectedSegment.h"
#include "saveout/SaveOutController.h"
#include "state/DebugLog.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace remote {

using window::CaptureModes;

// One request in progress.
struct RemoteCommands::Running {
    Request request;
    QJsonValue id;
    ReplyChannel reply;
    std::vector<Note> notes;  // the boxes shown for it
    bool answered = false;
    bool holdsSeams = false;  // its boxes are written down until it is answered
    // arm: answered before its handler returns, once this holds.
    std::function<bool()> readyWhen;
    std::function<QJsonObject()> readyResult;
    // wait: the state, in the words of the Status column.
    QString state;
};

namespace {

QString word(Command c) {
    return CommandWord(c);
}

bool tickedCameraRow(const QTreeWidgetItem *row) {
    return row->checkState(window::NameColumn) == Qt::Checked;
}

// The operator's open dialog, as a refusal names it.
QString dialogDescription(QWidget *modal) {
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        return box->text().left(200);
    if (!modal->windowTitle().isEmpty())
        return modal->windowTitle();
    return modal->objectName();
}

}  // namespace

RemoteCommands::RemoteCommands(window::MainWindowParts &form, saveout::SaveOutController &saveOut,
                               acquisition::ImageTriggerController &imageTrigger,
                               ShellCommands shell, QObject *parent)
    : QObject(parent),
      form_(form),
      saveOut_(saveOut),
      imageTrigger_(imageTrigger),
      shell_(std::move(shell)),
      seams_([this] { return boxTarget(); }, [this] { scheduleCheck(); }) {
    // Every state a request waits for is a row's Status text.
    connect(form_.InputGrid, &QTreeWidget::itemChanged, this, [this] { scheduleCheck(); });
    // While a wait is pending, a box of the console is looked for now and then.
    boxWatch_.setInterval(kBoxWatchMs);
    connect(&boxWatch_, &QTimer::timeout, this, [this] { checkProgress(); });
}

RemoteCommands::~RemoteCommands() = default;

QStringList RemoteCommands::KnownStates() {
    return {QStringLiteral("Offline"),
            QStringLiteral("Connecting..."),
            QStringLiteral("Initialising..."),
            QStringLiteral("Ready"),
            QStringLiteral("VIEW"),
            QStringLiteral("ARM"),
            QStringLiteral("ARMED"),
            QStringLiteral("REC"),
            QStringLiteral("RECORDED"),
            QStringLiteral("NOT TRIGGERED"),
            QStringLiteral("BUSY"),
            QStringLiteral("SAVING"),
            cameraui::kNoBoardStatus,
            cameraui::kNotRespondingStatus};
}

// ---- What the window is doing ---------------------------------------------

ConsoleActivity RemoteCommands::Activity() const {
    ConsoleActivity a;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && qobject_cast<QDialog *>(modal))
        a.dialog = dialogDescription(modal);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (!(*it)->answered) {
            a.runningRequest = word((*it)->request.command);
            break;
        }
    }
    a.handlerFinishing = !handlers_.empty() && a.runningRequest.isEmpty();
    if (form_.CaptureMode == CaptureModes::Arm) {
        const bool ready = form_.TrigImage->property("picture") == QStringLiteral("Good");
        a.waitingForTrigger = ready;
        a.captureBusy = !ready;
    }
    static const QStringList workingStates = {QStringLiteral("BUSY"), QStringLiteral("SAVING"),
                                              QStringLiteral("Connecting..."),
                                              QStringLiteral("Initialising...")};
    for (const QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        if (workingStates.contains(window::RowStatus(row))) {
            a.working = QStringLiteral("%1 reads %2")
                            .arg(row->text(window::NameColumn), window::RowStatus(row));
            break;
        }
    }
    if (a.working.isEmpty() && modal && a.dialog.isEmpty())
        a.working = dialogDescription(modal);  // a progress window
    if (a.working.isEmpty() && QApplication::overrideCursor())
        a.working = QStringLiteral("a command is running");
    return a;
}

ConsoleStatus RemoteCommands::Status() const {
    ConsoleStatus s;
    s.mode = ModeWord(static_cast<int>(form_.CaptureMode));
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        CameraStatus c;
        c.position = window::RowPosition(row);
        c.name = row->text(window::NameColumn);
        c.state = window::RowStatus(row);
        const int slot = window::RowSlot(row);
        if (slot == camera::CurrentCamera())
            s.selected = c.position;
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
        c.connected = cam && cam->Connected;
        if (c.connected) {
            c.frameRate = cam->FrameRate;
            c.shutter = cam->Shutter;
            c.width = cam->ImageWidth;
            c.height = cam->ImageHeight;
            c.segment = form_.MemSegCB->currentIndex() + 1;
            if (const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
                seg && seg->Recorded != 0) {
                c.recorded = true;
                c.saved = seg->Recorded == 2;
                c.firstFrame = seg->FirstFrame;
                c.lastFrame = seg->LastFrame;
                c.markIn = seg->MarkIn;
                c.markOut = seg->MarkOut;
                c.currentFrame = cam->CurrentFrame;
                c.tracks = TrackStatusOf(form_, c.position);
            }
        }
        s.cameras.push_back(c);
    }
    return s;
}

// ---- Requests ---------------------------------------------------------------

void RemoteCommands::Handle(const QByteArray &line, const ReplyChannel &reply) {
    ParsedRequest parsed = ParseRequestLine(line);
    auto r = std::make_shared<Running>();
    r->id = parsed.id;
    r->reply = reply;
    if (!parsed.request) {
        answer(*r, ErrorObject(parsed.error));
        return;
    }
    r->request = *parsed.request;
    dispatch(r);
}

void RemoteCommands::dispatch(const RunningPtr &r) {
    if (!r->reply.Open())
        return;  // the client has gone
    const AdmissionDecision decision = Admit(r->request.command, Activity());
    switch (decision.admission) {
        case Admission::Refuse:
            answer(*r, ErrorObject(decision.reason));
            return;
        case Admission::Defer:
            deferred_.push_back(r);
            return;
        case Admission::Run:
            break;
    }
    switch (r->request.command) {
        case Command::Status:
            answer(*r, StatusObject(Status()));
            return;
        case Command::Wait:
            startWait(r);
            return;
        default:
            runHandler(r);
            return;
    }
}

void RemoteCommands::runHandler(const RunningPtr &r) {
    state::LogIfOn(QStringLiteral("Remote command: ") + word(r->request.command));
    handlers_.push_back(r);
    seams_.Hold();
    r->holdsSeams = true;
    const Outcome outcome = execute(*r);
    // Requests run in the window's loops nest strictly: this one is last.
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), r), handlers_.end());
    if (!r->answered)
        answer(*r, ReplyAfterHandler(outcome.result, r->notes, outcome.failure));
    if (!deferred_.empty())
        QTimer::singleShot(0, this, [this] { flushDeferred(); });
    scheduleCheck();
}

void RemoteCommands::flushDeferred() {
    // One at a time, in order, each from the event loop: one that runs long
    // (an arm waiting for its trigger) does not hold back the others.
    if (deferred_.empty())
        return;
    const RunningPtr next = deferred_.front();
    deferred_.erase(deferred_.begin());
    dispatch(next);
    if (!deferred_.empty() && deferred_.back() == next) {
        // Deferred again: it waits, first in line, for the next handler to end.
        deferred_.pop_back();
        deferred_.insert(deferred_.begin(), next);
        return;
    }
    if (!deferred_.empty())
        QTimer::singleShot(0, this, [this] { flushDeferred(); });
}

void RemoteCommands::answer(Running &r, QJsonObject reply) {
    if (r.answered)
        return;
    r.answered = true;
    // From here on the console shows its boxes (an answered arm goes on
    // waiting for the trigger: what comes then is the operator's to see).
    if (r.holdsSeams) {
        r.holdsSeams = false;
        seams_.Release();
    }
    // Boxes that belonged to no request go with the next reply.
    const std::vector<Note> unclaimed = seams_.TakeUnclaimed();
    if (!unclaimed.empty()) {
        QJsonArray earlier;
        for (const Note &n : unclaimed)
            earlier.append(n.text);
        reply.insert(QStringLiteral("earlier_messages"), earlier);
    }
    if (reply.contains(QStringLiteral("error")))
        state::LogIfOn(QStringLiteral("Remote request refused: ") +
                       reply.value(QStringLiteral("error")).toString());
    r.reply.Send(ReplyLine(reply, r.id));
}

std::optional<BoxSeams::Target> RemoteCommands::boxTarget() {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
        if (!(*it)->answered)
            return BoxSeams::Target{&(*it)->notes, (*it)->request.yes};
    return std::nullopt;
}

// ---- Waiting ------------------------------------------------------------------

bool RemoteCommands::allRowsRead(const QString &state, bool tickedOnly) const {
    bool any = false;
    for (const QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        if (tickedOnly && !tickedCameraRow(row))
            continue;
        any = true;
        if (window::RowStatus(row).compare(state, Qt::CaseInsensitive) != 0)
            return false;
    }
    return any;
}

QString RemoteCommands::rowStates(bool tickedOnly) const {
    QStringList states;
    for (const QTreeWidgetItem *row : window::CameraRows(form_.InputGrid))
        if (!tickedOnly || tickedCameraRow(row))
            states << QStringLiteral("%1 reads %2")
                          .arg(row->text(window::NameColumn), window::RowStatus(row));
    return states.isEmpty() ? QStringLiteral("no camera is listed") : states.join(u", ");
}

void RemoteCommands::startWait(const RunningPtr &r) {
    const QStringList known = KnownStates();
    const auto it = std::find_if(known.begin(), known.end(), [&](const QString &k) {
        return k.compare(r->request.text, Qt::CaseInsensitive) == 0;
    });
    if (it == known.end()) {
        answer(*r,
               ErrorObject(QStringLiteral("\"%1\" is no state a camera shows; the states are %2")
                               .arg(r->request.text, known.join(QStringLiteral(", ")))));
        return;
    }
    r->state = *it;
    bool ticked = false;
    for (const QTreeWidgetItem *row : window::CameraRows(form_.InputGrid))
        ticked = ticked || tickedCameraRow(row);
    if (!ticked) {
        answer(*r, ErrorObject(QStringLiteral("no camera row is ticked, so there is nothing to "
                                              "wait for")));
        return;
    }
    waits_.push_back(r);
    if (!boxWatch_.isActive())
        boxWatch_.start();
    const std::weak_ptr<Running> weak = r;
    QTimer::singleShot(static_cast<int>(r->request.seconds * 1000), this, [this, weak] {
        const RunningPtr w = weak.lock();
        if (!w || w->answered)
            return;
        answer(*w, ReplyAfterHandler(
                       {}, w->notes,
                       QStringLiteral("Timed out after %1 s: not every ticked camera reads %2 (%3)")
                           .arg(w->request.seconds)
                           .arg(w->state, rowStates(true))));
        scheduleCheck();  // drops it
    });
    scheduleCheck();
}

void RemoteCommands::scheduleCheck() {
    if (checkScheduled_)
        return;
    checkScheduled_ = true;
    QTimer::singleShot(0, this, [this] { checkProgress(); });
}

void RemoteCommands::checkProgress() {
    checkScheduled_ = false;
    // A box on the screen holds the window's loops (arming, the wait for
    // the end of capture) until someone answers it: a wait cannot end well.
    QString openBox;
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        openBox = box->text();
    for (const RunningPtr &h : std::vector<RunningPtr>(handlers_)) {
        if (!h->answered && h->readyWhen && h->readyWhen())
            answer(*h, ReplyAfterHandler(h->readyResult(), h->notes, {}));
    }
    for (const RunningPtr &w : std::vector<RunningPtr>(waits_)) {
        if (w->answered)
            continue;
        if (!w->reply.Open()) {
            w->answered = true;  // its client has gone
        } else if (!openBox.isEmpty()) {
            answer(*w, ErrorObject(QStringLiteral("The console shows a message and waits for it "
                                                  "to be answered at the console: \"%1\"")
                                       .arg(openBox)));
        } else if (allRowsRead(w->state, true)) {
            QJsonObject result = StatusObject(Status());
            result.insert(QStringLiteral("state"), w->state);
            answer(*w, ReplyAfterHandler(result, w->notes, {}));
        }
    }
    waits_.erase(std::remove_if(waits_.begin(), waits_.end(),
                                [](const RunningPtr &w) { return w->answered; }),
                 waits_.end());
    if (waits_.empty())
        boxWatch_.stop();
}

// ---- The commands ---------------------------------------------------------------

QJsonObject RemoteCommands::modeResult() const {
    QJsonObject o;
    o.insert(QStringLiteral("mode"), ModeWord(static_cast<int>(form_.CaptureMode)));
    return o;
}

RemoteCommands::Outcome RemoteCommands::execute(Running &r) {
    const Request &q = r.request;
    switch (q.command) {
        case Command::View:
            return view();
        case Command::Arm:
            return arm(r);
        case Command::Trigger:
            return trigger();
        case Command::Stop:
            return stop();
        case Command::Connect:
        case Command::Recover:
            return connectCameras(q.command == Command::Recover);
        case Command::Select:
            return select(q.number);
        case Command::Frame:
            return frame(q.number);
        case Command::Set:
            return set(q);
        case Command::Save: {
            const SaveReport report = RunRemoteSave(form_, saveOut_, q.save, comment_);
            return {report.result, report.failure};
        }
        case Command::Quit:
            return quit();
        case Command::Track: {
            const TrackReport report = RunRemoteTrack(form_, q.track);
            return {report.result, report.failure};
        }
        case Command::Status:
        case Command::Wait:
            break;
    }
    return {{}, QStringLiteral("not a command that runs a handler")};
}

RemoteCommands::Outcome RemoteCommands::view() {
    if (window::CameraRows(form_.InputGrid).empty())
        return {{}, QStringLiteral("no camera is listed; connect first")};
    if (form_.CaptureMode == CaptureModes::View)
        return {modeResult(), {}};
    // From ARM the way to VIEW is Stop, then View/Arm.
    if (form_.CaptureMode == CaptureModes::Arm)
        form_.StopBut->click();
    form_.View2->trigger();
    if (form_.CaptureMode != CaptureModes::View)
        return {{}, QStringLiteral("the console did not enter VIEW (%1)").arg(rowStates(false))};
    return {modeResult(), {}};
}

RemoteCommands::Outcome RemoteCommands::arm(Running &r) {
    if (window::CameraRows(form_.InputGrid).empty())
        return {{}, QStringLiteral("no camera is listed; connect first")};
    const auto armedResult = [this] {
        QJsonObject o = modeResult();
        o.insert(QStringLiteral("state"), QStringLiteral("ARMED"));
        return o;
    };
    if (Activity().waitingForTrigger)
        return {armedResult(), {}};
    r.readyWhen = [this] {
        return form_.CaptureMode == CaptureModes::Arm &&
               form_.TrigImage->property("picture") == QStringLiteral("Good") &&
               allRowsRead(QStringLiteral("ARMED"), false);
    };
    r.readyResult = armedResult;
    // Control > Arm: Stop, then arm from VIEW. The handler returns when the
    // recording has ended (or arming failed); the answer comes before.
    form_.Arm1->trigger();
    if (allRowsRead(QStringLiteral("RECORDED"), false)) {
        QJsonObject o = modeResult();
        o.insert(QStringLiteral("state"), QStringLiteral("RECORDED"));
        return {o, {}};
    }
    return {
        {},
        QStringLiteral("arming ended before the cameras were armed (%1)").arg(rowStates(false))};
}

RemoteCommands::Outcome RemoteCommands::trigger() {
    if (window::CameraRows(form_.InputGrid).empty())
        return {{}, QStringLiteral("no camera is listed; connect first")};
    if (!form_.TriggerBut->isEnabled())
        return {{},
                QStringLiteral("Trigger is not available now: the cameras are not ready to be "
                               "triggered")};
    const bool armed = form_.CaptureMode == CaptureModes::Arm;
    form_.TriggerBut->click();
    QJsonObject o = modeResult();
    o.insert(QStringLiteral("triggered"), armed);
    if (!armed)
        if (const camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera()))
            o.insert(QStringLiteral("current_frame"), cam->CurrentFrame);
    return {o, {}};
}

RemoteCommands::Outcome RemoteCommands::stop() {
    if (!form_.StopBut->isEnabled())
        return {{}, QStringLiteral("Stop is not available now")};
    form_.StopBut->click();
    if (form_.CaptureMode != CaptureModes::Idle)
        return {{}, QStringLiteral("the cameras did not stop (%1)").arg(rowStates(false))};
    return {modeResult(), {}};
}

RemoteCommands::Outcome RemoteCommands::connectCameras(bool recover) {
    if (!form_.ConnectBut->isEnabled() || !shell_.connectCameras)
        return {{}, QStringLiteral("Connect is not available now")};
    shell_.connectCameras(recover);
    if (window::CameraRows(form_.InputGrid).empty())
        return {{}, QStringLiteral("no camera was connected")};
    return {StatusObject(Status()), {}};
}

RemoteCommands::Outcome RemoteCommands::select(int position) {
    QTreeWidgetItem *row = window::CameraRowAt(form_.InputGrid, position);
    const camera::TSonOfLumoCam *cam = row ? camera::CameraInSlot(position - 1) : nullptr;
    if (!cam || !cam->Connected)
        return {{}, QStringLiteral("no camera is connected in position %1").arg(position)};
    form_.InputGrid->setCurrentItem(row);
    if (camera::CurrentCamera() != position - 1)
        return {{},
                QStringLiteral("the camera in position %1 could not be selected").arg(position)};
    QJsonObject o = modeResult();
    o.insert(QStringLiteral("selected"), position);
    return {o, {}};
}

RemoteCommands::Outcome RemoteCommands::frame(std::int32_t n) {
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    if (!window::IsCameraRow(form_.InputGrid->currentItem()) || !cam || !cam->Connected)
        return {{}, QStringLiteral("no connected camera is selected")};
    if (form_.CaptureMode != CaptureModes::Idle)
        return {{}, QStringLiteral("frames are shown with the cameras stopped; press stop first")};
    const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
    if (!seg || seg->Recorded == 0)
        return {{},
                QStringLiteral("memory segment %1 of the selected camera holds no recording")
                    .arg(form_.MemSegCB->currentIndex() + 1)};
    if (n < seg->FirstFrame || n > seg->LastFrame)
        return {{},
                QStringLiteral("Frame number out of range. The recording runs from %1 to %2.")
                    .arg(seg->FirstFrame)
                    .arg(seg->LastFrame)};
    if (!form_.SetSliderFrame)
        return {{}, QStringLiteral("the frame slider is missing, so no frame can be chosen")};
    // The slider's frame change shows the frame, as for every step and jump.
    form_.SetSliderFrame(n);
    if (cam->CurrentFrame != n)
        return {{},
                QStringLiteral("frame %1 was not shown; the current frame is %2")
                    .arg(n)
                    .arg(cam->CurrentFrame)};
    QJsonObject o = modeResult();
    o.insert(QStringLiteral("current_frame"), n);
    return {o, {}};
}

RemoteCommands::Outcome RemoteCommands::set(const Request &q) {
    if (q.setting == Setting::ImageTrigger)
        return setImageTrigger(q.imageTrigger);
    if (q.setting == Setting::Comment) {
        comment_ = q.text;
        QJsonObject o;
        o.insert(QStringLiteral("comment"), comment_);
        return {o, {}};
    }
    QComboBox *list = q.setting == Setting::FrameRate ? form_.FrameRateCombo
                      : q.setting == Setting::Shutter ? form_.ShutterCombo
                                                      : form_.MemSegCB;
    const QString what = q.setting == Setting::FrameRate ? QStringLiteral("frame rate")
                         : q.setting == Setting::Shutter ? QStringLiteral("shutter")
                                                         : QStringLiteral("memory segment");
    const QString entry = q.setting == Setting::Shutter ? QStringLiteral("1/%1").arg(q.number)
                                                        : QString::number(q.number);
    const int index = q.setting == Setting::Segment
                          ? (q.number <= list->count() ? q.number - 1 : -1)
                          : list->findText(entry);
    if (index < 0) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << (q.setting == Setting::Segment ? QString::number(i + 1) : list->itemText(i));
        if (q.setting == Setting::Shutter)
            entries.removeIf([](const QString &e) { return !e.startsWith(QStringLiteral("1/")); });
        return {{},
                QStringLiteral("the %1 %2 is not in its list (%3)")
                    .arg(what, entry,
                         entries.isEmpty() ? QStringLiteral("empty") : entries.join(u' '))};
    }
    if (!list->isEnabled())
        return {{}, QStringLiteral("the %1 cannot be changed now").arg(what)};
    // The operator's choice of the entry: the list runs its handlers.
    list->setCurrentIndex(index);
    emit list->activated(index);

    const camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    QJsonObject o = modeResult();
    switch (q.setting) {
        case Setting::FrameRate:
            if (!cam || cam->FrameRate != q.number)
                return {{}, QStringLiteral("the frame rate was not changed to %1").arg(q.number)};
            o.insert(QStringLiteral("frame_rate"), cam->FrameRate);
            o.insert(QStringLiteral("shutter"), cam->Shutter);
            break;
        case Setting::Shutter:
            if (!cam || cam->Shutter != q.number)
                return {{},
                        QStringLiteral("the shutter is 1/%1, not 1/%2: the exposure never "
                                       "exceeds one frame period at %3 frames per second")
                            .arg(cam ? cam->Shutter : 0)
                            .arg(q.number)
                            .arg(cam ? cam->FrameRate : 0)};
            o.insert(QStringLiteral("shutter"), cam->Shutter);
            break;
        case Setting::Segment:
            if (form_.MemSegCB->currentIndex() != index)
                return {{}, QStringLiteral("memory segment %1 was not chosen").arg(q.number)};
            o.insert(QStringLiteral("segment"), q.number);
            break;
        case Setting::Comment:
        case Setting::ImageTrigger:
            break;
    }
    return {o, {}};
}

// The settings of the "Image Trigger..." dialog, changed where the request
// gives them, through the controller the dialog's OK uses.
RemoteCommands::Outcome RemoteCommands::setImageTrigger(const ImageTriggerArguments &given) {
    acquisition::ImageTriggerSettings s = imageTrigger_.Current();
    s.On = given.on;
    if (given.region) {
        s.Left = (*given.region)[0];
        s.Top = (*given.region)[1];
        s.Right = (*given.region)[2];
        s.Bottom = (*given.region)[3];
    }
    s.Level = given.level.value_or(s.Level);
    s.Area = given.area.value_or(s.Area);
    if (const std::optional<QString> error = imageTrigger_.Apply(s))
        return {{}, *error};
    const acquisition::ImageTriggerSettings now = imageTrigger_.Current();
    QJsonObject trigger;
    trigger.insert(QStringLiteral("on"), now.On);
    trigger.insert(QStringLiteral("region"), QJsonArray{now.Left, now.Top, now.Right, now.Bottom});
    trigger.insert(QStringLiteral("level"), now.Level);
    trigger.insert(QStringLiteral("area"), now.Area);
    QJsonObject o = modeResult();
    o.insert(QStringLiteral("image_trigger"), trigger);
    return {o, {}};
}

RemoteCommands::Outcome RemoteCommands::quit() {
    if (!shell_.closeWindow)
        return {{}, QStringLiteral("the console cannot be closed from here")};
    if (!shell_.closeWindow())
        return {{}, QStringLiteral("the console did not close")};
    QJsonObject o;
    o.insert(QStringLiteral("closed"), true);
    return {o, {}};
}

}  // namespace remote
