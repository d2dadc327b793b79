/*
 * Provides the windows that show one line chart. TChartForm builds the chart and its save buttons,
 * and ShowValues fills the chart through the chart calls. The save buttons and the context menu
 * both lead to ChooseSaveFile and then to SavePng or SaveCsv, which report a failure in a message
 * box. The three subclasses only set the object name and the x-axis title; the y axis is always
 * titled "Intensity".
 */
#include "ChartWindows.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "ToolDialogs.h"
#include "platform/ChartExport.h"
#include "platform/MessageBox.h"
#include "platform/NamedButton.h"
#include "state/Settings.h"

namespace tools {

namespace {

// Starting window size in pixels; the window can still be resized and maximized.
constexpr int kWidth = 666;
constexpr int kHeight = 555;

// The chart windows' buttons never take Enter from the chart.
QPushButton *chartButton(const char *name, const QString &caption, const QString &accessible) {
    QPushButton *b = platform::NamedButton(name, caption, accessible);
    b->setAutoDefault(false);
    return b;
}

QString saveFolder() {
    // An empty save path in the settings falls back to the user's home folder.
    const QString folder = QString::fromStdString(state::Lumoreg().SavePath);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

}  // namespace

TChartForm::TChartForm(QWidget *parent, const QString &caption, const QString &xAxis)
    : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // The window is resized before the chart is created so the chart starts at the window's full
    // rect; the layout below then resizes it with the window through its stretch factor of 1.
    resize(kWidth, kHeight);
    RCHGraph = platform::PEcreate(this, rect());
    RCHGraph->setObjectName(QStringLiteral("RCHGraph"));
    RCHGraph->setAccessibleName(QStringLiteral("Chart"));
    RCHGraph->SetAxisTitles(xAxis, QStringLiteral("Intensity"));

    SavePngBut =
        chartButton("SavePngBut", QStringLiteral("Save as PNG..."), QStringLiteral("Save as PNG"));
    SaveCsvBut =
        chartButton("SaveCsvBut", QStringLiteral("Save as CSV..."), QStringLiteral("Save as CSV"));
    auto *close = chartButton("CloseBut", QStringLiteral("Close"), QStringLiteral("Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SavePngBut);
    buttons->addWidget(SaveCsvBut);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(RCHGraph, 1);
    v->addLayout(buttons);

    connect(SavePngBut, &QPushButton::clicked, this, [this] { SavePngButClick(); });
    connect(SaveCsvBut, &QPushButton::clicked, this, [this] { SaveCsvButClick(); });
    // Close accepts the dialog rather than rejecting it.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

TChartForm::~TChartForm() = default;

void TChartForm::ShowValues(const QString &title, const QString &subtitle,
                            const std::vector<int> &values, const QStringList &labels,
                            const QColor &colour) {
    using namespace platform;
    // Every value becomes one point of subset 0; labels past the end of the list are left blank,
    // so fewer labels than values is allowed.
    const int n = static_cast<int>(values.size());
    PEszset(RCHGraph, PEP_MAINTITLE, title);
    PEszset(RCHGraph, PEP_SUBTITLE, subtitle);
    PEnset(RCHGraph, PEP_SUBSETS, 1);
    PEnset(RCHGraph, PEP_POINTS, n);
    for (int i = 0; i < n; ++i) {
        PEvsetcellEx(RCHGraph, PEP_YDATA, 0, i, static_cast<float>(values[static_cast<size_t>(i)]));
        PEvsetcell(RCHGraph, PEP_POINTLABELS, i, i < labels.size() ? labels[i] : QString());
    }
    // The colour goes in as its 0xAARRGGBB value.
    PEvsetcell(RCHGraph, PEP_SUBSETCOLORS, 0, std::uint32_t{colour.rgb()});
    PEvsetcell(RCHGraph, PEP_SUBSETSTYLES, 0, PESTYLE_LINE);
    // These two calls are kept last so that they follow every property set above.
    PEreinitialize(RCHGraph);
    PEresetimage(RCHGraph, 0, 0);
}

bool TChartForm::SavePng(const QString &path) {
    QString error;
    // On failure the saving call's own error text is appended to the message, and false reports
    // the failure to the caller.
    if (platform::SaveChartPng(*RCHGraph, path, &error))
        return true;
    platform::ShowError(
        QStringLiteral("The chart could not be saved to ") + path + QStringLiteral(": ") + error,
        this);
    return false;
}

bool TChartForm::SaveCsv(const QString &path) {
    QString error;
    if (platform::SaveChartCsv(*RCHGraph, path, &error))
        return true;
    platform::ShowError(QStringLiteral("The chart values could not be saved to ") + path +
                            QStringLiteral(": ") + error,
                        this);
    return false;
}

void TChartForm::SavePngButClick() {
    // Proposes the window title plus ".png" in the save folder; an empty path skips the save.
    const QString path = ChooseSaveFile(
        this, QStringLiteral("Save Chart Picture"), QStringLiteral("PNG Picture (*.png)"),
        QStringLiteral("png"), saveFolder(), windowTitle() + QStringLiteral(".png"));
    if (!path.isEmpty())
        SavePng(path);
}

void TChartForm::SaveCsvButClick() {
    const QString path = ChooseSaveFile(
        this, QStringLiteral("Save Chart Values"), QStringLiteral("Comma Separated Values (*.csv)"),
        QStringLiteral("csv"), saveFolder(), windowTitle() + QStringLiteral(".csv"));
    if (!path.isEmpty())
        SaveCsv(path);
}

void TChartForm::contextMenuEvent(QContextMenuEvent *e) {
    // The menu repeats the two save actions and adds a maximize toggle whose caption comes from
    // the window state when the menu opens; exec blocks until an action is chosen or the menu is
    // dismissed.
    QMenu menu(this);
    menu.addAction(QStringLiteral("Save as PNG..."), this, [this] { SavePngButClick(); });
    menu.addAction(QStringLiteral("Save as CSV..."), this, [this] { SaveCsvButClick(); });
    menu.addSeparator();
    menu.addAction(isMaximized() ? QStringLiteral("Restore") : QStringLiteral("Maximize"), this,
                   [this] { isMaximized() ? showNormal() : showMaximized(); });
    menu.exec(e->globalPos());
}

TRCHist::TRCHist(QWidget *parent, const QString &caption)
    : TChartForm(parent, caption, QStringLiteral("Pixel Position")) {
    setObjectName(QStringLiteral("RCHist"));
}

TOTHist::TOTHist(QWidget *parent)
    : TChartForm(parent, QStringLiteral("Pixel Intensity Over Time"),
                 QStringLiteral("Frame Number")) {
    setObjectName(QStringLiteral("OTHist"));
}

TAOTHist::TAOTHist(QWidget *parent, const QString &caption)
    : TChartForm(parent, caption, QStringLiteral("Frame Number")) {
    setObjectName(QStringLiteral("AOTHist"));
}

}  // namespace tools
