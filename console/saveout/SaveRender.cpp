/*
 * Renders one saved frame the way the screen shows it. The camera selects, balances and renders
 * the frame's buffer, and the picture is copied or stretched into a fresh black 24-bit image. The
 * grid, reticle, tracks, frame-info line and cross-hair are then burnt on in that order, so later
 * ones are drawn over earlier ones.
 */
#include "SaveRender.h"

#include <QImage>
#include <QPainter>
#include <cstring>

#include "camera/FrameNumbering.h"
#include "camera/TarvoClass.h"
#include "platform/Pause.h"
#include "playback/CrossHair.h"
#include "playback/FrameInfoOverlay.h"
#include "playback/FrameInfoText.h"
#include "state/Settings.h"
#include "tools/ToolEntryPoints.h"
#include "tracking/TrackEntryPoints.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// Copies the picture into the top left of output: row by row at its own
// size, else stretched by dropping or repeating pixels, as the screen does.
void placePicture(const QImage &picture, QImage &output, const QSize &requested) {
    if (picture.isNull() || requested.isEmpty())
        return;
    // The fast path is taken only when no stretch is needed and the formats match, so rows can be
    // copied byte for byte.
    if (requested == picture.size() && picture.format() == output.format() &&
        requested.width() <= output.width() && requested.height() <= output.height()) {
        // Three bytes per pixel of the BGR888 output: a 640-pixel row is 1920 bytes.
        const qsizetype rowBytes = qsizetype{requested.width()} * 3;
        for (int y = 0; y < requested.height(); ++y)
            std::memcpy(output.scanLine(y), picture.constScanLine(y), rowBytes);
        return;
    }
    QPainter p(&output);
    // Nearest-pixel scaling, so saved pixels are copies of camera pixels rather than blends.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(QPoint(0, 0), requested), picture);
}

}  // namespace

bool RenderSaveFrame(window::MainWindowParts &form, camera::TSonOfLumoCam &cam, QImage &output,
                     std::int32_t frame, const SaveFrameLook &look) {
    if (look.segment < 0 || look.segment >= static_cast<int>(cam.Segments().size()))
        return false;
    // The frame's buffer is stored on the camera before balancing and rendering, and RenderBuffer
    // is then given that same buffer.
    cam.CurrentBuffer = camera::BufferForFrame(cam.Segments()[look.segment], frame);
    cam.ApplyBalance();
    if (!cam.RenderBuffer(cam.CurrentBuffer))
        return false;

    // A fresh image each frame: the preview may still hold the last one.
    output = QImage(look.bitmap, QImage::Format_BGR888);
    if (output.isNull())
        return false;
    output.fill(Qt::black);
    const QImage picture = cam.BitmapShared();
    placePicture(picture, output, look.requested);

    tools::BurnGridIntoSave(form, output, look.requested, picture.size());
    if (look.reticle)
        tools::BurnReticleIntoSave(form, output, frame, look.requested, picture.size());
    tracking::BurnTracksIntoSave(form, output, cam.Position - 1, look.segment, frame,
                                 look.requested, picture.size());
    // The frame-info line is burnt in only when that setting equals 1, and the text is also kept
    // on the camera.
    if (state::Lumoreg().Finfo == 1) {
        cam.FrameInfoText = playback::FrameInfoLine(frame, cam.FrameRate, cam.Shutter, cam.Comment);
        playback::DrawFrameInfo(output, cam.FrameInfoText, state::Lumoreg().FSIZE);
    }
    if (look.crossHairOn) {
        QPainter p(&output);
        playback::DrawCrossHair(p, output.size(), look.crossHairColour, kSaveCrossHairPen);
    }
    platform::ProcessEvents();
    return true;
}

}  // namespace saveout
