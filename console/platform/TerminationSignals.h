// Turns SIGTERM, SIGINT and SIGHUP into a call on the window thread, so a
// console stopped by its desktop session or a terminal still runs its close
// sequence (settings written, cameras released).
#pragma once

#include <functional>

namespace platform {

// Installs the handlers; onSignal runs on the thread that owns the event loop.
void CallOnTermination(std::function<void()> onSignal);

}  // namespace platform
