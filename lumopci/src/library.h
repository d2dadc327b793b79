// Access to the simulation behind the C interface, for tests of the
// library itself.
#pragma once

#include <functional>

namespace lumopci {

class Simulation;

// Runs f on the open simulation and returns its result; PXERNOTOPEN when
// the library is not open.
int withOpenSimulation(const std::function<int(Simulation &)> &f);

}  // namespace lumopci
