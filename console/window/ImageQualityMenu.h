// Check marks of the Image Quality menu's gain, gamma and white balance
// items, set to match the lists they mirror.
#pragma once

namespace window {

class MainWindowParts;

// White balance 0..3 checks the item at that menu position; "User Defined"
// of the list (4) has no item of its own and checks none.
void CheckWhiteBalanceItem(MainWindowParts &form, int whiteBalance);
void CheckGammaItem(MainWindowParts &form, int gammaIndex);
void CheckGainItem(MainWindowParts &form, int gainIndex);

}  // namespace window
