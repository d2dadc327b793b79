/*
 * Provides one static factory per class and returns it by class identifier. A factory's AddRef and
 * Release only move ModuleState::locks, so DllCanUnloadNow waits until every reference handed out
 * has been released. CreateInstance builds a new object and returns the interface the caller asked
 * for.
 */
#include "control/ClassFactory.h"

#include "control/CadraCtrl.h"
#include "control/ModuleState.h"

namespace cadra {

namespace {

template <typename Object>
class Factory final : public IClassFactory {
  public:
    HRESULT QueryInterface(const char *iid, void **object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!SameGuid(iid, IID_IUnknown) && !SameGuid(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory *>(this);
        AddRef();
        return S_OK;
    }
    // Static objects: counted only so DllCanUnloadNow sees handed-out factories.
    std::uint32_t AddRef() override {
        ++ModuleState::locks;
        // The return values are fixed because the factory object is never deleted.
        return 2;
    }
    std::uint32_t Release() override {
        --ModuleState::locks;
        return 1;
    }

    HRESULT CreateInstance(IUnknown *outer, const char *iid, void **object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto *created = new Object();
        // If the iid is unknown the query fails, and the Release below then deletes the new
        // object, whose count started at 1.
        const HRESULT hr = created->QueryInterface(iid, object);
        created->Release();  // the caller's reference, if any, keeps it
        return hr;
    }

    HRESULT LockServer(BOOL lock) override {
        if (lock)
            ++ModuleState::locks;
        else
            --ModuleState::locks;
        return S_OK;
    }
};

Factory<CadraCtrl> g_ctrlFactory;
Factory<CadraPropPage> g_pageFactory;

}  // namespace

IClassFactory *FactoryFor(const char *clsid) {
    if (SameGuid(clsid, CLSID_CadraCtrl))
        return &g_ctrlFactory;
    if (SameGuid(clsid, CLSID_CadraPropPage))
        return &g_pageFactory;
    return nullptr;
}

}  // namespace cadra
