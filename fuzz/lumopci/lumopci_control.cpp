// The control socket's requests, parsed and run on a real simulation of two
// boards, as the server does with each line it reads (up to 256 bytes, to
// the first newline). Properties: an accepted request formats back to a line
// that parses to the same command, its board argument is exactly the decimal
// number; every reply is "ok\n..." or a single "error: ...\n" line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "control_commands.h"
#include "simulation.h"

namespace {

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

lumopci::Simulation &simulation() {
    static const std::unique_ptr<lumopci::Simulation> sim = [] {
        lumopci::SimConfig config;
        config.boards[0].present = config.boards[1].present = true;
        std::string error;
        auto s = lumopci::Simulation::open(config, 3, 16, error);
        if (!s) {
            std::fprintf(stderr, "cannot open the simulation: %s\n", error.c_str());
            std::abort();
        }
        return s;
    }();
    return *sim;
}

// The request line as the server reads it from the socket.
std::string requestLine(const std::uint8_t *data, std::size_t size) {
    std::string line;
    for (std::size_t i = 0; i < size && line.size() < 256; ++i) {
        if (data[i] == '\n')
            break;
        line += static_cast<char>(data[i]);
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string line = requestLine(data, size);
    std::string error;
    const auto command = lumopci::parseControlCommand(line, error);
    std::string reply;
    if (command) {
        const auto reparsed =
            lumopci::parseControlCommand(lumopci::controlRequestLine(*command), error);
        check(reparsed && *reparsed == *command, "an accepted request formats back the same");
        std::istringstream words(line);
        std::string name, board;
        words >> name >> board;
        check(!command->boardGiven || board == std::to_string(command->board),
              "the board argument is exactly the number");
        check(command->board >= 1 && command->board <= 4, "board in 1..4");
        reply = lumopci::answerControlRequest(simulation(), line);
    } else {
        reply = lumopci::answerControlRequest(simulation(), line);
        check(reply == error, "the server refuses as the parser does");
    }
    check(!reply.empty() && reply.back() == '\n', "a reply ends with a newline");
    if (reply.rfind("ok\n", 0) != 0) {
        check(reply.rfind("error: ", 0) == 0, "a reply is ok or an error");
        check(reply.find('\n') == reply.size() - 1, "an error is one line");
    }
    return 0;
}
