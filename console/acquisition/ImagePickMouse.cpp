/*
 * Turns Image1's mouse signals into picks. In area selection, a left press starts a rubber-band
 * drag, moves resize the band, and the release reports the area in picture pixels. In
 * white-balance picking, a press reports the pixel under it. The band is a child of the viewport,
 * so it takes the view coordinates the signals carry.
 */
#include "ImagePickMouse.h"

#include <QRubberBand>

#include "AoiArithmetic.h"
#include "platform/ImageView.h"
#include "window/MainWindowParts.h"

namespace acquisition {

ImagePickMouse::ImagePickMouse(window::MainWindowParts &form) : QObject(&form), form_(form) {
    platform::ImageView *view = form.Image1;
    band_ = new QRubberBand(QRubberBand::Rectangle, view->viewport());
    connect(view, &platform::ImageView::viewMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos) {
                pressed(button, pos);
            });
    connect(view, &platform::ImageView::viewMouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint pos) {
                moved(buttons, pos);
            });
    connect(view, &platform::ImageView::viewMouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos) { released(pos); });
}

void ImagePickMouse::pressed(Qt::MouseButton button, QPoint viewPos) {
    const QImage &picture = form_.Image1->picture();
    if (picture.isNull())
        return;
    // One press can serve both modes when both are on.
    if (form_.AoiSelecting && button == Qt::LeftButton) {
        start_ = viewPos;
        dragging_ = true;
        band_->setGeometry(QRect(viewPos, QSize()));
        band_->show();
    }
    if (form_.WhiteBalancePicking && form_.WhiteBalancePicked) {
        const QPoint pixel = PixelAt(viewPos, form_.Image1->pictureRect(), picture.size());
        form_.WhiteBalancePicked(pixel.x(), pixel.y());
    }
}

void ImagePickMouse::moved(Qt::MouseButtons buttons, QPoint viewPos) {
    if (dragging_ && (buttons & Qt::LeftButton))
        band_->setGeometry(QRect(start_, viewPos).normalized());
}

void ImagePickMouse::released(QPoint viewPos) {
    // A release with no drag started, such as after a right press, is ignored.
    if (!dragging_)
        return;
    dragging_ = false;
    // The band is hidden even when area selection was switched off during the drag, which then
    // reports nothing.
    band_->hide();
    const QImage &picture = form_.Image1->picture();
    if (!form_.AoiSelecting || !form_.AoiSelected || picture.isNull())
        return;
    const ImageArea area = AreaOfDrag(start_, viewPos, form_.Image1->pictureRect(), picture.size());
    form_.AoiSelected(area.Left, area.Top, area.Right, area.Bottom);
}

}  // namespace acquisition
