// Saving a chart from its window: the picture as PNG, the values as CSV
// (one header line with the axis titles, then one line per point: its
// label and the value of each subset).
#pragma once

#include <QString>

namespace platform {

class PEChartView;

// A CSV field: quoted (quotes doubled) when it holds a comma, a quote or a
// line break.
QString CsvField(const QString &text);
// Writes the file whole or not at all; false with the reason in error (a
// file that existed before is then left as it was).
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error);

// The CSV text of a chart; lines end with CR LF, fields holding a comma or
// a quote are quoted, values are written so they read back exactly.
QString ChartCsvText(const PEChartView &chart);

// Write the file; false with the reason in error when it cannot be written
// (a file that existed before is then left as it was).
bool SaveChartCsv(const PEChartView &chart, const QString &path, QString *error);
bool SaveChartPng(PEChartView &chart, const QString &path, QString *error);

}  // namespace platform
