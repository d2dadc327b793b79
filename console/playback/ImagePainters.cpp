/*
 * Keeps the overlay painters in the form's list in the order they were registered, and runs each
 * one between save and restore, so one painter's pen, brush or transform never carries into the
 * next.
 */
#include "ImagePainters.h"

#include <QPainter>
#include <utility>

#include "state/Globals.h"
#include "window/MainWindowParts.h"

namespace playback {

void AddImage1Painter(window::MainWindowParts &form, ImagePainter painter) {
    form.Image1Painters.push_back(std::move(painter));
}

void Image1Paint(window::MainWindowParts &form, QPainter &p) {
    if (state::State().CameraCount == 0)
        return;
    for (const ImagePainter &painter : form.Image1Painters) {
        p.save();
        painter(p);
        p.restore();
    }
}

}  // namespace playback
