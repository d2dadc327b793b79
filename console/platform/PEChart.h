// The chart calls of the pixel analysis (PEcreate, PEnset, PEszset,
// PEvsetcell, ...) as a thin layer over Qt Charts. A chart is one widget
// that keeps its properties (titles, subsets, points, y values, point
// labels, subset colours and styles) and draws them as line series when it
// is reinitialised; the handle of a chart is the widget itself.
//
// Settings a chart window makes once (axis titles, fonts, background) are
// plain methods of the widget; the PE calls carry the data.
#pragma once

#include <QChartView>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QLineSeries;
class QValueAxis;

namespace platform {

// Property numbers of the PE calls.
inline constexpr int PEP_MAINTITLE = 2105;     // text
inline constexpr int PEP_SUBTITLE = 2110;      // text
inline constexpr int PEP_SUBSETS = 2115;       // number of data series
inline constexpr int PEP_POINTS = 2120;        // points per series
inline constexpr int PEP_POINTLABELS = 2130;   // one text per point
inline constexpr int PEP_YDATA = 2140;         // subset x point, 32-bit float
inline constexpr int PEP_SUBSETCOLORS = 2190;  // one RGB colour per subset
inline constexpr int PEP_SUBSETSTYLES = 3271;  // one style code per subset

// Style code of a plain line, two pixels wide.
inline constexpr std::uint32_t PESTYLE_LINE = 5;

class PEChartView : public QChartView {
    Q_OBJECT
  public:
    explicit PEChartView(QWidget *parent = nullptr);

    // Design settings of a chart window.
    void SetAxisTitles(const QString &x, const QString &y);
    QString XAxisTitle() const { return xTitle_; }
    QString YAxisTitle() const { return yTitle_; }
    // printf formats of the axes' numbers ("%.0f" unless set).
    void SetAxisLabelFormats(const QString &x, const QString &y);

    // The properties (read by the PE calls).
    QString mainTitle, subtitle;
    int subsets = 0, points = 0;
    std::vector<std::vector<float>> yData;  // [subset][point]
    QStringList pointLabels;
    std::vector<QRgb> subsetColours;
    std::vector<std::uint32_t> subsetStyles;
    // Names of the subsets: shown in a legend and heading their CSV columns
    // when given. A y value that is not a finite number is a point without
    // data: the series leaves it out.
    QStringList subsetLabels;

    // Rebuilds the chart from the properties.
    void Rebuild();
    // The drawn series of a subset (null before Rebuild).
    QLineSeries *Series(int subset) const;

  private:
    QString xTitle_, yTitle_;
    QValueAxis *xAxis_ = nullptr;
    QValueAxis *yAxis_ = nullptr;
};

using HPECHART = PEChartView *;

// A chart widget in the parent, at the rectangle; freed with the parent or
// by PEdestroy.
HPECHART PEcreate(QWidget *parent, const QRect &rect);
bool PEdestroy(HPECHART chart);

// Whole-number properties: PEP_SUBSETS and PEP_POINTS (resize the data
// keeping what fits). False for other properties or negative counts.
bool PEnset(HPECHART chart, int property, int value);
int PEnget(HPECHART chart, int property);

// Text properties: PEP_MAINTITLE and PEP_SUBTITLE.
bool PEszset(HPECHART chart, int property, const QString &text);
QString PEszget(HPECHART chart, int property);

// Whole arrays: PEP_YDATA (subset after subset, subsets x points values)
// and PEP_POINTLABELS (points texts).
bool PEvset(HPECHART chart, int property, const std::vector<float> &values);
bool PEvset(HPECHART chart, int property, const QStringList &texts);
std::vector<float> PEvget(HPECHART chart, int property);

// One cell of an array: a point label, a subset colour or a subset style.
// False when the cell lies outside the array.
bool PEvsetcell(HPECHART chart, int property, int cell, const QString &text);
bool PEvsetcell(HPECHART chart, int property, int cell, std::uint32_t value);
bool PEvgetcell(HPECHART chart, int property, int cell, QString &text);
bool PEvgetcell(HPECHART chart, int property, int cell, std::uint32_t &value);

// One y value at (subset, point); false outside the data.
bool PEvsetcellEx(HPECHART chart, int property, int subset, int point, float value);
bool PEvgetcellEx(HPECHART chart, int property, int subset, int point, float &value);

// Draws the chart anew from its properties.
bool PEreinitialize(HPECHART chart);
bool PEresetimage(HPECHART chart, int width, int height);

// A picture of the chart as drawn now.
QImage PEgetmeta(HPECHART chart);

}  // namespace platform
