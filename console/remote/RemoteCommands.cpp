/*
 * Runs remote requests inside the console's window. Handle parses a line, starts its time limit
 * and dispatches it; dispatch asks Admit, given the window's current activity, whether to run,
 * defer or refuse it. A running handler sits on handlers_ while seams_ writes its boxes into its
 * notes; an arm or a trigger can be answered before or after its handler returns, through
 * readyWhen, readyResult and failure. Deferred requests wait in deferred_, and waits and followed
 * triggers in pending_. checkProgress answers what has become ready and schedules flushDeferred;
 * answer sends at most one reply per request.
 */
#include "RemoteCommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "RemoteSave.h"
#include "RemoteSettings.h"
#include "RemoteTrack.h"
#include "acquisition/ArmArithmetic.h"
#include "acquisition/ImageTriggerController.h"
#include "camera/FrameNumbering.h"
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
    // Set by the first reply, or when the client turns out to be gone; every list skips answered
    // requests and then drops them.
    bool answered = false;
    bool holdsSeams = false;  // its boxes are written down until it is answered
    qint64 limitMs = 0;       // its time limit; 0: none of its own
    QString waitsFor;         // deferred: what is in its way
    // arm: answered before its handler returns, once this holds. trigger
    // (follows): answered after its handler returned, once this holds, or
    // with the failure once that is not empty.
    std::function<bool()> readyWhen;
    std::function<QJsonObject()> readyResult;
    std::function<QString()> failure;
    bool follows = false;
    // Dialogs the request fills in with its own values.
    std::function<std::optional<int>(QDialog &)> fill;
    // wait: the state, in the words of the Status column.
    QString state;
    // Its time limit and a wait's timeout: gone with the request, so that
    // answered requests leave no timers behind.
    std::vector<QPointer<QTimer>> deadlines;

    // QPointer skips any timer that is already gone before its deletion is queued.
    ~Running() {
        for (const QPointer<QTimer> &t : deadlines)
            if (t)
                t->deleteLater();  // it may be the one whose timeout ends this
    }
};

// Each timer is owned by this object and listed on the request. The callback holds only a weak
// pointer, so the timer does not keep the request alive, and a request already dropped everywhere
// gets no callback.
void RemoteCommands::startDeadline(const RunningPtr &r, std::chrono::milliseconds ms,
                                   std::function<void(const RunningPtr &)> then) {
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    const std::weak_ptr<Running> weak = r;
    connect(timer, &QTimer::timeout, this, [weak, then = std::move(then)] {
        if (const RunningPtr late = weak.lock())
            then(late);
    });
    r->deadlines.push_back(timer);
    timer->start(ms);
}

namespace {

QString word(Command c) {
    return CommandWord(c);
}

bool tickedCameraRow(const QTreeWidgetItem *row) {
    return row->checkState(window::NameColumn) == Qt::Checked;
}

// A camera in either fault state takes no part in a wait, unless the wait is for that very state
// (see consideredRows).
bool faultState(const QString &status) {
    return status == cameraui::kNotRespondingStatus || status == cameraui::kNoBoardStatus;
}

// The operator's open dialog, as a refusal names it.
QString dialogDescription(QWidget *modal) {
    // A message box is named by its text, cut to 200 characters.
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        return box->text().left(200);
    if (!modal->windowTitle().isEmpty())
        return modal->windowTitle();
    return modal->objectName();
}

// The Cancel Save button of the progress window of a save that runs.
QPushButton *cancelSaveButton() {
    // Only a visible, enabled button with this object name in the active modal window counts, so a
    // save is seen as running only while Cancel Save can be clicked.
    QWidget *modal = QApplication::activeModalWidget();
    auto *button =
        modal ? modal->findChild<QPushButton *>(QStringLiteral("CancelSaveBtn")) : nullptr;
    return button && button->isVisible() && button->isEnabled() ? button : nullptr;
}

template <typename T>
void eraseFrom(std::vector<T> &list, const T &item) {
    // Every copy of the item is removed, not only the first.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// seams_ finds a box's request through boxTarget, and schedules a check after each box is written
// down.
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
    // While requests are pending, the console is looked at now and then: a
    // box it shows, a handler in their way that has ended.
    watch_.setInterval(kWatchMs);
    // The timer is started and stopped by watch(), only while requests are pending or deferred.
    connect(&watch_, &QTimer::timeout, this, [this] { checkProgress(); });
}

RemoteCommands::~RemoteCommands() = default;

QStringList RemoteCommands::KnownStates() {
    // These are the states a wait may name; startWait matches them ignoring case and then uses the
    // spelling given here.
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
    // Only a modal QDialog counts as an operator's dialog; any other modal widget is treated
    // further down as a progress window.
    if (modal && qobject_cast<QDialog *>(modal))
        a.dialog = dialogDescription(modal);
    // The newest unanswered handler is named, since handlers nest and the one pushed last runs
    // innermost.
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (!(*it)->answered) {
            a.runningRequest = word((*it)->request.command);
            break;
        }
    }
    // Handlers remain but none is unanswered: each has replied and is only returning from its
    // loop.
    a.handlerFinishing = !handlers_.empty() && a.runningRequest.isEmpty();
    if (form_.CaptureMode == CaptureModes::Arm) {
        // In ARM mode the trigger image decides: a picture of Good means armed and waiting for the
        // trigger; anything else means still arming or ending a capture.
        const bool ready = form_.TrigImage->property("picture") == QStringLiteral("Good");
        a.waitingForTrigger = ready;
        a.captureBusy = !ready;
    }
    // Auto Run connects the cameras and then arms them from the event
    // queue: a request in between would run inside its steps.
    const bool autoRunOn = state::Lumoreg().ARUN;
    // Auto Run counts while its timer runs, while the cameras connect with ARUN set, or while an
    // arm is pending and the mode is not ARM yet.
    a.autoRun = (form_.Autopilottimer && form_.Autopilottimer->isActive()) ||
                (form_.Connecting && autoRunOn) ||
                (form_.AutoRunArmPending && form_.CaptureMode != CaptureModes::Arm);
    a.saving = cancelSaveButton() != nullptr;
    static const QStringList workingStates = {QStringLiteral("BUSY"), QStringLiteral("SAVING"),
                                              QStringLiteral("Connecting..."),
                                              QStringLiteral("Initialising...")};
    // The first row in a working state is reported, with Ready as the state that ends it.
    for (const QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        if (workingStates.contains(window::RowStatus(row))) {
            a.working = QStringLiteral("%1 reads %2")
                            .arg(row->text(window::NameColumn), window::RowStatus(row));
            a.workingUntil = QStringLiteral("Ready");
            break;
        }
    }
    // The fallbacks are tried in order (the connecting flag, then an unclassified modal window,
    // then a busy cursor), and only the first one found is reported.
    if (a.working.isEmpty() && form_.Connecting) {
        a.working = QStringLiteral("the cameras are connecting");
        a.workingUntil = QStringLiteral("Ready");
    }
    if (a.working.isEmpty() && modal && a.dialog.isEmpty())
        a.working = dialogDescription(modal);  // a progress window
    if (a.working.isEmpty() && QApplication::overrideCursor())
        a.working = QStringLiteral("a command is running");
    return a;
}

// Frame rate, size and segment are reported only for connected cameras. Recording fields appear
// only when the selected segment's Recorded is not 0, and saved is true when it is 2. The segment
// number is the list index plus one.
ConsoleStatus RemoteCommands::Status() const {
    ConsoleStatus s;
    s.mode = ModeWord(static_cast<int>(form_.CaptureMode));
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        CameraStatus c;
        c.position = window::RowPosition(row);
        c.name = row->text(window::NameColumn);
        c.state = window::RowStatus(row);
        const int slot = window::RowSlot(row);
        // The row whose slot is the current camera gives the selected position.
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
    // A line that does not parse is answered at once with its error and the id the parser found,
    // and it gets no time limit.
    ParsedRequest parsed = ParseRequestLine(line);
    auto r = std::make_shared<Running>();
    r->id = parsed.id;
    r->reply = reply;
    if (!parsed.request) {
        answer(*r, ErrorObject(parsed.error));
        return;
    }
    r->request = *parsed.request;
    // The time limit starts before admission, so time spent deferred counts against it.
    startTimeLimit(r);
    dispatch(r);
}

void RemoteCommands::dispatch(const RunningPtr &r) {
    // A closed reply channel means the client has left: the request is marked answered and dropped
    // without a reply.
    if (!r->reply.Open()) {
        r->answered = true;  // the client has gone
        eraseFrom(deferred_, r);
        return;
    }
    const ConsoleActivity activity = Activity();
    const AdmissionDecision decision = Admit(r->request.command, activity);
    switch (decision.admission) {
        case Admission::Refuse:
            eraseFrom(deferred_, r);
            answer(*r, ErrorObject(decision.reason));
            return;
        case Admission::Defer:
            r->waitsFor = decision.reason;
            // Stop and quit end a save the way the operator does: Cancel Save.
            if ((r->request.command == Command::Stop || r->request.command == Command::Quit) &&
                activity.saving)
                cancelSave();
            // A request dispatched again from flushDeferred is already on the list; it keeps its
            // place instead of being added twice.
            if (std::find(deferred_.begin(), deferred_.end(), r) == deferred_.end())
                deferred_.push_back(r);
            watch();
            return;
        case Admission::Run:
            break;
    }
    eraseFrom(deferred_, r);
    // Status and segments are answered here and now, a wait is handed to pending_, and every other
    // command runs its handler.
    switch (r->request.command) {
        case Command::Status:
            answer(*r, StatusObject(Status()));
            return;
        case Command::Segments:
            answer(*r, SegmentsReply(form_, r->request.number));
            return;
        case Command::Wait:
            startWait(r);
            return;
        default:
            runHandler(r);
            return;
    }
}

// The handler runs synchronously and may spin the window's event loop for a long time; requests
// that arrive meanwhile can run handlers nested inside it.
void RemoteCommands::runHandler(const RunningPtr &r) {
    state::LogIfOn(QStringLiteral("Remote command: ") + word(r->request.command));
    // The request is pushed before the seams are held, so boxTarget already finds it for the first
    // box.
    handlers_.push_back(r);
    seams_.Hold();
    r->holdsSeams = true;
    const Outcome outcome = execute(*r);
    // Requests run in the window's loops nest strictly: this one is last.
    eraseFrom(handlers_, r);
    // A handler not answered early is answered now from its outcome and notes. The exception is a
    // following trigger that succeeded with no refusing note: it goes to pending_ and is answered
    // when the recording appears or fails.
    if (!r->answered) {
        const bool refused = std::any_of(r->notes.begin(), r->notes.end(), RefusesRequest);
        if (r->follows && outcome.failure.isEmpty() && !refused) {
            // What the console shows from here on is the operator's.
            releaseSeams(*r);
            follow(r);
        } else {
            answer(*r, ReplyAfterHandler(outcome.result, r->notes, outcome.failure));
        }
    } else if (!outcome.failure.isEmpty()) {
        state::LogIfOn(QStringLiteral("Remote command %1 ended after its reply: %2")
                           .arg(word(r->request.command), outcome.failure));
    }
    // Something in the way of a deferred request may just have ended, so a check is scheduled.
    scheduleCheck();
}

void RemoteCommands::flushDeferred() {
    flushScheduled_ = false;
    // One at a time, in order of arrival, each once nothing is in its way
    // any more; one that would now be refused is told so at once.
    const ConsoleActivity activity = Activity();
    // Activity is read once per pass, and the list is copied because dispatch changes deferred_.
    // After one dispatch the window's state may differ, so the loop stops and the next check
    // handles the rest.
    for (const RunningPtr &d : std::vector<RunningPtr>(deferred_)) {
        if (d->answered)
            continue;
        const Admission now = Admit(d->request.command, activity).admission;
        // A request still deferred waits on. One that would now run or be refused, or whose client
        // has gone, is dispatched, which runs, refuses or drops it.
        if (now == Admission::Defer && d->reply.Open())
            continue;
        dispatch(d);
        break;
    }
    deferred_.erase(std::remove_if(deferred_.begin(), deferred_.end(),
                                   [](const RunningPtr &d) { return d->answered; }),
                    deferred_.end());
    watch();
}

void RemoteCommands::answer(Running &r, QJsonObject reply) {
    if (r.answered)
        return;
    r.answered = true;
    // From here on the console shows its boxes (an answered arm goes on
    // waiting for the trigger: what comes then is the operator's to see).
    releaseSeams(r);
    // Boxes that belonged to no request go with the next reply.
    const std::vector<Note> unclaimed = seams_.TakeUnclaimed();
    // Unclaimed notes are added to the reply as texts only; their kinds are not sent.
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

void RemoteCommands::releaseSeams(Running &r) {
    if (r.holdsSeams) {
        r.holdsSeams = false;
        seams_.Release();
    }
}

// A box goes to the newest unanswered handler, together with its yes flag and its fill; with none
// unanswered it goes to the unclaimed list.
std::optional<BoxSeams::Target> RemoteCommands::boxTarget() {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
        if (!(*it)->answered)
            return BoxSeams::Target{&(*it)->notes, (*it)->request.yes, (*it)->fill};
    return std::nullopt;
}

// Returns whether a Cancel Save button was found and clicked.
bool RemoteCommands::cancelSave() {
    QPushButton *button = cancelSaveButton();
    if (!button)
        return false;
    state::LogIfOn(QStringLiteral("Remote request cancels the save"));
    button->click();
    return true;
}

// ---- Time limits --------------------------------------------------------------

LimitFacts RemoteCommands::limitFacts(const Request &q) const {
    LimitFacts facts;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    const camera::SegmentRecord *seg =
        cam && cam->Connected ? playback::SelectedSegment(form_, *cam) : nullptr;
    // The rate falls back to 1 frame per second when there is no camera or its rate is not
    // positive, so the division below never divides by zero.
    const double rate = cam && cam->FrameRate > 0 ? cam->FrameRate : 1.0;
    switch (q.command) {
        case Command::Arm:
            if (seg) {
                // Arming's pre-trigger time comes from the segment's buffer count and the trigger
                // position chosen in the combo box.
                const int n = camera::SegmentBuffers(*seg);
                const int d = acquisition::PostTriggerCount(form_.TRiggerCombo->currentIndex(), n,
                                                            state::Lumoreg().TOFF);
                facts.preTriggerSeconds = acquisition::PreTriggerTimeMs(n, d, rate) / 1000.0;
            }
            break;
        case Command::Trigger:
            // The post-trigger time is the grabber delay in frames divided by the rate: 500 frames
            // at 250 fps give 2 s.
            if (seg)
                facts.postTriggerSeconds = seg->GrabberDelay / rate;
            break;
        case Command::Save:
            facts.saveFrames = FramesToSave(form_, q.save);
            break;
        case Command::Track:
            facts.trackWork = TrackWork(form_, q.track);
            break;
        default:
            break;
    }
    return facts;
}

void RemoteCommands::startTimeLimit(const RunningPtr &r) {
    const qint64 limit = TimeLimitMs(r->request, limitFacts(r->request));
    // A limit of zero or less means the request has no time limit of its own.
    if (limit <= 0)
        return;
    // The limit is scaled by limitScale_ and rounded, and is at least 1 ms: 2000 ms at a scale of
    // 0.001 gives 2 ms.
    r->limitMs = std::max<qint64>(1, static_cast<qint64>(std::llround(limit * limitScale_)));
    startDeadline(r, std::chrono::milliseconds(r->limitMs),
                  [this](const RunningPtr &late) { timeLimitPassed(late); });
}

void RemoteCommands::timeLimitPassed(const RunningPtr &r) {
    if (r->answered)
        return;
    const QString what = word(r->request.command);
    const double seconds = r->limitMs / 1000.0;
    // A request still deferred never ran, so the reply says what it waited for and asks for it to
    // be sent again.
    if (std::find(deferred_.begin(), deferred_.end(), r) != deferred_.end()) {
        eraseFrom(deferred_, r);
        answer(*r, ErrorObject(QStringLiteral("\"%1\" was not run: after %2 s the console was "
                                              "still busy with %3; send it again later")
                                   .arg(what)
                                   .arg(seconds)
                                   .arg(r->waitsFor)));
        return;
    }
    // running means the handler is still on handlers_; only then is a save or a tracking
    // cancelled, or the reply says the work goes on.
    const bool running = std::find(handlers_.begin(), handlers_.end(), r) != handlers_.end();
    QString text = QStringLiteral("\"%1\" did not finish within %2 s (%3)")
                       .arg(what)
                       .arg(seconds)
                       .arg(rowStates(false));
    if (running && r->request.command == Command::Save && cancelSave())
        text += QStringLiteral("; the save was cancelled");
    else if (running && r->request.command == Command::Track && CancelTracking(form_))
        text += QStringLiteral("; the tracking was cancelled, what was tracked is kept");
    else if (running)
        text += QStringLiteral("; the console goes on with it and takes requests again");
    // The notes gathered so far go with the reply. A handler that is still running ends later, and
    // runHandler only logs its failure.
    answer(*r, ReplyAfterHandler({}, r->notes, text));
    scheduleCheck();
}

// ---- Waiting ------------------------------------------------------------------

std::vector<QTreeWidgetItem *> RemoteCommands::consideredRows(const QString &state,
                                                              bool tickedOnly) const {
    std::vector<QTreeWidgetItem *> rows;
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        if (tickedOnly && !tickedCameraRow(row))
            continue;
        // A camera that does not answer takes no part in arming or recording.
        const QString status = window::RowStatus(row);
        // Waiting for ARMED skips a row in a fault state, while waiting for that fault state
        // itself includes the row.
        if (faultState(status) && status.compare(state, Qt::CaseInsensitive) != 0)
            continue;
        rows.push_back(row);
    }
    return rows;
}

bool RemoteCommands::allRowsRead(const QString &state, bool tickedOnly) const {
    const std::vector<QTreeWidgetItem *> rows = consideredRows(state, tickedOnly);
    // An empty set never counts as all rows reading the state, so a wait with no rows to consider
    // does not end at once.
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](const QTreeWidgetItem *row) {
        return window::RowStatus(row).compare(state, Qt::CaseInsensitive) == 0;
    });
}

bool RemoteCommands::anyRowReads(const QString &state) const {
    const auto rows = window::CameraRows(form_.InputGrid);
    // Unlike allRowsRead, this comparison is case-sensitive and looks at every row, ticked or not.
    return std::any_of(rows.begin(), rows.end(),
                       [&](const QTreeWidgetItem *row) { return window::RowStatus(row) == state; });
}

QString RemoteCommands::rowStates(bool tickedOnly) const {
    QStringList states;
    for (const QTreeWidgetItem *row : window::CameraRows(form_.InputGrid))
        if (!tickedOnly || tickedCameraRow(row))
            states << QStringLiteral("%1 reads %2")
                          .arg(row->text(window::NameColumn), window::RowStatus(row));
    return states.isEmpty() ? QStringLiteral("no camera row") : states.join(QStringLiteral(", "));
}

void RemoteCommands::startWait(const RunningPtr &r) {
    const QStringList known = KnownStates();
    // The requested state is matched ignoring case, and r->state takes the spelling from
    // KnownStates.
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
    // While the cameras connect (Auto Run's own road too), their rows are
    // still to come.
    const bool rowsToCome = form_.Connecting || Activity().autoRun;
    // With no ticked row and no rows on their way, the wait could never end, so it is refused at
    // once.
    if (!ticked && !rowsToCome) {
        answer(*r, ErrorObject(QStringLiteral("no camera row is ticked, so there is nothing to "
                                              "wait for")));
        return;
    }
    pending_.push_back(r);
    // The wait's own timeout is its seconds times 1000 (2.5 s gives 2500 ms), separate from any
    // time limit of the request.
    startDeadline(
        r, std::chrono::milliseconds(static_cast<int>(r->request.seconds * 1000)),
        [this](const RunningPtr &w) {
            if (w->answered)
                return;
            answer(*w,
                   ReplyAfterHandler(
                       {}, w->notes,
                       QStringLiteral("Timed out after %1 s: not every ticked camera reads %2 (%3)")
                           .arg(w->request.seconds)
                           .arg(w->state, rowStates(true))));
            scheduleCheck();  // drops it
        });
    scheduleCheck();
}

// A followed trigger joins the waits, and checkProgress answers it from readyWhen or failure.
void RemoteCommands::follow(const RunningPtr &r) {
    pending_.push_back(r);
    scheduleCheck();
}

void RemoteCommands::watch() {
    // The repeating check runs only while something is pending or deferred, and stops as soon as
    // both lists are empty.
    const bool needed = !pending_.empty() || !deferred_.empty();
    if (needed && !watch_.isActive())
        watch_.start();
    else if (!needed)
        watch_.stop();
}

void RemoteCommands::scheduleCheck() {
    // Many events in one turn of the loop (row edits, box notes) lead to a single check.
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
    // An unanswered handler whose readyWhen holds is answered while it keeps running; for an arm,
    // that is once the cameras read ARMED or RECORDED.
    for (const RunningPtr &h : std::vector<RunningPtr>(handlers_)) {
        if (!h->answered && h->readyWhen && h->readyWhen())
            answer(*h, ReplyAfterHandler(h->readyResult(), h->notes, {}));
    }
    for (const RunningPtr &p : std::vector<RunningPtr>(pending_)) {
        if (p->answered)
            continue;
        // For each pending request the order is: a client that is gone, an open box, the wait's
        // state, readiness, then failure.
        if (!p->reply.Open()) {
            p->answered = true;  // its client has gone
        } else if (!openBox.isEmpty()) {
            answer(*p, ErrorObject(QStringLiteral("The console shows a message and waits for it "
                                                  "to be answered at the console: \"%1\"")
                                       .arg(openBox)));
        } else if (p->request.command == Command::Wait) {
            if (allRowsRead(p->state, true)) {
                QJsonObject result = StatusObject(Status());
                result.insert(QStringLiteral("state"), p->state);
                answer(*p, ReplyAfterHandler(result, p->notes, {}));
            }
        } else if (p->readyWhen && p->readyWhen()) {
            answer(*p, ReplyAfterHandler(p->readyResult(), p->notes, {}));
        } else if (p->failure) {
            if (const QString why = p->failure(); !why.isEmpty())
                answer(*p, ReplyAfterHandler({}, p->notes, why));
        }
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const RunningPtr &p) { return p->answered; }),
                   pending_.end());
    // flushDeferred is scheduled as its own event, once, while no flush is already waiting.
    if (!deferred_.empty() && !flushScheduled_) {
        flushScheduled_ = true;
        QTimer::singleShot(0, this, [this] { flushDeferred(); });
    }
    watch();
}

// ---- The commands ---------------------------------------------------------------

QJsonObject RemoteCommands::modeResult() const {
    return ModeResult(form_);
}

// Status, wait and segments are answered by dispatch and do not reach here; any other case falls
// through to the failure below.
RemoteCommands::Outcome RemoteCommands::execute(Running &r) {
    const Request &q = r.request;
    switch (q.command) {
        case Command::View:
            return view();
        case Command::Arm:
            return arm(r);
        case Command::Trigger:
            return trigger(r);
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
            return set(r);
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
        case Command::Segments:
            break;
    }
    return {{}, QStringLiteral("not a command that runs a handler")};
}

RemoteCommands::Outcome RemoteCommands::view() {
    if (window::CameraRows(form_.InputGrid).empty())
        return {{}, QStringLiteral("no camera is listed; connect first")};
    // The outcome is judged by reading CaptureMode after the action, not from the action's own
    // return.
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

// The selected camera's fields, all but position, are copied to the top level. Fields are null
// where nothing is recorded, and current_frame is added only when the result is not for a trigger.
QJsonObject RemoteCommands::recordingResult(bool triggered) const {
    QJsonObject o = modeResult();
    o.insert(QStringLiteral("triggered"), triggered);
    // The selected camera's recording, then every camera's.
    QJsonArray cameras;
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        const camera::SegmentRecord *seg =
            cam && cam->Connected ? playback::SelectedSegment(form_, *cam) : nullptr;
        const bool recorded = seg && seg->Recorded != 0;
        QJsonObject c;
        c.insert(QStringLiteral("position"), window::RowPosition(row));
        c.insert(QStringLiteral("segment"), form_.MemSegCB->currentIndex() + 1);
        c.insert(QStringLiteral("trigger_buffer"),
                 ValueOrNull(recorded, recorded ? seg->TriggerBuffer : 0));
        c.insert(QStringLiteral("first_frame"),
                 ValueOrNull(recorded, recorded ? seg->FirstFrame : 0));
        c.insert(QStringLiteral("last_frame"),
                 ValueOrNull(recorded, recorded ? seg->LastFrame : 0));
        if (window::RowSlot(row) == camera::CurrentCamera()) {
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != QStringLiteral("position"))
                    o.insert(it.key(), it.value());
            if (!triggered)
                o.insert(QStringLiteral("current_frame"), cam ? cam->CurrentFrame : 0);
        }
        cameras.append(c);
    }
    o.insert(QStringLiteral("cameras"), cameras);
    return o;
}

RemoteCommands::Outcome RemoteCommands::arm(Running &r) {
    if (window::CameraRows(form_.InputGrid).empty())
        return {{}, QStringLiteral("no camera is listed; connect first")};
    const auto armedResult = [this] {
        QJsonObject o = modeResult();
        o.insert(QStringLiteral("state"), QStringLiteral("ARMED"));
        return o;
    };
    const auto recordedResult = [this] {
        QJsonObject o = recordingResult(false);
        o.remove(QStringLiteral("triggered"));
        o.remove(QStringLiteral("current_frame"));
        o.insert(QStringLiteral("state"), QStringLiteral("RECORDED"));
        return o;
    };
    // Cameras already armed and waiting for the trigger are answered ARMED at once, without arming
    // again.
    if (Activity().waitingForTrigger)
        return {armedResult(), {}};
    const auto armedNow = [this] {
        return form_.CaptureMode == CaptureModes::Arm &&
               form_.TrigImage->property("picture") == QStringLiteral("Good") &&
               allRowsRead(QStringLiteral("ARMED"), false);
    };
    // Stop, the first step of arming, leaves no row reading RECORDED: one
    // that does now holds this arming's recording (a trigger input came
    // before the arming was seen through).
    const auto recordedNow = [this] {
        return form_.CaptureMode != CaptureModes::Arm &&
               allRowsRead(QStringLiteral("RECORDED"), false);
    };
    // Readiness is checked by checkProgress while the handler runs, so the arm is answered as soon
    // as the cameras are armed or a recording shows.
    r.readyWhen = [armedNow, recordedNow] { return armedNow() || recordedNow(); };
    r.readyResult = [armedNow, armedResult, recordedResult] {
        return armedNow() ? armedResult() : recordedResult();
    };
    // Control > Arm: Stop, then arm from VIEW. The handler returns when the
    // recording has ended (or arming failed); the answer comes before.
    form_.Arm1->trigger();
    // After Arm1 returns, a recording counts as success and anything else as failure; an arm
    // already answered early only has that failure logged.
    if (recordedNow())
        return {recordedResult(), {}};
    return {
        {},
        QStringLiteral("arming ended before the cameras were armed (%1)").arg(rowStates(false))};
}

RemoteCommands::Outcome RemoteCommands::trigger(Running &r) {
    if (window::CameraRows(form_.InputGrid).empty())
        return {{}, QStringLiteral("no camera is listed; connect first")};
    if (!form_.TriggerBut->isEnabled())
        return {{},
                QStringLiteral("Trigger is not available now: the cameras are not ready to be "
                               "triggered; wait for ARMED")};
    const bool armed = form_.CaptureMode == CaptureModes::Arm;
    form_.TriggerBut->click();
    // Outside ARM mode the recording result is built right after the click.
    if (!armed)
        return {recordingResult(false), {}};
    // The recording is made by the arming's own loop once this returns:
    // the reply follows it.
    r.follows = true;
    r.readyWhen = [this] {
        return form_.CaptureMode != CaptureModes::Arm &&
               allRowsRead(QStringLiteral("RECORDED"), false);
    };
    r.readyResult = [this] { return recordingResult(true); };
    // It is not a failure while the mode is still ARM or any row reads REC. readyWhen is checked
    // first, so once neither holds and no recording shows, the capture is reported as ended
    // without one.
    r.failure = [this]() -> QString {
        if (form_.CaptureMode == CaptureModes::Arm || anyRowReads(QStringLiteral("REC")))
            return {};
        return QStringLiteral("the capture ended without a recording (%1)").arg(rowStates(false));
    };
    return {modeResult(), {}};
}

RemoteCommands::Outcome RemoteCommands::stop() {
    if (!form_.StopBut->isEnabled())
        return {{}, QStringLiteral("Stop is not available now")};
    form_.StopBut->click();
    // Success is judged by the mode after the click: only Idle counts.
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
    QJsonObject o = StatusObject(Status());
    // Auto Run arms the cameras next, from the event queue.
    o.insert(QStringLiteral("auto_run"), form_.AutoRunArmPending);
    return {o, {}};
}

RemoteCommands::Outcome RemoteCommands::select(int position) {
    QTreeWidgetItem *row = window::CameraRowAt(form_.InputGrid, position);
    // Positions count from one and slots from zero: position 3 is slot 2.
    const camera::TSonOfLumoCam *cam = row ? camera::CameraInSlot(position - 1) : nullptr;
    if (!cam || !cam->Connected)
        return {{}, QStringLiteral("no camera is connected in position %1").arg(position)};
    form_.InputGrid->setCurrentItem(row);
    // The current camera is read back, so a selection the window did not take is reported as a
    // failure.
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
        return {{}, QStringLiteral("frames are shown with the cameras stopped; send stop first")};
    const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
    if (!seg || seg->Recorded == 0)
        return {{},
                QStringLiteral("memory segment %1 of the selected camera holds no recording")
                    .arg(form_.MemSegCB->currentIndex() + 1)};
    // Both ends are included: a recording from 0 to 99 accepts 0 and 99.
    if (n < seg->FirstFrame || n > seg->LastFrame)
        return {{},
                QStringLiteral("Frame number out of range. The recording runs from %1 to %2.")
                    .arg(seg->FirstFrame)
                    .arg(seg->LastFrame)};
    if (!form_.SetSliderFrame)
        return {{}, QStringLiteral("the frame slider is missing, so no frame can be chosen")};
    // The slider's frame change shows the frame, as for every step and jump.
    form_.SetSliderFrame(n);
    // The frame is read back from the camera, so a slider that did not move it is reported.
    if (cam->CurrentFrame != n)
        return {{},
                QStringLiteral("frame %1 was not shown; the current frame is %2")
                    .arg(n)
                    .arg(cam->CurrentFrame)};
    QJsonObject o = modeResult();
    o.insert(QStringLiteral("current_frame"), n);
    return {o, {}};
}

RemoteCommands::Outcome RemoteCommands::set(Running &r) {
    const Request &q = r.request;
    switch (q.setting) {
        case Setting::ImageTrigger:
            return SetImageTrigger(form_, imageTrigger_, q.imageTrigger);
        case Setting::Segments:
            return SetSegmentCount(form_, q.number);
        case Setting::Trigger: {
            // r.fill is handed to the trigger setting; boxTarget gives the same fill to the seams
            // for this request's dialogs.
            return SetTriggerPosition(form_, q.trigger, r.fill);
        }
        case Setting::Calibration:
            return SetCalibration(form_, q.calibration);
        case Setting::Origin:
            return SetOrigin(form_, q.origin[0], q.origin[1]);
        case Setting::Comment: {
            // The comment is kept in comment_ and handed to every later save.
            comment_ = q.text;
            QJsonObject o;
            o.insert(QStringLiteral("comment"), comment_);
            return {o, {}};
        }
        case Setting::FrameRate:
        case Setting::Shutter:
        case Setting::Segment:
            break;
    }
    // Frame rate, shutter and segment are all set through SetListEntry.
    return SetListEntry(form_, q);
}

RemoteCommands::Outcome RemoteCommands::quit() {
    if (!shell_.closeWindow)
        return {{}, QStringLiteral("the console cannot be closed from here")};
    // closeWindow's false means the window stayed open, and the request is answered with that
    // failure.
    if (!shell_.closeWindow())
        return {{}, QStringLiteral("the console did not close")};
    QJsonObject o;
    o.insert(QStringLiteral("closed"), true);
    return {o, {}};
}

}  // namespace remote
