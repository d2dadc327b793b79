/*
 * Creates component objects from the InprocServer32 entry of a RegistryStore, and runs a library's
 * own registration entry points. Both load the library with dlopen and look up an exported
 * function with dlsym. Creation asks DllGetClassObject for a class factory, asks that factory for
 * the object, and keeps the library loaded. Self-registration closes the library once its entry
 * point has returned. Every failure goes through fail, which returns a code and can also fill in
 * an operator text.
 */
#include "registry/ComponentHost.h"

#include <dlfcn.h>

#include <cstdio>

namespace registry {

namespace {

// Prints the code's bit pattern as eight upper-case hex digits, so -1 prints as 0xFFFFFFFF.
std::string hex(std::int32_t hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
    return buf;
}

std::int32_t fail(std::int32_t hr, std::string *error, const std::string &text) {
    if (error)
        *error = text;
    return hr;
}

void *openLibrary(const std::string &path, std::string &why) {
    // Any earlier error is cleared first, so the dlerror read after a failed dlopen describes this
    // call.
    dlerror();
    void *handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *e = dlerror();
        why = e ? e : "unknown error";
    }
    return handle;
}

std::int32_t callSelfRegistration(const std::string &path, const char *entry, std::string *error) {
    std::string why;
    void *handle = openLibrary(path, why);
    if (!handle)
        return fail(cadra::CO_E_DLLNOTFOUND, error, "Cannot load the library " + path + ": " + why);
    auto fn = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, entry));
    if (!fn) {
        ::dlclose(handle);
        return fail(cadra::CO_E_ERRORINDLL, error, "The library " + path + " has no " + entry);
    }
    const std::int32_t hr = fn();
    ::dlclose(handle);
    if (hr != cadra::S_OK && error)
        *error = std::string(entry) + " of " + path + " failed: " + hex(hr);
    return hr;
}

}  // namespace

std::int32_t CreateComponentInstance(const RegistryStore &store, const std::string &clsid,
                                     const std::string &iid, void **object, std::string *error) {
    if (!object)
        return fail(cadra::E_POINTER, error, "No place for the created object");
    *object = nullptr;
    const std::string key = "HKEY_CLASSES_ROOT\\CLSID\\" + clsid + "\\InprocServer32";
    // The unnamed value, written "@" in the file, holds the library path. The lookup ignores case,
    // so the CLSID's letter case need not match the registration.
    const auto server = store.value(key, "");
    if (!server || server->type != RegValue::Type::String || server->text.empty())
        return fail(cadra::REGDB_E_CLASSNOTREG, error,
                    "The class " + clsid + " is not registered (" + store.path() + ")");

    std::string why;
    // Never closed: the objects created may outlive any handle we keep.
    void *handle = openLibrary(server->text, why);
    if (!handle)
        return fail(cadra::CO_E_DLLNOTFOUND, error,
                    "Cannot load the library " + server->text + " of class " + clsid + ": " + why);
    auto getClassObject =
        reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject)
        return fail(cadra::CO_E_ERRORINDLL, error,
                    "The library " + server->text + " has no DllGetClassObject");

    void *factoryPtr = nullptr;
    std::int32_t hr = getClassObject(clsid.c_str(), cadra::IID_IClassFactory, &factoryPtr);
    // A factory that reports S_OK but is still null fails with E_FAIL, so the cast below never
    // sees null.
    if (hr != cadra::S_OK || !factoryPtr)
        return fail(hr != cadra::S_OK ? hr : cadra::E_FAIL, error,
                    "The library " + server->text + " offers no class " + clsid + ": " + hex(hr));
    auto *factory = static_cast<cadra::IClassFactory *>(factoryPtr);
    hr = factory->CreateInstance(nullptr, iid.c_str(), object);
    factory->Release();
    if (hr != cadra::S_OK)
        return fail(hr, error, "The class " + clsid + " could not create the object: " + hex(hr));
    return cadra::S_OK;
}

std::int32_t CreateComponentInstance(const std::string &clsid, const std::string &iid,
                                     void **object, std::string *error) {
    RegistryStore store;
    // A store file that exists but cannot be parsed is reported as an unregistered class, with the
    // parse reason in the text. A missing file gives an empty store, which the other overload then
    // reports as unregistered.
    if (!store.loadError().empty())
        return fail(cadra::REGDB_E_CLASSNOTREG, error,
                    "The registry store " + store.path() + " cannot be read: " + store.loadError());
    return CreateComponentInstance(store, clsid, iid, object, error);
}

std::int32_t RegisterComponentLibrary(const std::string &path, std::string *error) {
    return callSelfRegistration(path, "DllRegisterServer", error);
}

std::int32_t UnregisterComponentLibrary(const std::string &path, std::string *error) {
    return callSelfRegistration(path, "DllUnregisterServer", error);
}

}  // namespace registry
