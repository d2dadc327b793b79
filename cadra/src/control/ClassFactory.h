// Class factories of the library's two classes. They live as long as the
// library; their reference counts only guard against misuse.
#pragma once

#include "CadraInterfaces.h"

namespace cadra {

// The factory for `clsid`, or null for a class this library does not hold.
IClassFactory *FactoryFor(const char *clsid);

}  // namespace cadra
