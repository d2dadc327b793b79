#include "ToolEntryPoints.h"

#include <QPainter>

#include "MeasureTools.h"
#include "ReticleTool.h"
#include "ToolsController.h"
#include "camera/Rounding.h"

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

GridSettings BurnInGrid(const window::MainWindowParts &form) {
    ToolsController *t = ToolsOf(form);
    return t ? t->Measuring().Grid() : GridSettings{};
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
    if (bitmap.width() <= 0 || bitmap.height() <= 0)
        return;
    p.save();
    p.setPen(QPen(colour, 1, Qt::SolidLine));
    for (const QPoint &m : marks) {
        const int x = static_cast<int>(
            camera::RoundToInt(double(m.x()) * requested.width() / bitmap.width()));
        const int y = static_cast<int>(
            camera::RoundToInt(double(m.y()) * requested.height() / bitmap.height()));
        p.drawLine(x - 5, y, x + 5, y);
        p.drawLine(x, y - 5, x, y + 5);
    }
    p.restore();
}

}  // namespace tools
