/*
 * Defines the logging category, which reports warnings and above by default, and strips one
 * trailing line feed from each debug text.
 */
#include "control/DebugOutput.h"

#include <cstring>

namespace cadra {

Q_LOGGING_CATEGORY(lcCadra, "tarvo.cadra", QtWarningMsg)

const QLoggingCategory &CadraDebugCategory() {
    return lcCadra();
}

void DebugText(const char *text) {
    size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == '\n')
        --n;
    qCDebug(lcCadra, "%.*s", static_cast<int>(n), text);
}

}  // namespace cadra
