/*
 * Runs the pixel analysis tools: the pixel peak window, row and column profiles, and intensity
 * over time for one pixel, a row or column average, or a selected area. Each start button goes
 * through startChecks, which records the camera slot being analysed. The controller routes the
 * following image clicks here by its Modes flags, and each click looks the camera up again by that
 * slot. Time series step from the segment's mark in to its mark out in sample, which processes
 * events every frame so Cancel or closing can stop a run. busy_ marks an analysis in progress, and
 * results_ holds the values last sampled.
 */
#include "PixelAnalysis.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "ChartWindows.h"
#include "PeakGrid.h"
#include "PixelPeak.h"
#include "Profiles.h"
#include "ToolControls.h"
#include "ToolDialogs.h"
#include "ToolsController.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FrameDisplay.h"
#include "playback/SelectedSegment.h"
#include "window/MainWindowParts.h"

namespace tools {

namespace {

// The button text also serves as state: the over-time start buttons compare their text with
// kPicking to ignore a click while a pick is waiting.
const QString kPicking = QStringLiteral("Picking");
const QString kPickPixel = QStringLiteral("Pick Pixel");
// Pen widths of the line and outline marks, in image pixels, since drawImageSpace scales the pen
// with the zoom.
constexpr int kLinePen = 4;
constexpr int kPeakPen = 5;

QString positionText(QPoint pixel) {
    return QStringLiteral("x: %1 y: %2").arg(pixel.x()).arg(pixel.y());
}

// Consecutive numbers as chart labels, e.g. labelsFrom(100, 3) gives 100, 101, 102.
QStringList labelsFrom(int first, int count) {
    QStringList labels;
    labels.reserve(count);
    for (int i = 0; i < count; ++i)
        labels << QString::number(first + i);
    return labels;
}

}  // namespace

PixelAnalysis::PixelAnalysis(ToolsController &tools) : tools_(tools) {
    window::MainWindowParts &f = tools_.Form();
    QObject *ctx = &tools_;
    QObject::connect(f.PixelPeakbtn, &QPushButton::clicked, ctx, [this] { PixelPeakbtnClick(); });
    for (QRadioButton *r : f.PPGridSizeButtons)
        QObject::connect(r, &QRadioButton::clicked, ctx, [this] { PPRBGridSizeClick(); });
    QObject::connect(f.PPColour, &QPushButton::clicked, ctx, [this] { PPColourClick(); });
    QObject::connect(f.PixelRCpick, &QPushButton::clicked, ctx, [this] { PixelRCpickClick(); });
    QObject::connect(f.PixelOTBut, &QPushButton::clicked, ctx, [this] { PixelOTButClick(); });
    QObject::connect(f.PixelOTCancelBut, &QPushButton::clicked, ctx,
                     [this] { PixelOTCancelButClick(); });
    QObject::connect(f.PixelAOTBut, &QPushButton::clicked, ctx, [this] { PixelAOTButClick(); });
    QObject::connect(f.PixelAOTCancelBut, &QPushButton::clicked, ctx,
                     [this] { PixelAOTCancelButClick(); });
}

bool PixelAnalysis::PeakWindowOpen() const {
    return !peak_.isNull();
}

TPixelPeakForm *PixelAnalysis::PeakWindow() const {
    return peak_.data();
}

PixelAnalysis::~PixelAnalysis() {
    delete peak_.data();
}

// The checks run in order: video review, then camera, then recorded data (only when
// needsRecording). The first failure shows its message and stops.
bool PixelAnalysis::startChecks(bool needsRecording) {
    window::MainWindowParts &f = tools_.Form();
    if (tools_.VideoSelected()) {
        platform::ShowInformation(QStringLiteral("Option not avaiable with AVI review."), &f);
        return false;
    }
    camera::TSonOfLumoCam *cam = tools_.SelectedCamera();
    if (!cam) {
        platform::ShowInformation(QStringLiteral("Selected camera is not connected."), &f);
        return false;
    }
    if (needsRecording && !playback::SelectedSegmentRecorded(f, *cam)) {
        platform::ShowInformation(
            QStringLiteral(
                "There is no data in the selected camera''s buffers, please record first."),
            &f);
        return false;
    }
    // The slot is stored rather than the camera, and analysed() resolves it at each use, so every
    // step works on whatever the slot holds then.
    analysedSlot_ = camera::CurrentCamera();
    return true;
}

camera::TSonOfLumoCam *PixelAnalysis::analysed() const {
    return camera::CameraInSlot(analysedSlot_);
}

Channel PixelAnalysis::channel() const {
    return ChannelFromIndex(tools_.Form().RCDis->currentIndex());
}

QColor PixelAnalysis::markerColour() const {
    return PanelColour(tools_.Form().PPColour);
}

// Bounds are inclusive at 0 and exclusive at the size: for a width of 640, x runs from 0 to 639.
bool PixelAnalysis::onPicture(QPoint pixel) const {
    const camera::TSonOfLumoCam *cam = analysed();
    return cam && pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < cam->ImageWidth &&
           pixel.y() < cam->ImageHeight;
}

void PixelAnalysis::EndRowColumnPick() {
    if (tools_.Modes().RowColumnPick)
        endPick(tools_.Form().PixelRCpick, tools_.Modes().RowColumnPick);
}

// Restores the button label and clears the mode flag passed by reference, then updates the cursor
// to match.
void PixelAnalysis::endPick(QPushButton *button, bool &mode) {
    button->setText(kPickPixel);
    mode = false;
    tools_.UpdateCursor();
}

// Pixel peak

void PixelAnalysis::PixelPeakbtnClick() {
    window::MainWindowParts &f = tools_.Form();
    if (!startChecks(false))
        return;
    // Only one peak window is kept. A previous one is finished before the new one is built.
    if (peak_)
        peak_->done(QDialog::Accepted);
    camera::TSonOfLumoCam *cam = analysed();
    // One shared picture snapshot gives both the layout's size and the window's content.
    const QImage picture = cam->BitmapShared();
    // The first grid-size radio button chooses the whole image. The combo index gives 11 x 11 or
    // 51 x 51.
    const PeakLayout layout =
        PeakLayoutFor(f.PPGridSizeButtons[0]->isChecked(),
                      static_cast<PeakSize>(f.PPGridSize->currentIndex()), picture.size());
    platform::BusyCursor busy;
    auto *window = new TPixelPeakForm(&f, layout, picture, cam->Mono == 1);
    peak_ = window;
    busy_ = true;
    // peak_ is cleared only if it still points at this window, so a newer window opened meanwhile
    // is kept. Showing the picture again removes the peak marks.
    window->OnClose = [this, window] {
        window->deleteLater();
        if (peak_ == window)
            peak_.clear();
        if (camera::TSonOfLumoCam *c = analysed())
            tools_.ShowPictureAgain(*c);
        busy_ = false;
    };
    window->show();
}

void PixelAnalysis::PixelPeakClick(QPoint pixel) {
    camera::TSonOfLumoCam *cam = analysed();
    if (!cam || !peak_)
        return;
    // The picture is shown again first so the previous click's marks go, then the table recentres
    // and the new marks are added.
    tools_.ShowPictureAgain(*cam);
    peak_->Recentre(pixel, cam->BitmapShared());
    if (peak_->Layout().WholeImage) {
        tools_.AddMark({MarkKind::RowLine, pixel, {}, markerColour(), kPeakPen});
        tools_.AddMark({MarkKind::ColumnLine, pixel, {}, markerColour(), kPeakPen});
    } else {
        // In area mode the outline encloses the table's area. For 12 columns, k = 5, and pixel
        // (100, 50) gives corners (95, 45) and (106, 56), covering 11 x 11 pixels.
        const int k = AreaHalf(peak_->Layout());
        tools_.AddMark({MarkKind::ImageOutline, QPointF(pixel.x() - k, pixel.y() - k),
                        QPointF(pixel.x() + k + 1, pixel.y() + k + 1), markerColour(), kPeakPen});
    }
}

void PixelAnalysis::PPRBGridSizeClick() {
    window::MainWindowParts &f = tools_.Form();
    // The size combo is enabled only while the second radio button (the defined area) is checked.
    f.PPGridSize->setEnabled(f.PPGridSizeButtons[1]->isChecked());
}

void PixelAnalysis::PPColourClick() {
    window::MainWindowParts &f = tools_.Form();
    const QColor c = ChooseColour(&f, markerColour());
    if (c.isValid())
        SetPanelColour(f.PPColour, c);
}

// Row / column profile

void PixelAnalysis::PixelRCpickClick() {
    window::MainWindowParts &f = tools_.Form();
    if (!startChecks(false))
        return;
    // Showing the picture again clears old marks before the pick waits for a click.
    tools_.ShowPictureAgain(*analysed());
    f.PixelRCpick->setText(kPicking);
    tools_.Modes().RowColumnPick = true;
    tools_.UpdateCursor();
}

void PixelAnalysis::RowColumnClick(QPoint pixel) {
    window::MainWindowParts &f = tools_.Form();
    camera::TSonOfLumoCam *cam = analysed();
    if (!cam) {
        endPick(f.PixelRCpick, tools_.Modes().RowColumnPick);
        return;
    }
    // A click beside the picture has no row or column to read: the pick waits on.
    if (!onPicture(pixel))
        return;
    f.pixelRCPos->setText(positionText(pixel));
    tools_.ShowPictureAgain(*cam);
    // The second orientation radio button selects a column.
    const bool column = f.PixelRCOrButtons[1]->isChecked();
    const QString title =
        column ? QStringLiteral("Pixel Column Intensity") : QStringLiteral("Pixel Row Intensity");
    TRCHist chart(&f, title);
    tools_.AddMark(
        {column ? MarkKind::ColumnLine : MarkKind::RowLine, pixel, {}, markerColour(), kLinePen});
    endPick(f.PixelRCpick, tools_.Modes().RowColumnPick);
    busy_ = true;
    const QImage picture = cam->BitmapShared();
    const Channel ch = channel();
    // The profile runs along the clicked column's x or the clicked row's y, in the channel chosen
    // in RCDis.
    results_ = column ? ColumnProfile(picture, pixel.x(), ch) : RowProfile(picture, pixel.y(), ch);
    chart.ShowValues(title, ChannelSubtitle(ch), results_,
                     labelsFrom(0, static_cast<int>(results_.size())), ChannelColour(ch));
    // The chart runs modally. Afterwards the picture is shown again, if the camera remains, to
    // remove the line.
    platform::RunDialog(chart);
    if (camera::TSonOfLumoCam *c = analysed())
        tools_.ShowPictureAgain(*c);
    busy_ = false;
}

// Time series

void PixelAnalysis::takeFrameRange(QLabel *rangeLabel) {
    // The range falls back to 0 to 0 when there is no camera or no selected segment.
    window::MainWindowParts &f = tools_.Form();
    markIn_ = markOut_ = 0;
    if (camera::TSonOfLumoCam *cam = analysed())
        if (const camera::SegmentRecord *seg = playback::SelectedSegment(f, *cam)) {
            markIn_ = seg->MarkIn;
            markOut_ = seg->MarkOut;
        }
    rangeLabel->setText(QStringLiteral("From: %1 To: %2").arg(markIn_).arg(markOut_));
}

void PixelAnalysis::showRunFrame(int slot, camera::TSonOfLumoCam &cam, std::int32_t frame) {
    window::MainWindowParts &f = tools_.Form();
    // As a playback tick does: the slider and "Current Frame" take the frame
    // (its frame change sees the window busy and shows nothing), then the
    // frame is shown here, so picture and counters never part.
    if (f.SetSliderFrame)
        f.SetSliderFrame(frame);
    cam.CurrentFrame = frame;
    playback::ShowFrame(f, slot);
}

bool PixelAnalysis::sample(QProgressBar *progress, QPushButton *cancel,
                           const std::function<int(const QImage &)> &value) {
    window::MainWindowParts &f = tools_.Form();
    camera::TSonOfLumoCam *cam = analysed();
    results_.clear();
    // Counted in 64 bits so that markOut_ - markIn_ + 1 cannot overflow. Example: frames 10 to 19
    // give n 10 and a progress maximum of 9. Mark out before mark in gives n below 1, and no run.
    const std::int64_t n = std::int64_t{markOut_} - markIn_ + 1;
    if (!cam || n < 1)
        return false;
    const int slot = analysedSlot_;
    progress->setMaximum(static_cast<int>(n - 1));
    // results_ is sized before the run, so a cancelled run leaves zeros after the last sample.
    // Only a complete run is charted.
    results_.assign(static_cast<size_t>(n), 0);
    // The window counts as busy for the run: playback ticks wait, and a
    // slider move meanwhile shows no frame of its own.
    f.Busy = true;
    // The first frame is shown before the loop. Each pass samples the frame on show, then shows
    // the next one.
    showRunFrame(slot, *cam, markIn_);
    bool complete = true;
    for (std::int64_t i = 0; i < n; ++i) {
        // Processing events lets a Cancel click, a window close or a Stop be handled between
        // frames.
        platform::ProcessEvents();
        // Cancel, closing the window, or the camera taken away end the run.
        if (!cancel->isEnabled() || !busy_ || camera::CameraInSlot(slot) != cam) {
            complete = false;
            break;
        }
        results_[static_cast<size_t>(i)] = value(cam->BitmapShared());
        // The run ends on mark out: a step past it would show a frame that
        // may lie outside the recording.
        if (i == n - 1)
            break;
        f.Busy = true;  // a Stop pressed meanwhile clears it
        showRunFrame(slot, *cam, static_cast<std::int32_t>(markIn_ + i + 1));
        progress->setValue(static_cast<int>(i));
    }
    // Busy and the progress bar are reset whether the run completed or not.
    f.Busy = false;
    progress->setValue(0);
    return complete;
}

void PixelAnalysis::showSeries(TChartForm &chart, const QString &title) {
    const Channel ch = channel();
    const QString subtitle = QStringLiteral("From Frame: %1 To: %2").arg(markIn_).arg(markOut_);
    // The labels start at markIn_, so the chart's axis shows frame numbers.
    chart.ShowValues(title, subtitle + u' ' + ChannelSubtitle(ch), results_,
                     labelsFrom(markIn_, static_cast<int>(results_.size())), ChannelColour(ch));
    platform::RunDialog(chart);
}

void PixelAnalysis::PixelOTButClick() {
    window::MainWindowParts &f = tools_.Form();
    // A second click while the pick is waiting does nothing. Over-time analyses need recorded data
    // in the selected segment.
    if (f.PixelOTBut->text() == kPicking || !startChecks(true))
        return;
    f.PixelOTCancelBut->setEnabled(true);
    f.PixelOTBut->setText(kPicking);
    tools_.Modes().IntensityOverTimePick = true;
    tools_.UpdateCursor();
}

void PixelAnalysis::PixelOTCancelButClick() {
    window::MainWindowParts &f = tools_.Form();
    // sample treats a disabled Cancel button as a cancel, so this also stops a running series.
    f.PixelOTCancelBut->setEnabled(false);
    endPick(f.PixelOTBut, tools_.Modes().IntensityOverTimePick);
}

void PixelAnalysis::IntensityOverTimeClick(QPoint pixel) {
    window::MainWindowParts &f = tools_.Form();
    camera::TSonOfLumoCam *cam = analysed();
    if (!cam) {
        PixelOTCancelButClick();
        return;
    }
    if (!onPicture(pixel))
        return;
    f.pixelOTPos->setText(positionText(pixel));
    takeFrameRange(f.pixelOTSS);
    endPick(f.PixelOTBut, tools_.Modes().IntensityOverTimePick);
    tools_.ShowPictureAgain(*cam);
    // The pixel is marked with an image-space cross that scales with the zoom.
    tools_.AddMark({MarkKind::ImageCross, pixel, {}, markerColour(), kLinePen});

    const QString title = QStringLiteral("Pixel Intensity Over Time");
    TOTHist chart(&f);
    busy_ = true;
    const Channel ch = channel();
    bool complete = false;
    {
        platform::BusyCursor hourglass;
        // A pixel with no value counts as 0. The hourglass is held only while sampling and is
        // released before the chart shows.
        complete = sample(f.OTProgress, f.PixelOTCancelBut, [pixel, ch](const QImage &picture) {
            return PixelValue(picture, pixel.x(), pixel.y(), ch).value_or(0);
        });
    }
    if (complete)
        showSeries(chart, title);
    // The pick has already ended. This call also disables Cancel once the run is over.
    PixelOTCancelButClick();
    f.OTProgress->setValue(0);
    busy_ = false;
}

void PixelAnalysis::PixelAOTButClick() {
    window::MainWindowParts &f = tools_.Form();
    if (f.PixelAOTBut->text() == kPicking || !startChecks(true))
        return;
    f.PixelAOTCancelBut->setEnabled(true);
    f.PixelAOTBut->setText(kPicking);
    tools_.Modes().AverageOverTimePick = true;
    // With the third radio button (area) checked, an area selection is started, and the area
    // arrives later through AverageOverTimeArea.
    if (f.AOTorButtons[2]->isChecked()) {
        waitingForArea_ = true;
        tools_.SetAoiSelection(true);
    }
    tools_.UpdateCursor();
}

void PixelAnalysis::PixelAOTCancelButClick() {
    window::MainWindowParts &f = tools_.Form();
    f.PixelAOTCancelBut->setEnabled(false);
    endPick(f.PixelAOTBut, tools_.Modes().AverageOverTimePick);
    waitingForArea_ = false;
    tools_.SetAoiSelection(false);
}

bool PixelAnalysis::AverageOverTimeClick(QPoint pixel) {
    window::MainWindowParts &f = tools_.Form();
    camera::TSonOfLumoCam *cam = analysed();
    if (!cam) {
        PixelAOTCancelButClick();
        return false;
    }
    // In area mode a click only records its position and the frame range, and the answer is true.
    // The other paths answer false.
    if (f.AOTorButtons[2]->isChecked()) {
        f.pixelAOTPos->setText(positionText(pixel));
        takeFrameRange(f.pixelAOTSS);
        return true;
    }
    if (!onPicture(pixel))
        return false;
    // The second radio button averages a column, otherwise a row.
    const bool column = f.AOTorButtons[1]->isChecked();
    f.pixelAOTPos->setText(positionText(pixel));
    takeFrameRange(f.pixelAOTSS);
    endPick(f.PixelAOTBut, tools_.Modes().AverageOverTimePick);
    tools_.ShowPictureAgain(*cam);
    tools_.AddMark(
        {column ? MarkKind::ColumnLine : MarkKind::RowLine, pixel, {}, markerColour(), kLinePen});
    const QString title = column ? QStringLiteral("Column Average Intensity")
                                 : QStringLiteral("Row Average Intensity");
    TAOTHist chart(&f, title);
    busy_ = true;
    const Channel ch = channel();
    bool complete = false;
    {
        platform::BusyCursor hourglass;
        complete =
            sample(f.AOTProgress, f.PixelAOTCancelBut, [pixel, ch, column](const QImage &picture) {
                // One average per frame over the clicked column or row, with 0 where no average is
                // given.
                return (column ? ColumnAverage(picture, pixel.x(), ch)
                               : RowAverage(picture, pixel.y(), ch))
                    .value_or(0);
            });
    }
    if (complete)
        showSeries(chart, title);
    PixelAOTCancelButClick();
    busy_ = false;
    return false;
}

void PixelAnalysis::AverageOverTimeArea(const PixelRect &area) {
    window::MainWindowParts &f = tools_.Form();
    camera::TSonOfLumoCam *cam = analysed();
    waitingForArea_ = false;
    if (!cam) {
        PixelAOTCancelButClick();
        return;
    }
    f.pixelAOTPos->setText(QStringLiteral("Tx: %1 Ty: %2Bx: %3 By: %4")
                               .arg(area.Left)
                               .arg(area.Top)
                               .arg(area.Right)
                               .arg(area.Bottom));
    takeFrameRange(f.pixelAOTSS);
    endPick(f.PixelAOTBut, tools_.Modes().AverageOverTimePick);
    tools_.ShowPictureAgain(*cam);
    // The area's right and bottom are inclusive, so one is added to enclose the last column and
    // row.
    tools_.AddMark({MarkKind::ImageOutline, QPointF(area.Left, area.Top),
                    QPointF(area.Right + 1, area.Bottom + 1), markerColour(), kLinePen});
    const QString title = QStringLiteral("AOI Average Intensity Histogram");
    TAOTHist chart(&f, title);
    busy_ = true;
    const Channel ch = channel();
    bool complete = false;
    {
        platform::BusyCursor hourglass;
        complete = sample(f.AOTProgress, f.PixelAOTCancelBut, [area, ch](const QImage &picture) {
            return AreaAverage(picture, area, ch).value_or(0);
        });
    }
    if (complete)
        showSeries(chart, title);
    // The area selection is switched off before the pick ends and the Cancel button is disabled.
    tools_.SetAoiSelection(false);
    PixelAOTCancelButClick();
    busy_ = false;
}

void PixelAnalysis::Release() {
    busy_ = false;
    results_.clear();
    results_.shrink_to_fit();
    if (peak_) {
        // OnClose is emptied before the delete, so its handler, which touches this object, cannot
        // run as part of this teardown.
        peak_->OnClose = nullptr;
        delete peak_.data();
    }
}

}  // namespace tools
