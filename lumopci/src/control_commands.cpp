#include "control_commands.h"

#include <sstream>

#include "simulation.h"

namespace lumopci {

namespace {

struct Name {
    const char *text;
    ControlCommand::Kind kind;
};
constexpr Name kNames[] = {{"ping", ControlCommand::Kind::Ping},
                           {"status", ControlCommand::Kind::Status},
                           {"trigger", ControlCommand::Kind::Trigger},
                           {"unplug", ControlCommand::Kind::Unplug},
                           {"replug", ControlCommand::Kind::Replug}};

// A board number as lumopci-ctl sends it: one digit, 1..4.
bool parseBoard(const std::string &word, int &board) {
    if (word.size() != 1 || word[0] < '1' || word[0] > '4')
        return false;
    board = word[0] - '0';
    return true;
}

}  // namespace

std::optional<ControlCommand> parseControlCommand(const std::string &line, std::string &error) {
    std::istringstream in(line);
    std::string command, arg, extra;
    in >> command;
    ControlCommand c;
    if (in >> arg) {
        if (!parseBoard(arg, c.board)) {
            error = "error: board must be 1..4, not '" + arg + "'\n";
            return std::nullopt;
        }
        c.boardGiven = true;
    }
    if (in >> extra) {
        error = "error: too many arguments\n";
        return std::nullopt;
    }
    const Name *name = nullptr;
    for (const Name &n : kNames)
        if (command == n.text)
            name = &n;
    if (!name) {
        error = "error: unknown command '" + command + "'\n";
        return std::nullopt;
    }
    c.kind = name->kind;
    using Kind = ControlCommand::Kind;
    if ((c.kind == Kind::Status || c.kind == Kind::Ping) && c.boardGiven) {
        error = "error: " + command + " takes no board\n";
        return std::nullopt;
    }
    if ((c.kind == Kind::Unplug || c.kind == Kind::Replug) && !c.boardGiven) {
        error = "error: " + command + " needs a board number\n";
        return std::nullopt;
    }
    return c;
}

std::string controlRequestLine(const ControlCommand &c) {
    std::string line;
    for (const Name &n : kNames)
        if (n.kind == c.kind)
            line = n.text;
    if (c.boardGiven)
        line += " " + std::to_string(c.board);
    return line;
}

std::string runControlCommand(Simulation &sim, const ControlCommand &c) {
    using Kind = ControlCommand::Kind;
    std::string why;
    switch (c.kind) {
        case Kind::Ping:
            return "ok\n";
        case Kind::Status:
            return "ok\n" + sim.statusText();
        case Kind::Trigger:
            why = sim.toggleTrigger(c.board);
            break;
        case Kind::Unplug:
            why = sim.unplug(c.board);
            break;
        case Kind::Replug:
            why = sim.replug(c.board);
            break;
    }
    return why.empty() ? "ok\n" : "error: " + why + "\n";
}

std::string answerControlRequest(Simulation &sim, const std::string &line) {
    std::string error;
    const auto c = parseControlCommand(line, error);
    return c ? runControlCommand(sim, *c) : error;
}

}  // namespace lumopci
