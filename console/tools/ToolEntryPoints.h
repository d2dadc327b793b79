// What other subsystems use of the tools, by window. Each does nothing (or
// gives the neutral answer) for a window without tools.
//
// Record settings: the Select button turns the mouse selection of an area
// on and off and its Set button reads the selected rectangle; the
// white-balance picking buttons turn the pick on and off (the click on the
// image completes it, releases both buttons "WBSpeed1" and "WBspeed2" and
// chooses "User Defined"); operations that change the picture size put the
// grid centre back to the picture's centre.
//
// Save-out: the grid and the reticle marks, as burnt into saved frames.
#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <vector>

#include "GridLines.h"
#include "RubberBand.h"

class QImage;
class QPainter;

namespace window {
class MainWindowParts;
}

namespace tools {

// Record settings.
void SetAoiSelection(window::MainWindowParts &form, bool on);
bool AoiSelectionOn(const window::MainWindowParts &form);
// The rectangle the last selection finished with, in image pixels; its
// corners are also shown in "TLLAb" and "BRLAb" and "SetAOIButton" is
// enabled then.
PixelRect SelectedAoi(const window::MainWindowParts &form);
void SetWhiteBalancePick(window::MainWindowParts &form, bool on);
bool WhiteBalancePickOn(const window::MainWindowParts &form);
// Releases both picking buttons and ends the pick (Select, Measure and the
// reticle do this first).
void EndWhiteBalancePick(window::MainWindowParts &form);
void RecomputeGridCentre(window::MainWindowParts &form);

// Scripts: the calibration as the calibration dialog's OK gives it, and the
// grid centre as a click of the grid-centre tool sets it. False for a window
// without tools.
bool TakeCalibration(window::MainWindowParts &form, float scale, const QString &unit);
bool SetGridCentre(window::MainWindowParts &form, QPoint pixel);
// The grid centre in image pixels (the picture's centre until one is set).
QPoint GridCentre(const window::MainWindowParts &form);

// Save-out: the grid as shown now (type, centre, spacing in image pixels,
// rotation), and its switch, which a save clears while it lets window
// events run so a repaint of the main image draws no grid.
GridSettings BurnInGrid(const window::MainWindowParts &form);
// The grid centre chosen on the Tools page, else the centre of a picture of
// that size (the origin of calibrated positions).
QPoint GridCentreFor(const window::MainWindowParts &form, QSize picture);
void SetGridShown(window::MainWindowParts &form, bool shown);
// Whether "Burn Onto Images" is ticked, the reticle colour, and the marks of
// a frame (x and y both non-zero) in camera bitmap pixels.
bool ReticleBurnOn(const window::MainWindowParts &form);
QColor ReticleColour(const window::MainWindowParts &form);
std::vector<QPoint> ReticleMarksAt(const window::MainWindowParts &form, int frame);
// Draws reticle marks into a saved frame of the requested size: a cross of
// +-5 pixels, one pixel wide, at round(x x requested width / bitmap width),
// round(y x requested height / bitmap height). Nothing for an empty bitmap.
void DrawReticleBurnIn(QPainter &p, const std::vector<QPoint> &marks, QSize requested, QSize bitmap,
                       const QColor &colour);

// What a saved frame gets of the tools. `requested` is the part of the frame
// the camera picture (of size `picture`) was stretched into. The grid when
// shown, in red, one pixel wide, stretched with the picture:
void BurnGridIntoSave(const window::MainWindowParts &form, QImage &frame, QSize requested,
                      QSize picture);
// The reticle marks of frame n when "Burn Onto Images" is ticked:
void BurnReticleIntoSave(const window::MainWindowParts &form, QImage &frame, int n, QSize requested,
                         QSize picture);
// Copy Frame: the shown grid in its colour onto the camera picture. False
// (and nothing drawn) when the grid is shown without a spacing typed in.
bool BurnGridIntoCopy(const window::MainWindowParts &form, QImage &picture);

}  // namespace tools
