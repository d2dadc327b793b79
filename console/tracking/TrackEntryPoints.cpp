/*
 * Gives the rest of the console its way into motion analysis, one window at a time. It builds the
 * controller with its panel, chains the track drawing onto the full-screen picture's paint hook,
 * reads and sets the burn-in flag, and burns tracks into saved frames. Each entry finds the
 * controller through TrackingOf and does nothing when the window has none.
 */
#include "TrackEntryPoints.h"

#include <QImage>
#include <QPainter>

#include "TrackController.h"
#include "TrackPainter.h"
#include "TrackPanel.h"
#include "platform/ImageView.h"
#include "window/MainWindowParts.h"

namespace tracking {

TrackController &BuildTracking(window::MainWindowParts &form) {
    auto *controller = new TrackController(form);
    // The panel takes the controller as its QObject parent, which is how TrackPanelOf finds it
    // again as a direct child.
    new TrackPanel(form, *controller);
    return *controller;
}

void AttachFullScreen(window::MainWindowParts &form) {
    TrackPanel *panel = TrackPanelOf(form);
    platform::ImageView *view = form.FullScreenImage;
    if (!panel || !view)
        return;
    // Calling the earlier hook first puts the tracks over whatever else the full-screen picture
    // already draws.
    auto earlier = view->paintHook;
    view->paintHook = [panel, earlier, view](QPainter &p) {
        if (earlier)
            earlier(p);
        panel->Mouse().PaintInto(p, *view);
    };
}

bool BurnTracksOn(const window::MainWindowParts &form) {
    const TrackController *c = TrackingOf(form);
    return c && c->BurnIn();
}

void SetBurnTracks(window::MainWindowParts &form, bool on) {
    if (TrackController *c = TrackingOf(form))
        c->SetBurnIn(on);
}

void BurnTracksIntoSave(const window::MainWindowParts &form, QImage &frame, int slot, int segment,
                        std::int32_t n, QSize requested, QSize picture) {
    const TrackController *c = TrackingOf(form);
    if (!c || !c->BurnIn() || picture.isEmpty())
        return;
    const TrackSet *set = c->CameraPoints(slot, segment);
    if (!set)
        return;
    // Scales picture pixels onto the requested part of the frame: a 1280x960 picture saved at
    // 640x480 gives 0.5 both ways. The clip keeps trails and labels inside that part.
    QTransform scale;
    scale.scale(double(requested.width()) / picture.width(),
                double(requested.height()) / picture.height());
    QPainter p(&frame);
    p.setClipRect(QRect(QPoint(0, 0), requested));
    // ShowUntracked stays off, so only points tracked on frame n get boxes; their trails are drawn
    // all the same.
    TrackDrawing drawing;
    drawing.Frame = n;
    PaintTracks(p, set->Points, drawing, scale);
}

}  // namespace tracking
