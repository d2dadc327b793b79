// The handlers of the measurement and analysis tools. It takes the main
// image's mouse notifications and serves the tool modes in their order of
// precedence, draws the tools' marks, grid and reticle points over the
// picture, and owns the three groups of tools: measuring (calibration,
// measure, grid, cross-hair), the reticle and the pixel analysis.
#pragma once

#include <QObject>
#include <QPoint>
#include <memory>

#include "ImageMarks.h"
#include "RubberBand.h"
#include "ToolModes.h"

class QPainter;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace tools {

class MeasureTools;
class ReticleTool;
class PixelAnalysis;

class ToolsController : public QObject {
    Q_OBJECT
  public:
    explicit ToolsController(window::MainWindowParts &form);
    ~ToolsController() override;

    // Mouse notifications of the main image (view coordinates).
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint view);
    void Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint view);
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint view);
    // Draws the grid, the reticle points and the marks over the picture.
    void Image1Paint(QPainter &p);

    ToolModes &Modes() { return modes_; }
    const ToolModes &Modes() const { return modes_; }
    ImageMarks &Marks() { return marks_; }
    MeasureTools &Measuring() { return *measure_; }
    ReticleTool &Reticle() { return *reticle_; }
    PixelAnalysis &Analysis() { return *analysis_; }
    window::MainWindowParts &Form() { return form_; }

    // The cursor over the image: a cross while a picking tool waits.
    void UpdateCursor();
    // Adds a mark to the picture shown now and repaints.
    void AddMark(const Mark &mark);
    void ReplaceMark(const Mark &mark);
    void RemoveMarks(MarkKind kind);
    // Shows the camera's bitmap again without any mark (and without a
    // preview of an area), with the cross-hair when it is on.
    void ShowPictureAgain(camera::TSonOfLumoCam &cam);
    void RepaintImage();

    // Area-of-interest selection with the mouse (the Select button, or the
    // area average waiting for its rectangle).
    void SetAoiSelection(bool on);
    const PixelRect &AoiSelection() const { return aoiSelection_; }
    // White-balance picking: on with either picking button; a completed pick
    // releases both buttons and ends it.
    void SetWhiteBalancePick(bool on);
    void EndWhiteBalancePick();

    // Every mode but the track points', when one of them turns on: the
    // track points' mode ends then, as it ends them when it starts.
    bool OtherModeOn() const;
    // Ends every mode but the track points', each as its own control ends it
    // (a checked button clicked, a pick's Cancel pressed, the row or column
    // pick given up).
    void EndOtherModes();

    // The selected row is an opened video rather than a camera.
    bool VideoSelected() const;
    // The selected camera, or null when its slot is empty.
    camera::TSonOfLumoCam *SelectedCamera() const;

  signals:
    // A mode other than the track points' turned on while theirs was on.
    void OtherModeStarted();

  private:
    bool pickWhiteBalance(QPoint pixel);
    void finishRubberBand();
    void previewArea(const PixelRect &area);

    window::MainWindowParts &form_;
    ToolModes modes_;
    bool otherModeWasOn_ = false;
    ImageMarks marks_;
    QPoint bandStart_;  // view positions of the rubber band
    PixelRect aoiSelection_;
    std::unique_ptr<MeasureTools> measure_;
    std::unique_ptr<ReticleTool> reticle_;
    std::unique_ptr<PixelAnalysis> analysis_;
};

// The tools controller of a window, or null when the window has none.
ToolsController *ToolsOf(const window::MainWindowParts &form);

}  // namespace tools
