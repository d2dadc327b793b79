// tarvo-bench: speed and memory figures, one sub-command per measurement,
// run by hand and reported in notes (never asserted by tests).
//   tarvo-bench                 lists the measurements
//   tarvo-bench NAME [ARGS...]  runs one
#include <QApplication>
#include <cstdio>

#include "BenchCommand.h"

namespace bench {

std::vector<Command> &Commands() {
    static std::vector<Command> commands;
    return commands;
}

}  // namespace bench

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // widget measurements paint offscreen
    const auto &commands = bench::Commands();
    if (argc >= 2) {
        for (const auto &command : commands) {
            if (command.name == argv[1])
                return command.run(std::vector<std::string>(argv + 2, argv + argc));
        }
        std::fprintf(stderr, "tarvo-bench: no measurement \"%s\"\n", argv[1]);
    }
    std::fprintf(stderr, "usage: tarvo-bench NAME [ARGS...]\n");
    for (const auto &command : commands)
        std::fprintf(stderr, "  %-18s %-16s %s\n", command.name.c_str(), command.usage.c_str(),
                     command.what.c_str());
    return 2;
}
