// The start-up probe of the frame-grabber boards: the library is opened with
// ever smaller board masks until one open succeeds.
#pragma once

#include <QString>
#include <functional>

namespace shell {

struct ProbeTry {
    const char *options;
    const char *formatFile;
    int boards;
};

// The five tries in order (the option strings carry two blanks before -DM).
inline constexpr ProbeTry kProbeTries[] = {
    {" -IM 4096  -DM 15", "ColTarvo.fmt", 4},
    {" -IM 4096  -DM 7", "ColTarvo.fmt", 3},
    {" -IM 4096  -DM 3", "ColTarvo.fmt", 2},
    {" -IM 4096  -DM 1", "ColTarvo.fmt", 1},
    {"", "quen.fmt", 1},
};

using OpenFunction =
    std::function<int(const char *options, const char *formatName, const char *formatFile)>;

// Runs the tries with the format files in programDir and returns the board
// count of the first try that opened (0 when none did). The library is left
// open on success; the caller closes it. open defaults to pxd_PIXCIopen.
int ProbeBoards(const QString &programDir, OpenFunction open = {});

}  // namespace shell
