// Live objects and server locks of the library: it may be unloaded only
// when both are zero.
#pragma once

#include <atomic>

namespace cadra {

struct ModuleState {
    static std::atomic<long> objects;
    static std::atomic<long> locks;
    static bool canUnload() { return objects.load() == 0 && locks.load() == 0; }
};

// Case-insensitive comparison of identifiers in registry form.
bool SameGuid(const char *a, const char *b);

}  // namespace cadra
