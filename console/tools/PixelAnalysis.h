// The "Pixel Analysis" page: the pixel peak window, the row or column
// profile of a picked pixel, and the intensity of a pixel or the average of
// a row, column or area over the marked frames, each shown as a chart.
#pragma once

#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

#include "ChannelValues.h"
#include "RubberBand.h"

class QImage;
class QLabel;
class QProgressBar;
class QPushButton;

namespace camera {
class TSonOfLumoCam;
}

namespace tools {

class ToolsController;
class TChartForm;
class TPixelPeakForm;

class PixelAnalysis {
  public:
    explicit PixelAnalysis(ToolsController &tools);
    ~PixelAnalysis();

    void PixelPeakbtnClick();
    void PPRBGridSizeClick();
    void PPColourClick();
    void PixelRCpickClick();
    void PixelOTButClick();
    void PixelOTCancelButClick();
    void PixelAOTButClick();
    void PixelAOTCancelButClick();

    // Picks on the image (pixel points). The average-over-time pick returns
    // true when it waits for its area (the mouse handling ends there).
    bool AverageOverTimeClick(QPoint pixel);
    void AverageOverTimeArea(const PixelRect &area);
    void IntensityOverTimeClick(QPoint pixel);
    void RowColumnClick(QPoint pixel);
    // Gives up a row or column pick that waits for its click.
    void EndRowColumnPick();
    void PixelPeakClick(QPoint pixel);

    bool PeakWindowOpen() const;
    TPixelPeakForm *PeakWindow() const;
    bool WaitingForArea() const { return waitingForArea_; }
    bool Busy() const { return busy_; }
    // The values of the last time series.
    const std::vector<int> &Results() const { return results_; }

    // Close sequence: the sample arrays and the pixel peak window go.
    void Release();

  private:
    bool startChecks(bool needsRecording);
    camera::TSonOfLumoCam *analysed() const;
    Channel channel() const;
    QColor markerColour() const;
    bool onPicture(QPoint pixel) const;
    // The marked frames of the analysed camera's selected segment, shown in
    // the range label.
    void takeFrameRange(QLabel *rangeLabel);
    // Shows a frame of a time run on the picture, the slider and "Current
    // Frame" together, every listed camera taking it as in playback.
    void showRunFrame(int slot, camera::TSonOfLumoCam &cam, std::int32_t frame);
    // Renders every frame of the range and takes one value of each; false
    // when cancelled (or the camera went away).
    bool sample(QProgressBar *progress, QPushButton *cancel,
                const std::function<int(const QImage &)> &value);
    void showSeries(TChartForm &chart, const QString &title);
    void endPick(QPushButton *button, bool &mode);

    ToolsController &tools_;
    int analysedSlot_ = -1;
    bool busy_ = false;
    bool waitingForArea_ = false;
    int markIn_ = 0, markOut_ = 0;
    QPointer<TPixelPeakForm> peak_;
    std::vector<int> results_;
};

}  // namespace tools
