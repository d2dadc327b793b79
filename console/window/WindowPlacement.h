// Where the main window opens: at its designed size, but never larger than
// the screen's free area nor smaller than its controls need, centred on
// that area. A window that needs more than the area starts at its top left,
// so the menu and the controls' first lines stay on the screen.
#pragma once

#include <QRect>
#include <QSize>

namespace window {

QRect PlaceWindow(QSize designed, QSize least, const QRect &available);

}  // namespace window
