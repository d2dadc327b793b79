// The control's debug texts go to Qt's debug output under the category
// "tarvo.cadra", which is off unless enabled
// (QT_LOGGING_RULES="tarvo.cadra.debug=true").
#pragma once

#include <QLoggingCategory>

namespace cadra {

const QLoggingCategory &CadraDebugCategory();

// Sends one debug text; a trailing line feed is left to Qt's handler.
void DebugText(const char *text);

inline constexpr const char *kAppExitText = "CCadraApp::ExitInstance\n";
inline constexpr const char *kCtrlDestroyedText = "CCadraCtrl::CCadraCtrl\n";

}  // namespace cadra
