/*
 * Runs the reticle mode: either reticle toggle starts or ends it, and the mode flag lives in the
 * controller's Modes().Reticle. Starting asks for a save path, empties that file at once, locks
 * the point count and sizes the table to the selected camera's segment length. Each click then
 * stores a point at the camera's current frame; when a row fills, the table moves to the next row
 * and playback steps one frame forward. Ending, Write or reaching the last frame hands the table
 * to ReticleFileLines and saves the result through QSaveFile. Paint and BurnInMarks read the same
 * table to draw the current frame's points.
 */
#include "ReticleTool.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTime>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "ToolControls.h"
#include "ToolDialogs.h"
#include "ToolsController.h"
#include "camera/TarvoClass.h"
#include "platform/MessageBox.h"
#include "platform/TimeText.h"
#include "playback/FrameDisplay.h"
#include "playback/SelectedSegment.h"
#include "state/DebugLog.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace tools {

namespace {

constexpr int kNameFontPoints = 8;
// Half-length of each cross arm in view pixels: a mark at view (100, 50) draws from x 95 to 105
// and from y 45 to 55, and its name box starts at (105, 55).
constexpr int kArm = 5;

}  // namespace

// Both toggles share one handler, which receives the button that was clicked. The controller is
// the context object, so these connections go away when it is destroyed.
ReticleTool::ReticleTool(ToolsController &tools) : tools_(tools) {
    window::MainWindowParts &f = tools_.Form();
    QObject *ctx = &tools_;
    for (QToolButton *b : {f.MeasurereticleSPeed, f.ReticleSpeed})
        QObject::connect(b, &QToolButton::clicked, ctx, [this, b] { MeasurereticleSPeedClick(b); });
    QObject::connect(f.RetBurnCB, &QCheckBox::clicked, ctx, [this] { RetBurnCBClick(); });
    QObject::connect(f.RetClear, &QPushButton::clicked, ctx, [this] { RetClearClick(); });
    QObject::connect(f.RetWrite, &QPushButton::clicked, ctx, [this] { RetWriteClick(); });
    QObject::connect(f.RetReset, &QPushButton::clicked, ctx, [this] { RetResetClick(); });
    QObject::connect(f.RColour, &QPushButton::clicked, ctx, [this] { RColourClick(); });
}

bool ReticleTool::Burn() const {
    return tools_.Form().RetBurnCB->isChecked();
}

QColor ReticleTool::Colour() const {
    return PanelColour(tools_.Form().RColour);
}

// Both buttons take the same checked state with their signals blocked, so this mirroring emits
// nothing.
void ReticleTool::setButtons(bool down) {
    window::MainWindowParts &f = tools_.Form();
    for (QToolButton *b : {f.MeasurereticleSPeed, f.ReticleSpeed}) {
        const QSignalBlocker quiet(b);
        b->setChecked(down);
    }
}

// The clicked button's new state is mirrored to the other one. The mode changes only when it
// differs from that state, so a click that already matches the mode does nothing more.
void ReticleTool::MeasurereticleSPeedClick(QToolButton *sender) {
    const bool down = sender->isChecked();
    setButtons(down);
    if (down && !tools_.Modes().Reticle)
        start();
    else if (!down && tools_.Modes().Reticle)
        end();
}

void ReticleTool::start() {
    window::MainWindowParts &f = tools_.Form();
    tools_.EndWhiteBalancePick();
    // Cancelling the dialog returns an empty path; the buttons are then unchecked and the mode
    // stays off.
    const QString path = ChooseSaveFile(
        &f, QStringLiteral("Save Reticle Filename"), QStringLiteral("Reticle File (*.csv)"),
        QStringLiteral("csv"), QString::fromStdString(state::Lumoreg().SavePath));
    if (path.isEmpty()) {
        setButtons(false);
        return;
    }
    // The file is created, or emptied, now: points of an earlier run never
    // stay in it, whether this run writes its points or not.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        platform::ShowError(QStringLiteral("The reticle file ") + path +
                                QStringLiteral(" cannot be created: ") + file.errorString(),
                            &f);
        setButtons(false);
        return;
    }
    file.close();
    path_ = path;
    fileOpen_ = true;
    tools_.Modes().Reticle = true;
    // The point count is locked because the table's row width is fixed from it below. End, a
    // successful write and Reset enable it again.
    f.RetNumP->setEnabled(false);
    const camera::TSonOfLumoCam *cam = tools_.SelectedCamera();
    // One row per frame of the segment. Without a selected camera there are 0 rows, so CanStore
    // refuses every click.
    table_.Reset(cam ? cam->SegmentLength() : 0, f.RetNumP->value());
    tools_.UpdateCursor();
}

void ReticleTool::end() {
    window::MainWindowParts &f = tools_.Form();
    // A write is tried only after the user confirms. If it fails, the mode and points stay. If the
    // user declines, the mode closes without writing, but the table is kept.
    if (platform::Confirm(QStringLiteral("Would you like to write out the reticle points?"), &f) &&
        !writeFile()) {
        // The points stay, with the mode, so they can be written again.
        setButtons(true);
        return;
    }
    f.RetNumP->setEnabled(true);
    // A successful writeFile has already closed the mode, so this check avoids a second closeMode.
    if (tools_.Modes().Reticle)
        closeMode();
}

// Ends the mode but keeps the table, so burnt-in marks stay visible until Reset.
void ReticleTool::closeMode() {
    fileOpen_ = false;
    tools_.Modes().Reticle = false;
    tools_.UpdateCursor();
}

bool ReticleTool::writeFile() {
    window::MainWindowParts &f = tools_.Form();
    const camera::TSonOfLumoCam *cam = tools_.SelectedCamera();
    const QStringList lines = ReticleFileLines(
        table_, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
        platform::LongTimeText(QTime::currentTime()), f.CalStatic->text(),
        cam ? cam->FrameRate : 0);
    // Lines are joined with CRLF, and one more CRLF ends the last line. Without a camera the frame
    // rate is 0, so every time column reads "--".
    const QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    QSaveFile file(path_);
    // QSaveFile writes to a temporary file and replaces the target on commit. The fallback lets it
    // write the target directly when no temporary file can be made there.
    file.setDirectWriteFallback(true);
    // On failure the error is shown and the mode stays on, so the user can retry with Write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        platform::ShowError(QStringLiteral("The reticle file ") + path_ +
                                QStringLiteral(" could not be written: ") + file.errorString(),
                            &f);
        return false;
    }
    f.RetNumP->setEnabled(true);
    closeMode();
    setButtons(false);
    return true;
}

void ReticleTool::RetWriteClick() {
    if (tools_.Modes().Reticle)
        writeFile();
}

// Ends the mode without writing anything. Discarding the table also stops Paint and BurnInMarks
// from finding any marks.
void ReticleTool::RetResetClick() {
    window::MainWindowParts &f = tools_.Form();
    if (tools_.Modes().Reticle) {
        f.RetNumP->setEnabled(true);
        closeMode();
    }
    table_.Discard();
    setButtons(false);
    tools_.RepaintImage();
}

void ReticleTool::RetClearClick() {
    const camera::TSonOfLumoCam *cam = tools_.SelectedCamera();
    if (!cam || !cam->Connected || !table_.Exists())
        return;
    // Moves the point index back one and empties that point, so the next click stores there again.
    table_.ClearLast();
    tools_.RepaintImage();
}

void ReticleTool::RetBurnCBClick() {
    tools_.RepaintImage();
}

void ReticleTool::RColourClick() {
    window::MainWindowParts &f = tools_.Form();
    const QColor c = ChooseColour(&f, Colour());
    if (!c.isValid())
        return;
    SetPanelColour(f.RColour, c);
    tools_.RepaintImage();
}

bool ReticleTool::Click(QPoint pixel) {
    window::MainWindowParts &f = tools_.Form();
    // The view cross is added on every click, even one that stores nothing.
    tools_.AddMark({MarkKind::ViewCross, pixel, {}, Colour(), 1});
    camera::TSonOfLumoCam *cam = tools_.SelectedCamera();
    if (!cam || !cam->Connected || !table_.CanStore())
        return true;
    // Example with 3 points per row: the third click on frame 10 fills row 0. Store then returns
    // true, the table moves to row 1, and playback steps to frame 11.
    const bool rowComplete = table_.Store(cam->CurrentFrame, pixel.x(), pixel.y());
    tools_.RepaintImage();
    if (!rowComplete)
        return false;
    const camera::SegmentRecord *seg = playback::SelectedSegment(f, *cam);
    // Past the segment's last frame, the row stays complete and no step is taken.
    if (!seg || seg->LastFrame < cam->CurrentFrame)
        return false;
    table_.NextRow();
    const int before = cam->CurrentFrame;
    stepForward();
    // The selected camera is looked up again after the step. If the frame number did not change,
    // the step was stopped at the end of the segment.
    cam = tools_.SelectedCamera();
    if (cam && cam->CurrentFrame == before) {
        // The end of the recording: the mode ends as by its button.
        setButtons(false);
        end();
    }
    return false;
}

void ReticleTool::stepForward() {
    window::MainWindowParts &f = tools_.Form();
    // The play controls' step button is found by its object name and used when it is enabled.
    if (auto *step = f.findChild<QAbstractButton *>(QStringLiteral("StepFBut"));
        step && step->isEnabled()) {
        step->click();
        return;
    }
    // Without the play controls: every listed camera takes the next frame,
    // held within the recording as the frame slider holds it.
    camera::TSonOfLumoCam *cam = tools_.SelectedCamera();
    const camera::SegmentRecord *seg = cam ? playback::SelectedSegment(f, *cam) : nullptr;
    if (!seg)
        return;
    // Example: segment 0..99 at frame 99 gives next = 99, so the frame does not change and Click
    // ends the mode.
    const int next = std::clamp(cam->CurrentFrame + 1, seg->FirstFrame, seg->LastFrame);
    for (QTreeWidgetItem *row : window::CameraRows(f.InputGrid)) {
        camera::TSonOfLumoCam *c = camera::CameraInSlot(window::RowSlot(row));
        if (!c || !c->Connected)
            return;
        c->CurrentFrame = next;
    }
    playback::ShowFrame(f, camera::CurrentCamera());
}

void ReticleTool::StepBack() {
    if (table_.Exists())
        table_.StepBack();
}

// Draws nothing unless "Burn Onto Images" is ticked. save and restore keep the pen and font
// changes out of later painting.
void ReticleTool::Paint(QPainter &p, const ViewGeometry &g) {
    if (!Burn())
        return;
    const camera::TSonOfLumoCam *cam = tools_.SelectedCamera();
    if (!cam)
        return;
    p.save();
    p.setPen(QPen(Colour(), 1));
    QFont font = p.font();
    font.setPointSize(kNameFontPoints);
    p.setFont(font);
    for (const ReticleTable::Mark &m : table_.MarksAt(cam->CurrentFrame)) {
        const QPoint v = ImageToView(m.At, g);
        p.drawLine(v.x() - kArm, v.y(), v.x() + kArm, v.y());
        p.drawLine(v.x(), v.y() - kArm, v.x(), v.y() + kArm);
        p.drawText(QRect(v.x() + kArm, v.y() + kArm, 400, 100), Qt::AlignLeft | Qt::AlignTop,
                   m.Name);
    }
    p.restore();
}

// There is no Burn() check here; the save-out caller decides whether to use these positions.
std::vector<QPoint> ReticleTool::BurnInMarks(int frame) const {
    std::vector<QPoint> out;
    for (const ReticleTable::Mark &m : table_.MarksAt(frame))
        out.push_back(m.At);
    return out;
}

void ReticleTool::Release() {
    // The box is unticked with its signals blocked, then the table is dropped.
    QCheckBox *burn = tools_.Form().RetBurnCB;
    {
        const QSignalBlocker quiet(burn);
        burn->setChecked(false);
    }
    table_.Discard();
}

// Only the flag is cleared here. No file handle is held, because start closes the file right after
// emptying it.
void ReticleTool::CloseFile() {
    if (!fileOpen_)
        return;
    state::LogIfOn(QStringLiteral("Close Ret File"));
    fileOpen_ = false;
}

}  // namespace tools
