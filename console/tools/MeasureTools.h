// Calibration, distance measuring, the grid and the cross-hair of the
// "Tools" page, with their colour panels.
#pragma once

#include <QPointF>
#include <QSize>

#include "GridLines.h"
#include "ImagePoint.h"

class QPainter;
class QToolButton;

namespace tools {

class ToolsController;

class MeasureTools {
  public:
    explicit MeasureTools(ToolsController &tools);

    // Handlers of the buttons (sender: the one of the twin pair clicked).
    void CalibrateSpeed2Click(QToolButton *sender);
    void MeasuringSpeedClick(QToolButton *sender);
    void GridOnSpeedClick();
    void GridTypeRadioClick();
    void FreqSpinKeyDown();  // Enter in the spacing field
    void rotategridspinChange();
    void SetPolarCentreSpeedClick();
    void SpeedButton1Click();
    void MTcrossColourClick();
    void GRColourClick();
    void CRColourClick();

    // Clicks and drags on the image (image points with fraction).
    void CalibrationClick(QPointF image);
    void MeasurePress(QPointF image);
    void MeasureDrag(QPointF image);
    void MeasureRelease();
    void GridCentreClick(QPoint pixel);
    // The main window takes a calibration as an accepted calibration dialog
    // gives it: scale (units per image pixel) and unit, shown on the Tools
    // page and used by the grid, measurements and saved stacks.
    void TakeCalibration(float scale, const QString &unit);

    // The grid as the tools hold it now: spacing in image pixels from the
    // spacing field and the calibration, the centre set (the picture's
    // centre when none was).
    GridSettings Grid() const;
    // The grid centre chosen, else the centre of a picture of that size.
    QPoint GridCentreFor(QSize picture) const;
    void SetGridShown(bool shown);
    // The grid centre goes back to the picture centre (the picture size
    // changed).
    void RecomputeGridCentre();
    void PaintGrid(QPainter &p, const ViewGeometry &g, QSize picture);

    QColor MarkerColour() const;
    float PixelDistanceOfCalibration() const { return pixelDistance_; }

  private:
    // The common guard of the tool buttons; false when the button must do
    // nothing.
    bool toolButtonAllowed(QToolButton *button, bool wasChecked, bool endsMode);
    void setCalibrating(bool on);
    void setMeasuring(bool on);
    void runCalibrationDialog();
    // Renders the picture again, or hands a cross-hair change to the live view.
    void renderAgain();
    QPoint gridCentre() const;

    ToolsController &tools_;
    bool firstPointTaken_ = false;
    QPointF firstPoint_, secondPoint_;
    float pixelDistance_ = 0;
    QPointF measureStart_;
    bool measuring_ = false;  // a line started with this press
    bool gridShown_ = false;
    QPoint gridCentre_;  // (0, 0) = not set
};

}  // namespace tools
