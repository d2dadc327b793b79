// The measurement and analysis controls of the main window: the "Tools"
// page (calibrate, measure, grid, cross-hair, reticle), the "Pixel
// Analysis" page, the tool twins and position read-out of the "View /
// Measure / Reticle" group and the rubber band's corner texts of the "Area
// of Interest" group. Only building; the tools controller wires them.
#pragma once

#include <QColor>

class QPushButton;

namespace window {
class MainWindowParts;
}

namespace tools {

// Creates the controls into the window's groups; the groups must exist.
void BuildToolControls(window::MainWindowParts &form);

// A colour panel shows its colour behind its caption.
void SetPanelColour(QPushButton *panel, const QColor &colour);
QColor PanelColour(const QPushButton *panel);

}  // namespace tools
