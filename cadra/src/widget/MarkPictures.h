// The five mark pictures, built pixel for pixel: trigger, event, sub-range
// begin and end, and block end. Each is stretched onto its mark rectangle.
#pragma once

#include <QImage>

namespace cadra {

enum class MarkPicture {
    Trigger = 138,
    SubRangeBegin = 206,
    SubRangeEnd = 208,
    Event = 209,
    BlockEnd = 210,
};

// The picture of resource `id`; a null image for an unknown id.
QImage LoadMarkPicture(int id);

struct MarkPictures {
    QImage trigger, subBegin, subEnd, event, blockEnd;
    static MarkPictures load();
};

}  // namespace cadra
