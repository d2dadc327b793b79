// The requests lumopci-ctl sends over the control socket, as text lines:
//   ping | status | trigger [BOARD] | unplug BOARD | replug BOARD
//   | flash BOARD [X Y W H] [MS]
// Parsing and running are apart from the socket, so they can be tested and
// fuzzed on their own. Replies are "ok\n" (status adds its report) or one
// line "error: reason\n"; flash adds "flash from capture N".
#pragma once

#include <optional>
#include <string>

namespace lumopci {

class Simulation;

struct ControlCommand {
    enum class Kind { Ping, Status, Trigger, Unplug, Replug, Flash };
    Kind kind = Kind::Ping;
    int board = 1;  // 1..4; trigger without a board means board 1
    bool boardGiven = false;
    // Flash: the rectangle in sensor pixels (the simulation's default when
    // not given) and how long it lasts.
    bool flashRectGiven = false;
    int flashX = 0, flashY = 0, flashWidth = 0, flashHeight = 0;
    int flashMs = kFlashMs;
    static constexpr int kFlashMs = 300;
    static constexpr int kMaxFlashMs = 3600000;
    bool operator==(const ControlCommand &) const = default;
};

// Parses one request line (without its newline). Null with the error reply
// in error when the line is not a request.
std::optional<ControlCommand> parseControlCommand(const std::string &line, std::string &error);

// The request line that parses back to c.
std::string controlRequestLine(const ControlCommand &c);

// Runs a command on the simulation and returns the reply.
std::string runControlCommand(Simulation &sim, const ControlCommand &c);

// Parses and runs one request line: the reply the socket sends.
std::string answerControlRequest(Simulation &sim, const std::string &line);

}  // namespace lumopci
