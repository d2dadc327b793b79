// The frame sizes compressors are known to take. With CodecRoundUp on, an
// AVI's width and height are each rounded up to the next standard size.
#pragma once

#include <QSize>

namespace saveout {

// Set by the "Round up to nearest codec compatable resolution" boxes.
extern bool CodecRoundUp;

// Width up to 320, 512, 640, 768, 800, 1024, 1280 and height up to 240,
// 384, 480, 512, 600, 720, 1024 become that size; a side beyond the largest
// entry keeps its requested value.
QSize StandardCodecSize(QSize requested);

// The size an AVI gets for a requested size: the standard size when
// CodecRoundUp is on, else the requested size.
QSize AviOutputSize(QSize requested);

}  // namespace saveout
