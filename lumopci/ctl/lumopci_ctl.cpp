// lumopci-ctl: steers a running simulation over its control socket.
#include <cstdio>
#include <cstring>
#include <string>

#include "control_socket.h"

namespace {

// Prints the command summary to standard error and returns 2, the exit status main also gives for
// every other malformed command line.
int usage() {
    std::fprintf(
        stderr,
        "usage: lumopci-ctl status            window, timing, counters, snaps and renders served\n"
        "       lumopci-ctl trigger [BOARD]   change the trigger input (board 1 by default)\n"
        "       lumopci-ctl unplug BOARD      pull the head's cable\n"
        "       lumopci-ctl replug BOARD      plug the head back in\n"
        "       lumopci-ctl flash BOARD [X Y W H] [MS]\n"
        "                                     light a white rectangle (sensor pixels; 128 x 128\n"
        "                                     in the lower right quarter) in the frames captured\n"
        "                                     from the next one on, for MS ms (300)\n");
    return 2;
}

// A board is exactly one character from '1' to '4', so "01", "5" or "12" are refused.
bool isBoard(const char *s) {
    return std::strlen(s) == 1 && s[0] >= '1' && s[0] <= '4';
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    // The request starts as the command word, and each accepted argument is appended after a
    // single space, giving for example "flash 2 10 20 30 40 500".
    std::string request = command;
    if (command == "status") {
        if (argc != 2)
            return usage();
    } else if (command == "trigger") {
        if (argc > 3)
            return usage();
        if (argc == 3) {
            if (!isBoard(argv[2])) {
                std::fprintf(stderr, "lumopci-ctl: board must be 1..4, not '%s'\n", argv[2]);
                return 2;
            }
            request += std::string(" ") + argv[2];
        }
    } else if (command == "unplug" || command == "replug") {
        if (argc != 3)
            return usage();
        if (!isBoard(argv[2])) {
            std::fprintf(stderr, "lumopci-ctl: board must be 1..4, not '%s'\n", argv[2]);
            return 2;
        }
        request += std::string(" ") + argv[2];
    } else if (command == "flash") {
        // BOARD, then nothing, MS, X Y W H, or X Y W H MS; the simulation
        // checks the numbers.
        if (argc != 3 && argc != 4 && argc != 7 && argc != 8)
            return usage();
        if (!isBoard(argv[2])) {
            std::fprintf(stderr, "lumopci-ctl: board must be 1..4, not '%s'\n", argv[2]);
            return 2;
        }
        // Each argument after the board must be non-empty and made only of decimal digits, so
        // "-5", "+5" or "" are refused here; ranges are left to the simulation.
        for (int i = 3; i < argc; ++i)
            if (!*argv[i] || std::strspn(argv[i], "0123456789") != std::strlen(argv[i])) {
                std::fprintf(stderr, "lumopci-ctl: '%s' is not a whole number\n", argv[i]);
                return 2;
            }
        for (int i = 2; i < argc; ++i)
            request += std::string(" ") + argv[i];
    } else {
        std::fprintf(stderr, "lumopci-ctl: unknown command '%s'\n", command.c_str());
        return usage();
    }
    std::string reply;
    // When the exchange fails, whatever text reply holds is printed as the reason and the exit
    // status is 1.
    if (!lumopci::controlRequest(lumopci::controlSocketPath(), request, reply)) {
        std::fprintf(stderr, "lumopci-ctl: %s\n", reply.c_str());
        return 1;
    }
    // The first line of the reply is its status and the lines after it, if any, are the output; a
    // reply with no newline has an empty rest.
    const auto eol = reply.find('\n');
    const std::string first = reply.substr(0, eol);
    const std::string rest = eol == std::string::npos ? "" : reply.substr(eol + 1);
    if (first != "ok") {
        std::fprintf(stderr, "lumopci-ctl: %s\n",
                     first.rfind("error: ", 0) == 0 ? first.c_str() + 7 : first.c_str());
        return 1;
    }
    std::fputs(rest.c_str(), stdout);
    return 0;
}
