// Direct access to the open simulation for tests linked with the static
// library: the status the control tool prints and its requests.
#pragma once

#include <string>

#include "control_server.h"
#include "library.h"
#include "simulation.h"

namespace lumotest {

inline lumopci::BoardStatus statusOf(int board) {
    lumopci::BoardStatus out;
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        for (const auto &s : sim.status())
            if (s.board == board)
                out = s;
        return 0;
    });
    return out;
}

// The reply the control socket would give to a request line.
inline std::string runControl(const std::string &request) {
    std::string reply = "library not open";
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        reply = lumopci::ControlServer::handle(sim, request);
        return 0;
    });
    return reply;
}

}  // namespace lumotest
