// The chart window of "Track Chart": a quantity of every point over time
// (x, y, speed or acceleration, in the calibrated unit), or of two points
// chosen in the window (their distance, the angle of the line from the
// first to the second without whole-turn jumps, and that angle's rate). It
// is the pixel analysis's chart window, with its PNG and CSV export.
#pragma once

#include <vector>

#include "TrackTable.h"
#include "tools/ChartWindows.h"

class QComboBox;

namespace tracking {

enum class ChartQuantity { X, Y, Speed, Acceleration, Distance, Angle, AngleRate };

// One line of the chart: its name and its values at the times.
struct ChartSeries {
    QString Name;
    std::vector<std::optional<double>> Values;  // one per time
};
struct ChartData {
    QString Title, YAxis;
    std::vector<double> Times;  // seconds, rising
    std::vector<ChartSeries> Series;
};

// The data of a quantity: every point's for x, y, speed and acceleration;
// the pair first, second (indices into points) for the others.
ChartData TrackChartData(const std::vector<TrackPoint> &points, const Calibration &c,
                         double frameRate, int smoothing, ChartQuantity q, int first, int second);

class TTrackChart : public tools::TChartForm {
    Q_OBJECT
  public:
    TTrackChart(QWidget *parent, std::vector<TrackPoint> points, Calibration calibration,
                double frameRate, int smoothing);

    // Draws the chosen quantity anew.
    void QuantityChange();

    QComboBox *TrackChartQuantity = nullptr;
    QComboBox *TrackChartFirst = nullptr;
    QComboBox *TrackChartSecond = nullptr;

  private:
    std::vector<TrackPoint> points_;
    Calibration calibration_;
    double frameRate_;
    int smoothing_;
};

}  // namespace tracking
