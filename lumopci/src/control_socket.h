// Where the control socket of a running simulation lives, and the line
// protocol spoken on it: one request line, then the reply, then close.
// Replies start with "ok" or "error: reason".
#pragma once

#include <string>

namespace lumopci {

// $LUMOPCI_CONTROL, else $XDG_RUNTIME_DIR/lumopci.sock, else a per-user
// name in /tmp.
std::string controlSocketPath();

// Sends one request and returns the whole reply; false with the reason in
// reply when the simulation cannot be reached.
bool controlRequest(const std::string &path, const std::string &request, std::string &reply);

}  // namespace lumopci
