// The library's entries under HKEY_CLASSES_ROOT: type library, the two
// interfaces, and for each class its CLSID key and ProgID.
#pragma once

#include <string>

#include "CadraInterfaces.h"
#include "registry/RegistryStore.h"

namespace cadra {

inline constexpr const char *kClassesRoot = "HKEY_CLASSES_ROOT";

// Writes every entry naming `libraryPath` (absolute). S_OK,
// SELFREG_E_TYPELIB when the type library entries cannot be written,
// SELFREG_E_CLASS when the class entries cannot.
HRESULT RegisterServer(registry::RegistryStore &store, const std::string &libraryPath);
// Removes exactly those entries; same codes.
HRESULT UnregisterServer(registry::RegistryStore &store);

}  // namespace cadra
