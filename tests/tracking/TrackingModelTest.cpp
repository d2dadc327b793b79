// The tracking model without a window: points followed through drawn
// scenes with known motion (a textured disc moved by fractions of a pixel,
// a turning bar, a disc leaving the picture, a match that collapses), the
// checks of new points, the velocity and acceleration fit, and the table
// and its CSV.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "DrawnScene.h"
#include "tracking/Motion.h"
#include "tracking/TemplateMatch.h"
#include "tracking/TrackRun.h"
#include "tracking/TrackTable.h"

using namespace tracking;
using tracktest::DrawnScene;

namespace {

// Places a point on frame, its template read from the source.
TrackPoint placed(PictureSource &source, int number, std::int32_t frame, QPointF at,
                  int templateSize = 31, int searchSize = 93) {
    PointRequest r{frame, at, templateSize, searchSize};
    GreyPicture templ;
    QString error;
    EXPECT_TRUE(source.Read(frame, TemplateBox(at, templateSize), templ, error))
        << qPrintable(error);
    return NewPoint(number, r, templ);
}

RunReport track(std::vector<TrackPoint> &points, PictureSource &source, std::int32_t from,
                std::int32_t to, StepSettings settings = {}) {
    return RunTracking(points, source, from, to, settings, {});
}

// A disc moved by fractions of a pixel in both directions, tracked forwards
// from frame 10 and backwards to 0: every position within 0.05 px of the
// truth.
TEST(Tracking, TranslatingDiscToAFractionOfAPixel) {
    const struct { double vx, vy; } motions[] = {{0.37, -0.23}, {-1.618, 0.731}, {2.45, 1.05}};
    for (const auto &m : motions) {
        auto centre = [&](std::int32_t f) { return QPointF(100 + m.vx * f, 90 + m.vy * f); };
        DrawnScene scene(QSize(240, 200), [&](std::int32_t f, double x, double y) {
            const QPointF c = centre(f);
            return tracktest::texturedDisc(x, y, c.x(), c.y(), 13);
        });
        const QPointF start = centre(10);
        std::vector<TrackPoint> points{placed(scene, 1, 10, start)};
        const RunReport report = track(points, scene, 0, 40);
        ASSERT_FALSE(report.Cancelled);
        EXPECT_TRUE(report.Losses.isEmpty()) << qPrintable(report.Losses.join(u'\n'));
        ASSERT_EQ(points[0].Samples.size(), 41u);
        double worst = 0;
        for (const auto &[frame, sample] : points[0].Samples) {
            const QPointF truth = start + (centre(frame) - centre(10));
            worst = std::max({worst, std::fabs(sample.Position.x() - truth.x()),
                              std::fabs(sample.Position.y() - truth.y())});
        }
        EXPECT_LT(worst, 0.05) << "motion " << m.vx << ", " << m.vy;
    }
}

// A bar 28 x 7 pixels turned by angle degrees about its centre.
double turnedBar(double x, double y, QPointF centre, double angle) {
    const double a = angle * M_PI / 180, dx = x - centre.x(), dy = y - centre.y();
    const double along = dx * std::cos(a) + dy * std::sin(a);
    const double across = -dx * std::sin(a) + dy * std::cos(a);
    const double inside = std::min(14 - std::fabs(along), 3.5 - std::fabs(across));
    const double cover = std::clamp((inside + 1) / 2, 0.0, 1.0);
    return 40 + cover * 170;
}

// A bar moving and turning 3 degrees a frame (half a turn in 60 frames):
// the template taken again as the match falls follows it all the way; a
// template kept from the first frame loses it.
TEST(Tracking, EvolvingTemplateFollowsATurningBar) {
    auto centre = [](std::int32_t f) { return QPointF(60 + 0.8 * f, 55 + 0.5 * f); };
    DrawnScene scene(QSize(160, 130), [&](std::int32_t f, double x, double y) {
        return turnedBar(x, y, centre(f), 3.0 * f);
    });
    std::vector<TrackPoint> evolving{placed(scene, 1, 0, centre(0))};
    const RunReport report = track(evolving, scene, 0, 60);
    EXPECT_TRUE(report.Losses.isEmpty()) << qPrintable(report.Losses.join(u'\n'));
    ASSERT_EQ(evolving[0].Samples.size(), 61u);
    for (const auto &[frame, sample] : evolving[0].Samples) {
        const QPointF error = sample.Position - centre(frame);
        EXPECT_LT(std::hypot(error.x(), error.y()), 0.5) << "frame " << frame;
    }

    std::vector<TrackPoint> fixed{placed(scene, 1, 0, centre(0))};
    StepSettings never;
    never.RenewBelow = -1;
    const RunReport lost = track(fixed, scene, 0, 60, never);
    ASSERT_EQ(lost.Losses.size(), 1);
    EXPECT_TRUE(lost.Losses[0].startsWith(QStringLiteral("P1 lost at frame ")));
    EXPECT_LT(fixed[0].LastFrame(), 40);
}

// A disc leaving the picture to the right, 2.3 pixels a frame: the point is
// lost on the first frame its template box cannot lie wholly inside the
// picture (centre pixel 185 > 200 - 1 - 15), not before.
TEST(Tracking, DiscLeavingThePictureIsLostOnTheRightFrame) {
    DrawnScene scene(QSize(200, 120), [](std::int32_t f, double x, double y) {
        return tracktest::texturedDisc(x, y, 100 + 2.3 * f, 60, 10);
    });
    std::vector<TrackPoint> points{placed(scene, 4, 0, QPointF(100, 60))};
    const RunReport report = track(points, scene, -5, 80);
    EXPECT_FALSE(scene.outside);
    ASSERT_TRUE(points[0].Forward.Loss);
    EXPECT_EQ(points[0].Forward.Loss->Frame, 37);
    EXPECT_EQ(points[0].Forward.Loss->Reason, LossReason::LeftPicture);
    EXPECT_EQ(points[0].LastFrame(), 36);
    EXPECT_NEAR(points[0].At(36)->Position.x(), 100 + 2.3 * 36, 0.05);
    EXPECT_EQ(report.Losses, QStringList{QStringLiteral("P4 lost at frame 37 (left the picture)")});
    // Backwards the disc stays in the picture: tracked to the range's start.
    EXPECT_EQ(points[0].FirstFrame(), -5);
    ASSERT_EQ(report.Points.size(), 1u);
    EXPECT_EQ(report.Points[0].FramesTracked, 36 + 5);
}

// The scene changes completely at frame 25: the best match there is poor,
// and the point is lost at that frame with its match.
TEST(Tracking, CollapsedMatchLosesThePointAtThatFrame) {
    DrawnScene scene(QSize(200, 160), [](std::int32_t f, double x, double y) {
        if (f >= 25)
            return tracktest::texture(1.7 * x, 0.6 * y, 2.0);
        return tracktest::texturedDisc(x, y, 90 + 0.6 * f, 80 - 0.4 * f, 12);
    });
    std::vector<TrackPoint> points{placed(scene, 3, 0, QPointF(90, 80))};
    const RunReport report = track(points, scene, 0, 60);
    ASSERT_TRUE(points[0].Forward.Loss);
    const TrackLoss loss = *points[0].Forward.Loss;
    EXPECT_EQ(loss.Frame, 25);
    EXPECT_EQ(loss.Reason, LossReason::LowMatch);
    EXPECT_LT(loss.Score, 0.5);
    EXPECT_EQ(points[0].LastFrame(), 24);
    ASSERT_EQ(report.Losses.size(), 1);
    EXPECT_EQ(report.Losses[0],
              QStringLiteral("P3 lost at frame 25 (match %1)").arg(loss.Score, 0, 'f', 2));
}

// Cancelled half-way, a run keeps what it tracked; the next run goes on from
// there and ends where an uninterrupted run ends, frame for frame.
TEST(Tracking, CancelKeepsTheTrackAndTheNextRunGoesOn) {
    auto drawn = [](std::int32_t f, double x, double y) {
        return tracktest::texturedDisc(x, y, 80 + 0.7 * f, 70 + 0.2 * f, 12) +
               0.6 * tracktest::texturedDisc(x, y, 150 - 0.5 * f, 90, 10, 1.0);
    };
    DrawnScene scene(QSize(240, 160), drawn);
    std::vector<TrackPoint> whole{placed(scene, 1, 0, QPointF(80, 70)),
                                  placed(scene, 2, 5, QPointF(147.5, 90))};
    track(whole, scene, -10, 30);

    std::vector<TrackPoint> parts{placed(scene, 1, 0, QPointF(80, 70)),
                                  placed(scene, 2, 5, QPointF(147.5, 90))};
    EXPECT_EQ(FramesToTrack(parts, -10, 30), 30 + 25 + 10 + 15);
    int calls = 0;
    const RunReport first =
        RunTracking(parts, scene, -10, 30, {}, [&](std::int64_t done, std::int64_t total) {
            EXPECT_EQ(total, 80);
            EXPECT_LE(done, total);
            return ++calls < 12;
        });
    EXPECT_TRUE(first.Cancelled);
    EXPECT_EQ(parts[0].LastFrame(), 12);  // frames 1..12, point 2 from frame 6 on
    EXPECT_EQ(parts[1].LastFrame(), 12);
    EXPECT_EQ(FramesToTrack(parts, -10, 30), 80 - 12 - 7);
    const RunReport second = track(parts, scene, -10, 30);
    EXPECT_FALSE(second.Cancelled);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(parts[i].Samples.size(), whole[i].Samples.size());
        for (const auto &[frame, sample] : whole[i].Samples)
            EXPECT_EQ(parts[i].At(frame)->Position, sample.Position) << i << " " << frame;
    }
}

// Dragging a point: on a later frame the track from there on is replaced
// by a start there; on an earlier frame the track before it; on the frame
// it was placed, the whole track.
TEST(Tracking, MovedPointKeepsTheTrackOnItsOtherSide) {
    DrawnScene scene(QSize(200, 160), [](std::int32_t f, double x, double y) {
        return tracktest::texturedDisc(x, y, 100 + 0.5 * f, 80, 12);
    });
    auto tracked = [&] {
        std::vector<TrackPoint> points{placed(scene, 1, 0, QPointF(100, 80))};
        track(points, scene, -20, 20);
        return points;
    };
    GreyPicture templ;
    QString error;
    ASSERT_TRUE(scene.Read(10, TemplateBox(QPointF(105, 80), 31), templ, error));

    std::vector<TrackPoint> later = tracked();
    MovePoint(later[0], 10, QPointF(105, 80), templ);
    EXPECT_EQ(later[0].FirstFrame(), -20);
    EXPECT_EQ(later[0].LastFrame(), 10);
    EXPECT_EQ(later[0].Forward.KeyFrame, 10);
    EXPECT_EQ(later[0].Backward.KeyFrame, 0);
    EXPECT_EQ(FramesToTrack(later, -20, 20), 10);

    std::vector<TrackPoint> earlier = tracked();
    ASSERT_TRUE(scene.Read(-10, TemplateBox(QPointF(95, 80), 31), templ, error));
    MovePoint(earlier[0], -10, QPointF(95, 80), templ);
    EXPECT_EQ(earlier[0].FirstFrame(), -10);
    EXPECT_EQ(earlier[0].LastFrame(), 20);
    EXPECT_EQ(FramesToTrack(earlier, -20, 20), 10);

    std::vector<TrackPoint> again = tracked();
    ASSERT_TRUE(scene.Read(0, TemplateBox(QPointF(101, 80), 31), templ, error));
    MovePoint(again[0], 0, QPointF(101, 80), templ);
    EXPECT_EQ(again[0].Samples.size(), 1u);
    EXPECT_EQ(FramesToTrack(again, -20, 20), 40);
}

TEST(NewPoint, RefusedWithOneMessage) {
    const Recording rec{QSize(320, 240), -100, 200};
    const struct {
        PointRequest request;
        int pointsNow;
        const char *message;  // empty: accepted
    } cases[] = {
        {{0, {160, 120}, 31, 93}, 0, ""},
        {{0, {15, 15}, 31, 32}, 98, ""},
        {{0, {160, 120}, 32, 96},
         0,
         "The template size must be odd, from 9 to 255 pixels, not 32."},
        {{0, {160, 120}, 7, 21}, 0, "The template size must be odd, from 9 to 255 pixels, not 7."},
        {{0, {160, 120}, 31, 31},
         0,
         "The search box (31 pixels) must be larger than the template (31 pixels)."},
        {{0, {160, 120}, 31, 25},
         0,
         "The search box (25 pixels) must be larger than the template (31 pixels)."},
        {{201, {160, 120}, 31, 93},
         0,
         "Frame 201 is outside the recording, which runs from frame -100 to 200."},
        {{-101, {160, 120}, 31, 93},
         0,
         "Frame -101 is outside the recording, which runs from frame -100 to 200."},
        {{0, {320, 120}, 31, 93},
         0,
         "The point 320, 120 lies outside the picture (320 x 240 pixels)."},
        {{0, {-1, 5}, 31, 93}, 0, "The point -1, 5 lies outside the picture (320 x 240 pixels)."},
        {{0, {160, 120}, 251, 300},
         0,
         "The template (251 x 251 pixels) is larger than the picture (320 x 240 pixels)."},
        {{0, {14, 120}, 31, 93},
         0,
         "The template box (31 x 31 pixels) around the point 14, 120 reaches outside the picture "
         "(320 x 240 pixels); place the point farther from the edge."},
        {{0, {160, 120}, 31, 93},
         99,
         "This recording has 99 track points already, the most it can have."},
    };
    for (const auto &c : cases) {
        const std::optional<QString> got = CheckNewPoint(c.request, rec, c.pointsNow);
        EXPECT_EQ(got.value_or(QString()), QString::fromUtf8(c.message))
            << c.request.Position.x() << "," << c.request.Position.y();
    }
}

// Positions on an exact parabola: the local quadratic fit gives the
// velocity and acceleration at every frame, the ends included, whatever
// the window.
TEST(Motion, ParabolaVelocityAndAcceleration) {
    const double rate = 500, v0 = 935.25, g = -2002.5;
    std::vector<double> x;
    for (int f = 0; f < 40; ++f) {
        const double t = f / rate;
        x.push_back(12.5 + v0 * t + 0.5 * g * t * t);
    }
    for (int k : {1, 2, 5, 10}) {
        const std::vector<Derivatives> d = LocalQuadraticFit(x, 1 / rate, k);
        ASSERT_EQ(d.size(), x.size());
        for (int f = 0; f < 40; ++f) {
            const double v = v0 + g * f / rate;
            ASSERT_TRUE(d[f].Velocity && d[f].Acceleration);
            EXPECT_NEAR(*d[f].Velocity, v, std::fabs(v) * 0.005) << k << " " << f;
            EXPECT_NEAR(*d[f].Acceleration, g, std::fabs(g) * 0.005) << k << " " << f;
        }
    }
    EXPECT_FALSE(LocalQuadraticFit({1, 2}, 0.002, 2)[0].Velocity);
    EXPECT_TRUE(LocalQuadraticFit({1, 2, 4}, 0.002, 2)[0].Velocity);
}

// The fit smooths: noise on the positions moves the velocity far less than
// plain differences would.
TEST(Motion, WiderWindowsSmoothNoise) {
    std::vector<double> x;
    std::uint32_t s = 2463534242u;
    for (int f = 0; f < 200; ++f) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        x.push_back(2.0 * f + (s % 2001) / 10000.0 - 0.1);  // noise within 0.1
    }
    auto worst = [&](int k) {
        double w = 0;
        const auto d = LocalQuadraticFit(x, 1.0, k);
        for (int f = 20; f < 180; ++f)
            w = std::max(w, std::fabs(*d[f].Velocity - 2.0));
        return w;
    };
    EXPECT_GT(worst(1), 0.08);  // three frames hardly smooth
    EXPECT_LT(worst(5), 0.025);
    EXPECT_LT(worst(10), worst(5));
}

TEST(Motion, AnglesWithoutWholeTurnJumps) {
    EXPECT_EQ(Unwrapped({170, -170, -150, 179, -179}),
              (std::vector<double>{170, 190, 210, 179, 181}));
}

TrackPoint pointWith(int number, const std::map<std::int32_t, QPointF> &positions) {
    TrackPoint p;
    p.Number = number;
    for (const auto &[frame, at] : positions)
        p.Samples[frame] = TrackSample{at, 0.9};
    return p;
}

// Pixels to a calibration of 0.5 mm a pixel with its origin at (100, 500):
// x = (x_px - 100) / 2, y = (500 - y_px) / 2 (upwards); at 500 frames a
// second, a parabola's velocity and acceleration in mm/s and mm/s^2.
TEST(TrackTable, CalibratedVelocityAndAcceleration) {
    std::map<std::int32_t, QPointF> at;
    for (int f = -10; f <= 30; ++f)
        at[f] = QPointF(100 + 2.0 * f, 500 - 3.0 * f + 0.01 * f * f);
    const Calibration mm{0.5, QStringLiteral("mm"), QPointF(100, 500)};
    const auto rows = PointRows(pointWith(2, at), mm, 500, 2);
    ASSERT_EQ(rows.size(), 41u);
    for (const TrackRow &r : rows) {
        const double f = r.Frame;
        EXPECT_EQ(r.Point, QStringLiteral("P2"));
        EXPECT_DOUBLE_EQ(*r.Time, f / 500);
        EXPECT_NEAR(r.Position.x(), f, 1e-9);
        EXPECT_NEAR(r.Position.y(), 1.5 * f - 0.005 * f * f, 1e-9);
        EXPECT_NEAR(*r.Vx, 500, 500 * 0.005);
        const double vy = (1.5 - 0.01 * f) * 500;
        EXPECT_NEAR(*r.Vy, vy, std::fabs(vy) * 0.005);
        EXPECT_NEAR(*r.Ax, 0, 1e-6);
        EXPECT_NEAR(*r.Ay, -2500, 2500 * 0.005);
        EXPECT_NEAR(*r.Speed, std::hypot(500, vy), 1e-6 * 500);
        EXPECT_NEAR(*r.Acceleration, 2500, 2500 * 0.005);
    }
}

// Two points: B goes round A 10 degrees a frame; the angle keeps growing
// past half a turn and its rate is 10 x 200 degrees a second.
TEST(TrackTable, PairDistanceAndUnwrappedAngle) {
    std::map<std::int32_t, QPointF> a, b;
    for (int f = 0; f <= 40; ++f) {
        a[f] = QPointF(50, 50);
        const double angle = (150 + 10.0 * f) * M_PI / 180;
        b[f] = QPointF(50 + 20 * std::cos(angle), 50 - 20 * std::sin(angle));  // y down
    }
    b.erase(41);
    const auto rows = PairRows(pointWith(1, a), pointWith(2, b), {}, 200, 2);
    ASSERT_EQ(rows.size(), 41u);
    for (const PairRow &r : rows) {
        EXPECT_NEAR(r.Distance, 20, 1e-9);
        EXPECT_NEAR(r.Angle, 150 + 10.0 * r.Frame, 1e-6) << r.Frame;
        EXPECT_NEAR(*r.AngleRate, 2000, 1e-3) << r.Frame;
    }
}

QList<QByteArray> csvLines(const QByteArray &csv) {
    QList<QByteArray> lines = csv.split('\n');
    EXPECT_TRUE(lines.last().isEmpty());  // every line ends with a newline
    lines.removeLast();
    return lines;
}

// The CSV: the header, one line per point and frame (points in their order,
// frames rising), empty fields where a value does not exist.
TEST(TrackTable, CsvHeaderAndLines) {
    std::vector<TrackPoint> points{pointWith(1, {{-3, {10, 20}}, {-2, {11, 20}}, {-1, {12, 20}}}),
                                   pointWith(7, {{5, {30.25, 40.5}}})};
    const Calibration c{2.0, QStringLiteral("cm"), QPointF(10, 20)};
    const QList<QByteArray> lines = csvLines(TrackCsv(points, c, 500, 2));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0],
              "point,frame,time_s,x_px,y_px,x,y,vx,vy,speed,ax,ay,acceleration,score,unit");
    EXPECT_EQ(lines[1], "P1,-3,-0.006000000,10.0000,20.0000,0,0,1000,0,1000,0,0,0,0.9000,cm");
    EXPECT_EQ(lines[2], "P1,-2,-0.004000000,11.0000,20.0000,2,0,1000,0,1000,0,0,0,0.9000,cm");
    EXPECT_EQ(lines[4], "P7,5,0.010000000,30.2500,40.5000,40.5,-41,,,,,,,0.9000,cm");
    for (const QByteArray &line : lines)
        EXPECT_EQ(line.count(','), 14) << line.constData();

    // Without a frame rate there is no time and no motion.
    const QList<QByteArray> timeless = csvLines(TrackCsv(points, c, 0, 2));
    EXPECT_EQ(timeless[1], "P1,-3,,10.0000,20.0000,0,0,,,,,,,0.9000,cm");
    // A unit of the operator's with a comma is quoted.
    const Calibration odd{1.0, QStringLiteral("a,b"), QPointF()};
    EXPECT_TRUE(csvLines(TrackCsv(points, odd, 500, 2))[1].endsWith(",\"a,b\""));
    // No points: the header alone.
    EXPECT_EQ(csvLines(TrackCsv({}, c, 500, 2)).size(), 1);
}

TEST(TrackTable, CsvWrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tracks.csv"));
    const QByteArray csv = TrackCsv({pointWith(1, {{0, {1, 2}}})}, {}, 500, 2);
    EXPECT_FALSE(WriteTrackCsv(path, csv));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), csv);
    const QString nowhere = dir.filePath(QStringLiteral("missing/tracks.csv"));
    EXPECT_TRUE(WriteTrackCsv(nowhere, csv));
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
