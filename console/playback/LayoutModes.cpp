/*
 * Switches the main window between Basic and Expert by hiding tabs and named widgets, and sets
 * whether the tool panels are enabled. Widgets are found by object name, and a name without a
 * matching child is skipped.
 */
#include "LayoutModes.h"

#include <QTabWidget>

#include "state/Settings.h"
#include "window/MainWindowParts.h"

namespace playback {

void ChooseControlSet(window::MainWindowParts &form, bool basic) {
    // Basic sticks: once the setting says Basic, a request for Expert still gives Basic, and a
    // Basic request writes the setting.
    const bool useBasic = state::Lumoreg().BasicView || basic;
    if (useBasic)
        state::Lumoreg().BasicView = true;
    QTabWidget *pages = form.SidePC;
    const int tools = pages->indexOf(form.Measure);
    const int analysis = pages->indexOf(form.PixelAnalysis);
    // The side panel leaves a tool page before that page is hidden, so it never stays on an
    // invisible tab.
    if (useBasic && (pages->currentIndex() == tools || pages->currentIndex() == analysis))
        pages->setCurrentWidget(form.Selection);
    pages->setTabVisible(tools, !useBasic);
    pages->setTabVisible(analysis, !useBasic);
    // Expert-only controls of later subsystems are found by name.
    for (const char *name : {"SelectAOISpeed", "SetAOIButton", "ResetAOIBut", "MeasuringSpeed",
                             "CalibrateSpeed", "ReticleSpeed", "preCB", "PresetSizeLabel",
                             "AutoDownloadBut", "MemSegCB", "SegmentLabel"}) {
        if (auto *w = form.findChild<QWidget *>(QString::fromLatin1(name)))
            w->setVisible(!useBasic);
    }
}

void SetToolPanels(window::MainWindowParts &form, bool enabled, bool videoReview) {
    for (const char *name :
         {"PixPeakGB",   "PixValGB",   "GridGroup",      "MeasureGB",      "Calibrate",
          "CamVidConGB", "SaveOutGB",  "RecInfoGB",      "RecGroupBox",    "AOIGroup",
          "ZoomGB",      "ImgQuality", "Measure",        "PixelAnalysis",  "ZoomInBut",
          "ZoomOutBut",  "NoZoomBut",  "MeasuringSpeed", "CalibrateSpeed", "ReticleSpeed"}) {
        if (auto *w = form.findChild<QWidget *>(QString::fromLatin1(name)))
            w->setEnabled(enabled);
    }
    // This pass runs after the first one, so that in video mode these controls end up enabled even
    // when enabled is false.
    if (!videoReview)
        return;
    for (const char *name : {"CamVidConGB", "VABut", "ZoomGB", "ZoomInBut", "ZoomOutBut"}) {
        if (auto *w = form.findChild<QWidget *>(QString::fromLatin1(name)))
            w->setEnabled(true);
    }
}

}  // namespace playback
