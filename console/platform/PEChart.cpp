/*
 * Implements the handle-based chart calls over PEChartView, whose public members hold the
 * properties. The setters only store values and keep the arrays sized with fitArrays; nothing is
 * drawn until PEreinitialize calls Rebuild, which throws away every series and makes new ones from
 * the properties. Counts go first through PEnset, since PEvset checks array sizes against them,
 * and PEreinitialize then shows the result. Per-cell calls check the handle and the index, and
 * return false outside the arrays.
 */
#include "PEChart.h"

#include <QChart>
#include <QCursor>
#include <QFont>
#include <QLineSeries>
#include <QPen>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const QString kTitleFont = QStringLiteral("Times New Roman");
const QString kLabelFont = QStringLiteral("Arial");

bool validSubset(HPECHART c, int subset) {
    return c && subset >= 0 && subset < c->subsets;
}

bool validPoint(HPECHART c, int point) {
    return c && point >= 0 && point < c->points;
}

// Keeps every array of the chart at its subset and point counts.
void fitArrays(PEChartView &c) {
    // Growing fills with 0.0, black and PESTYLE_LINE and shrinking drops the tail; going from 3 to
    // 5 points adds two zero values per subset and two empty labels.
    c.yData.resize(static_cast<size_t>(c.subsets));
    for (auto &values : c.yData)
        values.resize(static_cast<size_t>(c.points), 0.0f);
    while (c.pointLabels.size() > c.points)
        c.pointLabels.removeLast();
    while (c.pointLabels.size() < c.points)
        c.pointLabels.append(QString());
    c.subsetColours.resize(static_cast<size_t>(c.subsets), qRgb(0, 0, 0));
    c.subsetStyles.resize(static_cast<size_t>(c.subsets), PESTYLE_LINE);
}

// The x value of a point: its label when every label is a number (frame
// numbers, pixel positions), else its index.
std::vector<double> xValues(const PEChartView &c) {
    std::vector<double> xs(static_cast<size_t>(c.points));
    bool numeric = true;
    for (int i = 0; i < c.points && numeric; ++i)
        xs[static_cast<size_t>(i)] = c.pointLabels[i].toDouble(&numeric);
    if (!numeric)
        for (int i = 0; i < c.points; ++i)
            xs[static_cast<size_t>(i)] = i;
    return xs;
}

QPen penFor(QRgb colour, std::uint32_t style) {
    QPen pen(QColor::fromRgb(colour));
    // PESTYLE_LINE gives a 2-pixel pen and every other code 1 pixel, always solid.
    pen.setWidth(style == PESTYLE_LINE ? 2 : 1);
    pen.setStyle(Qt::SolidLine);
    return pen;
}

QString titleHtml(const QString &main, const QString &sub) {
    // Escaping makes titles with < or & show literally; the subtitle line is added only when it is
    // not empty.
    QString html = QStringLiteral(
                       "<div align=\"center\"><span style=\"font-family:'%1'; "
                       "font-size:15pt; font-weight:bold\">%2</span>")
                       .arg(kTitleFont, main.toHtmlEscaped());
    if (!sub.isEmpty())
        html += QStringLiteral("<br><span style=\"font-family:'%1'; font-size:11pt\">%2</span>")
                    .arg(kTitleFont, sub.toHtmlEscaped());
    return html + QStringLiteral("</div>");
}

}  // namespace

PEChartView::PEChartView(QWidget *parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    QChart *c = chart();
    c->setBackgroundBrush(Qt::white);
    c->setTitleBrush(Qt::black);
    c->legend()->hide();
    // Both axes are made once and reused by every Rebuild, which replaces only the series.
    xAxis_ = new QValueAxis(c);
    yAxis_ = new QValueAxis(c);
    for (QValueAxis *axis : {xAxis_, yAxis_}) {
        axis->setGridLineVisible(false);
        axis->setMinorGridLineVisible(false);
        axis->setLabelsBrush(Qt::black);
        axis->setTitleBrush(Qt::black);
        axis->setLabelsFont(QFont(kLabelFont, 9));
        axis->setTitleFont(QFont(kLabelFont, 10, QFont::Bold));
        axis->setLinePenColor(Qt::black);
    }
    xAxis_->setLabelFormat(QStringLiteral("%.0f"));
    yAxis_->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(xAxis_, Qt::AlignBottom);
    c->addAxis(yAxis_, Qt::AlignLeft);
}

void PEChartView::SetAxisTitles(const QString &x, const QString &y) {
    xTitle_ = x;
    yTitle_ = y;
    xAxis_->setTitleText(x);
    yAxis_->setTitleText(y);
}

void PEChartView::SetAxisLabelFormats(const QString &x, const QString &y) {
    xAxis_->setLabelFormat(x);
    yAxis_->setLabelFormat(y);
}

QLineSeries *PEChartView::Series(int subset) const {
    const QList<QAbstractSeries *> all = chart()->series();
    // Rebuild adds one series per subset in order, so the list index is the subset; out of range,
    // or with no series yet, gives null.
    return subset >= 0 && subset < all.size() ? qobject_cast<QLineSeries *>(all[subset]) : nullptr;
}

void PEChartView::Rebuild() {
    // Resizing first keeps every index below valid even after the members were changed directly.
    fitArrays(*this);
    QChart *c = chart();
    // The old series are deleted, so pointers from Series() do not outlive a Rebuild.
    c->removeAllSeries();
    c->setTitle(titleHtml(mainTitle, subtitle));
    const std::vector<double> xs = xValues(*this);
    double low = 0, high = 0;
    bool any = false;
    for (int s = 0; s < subsets; ++s) {
        auto *series = new QLineSeries;
        series->setPen(
            penFor(subsetColours[static_cast<size_t>(s)], subsetStyles[static_cast<size_t>(s)]));
        QList<QPointF> pts;
        pts.reserve(points);
        // Subsets without a label stay unnamed; labels beyond subsets are not used.
        if (s < subsetLabels.size())
            series->setName(subsetLabels[s]);
        for (int i = 0; i < points; ++i) {
            const float y = yData[static_cast<size_t>(s)][static_cast<size_t>(i)];
            // A non-finite value leaves a gap; low and high span the finite values of all subsets.
            if (!std::isfinite(y))
                continue;
            pts.append(QPointF(xs[static_cast<size_t>(i)], y));
            // The first finite value sets both low and high.
            low = any ? std::min<double>(low, y) : y;
            high = any ? std::max<double>(high, y) : y;
            any = true;
        }
        series->replace(pts);
        c->addSeries(series);
        series->attachAxis(xAxis_);
        series->attachAxis(yAxis_);
        // Data read-out with three decimals under the pointer.
        connect(series, &QLineSeries::hovered, this, [](const QPointF &p, bool state) {
            if (state)
                QToolTip::showText(
                    QCursor::pos(),
                    QStringLiteral("%1: %2").arg(p.x(), 0, 'f', 0).arg(p.y(), 0, 'f', 3));
        });
    }
    c->legend()->setVisible(!subsetLabels.isEmpty());
    // Automatic y scale with a margin, so a flat line stays visible.
    const double margin = any ? std::max(1.0, (high - low) * 0.05) : 1.0;
    yAxis_->setRange(any ? low - margin : 0, any ? high + margin : 1);
    yAxis_->applyNiceNumbers();
    // A single point, or equal first and last x, widens the range by 1; no points give 0..1.
    if (!xs.empty())
        xAxis_->setRange(xs.front(), xs.front() == xs.back() ? xs.front() + 1 : xs.back());
    else
        xAxis_->setRange(0, 1);
}

HPECHART PEcreate(QWidget *parent, const QRect &rect) {
    auto *chart = new PEChartView(parent);
    chart->setGeometry(rect);
    return chart;
}

bool PEdestroy(HPECHART chart) {
    if (!chart)
        return false;
    delete chart;
    return true;
}

bool PEnset(HPECHART chart, int property, int value) {
    // Negative counts are refused; zero is allowed.
    if (!chart || value < 0)
        return false;
    if (property == PEP_SUBSETS)
        chart->subsets = value;
    else if (property == PEP_POINTS)
        chart->points = value;
    else
        return false;
    // Values that still fit in the new counts are kept.
    fitArrays(*chart);
    return true;
}

int PEnget(HPECHART chart, int property) {
    if (!chart)
        return 0;
    if (property == PEP_SUBSETS)
        return chart->subsets;
    if (property == PEP_POINTS)
        return chart->points;
    // Unknown properties read as 0, as does a null handle.
    return 0;
}

bool PEszset(HPECHART chart, int property, const QString &text) {
    if (!chart)
        return false;
    if (property == PEP_MAINTITLE)
        chart->mainTitle = text;
    else if (property == PEP_SUBTITLE)
        chart->subtitle = text;
    else
        return false;
    // Titles are only stored and appear at the next Rebuild.
    return true;
}

QString PEszget(HPECHART chart, int property) {
    if (!chart)
        return {};
    if (property == PEP_MAINTITLE)
        return chart->mainTitle;
    if (property == PEP_SUBTITLE)
        return chart->subtitle;
    return {};
}

bool PEvset(HPECHART chart, int property, const std::vector<float> &values) {
    if (!chart || property != PEP_YDATA)
        return false;
    const size_t perSubset = static_cast<size_t>(chart->points);
    // Two subsets of three points need six values, the first three for subset 0; any other count
    // is refused and nothing changes.
    if (values.size() != perSubset * static_cast<size_t>(chart->subsets))
        return false;
    for (size_t s = 0; s < chart->yData.size(); ++s)
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(s * perSubset), perSubset,
                    chart->yData[s].begin());
    return true;
}

bool PEvset(HPECHART chart, int property, const QStringList &texts) {
    // The list must have exactly points entries.
    if (!chart || property != PEP_POINTLABELS || texts.size() != chart->points)
        return false;
    chart->pointLabels = texts;
    return true;
}

std::vector<float> PEvget(HPECHART chart, int property) {
    std::vector<float> out;
    if (!chart || property != PEP_YDATA)
        return out;
    // Flattened subset after subset, the order PEvset reads.
    for (const auto &values : chart->yData)
        out.insert(out.end(), values.begin(), values.end());
    return out;
}

bool PEvsetcell(HPECHART chart, int property, int cell, const QString &text) {
    if (property != PEP_POINTLABELS || !validPoint(chart, cell))
        return false;
    chart->pointLabels[cell] = text;
    return true;
}

bool PEvsetcell(HPECHART chart, int property, int cell, std::uint32_t value) {
    // For colours and styles the cell is a subset index.
    if (!validSubset(chart, cell))
        return false;
    if (property == PEP_SUBSETCOLORS)
        chart->subsetColours[static_cast<size_t>(cell)] = value;
    else if (property == PEP_SUBSETSTYLES)
        chart->subsetStyles[static_cast<size_t>(cell)] = value;
    else
        return false;
    return true;
}

bool PEvgetcell(HPECHART chart, int property, int cell, QString &text) {
    if (property != PEP_POINTLABELS || !validPoint(chart, cell))
        return false;
    text = chart->pointLabels[cell];
    return true;
}

bool PEvgetcell(HPECHART chart, int property, int cell, std::uint32_t &value) {
    if (!validSubset(chart, cell))
        return false;
    if (property == PEP_SUBSETCOLORS)
        value = chart->subsetColours[static_cast<size_t>(cell)];
    else if (property == PEP_SUBSETSTYLES)
        value = chart->subsetStyles[static_cast<size_t>(cell)];
    else
        return false;
    return true;
}

bool PEvsetcellEx(HPECHART chart, int property, int subset, int point, float value) {
    if (property != PEP_YDATA || !validSubset(chart, subset) || !validPoint(chart, point))
        return false;
    // The new value is drawn at the next Rebuild.
    chart->yData[static_cast<size_t>(subset)][static_cast<size_t>(point)] = value;
    return true;
}

bool PEvgetcellEx(HPECHART chart, int property, int subset, int point, float &value) {
    if (property != PEP_YDATA || !validSubset(chart, subset) || !validPoint(chart, point))
        return false;
    value = chart->yData[static_cast<size_t>(subset)][static_cast<size_t>(point)];
    return true;
}

bool PEreinitialize(HPECHART chart) {
    if (!chart)
        return false;
    chart->Rebuild();
    return true;
}

bool PEresetimage(HPECHART chart, int width, int height) {
    if (!chart)
        return false;
    // Non-positive sizes keep the current size but still repaint.
    if (width > 0 && height > 0)
        chart->resize(width, height);
    chart->viewport()->update();
    return true;
}

QImage PEgetmeta(HPECHART chart) {
    // grab renders the widget as it is now; a null handle gives a null image.
    return chart ? chart->grab().toImage() : QImage();
}

}  // namespace platform
