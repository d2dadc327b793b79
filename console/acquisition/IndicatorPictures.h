// The pictures of the acquisition controls: the trigger indicator's Wait
// (red: not ready to be triggered) and Good (green: ready), and the View/Arm
// button's images 0 (view), 3 (arm) and 4 (idle).
#pragma once

#include <QIcon>
#include <QPixmap>

namespace acquisition {

enum class TrigPicture { None, Wait, Good };
// imageTrigger: the picture carries a white frame, the image trigger's mark.
QPixmap TrigImagePicture(TrigPicture which, bool imageTrigger = false);

inline constexpr int kVAButViewImage = 0;
inline constexpr int kVAButArmImage = 3;
inline constexpr int kVAButIdleImage = 4;
QIcon VAButPicture(int image);

}  // namespace acquisition
