// The chart windows of the pixel analysis: a window holding one chart
// (RCHGraph) that fills it, with buttons that save the chart as a PNG
// picture or its values as CSV. TRCHist shows a row or column profile,
// TOTHist the intensity of a pixel over time, TAOTHist an average over time.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "platform/PEChart.h"

class QPushButton;

namespace tools {

class TChartForm : public QDialog {
    Q_OBJECT
  public:
    TChartForm(QWidget *parent, const QString &caption, const QString &xAxis);
    ~TChartForm() override;

    platform::HPECHART RCHGraph = nullptr;
    QPushButton *SavePngBut = nullptr;
    QPushButton *SaveCsvBut = nullptr;

    // Sets the data through the chart calls: one subset of the values with
    // their labels, the main title, the subtitle, the line colour and style,
    // then draws it.
    void ShowValues(const QString &title, const QString &subtitle, const std::vector<int> &values,
                    const QStringList &labels, const QColor &colour);

    // Save the chart: ask for a file, write it, report a failure.
    void SavePngButClick();
    void SaveCsvButClick();
    bool SavePng(const QString &path);
    bool SaveCsv(const QString &path);

  protected:
    void contextMenuEvent(QContextMenuEvent *e) override;
};

class TRCHist : public TChartForm {
    Q_OBJECT
  public:
    explicit TRCHist(QWidget *parent, const QString &caption);
};

class TOTHist : public TChartForm {
    Q_OBJECT
  public:
    explicit TOTHist(QWidget *parent);
};

class TAOTHist : public TChartForm {
    Q_OBJECT
  public:
    TAOTHist(QWidget *parent, const QString &caption);
};

}  // namespace tools
