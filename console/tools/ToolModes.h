// The tool modes of the main image: which tools wait for a click or a drag.
// A mouse press serves them in the order they are listed here.
#pragma once

namespace tools {

struct ToolModes {
    bool AoiSelect = false;         // drag a rectangle (Select, or the area average)
    bool WhiteBalancePick = false;  // one click on a white object
    bool Reticle = false;           // clicks place reticle points
    bool GridCentre = false;        // one click sets the grid centre
    bool AverageOverTimePick = false;
    bool IntensityOverTimePick = false;
    bool RowColumnPick = false;
    bool Measure = false;    // drag a line
    bool Calibrate = false;  // two clicks
    // Clicks place track points and drags move them; the motion analysis
    // serves it, alone: it ends the other modes and they end it.
    bool TrackPoint = false;

    // Whether the pointer is a cross over the image.
    bool WantsCross() const {
        return Reticle || Measure || Calibrate || WhiteBalancePick || GridCentre || RowColumnPick ||
               IntensityOverTimePick || AverageOverTimePick || TrackPoint;
    }
};

}  // namespace tools
