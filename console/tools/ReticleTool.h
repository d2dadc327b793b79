// The reticle: points clicked frame by frame through a recording, drawn
// over the view (and burnt into saved frames) and written to a
// comma-separated reticle file.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "ImagePoint.h"
#include "ReticleTable.h"

class QPainter;
class QToolButton;

namespace tools {

class ToolsController;

class ReticleTool {
  public:
    explicit ReticleTool(ToolsController &tools);

    // Both reticle buttons (sender: the one clicked; the other follows).
    void MeasurereticleSPeedClick(QToolButton *sender);
    void RetBurnCBClick();
    void RetClearClick();
    void RetWriteClick();
    void RetResetClick();
    void RColourClick();

    // A click in reticle mode on a camera; true when the mouse handling ends
    // here (no connected camera, or the frame has all its points).
    bool Click(QPoint pixel);
    // Step Backwards while a table exists: the previous row, complete.
    void StepBack();

    // Draws the points of the shown frame when "Burn Onto Images" is ticked.
    void Paint(QPainter &p, const ViewGeometry &g);

    bool Burn() const;
    QColor Colour() const;
    // The marks of a frame the save-out burns in (x and y both non-zero).
    std::vector<QPoint> BurnInMarks(int frame) const;

    const ReticleTable &Table() const { return table_; }
    bool FileOpen() const { return fileOpen_; }
    QString FilePath() const { return path_; }

    // Close sequence: burn-in off and the table released; the file closed.
    void Release();
    void CloseFile();

  private:
    void start();
    void end();
    // Writes the reticle file; false (reported) when it could not be written.
    bool writeFile();
    void closeMode();
    void setButtons(bool down);
    void stepForward();

    ToolsController &tools_;
    ReticleTable table_;
    QString path_;
    bool fileOpen_ = false;
};

}  // namespace tools
