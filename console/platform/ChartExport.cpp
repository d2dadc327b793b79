/*
 * Turns a chart view into files: CSV text built from its axis titles, subset and point labels and
 * yData values, and a PNG of the picture PEgetmeta returns. Both go through QSaveFile, so the
 * target is replaced only at commit, and a failed write leaves an earlier file at path untouched.
 */
#include "ChartExport.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cmath>

#include "PEChart.h"

namespace platform {

// Quotes only when needed; for example a,b"c has its quote doubled and is then wrapped, giving
// "a,b""c".
QString CsvField(const QString &text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    QSaveFile file(path);
    // A short write counts as a failure, so commit is reached only after the full size is written;
    // an uncommitted QSaveFile discards its temporary file when destroyed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString ChartCsvText(const PEChartView &chart) {
    const QString crlf = QStringLiteral("\r\n");
    QStringList header{CsvField(chart.XAxisTitle())};
    // A subset without its own label takes the Y axis title, numbered from 1 when there are
    // several: with two subsets and the title Volts, the columns read Volts 1 and Volts 2.
    for (int s = 0; s < chart.subsets; ++s)
        header << CsvField(s < chart.subsetLabels.size() ? chart.subsetLabels[s]
                           : chart.subsets == 1
                               ? chart.YAxisTitle()
                               : chart.YAxisTitle() + u' ' + QString::number(s + 1));
    QString out = header.join(u',') + crlf;
    for (int i = 0; i < chart.points; ++i) {
        // Rows past the end of pointLabels get an empty label field, and values past the end of a
        // subset's data are written as 0.
        QStringList line{CsvField(i < chart.pointLabels.size() ? chart.pointLabels[i] : QString())};
        for (int s = 0; s < chart.subsets; ++s) {
            const auto &values = chart.yData[static_cast<size_t>(s)];
            // Nine significant digits give every 32-bit float back exactly;
            // a point without data is an empty field.
            const float v =
                i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0.0f;
            line << (std::isfinite(v) ? QString::number(v, 'g', 9) : QString());
        }
        out += line.join(u',') + crlf;
    }
    return out;
}

bool SaveChartCsv(const PEChartView &chart, const QString &path, QString *error) {
    return WriteFileAtomically(path, ChartCsvText(chart).toUtf8(), error);
}

bool SaveChartPng(PEChartView &chart, const QString &path, QString *error) {
    // A null picture is refused before any file is opened, so nothing is created for a chart
    // without a picture.
    const QImage picture = PEgetmeta(&chart);
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("The chart has no picture.");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(picture)) {
        if (error)
            *error = writer.errorString();
        // cancelWriting discards what the writer put out, and the file already at path keeps its
        // contents.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace platform
