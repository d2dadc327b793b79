/*
 * Builds and shows time charts of the tracks: TrackChartData turns per-point rows (x, y, speed,
 * acceleration) or pair rows (distance, angle, angle rate) into one shared, rising list of times
 * and one series per line, with gaps where a series has no value at a time. The chart window keeps
 * its own copy of the points, calibration, frame rate and smoothing, and offers the quantity and
 * the pair in three combo boxes. Whenever any of them changes, it redraws through QuantityChange
 * by writing the data into the graph's properties.
 */
#include "TrackChart.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <map>

#include "TrackPainter.h"

namespace tracking {

namespace {

// Listed in ChartQuantity's order: the enum value indexes this list for the title, and the
// quantity combo's index is cast back to the enum, so the two must stay in step.
const QStringList kQuantities = {QStringLiteral("X"),         QStringLiteral("Y"),
                                 QStringLiteral("Speed"),     QStringLiteral("Acceleration"),
                                 QStringLiteral("Distance"),  QStringLiteral("Angle"),
                                 QStringLiteral("Angle Rate")};

// The quantities of a pair of points; the others give one series per point.
bool pairQuantity(ChartQuantity q) {
    return q == ChartQuantity::Distance || q == ChartQuantity::Angle ||
           q == ChartQuantity::AngleRate;
}

QString axisTitle(ChartQuantity q, const QString &unit) {
    switch (q) {
        case ChartQuantity::X:
            return QStringLiteral("x (%1)").arg(unit);
        case ChartQuantity::Y:
            return QStringLiteral("y (%1)").arg(unit);
        case ChartQuantity::Speed:
            return QStringLiteral("Speed (%1/s)").arg(unit);
        case ChartQuantity::Acceleration:
            return QStringLiteral("Acceleration (%1/s²)").arg(unit);
        case ChartQuantity::Distance:
            return QStringLiteral("Distance (%1)").arg(unit);
        case ChartQuantity::Angle:
            return QStringLiteral("Angle (degrees)");
        case ChartQuantity::AngleRate:
            return QStringLiteral("Angle Rate (degrees/s)");
    }
    return {};
}

// The time of a frame on the chart: seconds when there is a frame rate,
// else the frame number itself.
double chartTime(std::int32_t frame, double frameRate) {
    // E.g. frame 50 at 25 frames per second is 2.0 s; with a frame rate of 0 or less it stays 50.
    return frameRate > 0 ? frame / frameRate : frame;
}

}  // namespace

ChartData TrackChartData(const std::vector<TrackPoint> &points, const Calibration &c,
                         double frameRate, int smoothing, ChartQuantity q, int first, int second) {
    ChartData data;
    data.Title = kQuantities[static_cast<int>(q)];
    data.YAxis = axisTitle(q, c.Unit);
    // Every series keyed by frame first, then laid onto the frames of all.
    std::map<std::int32_t, std::size_t> column;
    // One named series per line, each a frame-to-value map, so frames where a row has no speed,
    // acceleration or angle rate are simply absent.
    std::vector<std::pair<QString, std::map<std::int32_t, double>>> byFrame;
    if (pairQuantity(q)) {
        const int n = static_cast<int>(points.size());
        // Out-of-range indices or the same point twice return a title and axis but no series,
        // which QuantityChange shows with a prompt to choose two points.
        if (first < 0 || second < 0 || first >= n || second >= n || first == second)
            return data;
        const TrackPoint &a = points[static_cast<std::size_t>(first)];
        const TrackPoint &b = points[static_cast<std::size_t>(second)];
        data.Title += QStringLiteral(" %1 to %2").arg(a.Name(), b.Name());
        std::map<std::int32_t, double> values;
        for (const PairRow &r : PairRows(a, b, c, frameRate, smoothing)) {
            if (q == ChartQuantity::Distance)
                values[r.Frame] = r.Distance;
            else if (q == ChartQuantity::Angle)
                values[r.Frame] = r.Angle;
            else if (r.AngleRate)
                values[r.Frame] = *r.AngleRate;
        }
        byFrame.emplace_back(a.Name() + QStringLiteral("-") + b.Name(), values);
    } else {
        for (const TrackPoint &p : points) {
            std::map<std::int32_t, double> values;
            for (const TrackRow &r : PointRows(p, c, frameRate, smoothing)) {
                if (q == ChartQuantity::X)
                    values[r.Frame] = r.Position.x();
                else if (q == ChartQuantity::Y)
                    values[r.Frame] = r.Position.y();
                else if (q == ChartQuantity::Speed && r.Speed)
                    values[r.Frame] = *r.Speed;
                else if (q == ChartQuantity::Acceleration && r.Acceleration)
                    values[r.Frame] = *r.Acceleration;
            }
            byFrame.emplace_back(p.Name(), values);
        }
    }
    // Every frame any series has becomes one column, and std::map keeps them rising: P1 on frames
    // 10 and 11 and P2 on 11 and 12 give columns 10, 11 and 12 at indices 0, 1 and 2.
    for (const auto &[name, values] : byFrame)
        for (const auto &[frame, v] : values)
            column.emplace(frame, 0);
    std::size_t i = 0;
    for (auto &[frame, index] : column) {
        index = i++;
        data.Times.push_back(chartTime(frame, frameRate));
    }
    // Each series is laid onto those columns, empty where it has no value: P1 above becomes [v, v,
    // none] and P2 [none, v, v].
    for (const auto &[name, values] : byFrame) {
        ChartSeries s{name, std::vector<std::optional<double>>(column.size())};
        for (const auto &[frame, v] : values)
            s.Values[column[frame]] = v;
        data.Series.push_back(std::move(s));
    }
    return data;
}

// The points and calibration are taken by value, so the chart shows the tracks as they were when
// the window opened.
TTrackChart::TTrackChart(QWidget *parent, std::vector<TrackPoint> points, Calibration calibration,
                         double frameRate, int smoothing)
    : TChartForm(parent, QStringLiteral("Track Chart"),
                 frameRate > 0 ? QStringLiteral("Time (s)") : QStringLiteral("Frame Number")),
      points_(std::move(points)),
      calibration_(std::move(calibration)),
      frameRate_(frameRate),
      smoothing_(smoothing) {
    setObjectName(QStringLiteral("TrackChart"));
    auto combo = [](const char *name, const QString &accessible) {
        auto *c = new QComboBox;
        c->setObjectName(QString::fromLatin1(name));
        c->setAccessibleName(accessible);
        return c;
    };
    TrackChartQuantity = combo("TrackChartQuantity", QStringLiteral("Quantity"));
    TrackChartQuantity->addItems(kQuantities);
    TrackChartFirst = combo("TrackChartFirst", QStringLiteral("First point"));
    TrackChartSecond = combo("TrackChartSecond", QStringLiteral("Second point"));
    for (const TrackPoint &p : points_) {
        TrackChartFirst->addItem(p.Name());
        TrackChartSecond->addItem(p.Name());
    }
    // With a single point both lists pick it, so a pair quantity draws nothing until a second
    // point exists.
    TrackChartSecond->setCurrentIndex(points_.size() > 1 ? 1 : 0);
    auto *controls = new QHBoxLayout;
    auto *show = new QLabel(QStringLiteral("Show"));
    show->setBuddy(TrackChartQuantity);
    auto *from = new QLabel(QStringLiteral("Points"));
    from->setBuddy(TrackChartFirst);
    controls->addWidget(show);
    controls->addWidget(TrackChartQuantity);
    controls->addSpacing(12);
    controls->addWidget(from);
    controls->addWidget(TrackChartFirst);
    controls->addWidget(TrackChartSecond);
    controls->addStretch();
    // The controls go above the chart in the form's layout, which this cast takes to be vertical.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, controls);
    // A change in any of the three lists redraws the chart; the call after the loop draws it once
    // at opening.
    for (QComboBox *c : {TrackChartQuantity, TrackChartFirst, TrackChartSecond})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { QuantityChange(); });
    QuantityChange();
}

void TTrackChart::QuantityChange() {
    using namespace platform;
    // A -1 index (no current item) is read as X.
    const auto q = static_cast<ChartQuantity>(std::max(0, TrackChartQuantity->currentIndex()));
    // The point lists matter only for pair quantities, so they are disabled otherwise.
    TrackChartFirst->setEnabled(pairQuantity(q));
    TrackChartSecond->setEnabled(pairQuantity(q));
    const ChartData data =
        TrackChartData(points_, calibration_, frameRate_, smoothing_, q,
                       TrackChartFirst->currentIndex(), TrackChartSecond->currentIndex());
    RCHGraph->SetAxisTitles(RCHGraph->XAxisTitle(), data.YAxis);
    // Seconds get three decimals; frame numbers get none.
    RCHGraph->SetAxisLabelFormats(frameRate_ > 0 ? QStringLiteral("%.3f") : QStringLiteral("%.0f"),
                                  QStringLiteral("%.4g"));
    const int n = static_cast<int>(data.Times.size());
    const int subsets = static_cast<int>(data.Series.size());
    PEszset(RCHGraph, PEP_MAINTITLE, data.Title);
    // An empty series list, as for a pair without two different points, shows the prompt as the
    // subtitle.
    PEszset(RCHGraph, PEP_SUBTITLE,
            subsets == 0 ? QStringLiteral("Choose two different points") : QString());
    PEnset(RCHGraph, PEP_SUBSETS, subsets);
    PEnset(RCHGraph, PEP_POINTS, n);
    RCHGraph->subsetLabels.clear();
    for (int s = 0; s < subsets; ++s) {
        const ChartSeries &series = data.Series[static_cast<std::size_t>(s)];
        RCHGraph->subsetLabels << series.Name;
        for (int i = 0; i < n; ++i) {
            const std::optional<double> &v = series.Values[static_cast<std::size_t>(i)];
            // Frames a series lacks are written as NaN rather than as a number.
            PEvsetcellEx(RCHGraph, PEP_YDATA, s, i, v ? static_cast<float>(*v) : NAN);
        }
        // For a per-point quantity, series s is points_[s], because TrackChartData made one series
        // per point in order; the single pair series takes point number 1's colour.
        const int number = pairQuantity(q) ? 1 : points_[static_cast<std::size_t>(s)].Number;
        PEvsetcell(RCHGraph, PEP_SUBSETCOLORS, s,
                   std::uint32_t{PointColour(number).darker(130).rgb()});
        PEvsetcell(RCHGraph, PEP_SUBSETSTYLES, s, PESTYLE_LINE);
    }
    // The point labels are the chart times with up to ten significant digits.
    for (int i = 0; i < n; ++i)
        PEvsetcell(RCHGraph, PEP_POINTLABELS, i,
                   QString::number(data.Times[static_cast<std::size_t>(i)], 'g', 10));
    PEreinitialize(RCHGraph);
    PEresetimage(RCHGraph, 0, 0);
}

}  // namespace tracking
