// The library's entry points and its application object, which opens the
// control's log when the library is loaded and closes it when it is unloaded.
#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "CadraInterfaces.h"
#include "common/UsrMiscLog.h"
#include "control/ClassFactory.h"
#include "control/DebugOutput.h"
#include "control/ModuleState.h"
#include "control/Registration.h"

namespace cadra {

namespace {

class CadraApp {
  public:
    CadraApp() {
        // Touch the debug category first so it outlives this object.
        (void)CadraDebugCategory();
        const std::string folder = HostProgramFolder();
        if (folder.empty())
            return;  // logging stays off
        log_ = std::make_unique<UsrMiscLog>(folder, ReadLogSettings(folder + UsrMiscLog::kIniName),
                                            HostProgramName());
        SetModuleLog(log_.get());
    }
    ~CadraApp() {
        DebugText(kAppExitText);
        if (ModuleLog() == log_.get())
            SetModuleLog(nullptr);
    }

  private:
    std::unique_ptr<UsrMiscLog> log_;
};

CadraApp g_app;

// The absolute path of this library.
std::string ownLibraryPath() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void *>(&DllRegisterServer), &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!::realpath(info.dli_fname, resolved))
        return {};
    return resolved;
}

}  // namespace

}  // namespace cadra

extern "C" {

cadra::HRESULT DllRegisterServer(void) {
    const std::string path = cadra::ownLibraryPath();
    if (path.empty())
        return cadra::SELFREG_E_TYPELIB;
    registry::RegistryStore store;
    return cadra::RegisterServer(store, path);
}

cadra::HRESULT DllUnregisterServer(void) {
    registry::RegistryStore store;
    return cadra::UnregisterServer(store);
}

cadra::HRESULT DllGetClassObject(const char *clsid, const char *iid, void **object) {
    if (!object)
        return cadra::E_POINTER;
    *object = nullptr;
    cadra::IClassFactory *factory = cadra::FactoryFor(clsid);
    if (!factory)
        return cadra::CLASS_E_CLASSNOTAVAILABLE;
    return factory->QueryInterface(iid, object);
}

cadra::HRESULT DllCanUnloadNow(void) {
    return cadra::ModuleState::canUnload() ? cadra::S_OK : cadra::S_FALSE;
}
}
