/*
 * Defines the two module counters, both starting at zero, and the identifier comparison, which
 * returns false for null input.
 */
#include "control/ModuleState.h"

#include <strings.h>

namespace cadra {

std::atomic<long> ModuleState::objects{0};
std::atomic<long> ModuleState::locks{0};

bool SameGuid(const char *a, const char *b) {
    return a && b && ::strcasecmp(a, b) == 0;
}

}  // namespace cadra
