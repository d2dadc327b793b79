// A scrollable, zoomable view of a 24-bit picture: background colour, zoom
// factor (1.0 = 100 %), scroll position, a paint hook after the picture is
// drawn, and mouse notifications in view coordinates. With fit set it
// stretches the picture to the window keeping the aspect ratio instead.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>

namespace platform {

class ImageView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit ImageView(QWidget *parent = nullptr);

    // Drawn over the picture in picture pixels (one unit = one pixel of the
    // picture), so it zooms, scrolls and stretches with it: a cross-hair on
    // the picture without writing into the picture's pixels.
    using Overlay = std::function<void(QPainter &, const QSize &pictureSize)>;

    // Shows a copy of the picture (QImage shares its data until written)
    // with its overlay; a new picture replaces both.
    void setPicture(const QImage &image, Overlay overlay = {});
    const QImage &picture() const { return picture_; }
    bool hasOverlay() const { return static_cast<bool>(overlay_); }
    // The picture at 100 % with its overlay drawn in, as a new image.
    QImage composedPicture() const;
    void clearPicture();

    void setBackgroundColor(const QColor &c);
    QColor backgroundColor() const { return background_; }

    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // Zoom step of the zoom buttons, 0.1 = 10 %.
    void zoomBy(double step) { setZoom(zoom_ + step); }

    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint &p);

    // Stretch to the window, keeping the aspect ratio, centred.
    void setFit(bool fit);
    bool fit() const { return fit_; }

    // The rectangle of the viewport the picture occupies.
    QRect pictureRect() const;

    // Called after the picture is drawn, with the painter still open.
    std::function<void(QPainter &)> paintHook;

  signals:
    void viewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint viewPos);
    void viewMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint viewPos);
    void viewMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint viewPos);

  protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

  private:
    void updateScrollBars();
    void drawPicture(QPainter &p, const QRect &target) const;

    QImage picture_;
    Overlay overlay_;
    QColor background_ = Qt::black;
    double zoom_ = 1.0;
    bool fit_ = false;
};

}  // namespace platform
