/*
 * Builds the five mark pictures in code as small RGB32 images, which the slider stretches onto its
 * mark rectangles. LoadMarkPicture maps each MarkPicture value to its builder. load fills the
 * struct in member order: trigger, sub-range begin, sub-range end, event, block end.
 */
#include "widget/MarkPictures.h"

namespace cadra {

namespace {

QImage filled(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A 2 x 16 stripe: rows 1-15 in `body`, row 16 in `foot`.
QImage stripe(QColor body, QColor foot) {
    QImage img = filled(2, 16, body);
    for (int x = 0; x < 2; ++x)
        img.setPixelColor(x, 15, foot);
    return img;
}

// The sub-range begin mark: blue right column and bottom row, a navy wedge
// growing against the right column.
QImage subRangeBegin() {
    const QColor beige(232, 232, 216), blue(0, 128, 255), navy(0, 0, 94);
    QImage img = filled(8, 16, beige);
    for (int y = 0; y < 16; ++y)
        img.setPixelColor(7, y, blue);
    for (int x = 0; x < 8; ++x)
        img.setPixelColor(x, 15, blue);
    // Row k-1 gets (k-1)/2 navy pixels to the left of the blue column. For example, row 4 gets 2
    // pixels at x 6 and 5, and row 14 gets 7, filling x 0 to 6.
    for (int k = 1; k <= 15; ++k) {
        const int navyPixels = (k - 1) / 2;
        for (int i = 1; i <= navyPixels; ++i)
            img.setPixelColor(7 - i, k - 1, navy);
    }
    return img;
}

QImage blockEnd() {
    const QColor blue(0, 0, 255), grey(128, 128, 128);
    QImage img = filled(2, 8, blue);
    // The right column is grey from row 2 down; the rest of the image stays blue.
    for (int y = 2; y < 8; ++y)
        img.setPixelColor(1, y, grey);
    return img;
}

}  // namespace

QImage LoadMarkPicture(int id) {
    switch (static_cast<MarkPicture>(id)) {
        case MarkPicture::Trigger:
            return stripe(QColor(255, 0, 0), QColor(128, 0, 0));
        case MarkPicture::Event:
            return stripe(QColor(255, 255, 0), QColor(128, 128, 0));
        case MarkPicture::SubRangeBegin:
            return subRangeBegin();
        case MarkPicture::SubRangeEnd:
            // The end mark is the begin mark flipped left to right, so its blue column and wedge
            // lie on the left.
            return subRangeBegin().mirrored(true, false);
        case MarkPicture::BlockEnd:
            return blockEnd();
    }
    // An int that matches no enumerator reaches this point and gives a null image.
    return {};
}

MarkPictures MarkPictures::load() {
    return {LoadMarkPicture(138), LoadMarkPicture(206), LoadMarkPicture(208), LoadMarkPicture(209),
            LoadMarkPicture(210)};
}

}  // namespace cadra
