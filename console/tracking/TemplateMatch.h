// Finding a template in a search picture: the normalised cross-correlation
// of the template at every place it fits (OpenCV's matchTemplate with
// TM_CCOEFF_NORMED), its best place, and that place to a fraction of a
// pixel by a quadratic fit of the correlation around its maximum.
#pragma once

#include <QPointF>

#include "GreyPicture.h"

namespace tracking {

struct TemplateFit {
    // Where the template's top-left pixel fits best in the search picture,
    // with its fraction. Only meaningful when Inside is true.
    QPointF TopLeft;
    double Score = 0;  // the best correlation, -1 .. 1
    // The best place lies inside the places the template fits, not on their
    // edge: an edge place may be only the nearest to a better one beyond
    // the search picture, and has no neighbours for the fit.
    bool Inside = false;
    // The template fits at all (the search picture is at least its size).
    bool Fits = false;
};

TemplateFit FitTemplate(const GreyPicture &search, const GreyPicture &templ);

// The peak of the quadratic through a 3 x 3 neighbourhood of values
// (row-major, the centre at index 4), as an offset from the centre: the
// least-squares quadratic surface's maximum when it has one within a pixel,
// else each axis's own parabola. Each coordinate lies within [-1, 1];
// FitTemplate fits again around the nearer place when the peak is beyond
// half a pixel.
QPointF QuadraticPeak(const float values[9]);

// The grey levels' spread (standard deviation) of a picture: a template
// without any (a flat area) gives the correlation nothing to follow.
double Spread(const GreyPicture &picture);

}  // namespace tracking
