// Creating in-process components by class identifier, as a host of such a
// component does: the class is looked up in the registry store under
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32, its library is loaded and
// its class factory asked for the object. Also registers and unregisters a
// component library through its own entry points.
//
// Loaded component libraries stay loaded for the life of the process: the
// objects they hand out may live as long.
#pragma once

#include <cstdint>
#include <string>

#include "CadraInterfaces.h"
#include "registry/RegistryStore.h"

namespace registry {

// Creates an object of class `clsid` ("{8DCAE9C6-...}") and hands out its
// interface `iid` in *object, with one reference the caller releases.
// Returns S_OK or the failure code; `error` (when given) receives a text
// for the operator: the class is not registered (REGDB_E_CLASSNOTREG), its
// library cannot be loaded (CO_E_DLLNOTFOUND), the library has no class
// factory entry (CO_E_ERRORINDLL), or the factory's own code.
std::int32_t CreateComponentInstance(const RegistryStore &store, const std::string &clsid,
                                     const std::string &iid, void **object,
                                     std::string *error = nullptr);
// The same through the default store (RegistryStore::defaultPath()).
std::int32_t CreateComponentInstance(const std::string &clsid, const std::string &iid,
                                     void **object, std::string *error = nullptr);

// Loads the library at `path` and calls its DllRegisterServer or
// DllUnregisterServer; returns that call's result (S_OK = 0), or
// CO_E_DLLNOTFOUND / CO_E_ERRORINDLL when the library cannot be loaded or
// has no such entry point.
std::int32_t RegisterComponentLibrary(const std::string &path, std::string *error = nullptr);
std::int32_t UnregisterComponentLibrary(const std::string &path, std::string *error = nullptr);

}  // namespace registry
