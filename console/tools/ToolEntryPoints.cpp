/*
 * Forwards requests from other subsystems to a window's ToolsController, which is found through
 * ToolsOf. Each function first checks that a controller exists and otherwise returns false, an
 * empty value or a fixed default. The burn-in helpers read the grid and reticle settings through
 * these same lookups. They paint them onto a saved or copied frame, scaling camera-bitmap
 * coordinates to the size the picture was stretched into.
 */
#include "ToolEntryPoints.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include "MeasureTools.h"
#include "ReticleTool.h"
#include "ToolsController.h"
#include "camera/Rounding.h"
#include "window/MainWindowParts.h"

namespace tools {

void SetAoiSelection(window::MainWindowParts &form, bool on) {
    if (ToolsController *t = ToolsOf(form))
        t->SetAoiSelection(on);
}

bool AoiSelectionOn(const window::MainWindowParts &form) {
    const ToolsController *t = ToolsOf(form);
    return t && t->Modes().AoiSelect;
}

PixelRect SelectedAoi(const window::MainWindowParts &form) {
    const ToolsController *t = ToolsOf(form);
    return t ? t->AoiSelection() : PixelRect{};
}

void SetWhiteBalancePick(window::MainWindowParts &form, bool on) {
    if (ToolsController *t = ToolsOf(form))
        t->SetWhiteBalancePick(on);
}

bool WhiteBalancePickOn(const window::MainWindowParts &form) {
    const ToolsController *t = ToolsOf(form);
    return t && t->Modes().WhiteBalancePick;
}

void EndWhiteBalancePick(window::MainWindowParts &form) {
    if (ToolsController *t = ToolsOf(form))
        t->EndWhiteBalancePick();
}

void RecomputeGridCentre(window::MainWindowParts &form) {
    if (ToolsController *t = ToolsOf(form))
        t->Measuring().RecomputeGridCentre();
}

bool TakeCalibration(window::MainWindowParts &form, float scale, const QString &unit) {
    ToolsController *t = ToolsOf(form);
    if (t)
        t->Measuring().TakeCalibration(scale, unit);
    // True only when a controller existed to take the calibration, so a script learns whether it
    // had any effect.
    return t != nullptr;
}

bool SetGridCentre(window::MainWindowParts &form, QPoint pixel) {
    ToolsController *t = ToolsOf(form);
    if (t)
        t->Measuring().GridCentreClick(pixel);
    return t != nullptr;
}

QPoint GridCentre(const window::MainWindowParts &form) {
    ToolsController *t = ToolsOf(form);
    return t ? t->Measuring().Grid().Centre : QPoint();
}

GridSettings BurnInGrid(const window::MainWindowParts &form) {
    ToolsController *t = ToolsOf(form);
    return t ? t->Measuring().Grid() : GridSettings{};
}

QPoint GridCentreFor(const window::MainWindowParts &form, QSize picture) {
    ToolsController *t = ToolsOf(form);
    // Without tools the origin is the picture's centre by integer division, e.g. 641x480 gives
    // (320, 240).
    return t ? t->Measuring().GridCentreFor(picture)
             : QPoint(picture.width() / 2, picture.height() / 2);
}

void SetGridShown(window::MainWindowParts &form, bool shown) {
    if (ToolsController *t = ToolsOf(form)) {
        t->Measuring().SetGridShown(shown);
        t->RepaintImage();
    }
}

bool ReticleBurnOn(const window::MainWindowParts &form) {
    ToolsController *t = ToolsOf(form);
    return t && t->Reticle().Burn();
}

QColor ReticleColour(const window::MainWindowParts &form) {
    ToolsController *t = ToolsOf(form);
    return t ? t->Reticle().Colour() : QColor(Qt::yellow);
}

std::vector<QPoint> ReticleMarksAt(const window::MainWindowParts &form, int frame) {
    ToolsController *t = ToolsOf(form);
    return t ? t->Reticle().BurnInMarks(frame) : std::vector<QPoint>{};
}

void DrawReticleBurnIn(QPainter &p, const std::vector<QPoint> &marks, QSize requested, QSize bitmap,
                       const QColor &colour) {
    // Guards the divisions by the bitmap size below.
    if (bitmap.width() <= 0 || bitmap.height() <= 0)
        return;
    // save and restore leave the caller's pen on the painter once the marks are drawn.
    p.save();
    p.setPen(QPen(colour, 1, Qt::SolidLine));
    for (const QPoint &m : marks) {
        // Each mark is scaled from bitmap to requested size and rounded: with a bitmap 640 wide
        // and a requested width of 1280, x = 100 becomes 200.
        const int x = static_cast<int>(
            camera::RoundToInt(double(m.x()) * requested.width() / bitmap.width()));
        const int y = static_cast<int>(
            camera::RoundToInt(double(m.y()) * requested.height() / bitmap.height()));
        p.drawLine(x - 5, y, x + 5, y);
        p.drawLine(x, y - 5, x, y + 5);
    }
    p.restore();
}

void BurnGridIntoSave(const window::MainWindowParts &form, QImage &frame, QSize requested,
                      QSize picture) {
    // A window without tools gives default settings; nothing is drawn unless Shown is set.
    const GridSettings grid = BurnInGrid(form);
    if (!grid.Shown)
        return;
    QPainter p(&frame);
    DrawGridOnSavedFrame(p, requested, picture, grid, Qt::red);
}

void BurnReticleIntoSave(const window::MainWindowParts &form, QImage &frame, int n, QSize requested,
                         QSize picture) {
    if (!ReticleBurnOn(form))
        return;
    const std::vector<QPoint> marks = ReticleMarksAt(form, n);
    // No marks for this frame means no painter is ever opened on it.
    if (marks.empty())
        return;
    QPainter p(&frame);
    DrawReticleBurnIn(p, marks, requested, picture, ReticleColour(form));
}

bool BurnGridIntoCopy(const window::MainWindowParts &form, QImage &picture) {
    const GridSettings grid = BurnInGrid(form);
    // A hidden grid is not a failure: the copy goes ahead unchanged.
    if (!grid.Shown)
        return true;
    // A grid shown while the spacing box is blank is refused before any painter is opened, so the
    // picture stays untouched.
    if (form.FreqSpin && form.FreqSpin->text().isEmpty())
        return false;
    QPainter p(&picture);
    // Unlike a saved frame, the copy gets the grid in its own colour at the picture's own size,
    // with no stretching.
    DrawGridBurnIn(p, picture.size(), grid, grid.Colour);
    return true;
}

}  // namespace tools
