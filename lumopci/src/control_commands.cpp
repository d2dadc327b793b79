/*
 * Turns a control line into a ControlCommand, turns a command back into its line, and runs a
 * command on a Simulation. parseControlCommand splits the line on whitespace, looks the first word
 * up in kNames, takes the second word as a board and hands any words after it to parseFlash.
 * controlRequestLine walks the same table the other way and writes the numbers in the order the
 * parser reads them. runControlCommand maps each kind to one Simulation call and wraps the result
 * as an "ok" or "error:" reply, and answerControlRequest chains parse and run.
 */
#include "control_commands.h"

#include <sstream>
#include <vector>

#include "simulation.h"

namespace lumopci {

namespace {

struct Name {
    const char *text;
    ControlCommand::Kind kind;
};
// Both directions use this one table, so a name added here both parses and prints. Names must stay
// distinct, because the lookup loops keep the last match.
constexpr Name kNames[] = {
    {"ping", ControlCommand::Kind::Ping},       {"status", ControlCommand::Kind::Status},
    {"trigger", ControlCommand::Kind::Trigger}, {"unplug", ControlCommand::Kind::Unplug},
    {"replug", ControlCommand::Kind::Replug},   {"flash", ControlCommand::Kind::Flash}};

// A board number as lumopci-ctl sends it: one digit, 1..4.
bool parseBoard(const std::string &word, int &board) {
    // Only a single character from '1' to '4' passes, so "01", "5" and "10" are refused and board
    // stays within 1..4.
    if (word.size() != 1 || word[0] < '1' || word[0] > '4')
        return false;
    board = word[0] - '0';
    return true;
}

// A whole number as lumopci-ctl sends it: decimal digits without a leading
// zero, in low..high.
bool parseNumber(const std::string &word, int low, int high, int &value) {
    // At most 9 digits keeps n below 10^9, so the long cannot overflow before the range check. A
    // lone "0" is allowed but "007" is not. For "300", n goes 3, 30, 300.
    if (word.empty() || word.size() > 9 || (word.size() > 1 && word[0] == '0'))
        return false;
    long n = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high)
        return false;
    value = static_cast<int>(n);
    return true;
}

// The arguments of flash after its board: none, MS, X Y W H or X Y W H MS.
bool parseFlash(const std::vector<std::string> &args, ControlCommand &c, std::string &error) {
    // Argument counts 0, 1, 4 and 5 mean none, MS, a rectangle, and a rectangle plus MS. Counts of
    // 2 or 3 match no form and are refused.
    if (args.size() != 0 && args.size() != 1 && args.size() != 4 && args.size() != 5) {
        error = "error: flash takes a board, then X Y W H and MS, each optional\n";
        return false;
    }
    if (args.size() >= 4) {
        // X and Y may be 0, while W and H start at 1. The bound keeps every value within int16_t,
        // the type runControlCommand casts them to.
        constexpr int kMaxPixels = 8192;
        c.flashRectGiven = true;
        if (!parseNumber(args[0], 0, kMaxPixels, c.flashX) ||
            !parseNumber(args[1], 0, kMaxPixels, c.flashY) ||
            !parseNumber(args[2], 1, kMaxPixels, c.flashWidth) ||
            !parseNumber(args[3], 1, kMaxPixels, c.flashHeight)) {
            error = "error: the flash rectangle is X Y W H in sensor pixels, W and H 1 or more\n";
            return false;
        }
    }
    // MS is always the last word, so args.back() serves both the 1- and 5-argument forms. When MS
    // is absent, c.flashMs keeps kFlashMs.
    if (args.size() == 1 || args.size() == 5) {
        if (!parseNumber(args.back(), 1, ControlCommand::kMaxFlashMs, c.flashMs)) {
            error = "error: the flash lasts 1.." + std::to_string(ControlCommand::kMaxFlashMs) +
                    " ms, not '" + args.back() + "'\n";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<ControlCommand> parseControlCommand(const std::string &line, std::string &error) {
    std::istringstream in(line);
    std::string command, word;
    in >> command;
    std::vector<std::string> args;
    while (in >> word)
        args.push_back(word);
    // The name is looked up first but only checked after the board and argument count. So "foo 9"
    // is answered with the board error, not the unknown-command one.
    const Name *name = nullptr;
    for (const Name &n : kNames)
        if (command == n.text)
            name = &n;
    ControlCommand c;
    using Kind = ControlCommand::Kind;
    const bool flash = name && name->kind == Kind::Flash;
    // The first argument is taken as a board for every command. ping and status reject it further
    // down.
    if (!args.empty()) {
        if (!parseBoard(args.front(), c.board)) {
            error = "error: board must be 1..4, not '" + args.front() + "'\n";
            return std::nullopt;
        }
        c.boardGiven = true;
        args.erase(args.begin());
    }
    // Only flash may keep words after its board.
    if (!args.empty() && !flash) {
        error = "error: too many arguments\n";
        return std::nullopt;
    }
    if (!name) {
        error = "error: unknown command '" + command + "'\n";
        return std::nullopt;
    }
    c.kind = name->kind;
    // trigger accepts a board or none; without one, c.board keeps its default of 1.
    if ((c.kind == Kind::Status || c.kind == Kind::Ping) && c.boardGiven) {
        error = "error: " + command + " takes no board\n";
        return std::nullopt;
    }
    if ((c.kind == Kind::Unplug || c.kind == Kind::Replug || flash) && !c.boardGiven) {
        error = "error: " + command + " needs a board number\n";
        return std::nullopt;
    }
    if (flash && !parseFlash(args, c, error))
        return std::nullopt;
    return c;
}

// Writes the name, then the board only when one was given, then for flash the rectangle when given
// and always MS. A flash parsed without MS therefore prints as, for example, "flash 2 300", which
// parses back to an equal command because 300 is the default.
std::string controlRequestLine(const ControlCommand &c) {
    std::string line;
    for (const Name &n : kNames)
        if (n.kind == c.kind)
            line = n.text;
    // Appended piece by piece: g++ 12 at -O3 warns falsely about the copy
    // in " " + std::to_string(...).
    auto addNumber = [&line](int v) {
        line += ' ';
        line += std::to_string(v);
    };
    if (c.boardGiven)
        addNumber(c.board);
    if (c.kind == ControlCommand::Kind::Flash) {
        if (c.flashRectGiven)
            for (int v : {c.flashX, c.flashY, c.flashWidth, c.flashHeight})
                addNumber(v);
        addNumber(c.flashMs);
    }
    return line;
}

// Each Simulation call returns an empty string on success and the reason otherwise. A reason
// becomes the one-line reply "error: reason".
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
        case Kind::Flash: {
            std::optional<FlashRect> rect;
            if (c.flashRectGiven)
                rect = FlashRect{static_cast<int16_t>(c.flashX), static_cast<int16_t>(c.flashY),
                                 static_cast<int16_t>(c.flashWidth),
                                 static_cast<int16_t>(c.flashHeight)};
            // Filled in by sim.flash with the capture number the flash starts from; it is reported
            // only on success.
            uint32_t first = 0;
            why = sim.flash(c.board, rect, c.flashMs, first);
            if (why.empty())
                return "ok\nflash from capture " + std::to_string(first) + "\n";
            break;
        }
    }
    return why.empty() ? "ok\n" : "error: " + why + "\n";
}

// A line that does not parse gets the parser's error text as its reply, which already ends in a
// newline.
std::string answerControlRequest(Simulation &sim, const std::string &line) {
    std::string error;
    const auto c = parseControlCommand(line, error);
    return c ? runControlCommand(sim, *c) : error;
}

}  // namespace lumopci
