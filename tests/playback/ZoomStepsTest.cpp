/*
 * Checks the zoom helpers. The stepped helper applies SteppedZoom repeatedly from a starting zoom.
 * The cases confirm that each press moves by a tenth, that results stay between 0.1 and 16.0, that
 * repeated presses land on exact values, and that ZoomLabelText shows whole percentages.
 */
#include <gtest/gtest.h>

#include "playback/ZoomSteps.h"

using namespace playback;

namespace {

// Applies presses steps in one direction in turn; zero presses returns zoom unchanged.
double stepped(double zoom, int presses, int direction) {
    for (int i = 0; i < presses; ++i)
        zoom = SteppedZoom(zoom, direction);
    return zoom;
}

TEST(ZoomSteps, PressesMoveByTenthsAndTheLabelShowsWholePercent) {
    const struct {
        int presses, direction;
        double zoom;
        const char *label;
    } cases[] = {
        {1, +1, 1.1, "110%"},     {10, +1, 2.0, "200%"}, {1, -1, 0.9, "90%"},
        {9, -1, 0.1, "10%"},      {20, -1, 0.1, "10%"},  // the floor
        {200, +1, 16.0, "1600%"},                        // the ceiling
    };
    for (const auto &c : cases) {
        const double z = stepped(1.0, c.presses, c.direction);
        EXPECT_DOUBLE_EQ(z, c.zoom) << c.presses << " x " << c.direction;
        EXPECT_EQ(ZoomLabelText(z), QString::fromLatin1(c.label));
    }
}

TEST(ZoomSteps, ManyPressesDoNotDrift) {
    // Thirty-seven presses up reach 4.7, and thirty-seven down must return exactly to 1.0.
    // EXPECT_EQ allows no tolerance, so any floating error building up over the presses would
    // fail.
    EXPECT_EQ(stepped(stepped(1.0, 37, +1), 37, -1), 1.0);
    EXPECT_EQ(stepped(0.5, 3, +1), 0.8);
}

TEST(ZoomSteps, TheLabelHasOneFormatForEveryZoom) {
    EXPECT_EQ(ZoomLabelText(1.0), "100%");
    EXPECT_EQ(ZoomLabelText(0.5), "50%");
    EXPECT_EQ(ZoomLabelText(SteppedZoom(1.0, 2)), "120%");
}

}  // namespace
