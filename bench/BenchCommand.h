// One measurement of tarvo-bench: a sub-command with its own arguments. Each
// measurement file registers its commands with a static Registration.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Command {
    std::string name;   // sub-command, e.g. "grabber-render"
    std::string usage;  // its arguments, e.g. "[WIDTH HEIGHT]"
    std::string what;   // one line for the list of commands
    std::function<int(const std::vector<std::string> &args)> run;  // exit code
};

// Every registered command, in registration order.
std::vector<Command> &Commands();

struct Registration {
    explicit Registration(Command command) { Commands().push_back(std::move(command)); }
};

}  // namespace bench
