// Motion analysis on the main window with a connected simulated camera: the
// Track group's controls, the mouse mode among the other tool modes, the
// refusals before there is anything to track, and one real recording in
// which points are placed by clicks and by script, tracked, dragged,
// exported, charted, burnt into a saved frame and cleared.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "DrawnScene.h"
#include "platform/AviSaveContext.h"
#include "platform/ChartExport.h"
#include "platform/FourCC.h"
#include "remote/RemoteTrack.h"
#include "saveout/AviSave.h"
#include "saveout/AviTools.h"
#include "saveout/SaveRender.h"
#include "saveout/VideoReviewController.h"
#include "tools/ToolsFixture.h"
#include "tracking/TrackChart.h"
#include "tracking/TrackController.h"
#include "tracking/TrackEntryPoints.h"
#include "tracking/TrackPainter.h"
#include "tracking/TrackPanel.h"

using testsupport::ToolsFixture;

namespace {

// The script's track commands for camera 1 (or another position).
remote::TrackArguments addArgs(std::int32_t frame, double x, double y,
                               std::optional<std::int32_t> size = std::nullopt,
                               std::optional<std::int32_t> search = std::nullopt) {
    remote::TrackArguments a;
    a.action = remote::TrackAction::Add;
    a.camera = 1;
    a.frame = frame;
    a.x = x;
    a.y = y;
    a.size = size;
    a.search = search;
    return a;
}
remote::TrackArguments runArgs(std::optional<std::int32_t> from = std::nullopt,
                               std::optional<std::int32_t> to = std::nullopt, int camera = 1) {
    remote::TrackArguments a;
    a.action = remote::TrackAction::Run;
    a.camera = camera;
    a.from = from;
    a.to = to;
    return a;
}
remote::TrackArguments exportArgs(const QString &path) {
    remote::TrackArguments a;
    a.action = remote::TrackAction::Export;
    a.camera = 1;
    a.path = path;
    return a;
}

class TrackWindow : public ToolsFixture {
  protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        controller = tracking::TrackingOf(*form);
        panel = tracking::TrackPanelOf(*form);
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(panel, nullptr);
    }

    // The view at 100 % with image pixel `origin` at its top left (as near
    // to the one asked for as it scrolls); the view position of an image
    // pixel.
    QPoint at(QPoint pixel) const { return pixel - origin; }
    void showPixels(QPoint topLeft) {
        view->setZoom(1.0);
        view->setScrollPosition(topLeft);  // as near as the view scrolls
        origin = view->scrollPosition();
    }

    const std::vector<tracking::TrackPoint> &points() {
        const auto s = controller->CameraSubject(1);
        return controller->Points(std::get<tracking::Subject>(s));
    }

    tracking::TrackController *controller = nullptr;
    tracking::TrackPanel *panel = nullptr;
    QPoint origin;
};

TEST_F(TrackWindow, GroupOnTheToolsPageWithItsDefaults) {
    EXPECT_TRUE(form->Measure->isAncestorOf(panel->TrackGB));
    EXPECT_EQ(panel->TrackGB->title(), QStringLiteral("Track"));
    const struct {
        QWidget *w;
        const char *name, *accessible;
    } controls[] = {
        {panel->AddTrackPointBut, "AddTrackPointBut", "Add Track Point"},
        {panel->TrackBut, "TrackBut", "Track"},
        {panel->ClearTracksBut, "ClearTracksBut", "Clear Tracks"},
        {panel->TrackChartBut, "TrackChartBut", "Track Chart"},
        {panel->ExportTracksBut, "ExportTracksBut", "Export Tracks"},
        {panel->TemplateSizeSpin, "TemplateSizeSpin", "Template Size"},
        {panel->SearchSizeSpin, "SearchSizeSpin", "Search Size"},
        {panel->SmoothingSpin, "SmoothingSpin", "Smoothing"},
    };
    for (const auto &c : controls) {
        EXPECT_EQ(form->findChild<QWidget *>(c.name), c.w) << c.name;
        EXPECT_EQ(c.w->accessibleName(), QString::fromLatin1(c.accessible)) << c.name;
    }
    EXPECT_EQ(panel->ExportTracksBut->text(), QStringLiteral("Export Tracks..."));
    EXPECT_EQ(panel->TemplateSizeSpin->value(), 31);
    EXPECT_EQ(panel->SearchSizeSpin->value(), 93);
    EXPECT_EQ(panel->SmoothingSpin->value(), 2);
    EXPECT_EQ(panel->SmoothingSpin->minimum(), 1);
    EXPECT_EQ(panel->SmoothingSpin->maximum(), 10);

    // Templates are odd; the search box follows three templates until the
    // operator chooses one, and stays larger than the template.
    panel->TemplateSizeSpin->setValue(40);
    panel->TemplateSizeChange();
    EXPECT_EQ(panel->TemplateSizeSpin->value(), 41);
    EXPECT_EQ(panel->SearchSizeSpin->value(), 123);
    panel->SearchSizeSpin->setValue(200);
    panel->SearchSizeChange();
    panel->TemplateSizeSpin->setValue(51);
    EXPECT_EQ(panel->SearchSizeSpin->value(), 200);
    panel->TemplateSizeSpin->setValue(201);
    EXPECT_EQ(panel->SearchSizeSpin->value(), 603);
}

// "Add Track Point" is one of the picture's tool modes, one at a time: it
// ends Measure, and Measure (or any other mode) ends it.
TEST_F(TrackWindow, OneToolModeAtATime) {
    form->MeasuringSpeed2->click();
    ASSERT_TRUE(tools->Modes().Measure);
    panel->AddTrackPointBut->click();
    EXPECT_TRUE(tools->Modes().TrackPoint);
    EXPECT_TRUE(panel->AddTrackPointBut->isChecked());
    EXPECT_FALSE(tools->Modes().Measure);
    EXPECT_FALSE(form->MeasuringSpeed2->isChecked());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);

    form->CalibrateSpeed->click();
    EXPECT_TRUE(tools->Modes().Calibrate);
    EXPECT_FALSE(tools->Modes().TrackPoint);
    EXPECT_FALSE(panel->AddTrackPointBut->isChecked());
    form->CalibrateSpeed->click();
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);

    // The row or column pick has no button to release: it is given up.
    form->PixelRCpick->click();
    ASSERT_TRUE(tools->Modes().RowColumnPick);
    panel->AddTrackPointBut->click();
    EXPECT_TRUE(tools->Modes().TrackPoint);
    EXPECT_FALSE(tools->Modes().RowColumnPick);
    EXPECT_EQ(form->PixelRCpick->text(), QStringLiteral("Pick Pixel"));
    panel->AddTrackPointBut->click();
}

// Without a recording there is nothing to track: every control says so and
// nothing changes; with the cameras running neither.
TEST_F(TrackWindow, NothingToTrackWithoutARecording) {
    const QString none = QStringLiteral(
        "Camera 1 holds no recording in memory segment 1: there is nothing to track in.");
    panel->AddTrackPointBut->click();
    showPixels({0, 0});
    click(at({640, 512}));
    panel->TrackBut->click();
    panel->TrackChartBut->click();
    panel->ExportTracksBut->click();
    EXPECT_EQ(shown(), QStringList({none, none, none, none}));
    EXPECT_TRUE(dialogTitles.isEmpty());
    EXPECT_EQ(remote::RunRemoteTrack(*form, addArgs(0, 640, 512)).failure, none);
    EXPECT_EQ(remote::RunRemoteTrack(*form, runArgs({}, {}, 2)).failure,
              QStringLiteral("No camera is connected in position 2."));
}

// One recording (frames -29 .. 30): still points on the colour chart placed
// by a click and by script, tracked, refused where they cannot go, dragged,
// exported, charted, burnt into a saved frame and cleared.
TEST_F(TrackWindow, PointsOfARecordingTrackedExportedAndCleared) {
    record();
    showFrame(0);
    showPixels({900, 120});
    panel->TemplateSizeSpin->setValue(31);
    panel->AddTrackPointBut->click();
    ASSERT_TRUE(tools->Modes().TrackPoint);

    // A corner of the chart's patches (a still, textured place): the pixel
    // under the pointer.
    const QPoint corner(1013, 225);
    click(at(corner) + QPoint(0, 0));
    ASSERT_EQ(points().size(), 1u) << shown().join('\n').toStdString();
    EXPECT_EQ(points()[0].Samples.begin()->second.Position, QPointF(corner));
    EXPECT_EQ(panel->TrackStatus->text(), QStringLiteral("P1 placed at 1013, 225 on frame 0"));
    EXPECT_TRUE(shown().isEmpty());

    // Too near the picture's edge for its template box: refused, nothing added.
    showPixels({1280 - 200, 0});
    click(at({1275, 100}));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(
        shown()[0].startsWith("The template box (31 x 31 pixels) around the point 1275, "
                              "100 reaches outside the picture"));
    EXPECT_EQ(points().size(), 1u);
    boxes->boxes.clear();

    // A second point by script, on frame 5 with a larger template.
    const remote::TrackReport added = remote::RunRemoteTrack(*form, addArgs(5, 1116, 225, 41));
    ASSERT_TRUE(added.failure.isEmpty()) << added.failure.toStdString();
    EXPECT_EQ(added.result.value("point").toInt(), 2);
    EXPECT_EQ(added.result.value("search").toInt(), 123);
    // Refusals of the script: the frame and the sizes.
    const struct {
        remote::TrackArguments args;
        const char *failure;
    } refusals[] = {
        {addArgs(31, 600, 500),
         "Frame 31 is outside the recording, which runs from frame -29 to 30."},
        {addArgs(0, 600, 500, 31, 21),
         "The search box (21 pixels) must be larger than the template (31 pixels)."},
        {addArgs(0, 1400, 500),
         "The point 1400, 500 lies outside the picture (1280 x 1024 pixels)."},
        {addArgs(0, 600, 500, 1025, 2001),
         "The template size must be odd, from 9 to 255 pixels, not 1025."},
        {runArgs(-40, 10), "Frame -40 is outside the recording, which runs from frame -29 to 30."},
    };
    for (const auto &r : refusals)
        EXPECT_EQ(remote::RunRemoteTrack(*form, r.args).failure, QString::fromUtf8(r.failure));
    EXPECT_EQ(points().size(), 2u);

    // Track: from the marks' range, both points all the way, where they are.
    panel->TrackBut->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(panel->TrackStatus->text(), QStringLiteral("118 frames tracked"));
    ASSERT_EQ(points()[0].Samples.size(), 60u);
    ASSERT_EQ(points()[1].Samples.size(), 60u);
    for (const tracking::TrackPoint &p : points())
        for (const auto &[frame, sample] : p.Samples) {
            const QPointF placed = p.Samples.at(p.Origin).Position;
            EXPECT_LT(
                std::hypot(sample.Position.x() - placed.x(), sample.Position.y() - placed.y()),
                0.05)
                << p.Number << " frame " << frame;
        }
    const QJsonArray status = remote::TrackStatusOf(*form, 1);
    ASSERT_EQ(status.size(), 2);
    EXPECT_EQ(status[0].toObject().value("first_frame").toInt(), -29);
    EXPECT_EQ(status[0].toObject().value("last_frame").toInt(), 30);
    EXPECT_TRUE(status[0].toObject().value("lost_forward").isNull());

    // Dragging P1's box on frame 10 by 6 pixels places it again there: its
    // track from frame 10 on goes, and the next run tracks it from there.
    showFrame(10);
    showPixels({900, 120});
    const QPoint grip = at(corner) + QPoint(5, 5);
    press(grip);
    moveHeld(grip + QPoint(3, 3));
    release(grip + QPoint(6, 0));
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(points()[0].LastFrame(), 10);
    EXPECT_EQ(points()[0].At(10)->Position, QPointF(corner + QPoint(6, 0)));
    const remote::TrackReport again = remote::RunRemoteTrack(*form, runArgs());
    ASSERT_TRUE(again.failure.isEmpty()) << again.failure.toStdString();
    EXPECT_EQ(again.result.value("points").toArray()[0].toObject().value("frames_tracked").toInt(),
              20);
    EXPECT_NEAR(points()[0].At(30)->Position.x(), corner.x() + 6, 0.05);

    // Export: the dialog's file, one line per point and frame.
    QTemporaryDir dir;
    savePath = dir.filePath("tracks.csv");
    panel->ExportTracksBut->click();
    EXPECT_EQ(dialogTitles.last(), QStringLiteral("Export Tracks"));
    QFile csv(savePath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 1 + 120 + 1);
    EXPECT_EQ(lines[0], tracking::kCsvHeader);
    const QList<QByteArray> first = lines[1].split(',');
    ASSERT_EQ(first.size(), 15);
    EXPECT_EQ(first[0], "P1");
    EXPECT_EQ(first[1], "-29");
    EXPECT_EQ(first[2], "-0.058000000");
    EXPECT_NEAR(first[3].toDouble(), 1013, 0.05);
    EXPECT_NEAR(first[4].toDouble(), 225, 0.05);
    EXPECT_EQ(first[14], "Pixels");
    // The script's export writes the same file.
    const QString scripted = dir.filePath("scripted.csv");
    ASSERT_TRUE(remote::RunRemoteTrack(*form, exportArgs(scripted)).failure.isEmpty());
    QFile second(scripted);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(),
              controller->Csv(std::get<tracking::Subject>(controller->CameraSubject(1))));

    // The chart's data: x of both points over the frames' times.
    const tracking::ChartData x =
        tracking::TrackChartData(points(), {}, 500, 2, tracking::ChartQuantity::X, 0, 1);
    ASSERT_EQ(x.Series.size(), 2u);
    EXPECT_EQ(x.Times.size(), 60u);
    EXPECT_EQ(x.Series[1].Name, QStringLiteral("P2"));
    const tracking::ChartData d =
        tracking::TrackChartData(points(), {}, 500, 2, tracking::ChartQuantity::Distance, 0, 1);
    ASSERT_EQ(d.Series.size(), 1u);
    EXPECT_NEAR(*d.Series[0].Values[0], 1116 - 1013, 0.1);

    // Burnt into a saved frame only with "Burn In Tracks" ticked: P1's box
    // in its colour.
    auto saved = [&] {
        QImage frame;
        saveout::SaveFrameLook look;
        look.requested = look.bitmap = QSize(1280, 1024);
        EXPECT_TRUE(saveout::RenderSaveFrame(*form, *cam, frame, 0, look));
        return frame;
    };
    const QPoint boxEdge = corner + QPoint(0, -16);  // the middle of the box's top edge
    const QColor p1 = tracking::PointColour(1);
    auto isP1 = [&](QRgb c) {
        return std::abs(qRed(c) - p1.red()) < 40 && std::abs(qGreen(c) - p1.green()) < 40 &&
               std::abs(qBlue(c) - p1.blue()) < 40;
    };
    EXPECT_FALSE(isP1(saved().pixel(boxEdge)));
    tracking::SetBurnTracks(*form, true);
    EXPECT_TRUE(isP1(saved().pixel(boxEdge)));
    tracking::SetBurnTracks(*form, false);

    // Clear: no points; Track says there is nothing to track.
    panel->ClearTracksBut->click();
    EXPECT_TRUE(points().empty());
    panel->TrackBut->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "There are no track points in camera 1; add one with \"Add Track "
                           "Point\".")});
}

// A reviewed video (an uncompressed AVI of a disc moving by fractions of a
// pixel, with the information file a save writes beside it) is tracked like
// a recording, numbered and timed as its information file says.
TEST_F(TrackWindow, ReviewedVideoTrackedLikeARecording) {
    QTemporaryDir dir;
    auto centre = [](int f) { return QPointF(80 + 1.37 * f, 60 - 0.61 * f); };
    const QString avi = dir.filePath(QStringLiteral("disc.avi"));
    saveout::AviSaveRequest request;
    request.path = avi;
    request.frameSize = QSize(160, 120);
    request.first = 0;
    request.last = 11;
    request.handler = platform::kFourCCDib;
    request.quality = 10000;
    platform::AviSaveContext context;
    saveout::OpenAviSave(context, request);
    ASSERT_TRUE(context.file);
    for (int k = 0; k < 12; ++k) {
        QImage picture(160, 120, QImage::Format_BGR888);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                const double v =
                    tracktest::texturedDisc(x, y, centre(k - 5).x(), centre(k - 5).y(), 12);
                const int g = static_cast<int>(std::clamp(std::lround(v), 0L, 255L));
                picture.setPixel(x, y, qRgb(g, g, g));
            }
        ASSERT_EQ(saveout::WriteAviFrame(context.file.get(), picture, k), 0);
    }
    ASSERT_EQ(saveout::CloseAviSave(context, saveout::AviSaveEnd::Finish),
              saveout::AviSaveOutcome::Saved);
    QFile info(dir.filePath(QStringLiteral("disc.txt")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(
        "Frame Rate           : 250\r\nStart Frame          : -5\r\n"
        "End Frame            : 6\r\n");
    info.close();

    auto *review = form->findChild<saveout::VideoReviewController *>();
    ASSERT_NE(review, nullptr);
    review->OpenChosenFile(avi, 1);
    ASSERT_NE(review->SelectedVideo(), nullptr) << shown().join('\n').toStdString();

    const auto s = controller->ShownSubject();
    ASSERT_TRUE(std::holds_alternative<tracking::Subject>(s)) << std::get<QString>(s).toStdString();
    const tracking::Subject &video = std::get<tracking::Subject>(s);
    EXPECT_EQ(video.Rec.FirstFrame, -5);
    EXPECT_EQ(video.Rec.LastFrame, 6);
    EXPECT_EQ(video.Rec.Picture, QSize(160, 120));
    EXPECT_EQ(video.FrameRate, 250);
    const tracking::OrRefusal<int> added =
        controller->AddPoint(video, {0, QPointF(80, 60), 31, 93});
    ASSERT_TRUE(std::holds_alternative<int>(added)) << std::get<QString>(added).toStdString();
    ASSERT_TRUE(std::holds_alternative<tracking::RunOutcome>(controller->Run(video, {}, {})));
    const std::vector<tracking::TrackPoint> &tracked = controller->Points(video);
    ASSERT_EQ(tracked.size(), 1u);
    ASSERT_EQ(tracked[0].Samples.size(), 12u);
    EXPECT_EQ(tracked[0].FirstFrame(), -5);
    for (const auto &[frame, sample] : tracked[0].Samples) {
        EXPECT_NEAR(sample.Position.x(), centre(frame).x(), 0.05) << frame;
        EXPECT_NEAR(sample.Position.y(), centre(frame).y(), 0.05) << frame;
    }
    // The camera's recording has points of its own: none here.
    const auto camera = controller->CameraSubject(1);
    EXPECT_TRUE(std::holds_alternative<QString>(camera));
}

// The chart window: a line per point over the times of all their frames,
// a point without a value on a frame left out (and empty in the CSV), named
// in a legend and in the CSV's header; two points' distance as one line.
TEST(TrackChartWindow, LinePerPointWithGapsAndItsCsv) {
    auto pointWith = [](int number, std::int32_t first, std::int32_t last) {
        tracking::TrackPoint p;
        p.Number = number;
        for (std::int32_t f = first; f <= last; ++f)
            p.Samples[f] = tracking::TrackSample{QPointF(10.0 * number + f, 5.0), 1.0};
        return p;
    };
    tracking::TTrackChart chart(nullptr, {pointWith(1, 0, 3), pointWith(2, 2, 5)}, {}, 100, 2);
    platform::PEChartView &graph = *chart.RCHGraph;
    EXPECT_EQ(graph.subsets, 2);
    EXPECT_EQ(graph.points, 6);  // frames 0 .. 5
    EXPECT_EQ(graph.subsetLabels, QStringList({"P1", "P2"}));
    EXPECT_EQ(graph.XAxisTitle(), QStringLiteral("Time (s)"));
    EXPECT_EQ(graph.YAxisTitle(), QStringLiteral("x (Pixels)"));
    ASSERT_NE(graph.Series(1), nullptr);
    EXPECT_EQ(graph.Series(0)->count(), 4);
    EXPECT_EQ(graph.Series(1)->count(), 4);
    const QStringList lines = platform::ChartCsvText(graph).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("Time (s),P1,P2"));
    EXPECT_EQ(lines[1], QStringLiteral("0,10,"));     // P2 not yet tracked
    EXPECT_EQ(lines[6], QStringLiteral("0.05,,25"));  // P1 no longer

    chart.TrackChartQuantity->setCurrentIndex(static_cast<int>(tracking::ChartQuantity::Distance));
    EXPECT_TRUE(chart.TrackChartFirst->isEnabled());
    EXPECT_EQ(graph.subsets, 1);
    EXPECT_EQ(graph.points, 2);  // frames 2 and 3, where both were tracked
    EXPECT_EQ(graph.subsetLabels, QStringList({"P1-P2"}));
    EXPECT_FLOAT_EQ(graph.yData[0][0], 10.0f);
}

}  // namespace
