// Numbers as the tools write them: fixed-point texts rounded to a number of
// significant digits first ("precision"), then written with a fixed number
// of decimals, e.g. 0.5 at precision 7 with 8 decimals is "0.50000000".
#pragma once

#include <QString>

namespace tools {

// Beyond `precision` digits before the point the value is written in
// scientific form ("1.234568E+10"); a value that is not finite is written
// as "INF", "-INF" or "NAN".
QString FixedText(double value, int precision, int decimals);

}  // namespace tools
