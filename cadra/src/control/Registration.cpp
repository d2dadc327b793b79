/*
 * Writes and removes the registry entries through which hosts find the type library, the two
 * dispatch interfaces and the two classes. Entries are built as lists of key, value name and
 * value, then written in order, and each key is created before its value. The first failure stops
 * writing and returns SELFREG_E_TYPELIB for the library part or SELFREG_E_CLASS for the classes.
 * Unregistering deletes whole keys and counts missing keys as removed, so it can run again after a
 * partial failure.
 */
#include "control/Registration.h"

#include <vector>

namespace cadra {

namespace {

using registry::RegValue;

constexpr const char *kTypeLibVersion = "1.0";
constexpr const char *kPSDispatch = "{00020420-0000-0000-C000-000000000046}";
// Status bits of the control: activate when visible, set client site first,
// inside-out, cannot link inside, recompose on resize.
constexpr unsigned kMiscStatus = 0x00020191;

// Every key is placed below kClassesRoot and joined with backslashes, in the registry's path form.
std::string key(const std::string &path) {
    return std::string(kClassesRoot) + "\\" + path;
}
std::string typeLibKey() {
    return key(std::string("TypeLib\\") + LIBID_CADRALib);
}
std::string interfaceKey(const char *iid) {
    return key(std::string("Interface\\") + iid);
}
std::string clsidKey(const char *clsid) {
    return key(std::string("CLSID\\") + clsid);
}

// An empty name sets the key's default value.
struct Entry {
    std::string key, name, value;
    bool keyOnly = false;  // a key without values
};

struct ClassInfo {
    const char *clsid;
    const char *progId;
    const char *typeName;
    bool isControl;
};

const ClassInfo kClasses[] = {
    {CLSID_CadraCtrl, kCadraCtrlProgId, "Cadra Control", true},
    {CLSID_CadraPropPage, kCadraPropPageProgId, "Cadra Property Page", false},
};

// Gives the library's folder for HELPDIR; a bare file name gives ".", and a path whose only slash
// is its first character gives an empty string.
std::string folderOf(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::vector<Entry> typeLibEntries(const std::string &libraryPath) {
    const std::string lib = typeLibKey() + "\\" + kTypeLibVersion;
    std::vector<Entry> e = {
        {lib, "", "Cadra ActiveX Control module"},
        {lib + "\\0\\linux", "", libraryPath},
        {lib + "\\FLAGS", "", "0"},
        {lib + "\\HELPDIR", "", folderOf(libraryPath)},
    };
    // Each interface gets its name, the proxy/stub class, and a link back to the type library with
    // its version.
    const std::pair<const char *, const char *> interfaces[] = {
        {DIID__DCadra, "_DCadra"}, {DIID__DCadraEvents, "_DCadraEvents"}};
    for (const auto &[iid, name] : interfaces) {
        const std::string k = interfaceKey(iid);
        e.push_back({k, "", name});
        e.push_back({k + "\\ProxyStubClsid32", "", kPSDispatch});
        e.push_back({k + "\\TypeLib", "", LIBID_CADRALib});
        e.push_back({k + "\\TypeLib", "Version", kTypeLibVersion});
    }
    return e;
}

std::vector<Entry> classEntries(const std::string &libraryPath) {
    std::vector<Entry> e;
    for (const ClassInfo &c : kClasses) {
        const std::string k = clsidKey(c.clsid);
        e.push_back({k, "", c.typeName});
        e.push_back({k + "\\InprocServer32", "", libraryPath});
        e.push_back({k + "\\InprocServer32", "ThreadingModel", "Apartment"});
        e.push_back({k + "\\ProgID", "", c.progId});
        e.push_back({k + "\\Version", "", kTypeLibVersion});
        e.push_back({k + "\\TypeLib", "", LIBID_CADRALib});
        // Only the control class gets these keys; the property page class is registered without
        // them.
        if (c.isControl) {
            e.push_back({k + "\\Control", "", "", true});
            e.push_back({k + "\\MiscStatus", "", "0"});
            // Stored as decimal text, so 0x00020191 becomes "131473".
            e.push_back({k + "\\MiscStatus\\1", "", std::to_string(kMiscStatus)});
            e.push_back({k + "\\ToolboxBitmap32", "", libraryPath + ", 1"});
        }
        // The ProgID key maps the readable name back to the class identifier.
        const std::string p = key(c.progId);
        e.push_back({p, "", c.typeName});
        e.push_back({p + "\\CLSID", "", c.clsid});
    }
    return e;
}

// An existing key is reused, and a keyOnly entry creates its key without writing a value. Entries
// written before a failure stay in the store.
bool writeAll(registry::RegistryStore &store, const std::vector<Entry> &entries) {
    for (const Entry &e : entries) {
        if (!store.keyExists(e.key) && !store.createKey(e.key))
            return false;
        if (!e.keyOnly && !store.setValue(e.key, e.name, RegValue::fromString(e.value)))
            return false;
    }
    return true;
}

// A key that does not exist counts as removed.
bool removeKey(registry::RegistryStore &store, const std::string &k) {
    return !store.keyExists(k) || store.deleteKey(k);
}

}  // namespace

HRESULT RegisterServer(registry::RegistryStore &store, const std::string &libraryPath) {
    // Nothing is written to a store that failed to load.
    if (!store.loadError().empty() || !writeAll(store, typeLibEntries(libraryPath)))
        return SELFREG_E_TYPELIB;
    if (!writeAll(store, classEntries(libraryPath)))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT UnregisterServer(registry::RegistryStore &store) {
    if (!store.loadError().empty())
        return SELFREG_E_TYPELIB;
    bool ok = removeKey(store, typeLibKey() + "\\" + kTypeLibVersion);
    // The library's own key goes only when no other version remains in it.
    if (ok && store.keyExists(typeLibKey()) && store.subKeys(typeLibKey()).empty() &&
        store.valueNames(typeLibKey()).empty())
        ok = store.deleteKey(typeLibKey());
    // The interface keys are tried only if the library keys were removed, and && stops at the
    // first failure.
    ok = ok && removeKey(store, interfaceKey(DIID__DCadra)) &&
         removeKey(store, interfaceKey(DIID__DCadraEvents));
    if (!ok)
        return SELFREG_E_TYPELIB;
    // Each class's CLSID key is removed before its ProgID key; the first failure returns
    // SELFREG_E_CLASS and leaves any later class registered.
    for (const ClassInfo &c : kClasses) {
        if (!removeKey(store, clsidKey(c.clsid)) || !removeKey(store, key(c.progId)))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

}  // namespace cadra
