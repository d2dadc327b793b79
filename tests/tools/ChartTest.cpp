// The chart layer: the PE calls keep what they are given, the chart draws
// it, and the chart window saves its picture and its values.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineSeries>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/ChartExport.h"
#include "platform/PEChart.h"
#include "tools/ChartWindows.h"

using namespace platform;

namespace {

// The value column of a chart CSV text, read back as floats.
std::vector<float> csvValues(const QString &text, QStringList *labels = nullptr,
                             QString *header = nullptr) {
    // Each line is split on plain commas: field 0 goes to labels and field 1 is parsed as the
    // value, so a line with no second field reads as 0. A label holding a comma would move the
    // value, but the labels used here are plain numbers.
    std::vector<float> out;
    // Splitting on CRLF with SkipEmptyParts drops the empty piece after the final line break, so
    // it never becomes a zero value.
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int i = 0; i < lines.size(); ++i) {
        // The first line is the header of axis titles, so it is never parsed as a value.
        if (i == 0) {
            if (header)
                *header = lines[i];
            continue;
        }
        const QStringList fields = lines[i].split(u',');
        if (labels)
            *labels << fields.value(0);
        out.push_back(fields.value(1).toFloat());
    }
    return out;
}

// Subsets times points sets the size of every cell array, so the counts are set first and every
// later index is checked against them.
TEST(ChartCalls, KeepTheirPropertiesAndRefuseCellsOutside) {
    PEChartView chart;
    EXPECT_TRUE(PEnset(&chart, PEP_SUBSETS, 1));
    EXPECT_TRUE(PEnset(&chart, PEP_POINTS, 3));
    EXPECT_EQ(PEnget(&chart, PEP_POINTS), 3);
    EXPECT_EQ(PEnget(&chart, PEP_SUBSETS), 1);
    // A negative point count is refused.
    EXPECT_FALSE(PEnset(&chart, PEP_POINTS, -1));
    EXPECT_TRUE(PEszset(&chart, PEP_MAINTITLE, "Main"));
    EXPECT_TRUE(PEszset(&chart, PEP_SUBTITLE, "Sub"));
    EXPECT_EQ(PEszget(&chart, PEP_SUBTITLE), "Sub");
    EXPECT_EQ(PEszget(&chart, PEP_MAINTITLE), "Main");

    // With 1 subset and 3 points, (0, 2) is the last valid cell. Point 3, subset 1 and point -1
    // all lie outside, so those writes fail.
    EXPECT_TRUE(PEvsetcellEx(&chart, PEP_YDATA, 0, 2, 7.5f));
    EXPECT_FALSE(PEvsetcellEx(&chart, PEP_YDATA, 0, 3, 1.0f));
    EXPECT_FALSE(PEvsetcellEx(&chart, PEP_YDATA, 1, 0, 1.0f));
    EXPECT_FALSE(PEvsetcellEx(&chart, PEP_YDATA, 0, -1, 1.0f));
    float y = 0;
    EXPECT_TRUE(PEvgetcellEx(&chart, PEP_YDATA, 0, 2, y));
    EXPECT_EQ(y, 7.5f);
    // Point labels are indexed by point only, so index 3 is one past the three points.
    EXPECT_TRUE(PEvsetcell(&chart, PEP_POINTLABELS, 1, QStringLiteral("-9")));
    EXPECT_FALSE(PEvsetcell(&chart, PEP_POINTLABELS, 3, QStringLiteral("x")));
    QString label;
    EXPECT_TRUE(PEvgetcell(&chart, PEP_POINTLABELS, 1, label));
    EXPECT_EQ(label, "-9");
    // Subset colours and styles are indexed by subset, so index 1 is outside a one-subset chart.
    EXPECT_TRUE(PEvsetcell(&chart, PEP_SUBSETCOLORS, 0, std::uint32_t{qRgb(255, 0, 0)}));
    EXPECT_TRUE(PEvsetcell(&chart, PEP_SUBSETSTYLES, 0, PESTYLE_LINE));
    EXPECT_FALSE(PEvsetcell(&chart, PEP_SUBSETCOLORS, 1, std::uint32_t{0}));
    std::uint32_t colour = 0;
    EXPECT_TRUE(PEvgetcell(&chart, PEP_SUBSETCOLORS, 0, colour));
    EXPECT_EQ(colour, qRgb(255, 0, 0));

    // Whole arrays must fit the counts.
    EXPECT_TRUE(PEvset(&chart, PEP_YDATA, std::vector<float>{1, 2, 3}));
    // A whole-array write must match subsets × points exactly. The two-value write fails, and the
    // read below still gives the earlier three values.
    EXPECT_FALSE(PEvset(&chart, PEP_YDATA, std::vector<float>{1, 2}));
    EXPECT_EQ(PEvget(&chart, PEP_YDATA), (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(PEvset(&chart, PEP_POINTLABELS, QStringList{"-1", "0", "1"}));

    // Fewer points keep what fits.
    EXPECT_TRUE(PEnset(&chart, PEP_POINTS, 2));
    EXPECT_EQ(PEvget(&chart, PEP_YDATA), (std::vector<float>{1, 2}));
    // Reinitialising builds the line series. The labels "-1" and "0" parse as numbers, so they
    // become x: point 0 is (-1, 1) and point 1 is (0, 2). The pen takes subset 0's red.
    EXPECT_TRUE(PEreinitialize(&chart));
    QLineSeries *series = chart.Series(0);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 2);
    EXPECT_EQ(series->at(0), QPointF(-1, 1));  // numeric labels are the x values
    EXPECT_EQ(series->at(1), QPointF(0, 2));
    EXPECT_EQ(series->pen().color(), QColor(255, 0, 0));
    // A null chart is refused on set and reads back as an empty string.
    EXPECT_FALSE(PEnset(nullptr, PEP_POINTS, 1));
    EXPECT_EQ(PEszget(nullptr, PEP_SUBTITLE), QString());
}

TEST(ChartWindow, SavesValuesThatReadBackAndAPicture) {
    // The recorder collects message boxes, so the failed saves at the end can be counted instead
    // of blocking the test.
    testsupport::MessageRecorder boxes;
    tools::TOTHist window(nullptr);
    std::vector<int> values;
    QStringList labels;
    // The values are f² + 3 for frames -10..10, giving 21 points: frame -10 gives 103 and frame 0
    // gives 3. Labels are the frame numbers as text.
    for (int f = -10; f <= 10; ++f) {
        values.push_back(f * f + 3);
        labels << QString::number(f);
    }
    // The first argument becomes the window title. The axis titles are fixed to "Frame Number" and
    // "Intensity" whatever is passed.
    window.ShowValues("Pixel Intensity Over Time", "From Frame: -10 To: 10 For the Red Chanel",
                      values, labels, QColor(255, 0, 0));
    EXPECT_EQ(window.windowTitle(), "Pixel Intensity Over Time");
    EXPECT_EQ(PEnget(window.RCHGraph, PEP_POINTS), 21);
    EXPECT_EQ(window.RCHGraph->XAxisTitle(), "Frame Number");
    EXPECT_EQ(window.RCHGraph->YAxisTitle(), "Intensity");

    QTemporaryDir dir;
    const QString csv = dir.filePath("series.csv");
    // The CSV header is the two axis titles, and each row is label, value. Every integer here fits
    // a float exactly, so the read-back must equal the originals.
    ASSERT_TRUE(window.SaveCsv(csv));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList readLabels;
    QString header;
    const std::vector<float> read = csvValues(QString::fromUtf8(f.readAll()), &readLabels, &header);
    EXPECT_EQ(header, "Frame Number,Intensity");
    ASSERT_EQ(read.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(read[i], static_cast<float>(values[i])) << i;
    EXPECT_EQ(readLabels, labels);

    const QString png = dir.filePath("series.png");
    ASSERT_TRUE(window.SavePng(png));
    // The reader reports the format it finds in the written file, so this checks a real PNG came
    // out.
    QImageReader reader(png);
    EXPECT_EQ(reader.format(), "png");
    const QImage picture = reader.read();
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 100);

    // A folder cannot be written over: the error is shown, nothing claimed.
    EXPECT_FALSE(window.SaveCsv(dir.path()));
    EXPECT_FALSE(window.SavePng(dir.path()));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Error);
    EXPECT_TRUE(boxes.boxes[0].second.startsWith("The chart values could not be saved to "));
}

TEST(ChartExport, ValuesOfEveryFloatReadBackExactlyAndLabelsAreQuoted) {
    PEChartView chart;
    // The x title contains a comma, so the CSV must quote it.
    chart.SetAxisTitles("Pixel, Position", "Intensity");
    PEnset(&chart, PEP_SUBSETS, 1);
    // None of these decimals is exact in binary: 1/3, 0.1 and -2.5e-7 only read back bit-equal if
    // the text carries enough digits.
    const std::vector<float> values{0.1f, 1.0f / 3.0f, 123456.789f, -2.5e-7f, 255.0f};
    PEnset(&chart, PEP_POINTS, static_cast<int>(values.size()));
    PEvset(&chart, PEP_YDATA, values);
    // The label b"c must be written with its quote doubled and the field quoted.
    PEvset(&chart, PEP_POINTLABELS, QStringList{"a", "b\"c", "d", "e", "f"});
    const QString text = ChartCsvText(chart);
    EXPECT_TRUE(text.startsWith("\"Pixel, Position\",Intensity\r\n"));
    EXPECT_TRUE(text.contains("\r\n\"b\"\"c\","));
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    // One header line plus five value lines.
    ASSERT_EQ(lines.size(), 6);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(lines[int(i) + 1].section(u',', -1).toFloat(), values[i]) << i;
}

}  // namespace
