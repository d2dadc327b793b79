// The arithmetic of the tools on its own: view and image positions, the
// rubber band, number texts, calibration, grid lines, channel values,
// profiles, the pixel peak table and the reticle table and file.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "tools/Calibration.h"
#include "tools/ChannelValues.h"
#include "tools/GridLines.h"
#include "tools/ImagePoint.h"
#include "tools/NumberText.h"
#include "tools/PeakGrid.h"
#include "tools/Profiles.h"
#include "tools/ReticleTable.h"
#include "tools/RubberBand.h"

using namespace tools;

namespace {

// A single-colour 3-byte BGR image, so tests know every pixel's value.
QImage filled(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_BGR888);
    img.fill(QColor::fromRgb(c));
    return img;
}

// Image position is view ÷ zoom + origin: (10, 10) at zoom 2 with origin (100, 50) gives (105,
// 55), and (3, 1) at zoom 0.5 with origin (10, 0) gives (16, 2).
TEST(ImagePosition, ViewToImageAndBackAtZoomAndOrigin) {
    const struct {
        ViewGeometry g;
        QPoint view;
        QPointF image;
        QPoint pixel;
    } cases[] = {
        {{2.0, 100, 50}, {10, 10}, {105, 55}, {105, 55}},
        {{1.0, 0, 0}, {37, 12}, {37, 12}, {37, 12}},
        {{2.0, 0, 0}, {5, 7}, {2.5, 3.5}, {2, 4}},  // halves to even
        {{0.5, 10, 0}, {3, 1}, {16, 2}, {16, 2}},
        {{1.1, 0, 0}, {11, 0}, {10, 0}, {10, 0}},
    };
    for (const auto &c : cases) {
        const QPointF image = ViewToImage(c.view, c.g);
        EXPECT_NEAR(image.x(), c.image.x(), 1e-9) << c.view.x();
        EXPECT_NEAR(image.y(), c.image.y(), 1e-9) << c.view.y();
        // PixelPoint rounds halves to even: 2.5 becomes 2 and 3.5 becomes 4.
        EXPECT_EQ(PixelPoint(image), c.pixel) << c.view.x() << "," << c.view.y();
    }
    // ImageToView inverts it: (105 - 100) × 2 = 10.
    EXPECT_EQ(ImageToView({105, 55}, {2.0, 100, 50}), QPoint(10, 10));
    EXPECT_EQ(ReadoutText(105), "105");
    EXPECT_EQ(ReadoutText(105.25), "105.25");
    // The cases keep five significant figures: 105.25 stays, while 1279.75 becomes 1279.8.
    EXPECT_EQ(ReadoutText(1279.75), "1279.8");
}

TEST(RubberBand, SameRectangleBothWaysAndClippedToThePicture) {
    const ViewGeometry g{2.0, 100, 50};
    const QSize picture(640, 480);
    // View (10, 20) maps to image (105, 60) and view (50, 90) to (125, 95). The rectangle is
    // {left, top, right, bottom}, and it is the same whichever corner the drag starts from.
    const PixelRect down = RubberBandRect({10, 20}, {50, 90}, g, picture);
    const PixelRect up = RubberBandRect({50, 90}, {10, 20}, g, picture);
    EXPECT_EQ(down, (PixelRect{105, 60, 125, 95}));
    EXPECT_EQ(up, down);
    EXPECT_EQ(RubberBandRect({50, 20}, {10, 90}, g, picture), down);

    // Ending beyond the picture, and starting left of it at origin 0.
    const PixelRect clipped = RubberBandRect({-30, -5}, {5000, 4000}, {1.0, 0, 0}, picture);
    EXPECT_EQ(clipped, (PixelRect{0, 0, 640, 480}));
    // The corner texts give y before x: top 60, left 105.
    EXPECT_EQ(TopLeftText(down), "TL : 60,105");
    EXPECT_EQ(BottomRightText(down), "BR : 95,125");
}

TEST(RubberBand, PreviewKeepsTheAreaAndOnlyRedOutside) {
    const QImage picture = filled(8, 6, qRgb(200, 100, 50));
    // Here the right and bottom edges are excluded: (5, 1) and (2, 4) count as outside. Outside
    // pixels keep only their red, 200.
    const QImage preview = AoiPreview(picture, {2, 1, 5, 4});
    EXPECT_EQ(preview.pixel(2, 1), qRgb(200, 100, 50));
    EXPECT_EQ(preview.pixel(4, 3), qRgb(200, 100, 50));
    for (QPoint outside : {QPoint(5, 1), QPoint(2, 4), QPoint(1, 1), QPoint(7, 5)})
        EXPECT_EQ(preview.pixel(outside), qRgb(200, 0, 0)) << outside.x() << "," << outside.y();
}

// Values are rounded to precision significant digits, then printed with fixed decimals. 1/3
// becomes 0.3333333, shown as 0.33333330.
TEST(NumberText, RoundsToSignificantDigitsThenFixedDecimals) {
    const struct {
        double value;
        int precision, decimals;
        const char *text;
    } cases[] = {
        {0.5, 7, 8, "0.50000000"},
        {1.0, 7, 8, "1.00000000"},
        {1.0 / 3.0, 7, 8, "0.33333330"},
        {10.0, 7, 4, "10.0000"},
        {-5.0, 7, 2, "-5.00"},
        {-0.001, 7, 2, "0.00"},
        {12345678.9, 7, 2, "1.234568E+07"},
        {2.675, 7, 2, "2.68"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FixedText(c.value, c.precision, c.decimals), c.text) << c.value;
}

TEST(Calibration, FiftyPixelsOfTwentyFiveMillimetresAndAMeasure) {
    // (10, 10) to (40, 50) is dx 30, dy 40, a distance of 50.
    const float pixels = PixelDistance({10, 10}, {40, 50});
    EXPECT_FLOAT_EQ(pixels, 50.0f);
    // The scale is 25 ÷ 50 = 0.5 units per pixel. A 20-pixel measure gives 10, with four decimals;
    // the calibration text uses eight.
    const ScaleEntry entry = ScaleFor("25", pixels);
    ASSERT_EQ(entry.kind, ScaleEntry::Scale);
    EXPECT_FLOAT_EQ(entry.scale, 0.5f);
    EXPECT_EQ(CalibrationText(entry.scale, "mm"), "1 pixel = 0.50000000 mm");
    EXPECT_EQ(CalibrationText(entry.scale, "cm"), "1 pixel = 0.50000000 cm");
    EXPECT_EQ(MeasureText(20.0f, entry.scale, "mm"), "10.0000 mm");
    EXPECT_EQ(CalibrationText(1.0f, "Pixels"), "1 pixel = 1.00000000 Pixels");
}

TEST(Calibration, NothingDividesByZero) {
    // Two clicks on one point, a distance of 0, or no number at all.
    EXPECT_EQ(ScaleFor("25", 0.0f).kind, ScaleEntry::Invalid);
    EXPECT_EQ(ScaleFor("abc", 50.0f).kind, ScaleEntry::Invalid);
    EXPECT_EQ(ScaleFor(".", 50.0f).kind, ScaleEntry::Invalid);
    EXPECT_EQ(ScaleFor("0", 50.0f).kind, ScaleEntry::Zero);
    EXPECT_EQ(ScaleFor("0.0", 50.0f).kind, ScaleEntry::Zero);

    const struct {
        const char *text;
        float pixels;
        CalibrationCheck check;
    } ok[] = {
        {"", 50, CalibrationCheck::Empty},       {"12a", 50, CalibrationCheck::NotNumber},
        {"-3", 50, CalibrationCheck::NotNumber}, {"1.2.3", 50, CalibrationCheck::Invalid},
        {"0", 50, CalibrationCheck::Invalid},    {"25", 0, CalibrationCheck::Invalid},
        {"25", 50, CalibrationCheck::Accepted},  {"0.5", 50, CalibrationCheck::Accepted},
    };
    // The typed check separates empty text, text that is not a positive number, malformed or zero
    // input, and an accepted distance.
    for (const auto &c : ok)
        EXPECT_EQ(CheckCalibrationDistance(c.text, c.pixels), c.check) << c.text;

    // Spacing in pixels is distance ÷ scale: 10 ÷ 0.5 = 20. A zero scale, a zero distance or an
    // unreadable distance give 0.
    EXPECT_EQ(GridSpacingPixels("10", 0.5), 20.0);
    EXPECT_EQ(GridSpacingPixels("10", 0.0), 0.0);
    EXPECT_EQ(GridSpacingPixels("0", 1.0), 0.0);
    EXPECT_EQ(GridSpacingPixels("abc", 1.0), 0.0);
}

TEST(GridFields, SpacingAndRotationAreKeptUsable) {
    const struct {
        const char *typed, *kept;
    } freq[] = {{"abc", "10"}, {"0", "10"},      {"0.0", "10"}, {".", "10"},    {"", "10"},
                {"-3", "10"},  {"12.5", "12.5"}, {"7", "7"},    {"1.2.3", "10"}};
    // Unreadable, empty, zero or negative text falls back to "10"; a usable value is kept as
    // typed.
    for (const auto &c : freq)
        EXPECT_EQ(CheckedFrequency(c.typed), c.kept) << c.typed;

    const struct {
        int in, out;
    } rot[] = {{-1, 89}, {90, 0}, {0, 0}, {45, 45}, {89, 89}, {200, 0}, {-40, 89}};
    // This is not a modulo: below 0 becomes 89 and above 89 becomes 0, so -40 gives 89 and 200
    // gives 0.
    for (const auto &c : rot)
        EXPECT_EQ(WrappedRotation(c.in), c.out) << c.in;
    EXPECT_EQ(RotationFromText("abc"), 0);
    EXPECT_EQ(RotationFromText("-1"), 89);
    EXPECT_EQ(RotationFromText("90"), 0);
    EXPECT_EQ(RotationFromText("30"), 30);
}

// Checks every line is horizontal and returns the sorted y values.
std::vector<int> horizontalRows(const GridShapes &s) {
    std::vector<int> rows;
    for (const QLine &l : s.Lines) {
        EXPECT_EQ(l.y1(), l.y2());
        rows.push_back(l.y1());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(GridLines, XLinesEveryTwentyPixelsThroughTheCentre) {
    // Scale 0.5 mm per pixel and a frequency of 10 mm: 20 image pixels.
    const GridLayout layout{{100, 70}, {200, 150}, GridSpacingPixels("10", 0.5), 0};
    const std::vector<int> rows = horizontalRows(GridShapesFor(GridType::X, layout));
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), 70) != rows.end());
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i] - rows[i - 1], 20);
    // Lines sit at 70 ± 20k and cover at least the full height, 0 to 150, each spanning the width
    // 0 to 200.
    EXPECT_LE(rows.front(), 0);
    EXPECT_GE(rows.back(), 150);
    for (const QLine &l : GridShapesFor(GridType::X, layout).Lines) {
        EXPECT_EQ(l.x1(), 0);
        EXPECT_EQ(l.x2(), 200);
    }

    // Type Y: vertical lines at the same spacing through the centre column.
    std::vector<int> columns;
    for (const QLine &l : GridShapesFor(GridType::Y, layout).Lines) {
        EXPECT_EQ(l.x1(), l.x2());
        EXPECT_EQ(l.y1(), 0);
        EXPECT_EQ(l.y2(), 150);
        columns.push_back(l.x1());
    }
    std::sort(columns.begin(), columns.end());
    EXPECT_TRUE(std::find(columns.begin(), columns.end(), 100) != columns.end());
    for (size_t i = 1; i < columns.size(); ++i)
        EXPECT_EQ(columns[i] - columns[i - 1], 20);
}

TEST(GridLines, RotatedFamiliesArePerpendicularAndStepAcrossTheLines) {
    const GridLayout layout{{300, 200}, {600, 400}, 40, 30};
    const GridShapes both = GridShapesFor(GridType::XAndY, layout);
    const GridShapes xs = GridShapesFor(GridType::X, layout);
    ASSERT_GT(xs.Lines.size(), 2u);
    const QLine a = xs.Lines[0], b = xs.Lines[1];
    const double dx = a.x2() - a.x1(), dy = a.y2() - a.y1();
    // Endpoints are whole pixels, so the 30° angle is met only within 0.2°.
    EXPECT_NEAR(std::atan2(dy, dx) * 180 / M_PI, 30, 0.2);
    // Distance between neighbouring lines measured across them.
    const double len = std::hypot(dx, dy);
    // The cross product of the offset between lines with the direction, divided by the length,
    // gives the spacing measured across the lines.
    const double across = std::abs((b.x1() - a.x1()) * dy - (b.y1() - a.y1()) * dx) / len;
    EXPECT_NEAR(across, 40, 1.0);
    const QLine y = GridShapesFor(GridType::Y, layout).Lines[0];
    // The dot product of the two families is near 0, so they are perpendicular. The tolerance
    // allows for whole-pixel endpoints.
    EXPECT_NEAR(dx * (y.x2() - y.x1()) + dy * (y.y2() - y.y1()), 0, len * 3);
    // Both families together are exactly the X lines plus the Y lines.
    EXPECT_EQ(both.Lines.size(), xs.Lines.size() + GridShapesFor(GridType::Y, layout).Lines.size());
}

TEST(GridLines, TinyOrZeroStepsEndWithTheCentreOnly) {
    // Zero, sub-pixel, vanishing and negative steps must not loop or flood: at most the centre
    // lines or one radius.
    for (double step : {0.0, 0.3, 1e-12, -5.0}) {
        for (GridType t : {GridType::X, GridType::Y, GridType::XAndY}) {
            const GridShapes s = GridShapesFor(t, {{50, 50}, {100, 100}, step, 10});
            EXPECT_LE(s.Lines.size(), 2u) << step;
        }
        const GridShapes polar = GridShapesFor(GridType::Polar, {{50, 50}, {100, 100}, step, 0});
        EXPECT_LE(polar.Radii.size(), 1u) << step;
    }
    // A spacing far beyond the picture leaves at most a few lines.
    const GridShapes huge = GridShapesFor(GridType::XAndY, {{50, 50}, {100, 100}, 1e30, 45});
    EXPECT_LE(huge.Lines.size(), 6u);
}

TEST(GridLines, PolarCirclesUpToTheFirstThatReachesTheEdge) {
    const GridShapes s = GridShapesFor(GridType::Polar, {{100, 80}, {200, 90}, 20, 0});
    // The centre (100, 80) is 100 from both side edges, where the list of 20-step radii ends.
    EXPECT_EQ(s.Radii, (std::vector<int>{1, 0, 20, 40, 60, 80, 100}));
}

TEST(GridLines, BurnInMovesACentreOutsideThePictureToItsMiddle) {
    GridSettings grid;
    grid.Shown = true;
    grid.Centre = {700, 10};
    grid.Spacing = 20;
    // A centre at x 700 lies outside 640 × 480, so it moves to (320, 240); one inside is kept.
    EXPECT_EQ(BurnInLayout(grid, {640, 480}).Centre, QPoint(320, 240));
    grid.Centre = {100, 10};
    EXPECT_EQ(BurnInLayout(grid, {640, 480}).Centre, QPoint(100, 10));
}

TEST(ChannelValues, FiveOptionsOfOnePixel) {
    // Indices 0–4 are red, green, blue, average and luma. The average 350 ÷ 3 = 116.67 is cut to
    // 116. Luma 0.299 × 200 + 0.587 × 100 + 0.114 × 50 = 124.2 gives 124.
    const int expected[] = {200, 100, 50, 116, 124};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ChannelValue(200, 100, 50, ChannelFromIndex(i)), expected[i]) << i;
    // Halves of the formula go to the even neighbour: 0.299 x 5 + 0.587 x 5
    // + 0.114 x 5 = 5; 0.5 cases do not arise from bytes, so check rounding
    // both ways.
    EXPECT_EQ(ChannelValue(255, 255, 255, Channel::Luma), 255);
    // 0.299 rounds to 0 and 0.598 to 1.
    EXPECT_EQ(ChannelValue(1, 0, 0, Channel::Luma), 0);
    EXPECT_EQ(ChannelValue(2, 0, 0, Channel::Luma), 1);

    const QImage bgr = filled(4, 3, qRgb(200, 100, 50));
    const QImage rgb32 = bgr.convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 5; ++i) {
        // The same values come from BGR888 and RGB32 pixels.
        EXPECT_EQ(PixelValue(bgr, 3, 2, ChannelFromIndex(i)), expected[i]);
        EXPECT_EQ(PixelValue(rgb32, 3, 2, ChannelFromIndex(i)), expected[i]);
    }
    // Positions one past either edge or below 0 give no value.
    for (QPoint outside : {QPoint(4, 0), QPoint(0, 3), QPoint(-1, 0), QPoint(0, -1)})
        EXPECT_FALSE(PixelValue(bgr, outside.x(), outside.y(), Channel::Red).has_value());
    EXPECT_EQ(ChannelSubtitle(Channel::Average), "For All Chanels Divided By 3");
    EXPECT_EQ(ChannelColour(Channel::Green), QColor(0, 128, 0));
}

TEST(Profiles, RowAverageIsOneBelowTheMeanAreaAverageIsTheMean) {
    QImage picture = filled(10, 6, qRgb(0, 0, 0));
    for (int x = 0; x < 10; ++x)
        picture.setPixel(x, 2, qRgb(100, 100, 100));
    for (int y = 0; y < 6; ++y)
        picture.setPixel(4, y, qRgb(100, 100, 100));
    // Row 2 is all 100, yet the row and column averages give 99 while the area average over the
    // same pixels gives 100.
    EXPECT_EQ(RowAverage(picture, 2, Channel::Red), 99);
    EXPECT_EQ(ColumnAverage(picture, 4, Channel::Red), 99);
    // Here the area's right and bottom are inclusive: {0, 2, 9, 2} is all ten pixels of row 2.
    EXPECT_EQ(AreaAverage(picture, {0, 2, 9, 2}, Channel::Red), 100);
    EXPECT_EQ(RowProfile(picture, 2, Channel::Green).size(), 10u);
    EXPECT_EQ(ColumnProfile(picture, 4, Channel::Blue), std::vector<int>(6, 100));

    // Lines and areas outside the picture read nothing; an area reaching
    // past an edge reads only its part inside.
    EXPECT_TRUE(RowProfile(picture, 6, Channel::Red).empty());
    EXPECT_TRUE(ColumnProfile(picture, -1, Channel::Red).empty());
    EXPECT_FALSE(RowAverage(picture, -1, Channel::Red).has_value());
    // An area reaching past the picture averages only the part inside, so it equals the clipped
    // rectangle.
    EXPECT_EQ(AreaAverage(picture, {4, 0, 40, 60}, Channel::Red),
              AreaAverage(picture, {4, 0, 9, 5}, Channel::Red));
    // A rubber band clipped to the picture size ends one past the last pixel.
    EXPECT_EQ(AreaAverage(picture, {4, 2, 10, 6}, Channel::Red),
              AreaAverage(picture, {4, 2, 9, 5}, Channel::Red));
    EXPECT_FALSE(AreaAverage(picture, {20, 20, 30, 30}, Channel::Red).has_value());
}

// An area table is its side plus one coordinate row and column, capped at picture + 1. 11 on 640 ×
// 480 gives 12, on 8 × 8 gives 9, and on 11 × 10 gives 12 × 11.
TEST(PeakGrid, SizesOfTheTableByChoiceAndPicture) {
    const struct {
        bool whole;
        PeakSize size;
        QSize picture;
        PeakLayout layout;
    } cases[] = {
        {false, PeakSize::Area11, {8, 8}, {false, 9, 9, false}},
        {false, PeakSize::Area11, {640, 480}, {false, 12, 12, false}},
        {false, PeakSize::Area11, {11, 10}, {false, 12, 11, false}},
        {false, PeakSize::Area51, {8, 8}, {false, 9, 9, true}},
        {false, PeakSize::Area51, {640, 480}, {false, 52, 52, true}},
        {true, PeakSize::Area11, {640, 480}, {true, 641, 481, true}},
    };
    for (const auto &c : cases) {
        const PeakLayout l = PeakLayoutFor(c.whole, c.size, c.picture);
        EXPECT_EQ(l.WholeImage, c.layout.WholeImage);
        EXPECT_EQ(l.Columns, c.layout.Columns) << c.picture.width();
        EXPECT_EQ(l.Rows, c.layout.Rows) << c.picture.height();
        EXPECT_EQ(l.ScrollBars, c.layout.ScrollBars);
    }
    EXPECT_EQ(AreaHalf(PeakLayoutFor(false, PeakSize::Area11, {640, 480})), 5);
    EXPECT_EQ(AreaHalf(PeakLayoutFor(false, PeakSize::Area51, {640, 480})), 25);
    EXPECT_EQ(CentreCell(PeakLayoutFor(false, PeakSize::Area11, {640, 480})), QPoint(6, 6));
    // The scroll start never goes below 0.
    EXPECT_EQ(ScrollStartFor(100, 20), 91);
    EXPECT_EQ(ScrollStartFor(3, 20), 0);
}

TEST(PeakGrid, CellsNameTheirPixelAndShowNothingOutsideThePicture) {
    QImage picture = filled(8, 8, qRgb(10, 20, 30));
    picture.setPixel(0, 0, qRgb(200, 100, 50));
    // The third member is the channel index. Cell (c, r) shows pixel origin + (c - 1, r - 1), and
    // the row 0 and column 0 headers show coordinates: column 6 is -5 + 5 = 0.
    const PeakContent content{picture, {-5, -5}, 0};  // a pick at (0, 0) with k = 5
    EXPECT_EQ(PeakCellText(content, 6, 0), "0");
    EXPECT_EQ(PeakCellText(content, 1, 0), "-5");
    EXPECT_EQ(PeakCellText(content, 0, 1), "-5");
    EXPECT_EQ(PeakCellText(content, 6, 6), "200");
    EXPECT_EQ(PeakCellText(content, 5, 6), "");
    EXPECT_EQ(PeakCellText(content, 6, 5), "");
    // Cell (11, 11) is pixel (5, 5), whose red is 10.
    EXPECT_EQ(PeakCellText(content, 11, 11), "10");
    EXPECT_EQ(PeakCellText({picture, {-5, -5}, 2}, 6, 6), "50");
    // With origin (5, 5), cell (4, 4) is pixel (8, 8), outside the 8 × 8 picture, so it is empty.
    EXPECT_EQ(PeakCellText({picture, {5, 5}, 0}, 4, 4), "");
    EXPECT_EQ(PeakTextColour(true, 2), QColor(Qt::black));
    EXPECT_EQ(PeakTextColour(false, 1), QColor(0, 128, 0));
}

TEST(ReticleTable, TwoPointsPerFrameFromFrameMinusFive) {
    ReticleTable t;
    // 60 rows of 2 points. Store returns true only when its point completes the row; points are
    // named P1, P2 by position.
    t.Reset(60, 2);
    EXPECT_FALSE(t.Store(-5, 100, 200));
    EXPECT_TRUE(t.Store(-5, 110, 210));  // completes the row
    t.NextRow();
    EXPECT_FALSE(t.Store(-4, 120, 220));
    EXPECT_EQ(t.RowPoints(0),
              (std::vector<ReticlePoint>{{-5, 100, 200, "P1"}, {-5, 110, 210, "P2"}}));
    EXPECT_EQ(t.RowPoints(1)[0], (ReticlePoint{-4, 120, 220, "P1"}));
    EXPECT_EQ(t.Row(), 1);
    EXPECT_EQ(t.PointIndex(), 1);

    // Six header lines come first, then one line per stored point in row order. The time column
    // fits frame × 1000 ÷ the last argument, so frame -5 gives -5.00.
    const QStringList lines = ReticleFileLines(t, "1/2/24", "10:00:00", "1 Pixel = 1 Pixel", 1000);
    EXPECT_EQ(lines.mid(0, 6),
              (QStringList{"Quen Tarvo : Reticle data", "Date : 1/2/24", "Time : 10:00:00",
                           "Calibration : 1 Pixel = 1 Pixel", "Live Image",
                           "Frame No, Time, X - pixel,Y - pixel, Name"}));
    EXPECT_EQ(lines.mid(6),
              (QStringList{"-5 , -5.00 , 100 , 200 , P1", "-5 , -5.00 , 110 , 210 , P2",
                           "-4 , -4.00 , 120 , 220 , P1"}));
}

TEST(ReticleTable, ClearTwiceStepBackAndPointsAtFrameZero) {
    ReticleTable t;
    t.Reset(10, 3);
    t.Store(7, 5, 6);
    t.ClearLast();
    // Clearing zeroes the point but keeps its name and moves the index back. A second clear at
    // index 0 does nothing, and frame 7 then has no marks.
    EXPECT_EQ(t.RowPoints(0)[0], (ReticlePoint{0, 0, 0, "P1"}));  // the name stays
    EXPECT_EQ(t.PointIndex(), 0);
    t.ClearLast();
    EXPECT_EQ(t.PointIndex(), 0);
    EXPECT_TRUE(t.MarksAt(7).empty());

    // Step back: the previous row counts as complete until a point is cleared.
    t.Store(7, 5, 6);
    t.Store(7, 8, 9);
    EXPECT_TRUE(t.Store(7, 10, 11));
    t.NextRow();
    // Stepping back makes row 0 current again. Being full, it refuses stores until ClearLast frees
    // its last point, which is then stored again as P3.
    t.StepBack();
    EXPECT_EQ(t.Row(), 0);
    EXPECT_FALSE(t.CanStore());
    EXPECT_FALSE(t.Store(7, 1, 1));
    t.ClearLast();
    EXPECT_TRUE(t.CanStore());
    EXPECT_TRUE(t.Store(7, 30, 31));
    EXPECT_EQ(t.RowPoints(0)[2], (ReticlePoint{7, 30, 31, "P3"}));
    // Stepping back from row 0 stays at row 0.
    t.StepBack();
    t.StepBack();
    EXPECT_EQ(t.Row(), 0);

    ReticleTable z;
    z.Reset(3, 1);
    z.Store(0, 0, 40);  // frame 0, column 0: left out
    z.NextRow();
    z.Store(1, 0, 40);  // frame 1, column 0: written
    z.NextRow();
    z.Store(0, 12, 40);
    const QStringList lines = ReticleFileLines(z, "d", "t", "c", 500);
    // Rows are written in order: frame 1 with 500 gives 1 × 1000 ÷ 500 = 2.00.
    EXPECT_EQ(lines.mid(6), (QStringList{"1 , 2.00 , 0 , 40 , P1", "0 , 0.00 , 12 , 40 , P1"}));
    EXPECT_EQ(ReticleTimeText(5, 0), "--");  // no frame rate to divide by
}

TEST(ReticleTable, NoRowsLeftStoresNothing) {
    ReticleTable t;
    // One row of one point: it fills at once, then NextRow leaves no row to store into.
    t.Reset(1, 1);
    EXPECT_TRUE(t.Store(3, 4, 5));
    t.NextRow();
    EXPECT_FALSE(t.CanStore());
    EXPECT_FALSE(t.Store(4, 4, 5));
    // Past the last row ClearLast leaves row 0's point as it was.
    t.ClearLast();  // past the last row: nothing to clear
    EXPECT_EQ(t.RowPoints(0)[0], (ReticlePoint{3, 4, 5, "P1"}));
    // A table never reset has no rows: it stores nothing, steps back and clears harmlessly, and
    // does not exist.
    ReticleTable none;
    EXPECT_FALSE(none.CanStore());
    none.StepBack();
    none.ClearLast();
    EXPECT_FALSE(none.Exists());
}

}  // namespace
