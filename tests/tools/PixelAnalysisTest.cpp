// The pixel analysis on a real recording of the simulated camera: the
// intensity of a pixel and the averages over the marked frames, the row and
// column profile, each shown in its chart window, and the pixel peak window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "ToolsFixture.h"
#include "playback/FrameSlider.h"
#include "playback/PlaybackController.h"
#include "tools/ChartWindows.h"
#include "tools/PixelAnalysis.h"
#include "tools/PixelPeak.h"
#include "tools/Profiles.h"
#include "tools/ToolEntryPoints.h"

using testsupport::ToolsFixture;

namespace {

// What a chart window showed.
struct Shown {
    // caption is the window title, and title and subtitle are the chart's main and sub titles.
    QString caption, title, subtitle, xAxis;
    std::vector<float> values;
    QStringList labels;
    QRgb colour = 0;
    int count = 0;
};

// Copies what the chart window's graph holds while the dialog is open. Labels are read cell by
// cell up to the point count, and the colour is subset 0's.
Shown read(tools::TChartForm &chart) {
    using namespace platform;
    Shown s;
    s.count = 1;
    s.caption = chart.windowTitle();
    s.title = PEszget(chart.RCHGraph, PEP_MAINTITLE);
    s.subtitle = PEszget(chart.RCHGraph, PEP_SUBTITLE);
    s.xAxis = chart.RCHGraph->XAxisTitle();
    s.values = PEvget(chart.RCHGraph, PEP_YDATA);
    for (int i = 0; i < PEnget(chart.RCHGraph, PEP_POINTS); ++i) {
        QString label;
        PEvgetcell(chart.RCHGraph, PEP_POINTLABELS, i, label);
        s.labels << label;
    }
    std::uint32_t colour = 0;
    PEvgetcell(chart.RCHGraph, PEP_SUBSETCOLORS, 0, colour);
    s.colour = colour;
    return s;
}

// Inclusive range as text; numbers(-10, 10) gives the 21 labels "-10" through "10".
QStringList numbers(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// Each test starts from a recording with the marks at -10 and 10, so every time run covers 21
// frames.
class PixelAnalysis : public ToolsFixture {
  protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        // Stop if the base setup failed fatally, since recording needs it.
        if (HasFatalFailure())
            return;
        // record() can fail fatally too, so its result is checked before the view is set up.
        record();
        if (HasFatalFailure())
            return;
        showAt(1.0, {0, 0});
        segment().MarkIn = -10;
        segment().MarkOut = 10;
        // Every modal dialog goes through here. Chart windows are snapshotted into charts, then
        // onChart may act on the open window. Returning Accepted closes each dialog without
        // waiting for input.
        onDialog = [this](QDialog &d) {
            if (auto *chart = dynamic_cast<tools::TChartForm *>(&d)) {
                charts.push_back(read(*chart));
                if (onChart)
                    onChart(*chart);
            }
            return int(QDialog::Accepted);
        };
    }
    // Charts in the order their windows opened; cancelled runs add none.
    std::vector<Shown> charts;
    // Optional action taken while a chart window is still open, such as pressing its save button.
    std::function<void(tools::TChartForm &)> onChart;
};

// zero is the stamp value the picture at frame 0 carries, so frame f shows zero + f.
TEST_F(PixelAnalysis, IntensityOfAStampPixelOverTwentyOneFrames) {
    const quint32 zero = testsupport::RecordFixture::shownStamp(*form, 0, 0);
    // Channel index 3 is the average; the subtitle and the black colour below confirm it.
    form->RCDis->setCurrentIndex(3);
    form->PixelOTBut->click();
    EXPECT_EQ(form->PixelOTBut->text(), "Picking");
    EXPECT_TRUE(form->PixelOTCancelBut->isEnabled());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);
    // A second press while picking is ignored: the label stays and no second pick starts.
    form->PixelOTBut->click();  // while picking: nothing
    EXPECT_EQ(form->PixelOTBut->text(), "Picking");

    // The saved CSV is read back from savePath below, so the save pressed in onChart must write
    // there.
    savePath = fx.dir.filePath("over-time.csv");
    onChart = [](tools::TChartForm &chart) { chart.SaveCsvBut->click(); };
    click({4, 4});  // bit 0 of the capture stamp
    ASSERT_EQ(charts.size(), 1u);
    const Shown &s = charts[0];
    EXPECT_EQ(s.caption, "Pixel Intensity Over Time");
    EXPECT_EQ(s.title, "Pixel Intensity Over Time");
    EXPECT_EQ(s.subtitle, "From Frame: -10 To: 10 For All Chanels Divided By 3");
    EXPECT_EQ(s.xAxis, "Frame Number");
    EXPECT_EQ(s.labels, numbers(-10, 10));
    ASSERT_EQ(s.values.size(), 21u);
    // Frame i - 10 has stamp zero + (i - 10). The pixel is bright (> 128) exactly when that stamp
    // is odd; for example, i = 0 reads frame -10. quint32 arithmetic wraps for negative offsets.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(s.values[size_t(i)] > 128, bool((zero + quint32(i - 10)) & 1u))
            << "frame " << i - 10 << " value " << s.values[size_t(i)];
    EXPECT_EQ(s.colour, qRgb(0, 0, 0));

    EXPECT_EQ(form->pixelOTPos->text(), "x: 4 y: 4");
    EXPECT_EQ(form->pixelOTSS->text(), "From: -10 To: 10");
    EXPECT_EQ(form->PixelOTBut->text(), "Pick Pixel");
    EXPECT_FALSE(form->PixelOTCancelBut->isEnabled());
    // After the run the progress bar is back at 0, the picking state is cleared and analysis is no
    // longer busy.
    EXPECT_EQ(form->OTProgress->value(), 0);
    EXPECT_EQ(cam->CurrentFrame, 10) << "the run must end on mark out, not past the recording";
    EXPECT_FALSE(tools->Analysis().Busy());

    // The saved values read back as shown.
    QFile csv(savePath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // Header plus the 21 frames -10..10.
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], "Frame Number,Intensity");
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(lines[i + 1].section(',', 0, 0), QString::number(i - 10));
        EXPECT_EQ(lines[i + 1].section(',', 1, 1).toFloat(), s.values[size_t(i)]);
    }
    // No message box was shown during the run or the save.
    EXPECT_TRUE(shown().empty());
}

// What the operator sees at one moment: the frame "Current Frame" names, the
// slider's frame and the frame the picture holds (by its capture stamp).
struct Seen {
    // edit is the number in "Current Frame", slider the slider's frame, and picture the frame
    // derived from the picture's stamp.
    int edit, slider, picture;
    bool agree() const { return edit == slider && slider == picture; }
};

// Every time run steps the picture through the marked frames; "Current
// Frame" and the slider go with it, during the run and after it.
TEST_F(PixelAnalysis, PictureSliderAndCurrentFrameAgreeThroughEveryTimeRun) {
    // The controller is found by its object name.
    auto *player = form->findChild<playback::PlaybackController *>("PlaybackController");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->Slider(), nullptr);
    const quint32 zero = testsupport::RecordFixture::shownStamp(*form, 0, 0);
    auto seen = [&] {
        return Seen{form->CurrentFrameEdit->text().toInt(), player->Slider()->CurrentFrame(),
                    int(testsupport::stampOf(form->Image1->picture()) - zero)};
    };
    // orientation -1 means intensity over time; 0, 1 and 2 select the AOTorButtons entry for row,
    // column and area average.
    const struct {
        const char *run;
        int orientation;  // AOTor entry; -1: intensity over time
        bool cancel;
    } table[] = {
        {"intensity over time", -1, false},
        {"row average", 0, false},
        {"column average", 1, false},
        {"area average", 2, false},
        {"cancelled intensity over time", -1, true},
    };
    for (const auto &row : table) {
        // Each run starts from frame 3, so the picture has to move to reach the marked frames.
        form->SetSliderFrame(3);
        ASSERT_EQ(seen().picture, 3) << row.run;
        ASSERT_TRUE(seen().agree()) << row.run;
        std::vector<Seen> during;
        // A zero-interval timer fires whenever the event loop runs. Samples are taken only while
        // analysis is busy, so they cover the run itself.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (tools->Analysis().Busy())
                during.push_back(seen());
            // The cancel rows press their own cancel button after five samples, which leaves the
            // run partway.
            if (row.cancel && during.size() == 5)
                (row.orientation < 0 ? form->PixelOTCancelBut : form->PixelAOTCancelBut)->click();
        });
        watch.start();
        const size_t chartsBefore = charts.size();
        // The pick and the drag return only after the run ends, so the timer is stopped straight
        // after them.
        if (row.orientation < 0) {
            form->PixelOTBut->click();
            click({300, 200});
        } else {
            form->AOTorButtons[row.orientation]->click();
            form->PixelAOTBut->click();
            // The area run needs a rubber band from (0, 0) to (15, 7); row and column runs take
            // one click.
            if (row.orientation == 2)
                drag({0, 0}, {15, 7});
            else
                click({300, 4});
        }
        watch.stop();
        // A cancelled run opens no chart; every other run opens one.
        EXPECT_EQ(charts.size(), chartsBefore + (row.cancel ? 0 : 1)) << row.run;
        ASSERT_GE(during.size(), 5u) << row.run;
        for (const Seen &s : during)
            EXPECT_TRUE(s.agree()) << row.run << ": current frame " << s.edit << ", slider "
                                   << s.slider << ", picture " << s.picture;
        const Seen after = seen();
        EXPECT_TRUE(after.agree()) << row.run << ": current frame " << after.edit << ", slider "
                                   << after.slider << ", picture " << after.picture;
        // After the run the camera's frame matches the picture in every case, cancelled or not.
        EXPECT_EQ(after.picture, cam->CurrentFrame) << row.run;
        if (!row.cancel) {
            EXPECT_EQ(after.picture, 10) << row.run << ": the run ends on mark out";
        }
    }
}

TEST_F(PixelAnalysis, CancelStopsTheRunWithoutAChart) {
    form->PixelOTBut->click();
    // The single shot fires once the run starts processing events, so cancel lands mid-run. The
    // button is the context object of the shot.
    QTimer::singleShot(0, form->PixelOTCancelBut, [this] { form->PixelOTCancelBut->click(); });
    click({300, 200});
    EXPECT_TRUE(charts.empty());
    EXPECT_EQ(form->PixelOTBut->text(), "Pick Pixel");
    EXPECT_FALSE(form->PixelOTCancelBut->isEnabled());
    EXPECT_EQ(form->OTProgress->value(), 0);
    // The camera stopped short of mark out 10.
    EXPECT_LT(cam->CurrentFrame, 10);

    // The area-average run cancels the same way, with its own cancel button.
    form->PixelAOTBut->click();
    QTimer::singleShot(0, form->PixelAOTCancelBut, [this] { form->PixelAOTCancelBut->click(); });
    click({300, 200});
    EXPECT_TRUE(charts.empty());
    EXPECT_EQ(form->PixelAOTBut->text(), "Pick Pixel");
}

TEST_F(PixelAnalysis, RowAndColumnAveragesAndTheAreaOfARubberBand) {
    // With no orientation button pressed the run is a row average, on the red channel as the
    // subtitle shows.
    form->PixelAOTBut->click();
    click({4, 4});
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0].title, "Row Average Intensity");
    EXPECT_EQ(charts[0].caption, "Row Average Intensity");
    EXPECT_EQ(charts[0].subtitle, "From Frame: -10 To: 10 For the Red Chanel");
    EXPECT_EQ(charts[0].labels, numbers(-10, 10));
    // Spot checks at frames -10, 0 and 10: each value must equal the row 4 average computed
    // directly from that frame, at index f + 10.
    for (int f : {-10, 0, 10}) {
        showFrame(f);
        EXPECT_EQ(charts[0].values[size_t(f + 10)],
                  float(*tools::RowAverage(cam->BitmapShared(), 4, tools::Channel::Red)))
            << f;
    }

    form->AOTorButtons[1]->click();
    form->PixelAOTBut->click();
    click({300, 4});
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[1].title, "Column Average Intensity");
    EXPECT_EQ(charts[1].values.size(), 21u);

    form->AOTorButtons[2]->click();
    form->PixelAOTBut->click();
    // Pressing pick in area mode turns rubber-band selection on; finishing the drag turns it off.
    EXPECT_TRUE(tools::AoiSelectionOn(*form));
    drag({0, 0}, {15, 7});
    ASSERT_EQ(charts.size(), 3u);
    EXPECT_EQ(charts[2].title, "AOI Average Intensity Histogram");
    EXPECT_EQ(form->pixelAOTPos->text(), "Tx: 0 Ty: 0Bx: 15 By: 7");
    EXPECT_EQ(form->pixelAOTSS->text(), "From: -10 To: 10");
    EXPECT_FALSE(tools::AoiSelectionOn(*form));
    EXPECT_EQ(form->PixelAOTBut->text(), "Pick Pixel");
    showFrame(0);
    // Index 10 holds frame 0, which the checked area average is computed from.
    EXPECT_EQ(charts[2].values[10],
              float(*tools::AreaAverage(cam->BitmapShared(), {0, 0, 15, 7}, tools::Channel::Red)));
}

TEST_F(PixelAnalysis, RowAndColumnProfilesOfThePicture) {
    showFrame(0);
    const QImage picture = cam->BitmapShared();
    // Index 1 selects green, so the chart is drawn in (0, 128, 0).
    form->RCDis->setCurrentIndex(1);
    form->PixelRCpick->click();
    EXPECT_EQ(form->PixelRCpick->text(), "Picking");
    click({33, 44});
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0].title, "Pixel Row Intensity");
    EXPECT_EQ(charts[0].caption, "Pixel Row Intensity");
    EXPECT_EQ(charts[0].subtitle, "For the Green Chanel");
    EXPECT_EQ(charts[0].xAxis, "Pixel Position");
    EXPECT_EQ(charts[0].colour, qRgb(0, 128, 0));
    // A row profile has one value per pixel across the width. Every 97th value is compared with
    // row 44 read straight from frame 0's picture.
    ASSERT_EQ(charts[0].values.size(), size_t(cam->ImageWidth));
    const std::vector<int> row = tools::RowProfile(picture, 44, tools::Channel::Green);
    for (size_t i = 0; i < row.size(); i += 97)
        EXPECT_EQ(charts[0].values[i], float(row[i])) << i;
    EXPECT_EQ(charts[0].labels.front(), "0");
    EXPECT_EQ(charts[0].labels.back(), QString::number(cam->ImageWidth - 1));
    EXPECT_EQ(form->pixelRCPos->text(), "x: 33 y: 44");
    EXPECT_EQ(form->PixelRCpick->text(), "Pick Pixel");

    form->PixelRCOrButtons[1]->click();
    form->PixelRCpick->click();
    showAt(0.2, {0, 0});
    // After this change of view (400, 300) is beside the picture, so no chart opens and picking
    // stays on for the next click.
    click({400, 300});  // beside the picture: the pick waits on
    EXPECT_EQ(charts.size(), 1u);
    EXPECT_EQ(form->PixelRCpick->text(), "Picking");
    click({10, 10});
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[1].title, "Pixel Column Intensity");
    // A column profile has one value per pixel down the height.
    EXPECT_EQ(charts[1].values.size(), size_t(cam->ImageHeight));
}

TEST_F(PixelAnalysis, TimeToolsNeedARecordingOfTheSelectedSegment) {
    // With nothing recorded both time tools refuse, each showing the same message once.
    segment().Recorded = 0;
    form->PixelOTBut->click();
    form->PixelAOTBut->click();
    EXPECT_EQ(
        shown(),
        QStringList(2, "There is no data in the selected camera''s buffers, please record first."));
    EXPECT_EQ(form->PixelOTBut->text(), "Pick Pixel");
    // The refusal leaves the pick mode off and the button label unchanged.
    EXPECT_FALSE(tools->Modes().IntensityOverTimePick);
}

TEST_F(PixelAnalysis, PeakWindowFollowsClicksAndNeverReadsBesideThePicture) {
    form->PixelPeakbtn->click();
    tools::TPixelPeakForm *peak = tools->Analysis().PeakWindow();
    ASSERT_NE(peak, nullptr);
    EXPECT_TRUE(peak->isVisible());
    EXPECT_EQ(peak->windowTitle(), "Quen Tarvo Pixel Peak");
    // An 11 × 11 area plus one row and one column of coordinates gives 12 × 12.
    EXPECT_EQ(peak->ColCount(), 12);
    EXPECT_EQ(peak->RowCount(), 12);
    EXPECT_EQ(peak->DGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(peak->CenXpos->text(), "5");
    EXPECT_EQ(peak->CenYpos->text(), "5");
    const QImage picture = cam->BitmapShared();
    // Cell (c, r) shows the pixel at origin + (c - 1, r - 1). With the centre at (5, 5) and
    // half-width 5, cell (1, 1) is pixel (0, 0).
    EXPECT_EQ(peak->CellText(1, 1), QString::number(qRed(picture.pixel(0, 0))));
    EXPECT_EQ(peak->TextColour(), QColor(255, 0, 0));

    // A pick at the top-left corner: cells beside the picture stay empty.
    click({0, 0});
    EXPECT_EQ(peak->CenXpos->text(), "0");
    // Clicking (0, 0) moves the origin to (-5, -5). Header cells show coordinates, and cell (5, 6)
    // is pixel (-1, 0), so it stays empty.
    EXPECT_EQ(peak->CellText(1, 0), "-5");
    EXPECT_EQ(peak->CellText(0, 1), "-5");
    EXPECT_EQ(peak->CellText(5, 6), "");
    EXPECT_EQ(peak->CellText(6, 6), QString::number(qRed(picture.pixel(0, 0))));
    EXPECT_EQ(peak->SelectedPixel(), QPoint(0, 0));

    click({200, 100});
    EXPECT_EQ(peak->CellText(6, 6), QString::number(qRed(cam->BitmapShared().pixel(200, 100))));
    // Clicking (200, 100) puts the origin at (195, 95), so column 1's header reads 195.
    EXPECT_EQ(peak->CellText(1, 0), "195");
    peak->ColourButtons[2]->click();
    EXPECT_EQ(peak->CellText(6, 6), QString::number(qBlue(cam->BitmapShared().pixel(200, 100))));
    EXPECT_EQ(peak->TextColour(), QColor(0, 0, 255));
    // Analysis counts as busy while the peak window is open and stops being busy when it closes.
    EXPECT_TRUE(tools->Analysis().Busy());

    peak->close();
    EXPECT_FALSE(tools->Analysis().PeakWindowOpen());
    EXPECT_FALSE(tools->Analysis().Busy());

    // The whole picture, with scroll bars; a click selects its cell.
    form->PPGridSizeButtons[0]->click();
    EXPECT_FALSE(form->PPGridSize->isEnabled());
    form->PixelPeakbtn->click();
    peak = tools->Analysis().PeakWindow();
    ASSERT_NE(peak, nullptr);
    EXPECT_EQ(peak->ColCount(), cam->ImageWidth + 1);
    EXPECT_EQ(peak->RowCount(), cam->ImageHeight + 1);
    EXPECT_EQ(peak->DGrid->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    click({300, 400});
    EXPECT_EQ(peak->SelectedPixel(), QPoint(300, 400));
    // Selecting pixel row 400 scrolls the table so the top row sits between 300 and 400.
    EXPECT_GT(peak->DGrid->verticalScrollBar()->value(), 300);
    EXPECT_LE(peak->DGrid->verticalScrollBar()->value(), 400);
}

TEST(PixelPeakWindow, ElevenByElevenOnAnEightByEightPictureAndMonochrome) {
    QImage small(8, 8, QImage::Format_BGR888);
    small.fill(QColor(9, 8, 7));
    // An 11-wide area cannot exceed an 8 × 8 picture, so the table is 8 plus 1 each way, without
    // scroll bars.
    const tools::PeakLayout layout = tools::PeakLayoutFor(false, tools::PeakSize::Area11, {8, 8});
    tools::TPixelPeakForm colour(nullptr, layout, small, false);
    EXPECT_EQ(colour.ColCount(), 9);
    EXPECT_EQ(colour.RowCount(), 9);
    // ColCount reports 9 while the grid's model holds 8 columns.
    EXPECT_EQ(colour.DGrid->model()->columnCount(), 8);
    EXPECT_EQ(colour.DGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(colour.DGrid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(colour.CellText(8, 8), "9");
    EXPECT_EQ(colour.ColourButtons[2]->text(), "Blue");

    // In monochrome a single checked "Monochrome" button replaces the channel buttons, and the
    // other slots stay null.
    tools::TPixelPeakForm mono(nullptr, layout, small, true);
    EXPECT_EQ(mono.ColourButtons[0]->text(), "Monochrome");
    EXPECT_TRUE(mono.ColourButtons[0]->isChecked());
    EXPECT_EQ(mono.ColourButtons[1], nullptr);
    EXPECT_EQ(mono.TextColour(), QColor(Qt::black));
    EXPECT_EQ(mono.DGrid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::black));
    // Monochrome reads the red byte, 9 from (9, 8, 7).
    EXPECT_EQ(mono.CellText(1, 1), "9");  // the red byte
}

}  // namespace
