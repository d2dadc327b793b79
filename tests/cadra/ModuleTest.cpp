// The built library as a host meets it: registered through its own entry
// point into a temporary registry store, created by class identifier,
// driven through its interfaces and by mouse events on its window.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>

#include "CadraInterfaces.h"
#include "TempFolder.h"
#include "registry/ComponentHost.h"

namespace {

using registry::RegistryStore;

// Sink for the control's outgoing events; each call is kept as text in arrival order, so a whole
// sequence can be compared with one expected vector.
class Recorder : public cadra::_DCadraEvents {
  public:
    void ChangeFrame(cadra::LONG f) override {
        events.push_back("ChangeFrame(" + std::to_string(f) + ")");
    }
    void ChangeSubBegFrame(cadra::LONG f) override {
        events.push_back("ChangeSubBegFrame(" + std::to_string(f) + ")");
    }
    void ChangeSubEndFrame(cadra::LONG f) override {
        events.push_back("ChangeSubEndFrame(" + std::to_string(f) + ")");
    }
    std::vector<std::string> events;
};

// Points TARVO_REGISTRY at a registry file inside a fresh temporary folder for each test. TearDown
// restores the previous value, or removes the variable if it had none, so later tests see the
// environment unchanged.
class CadraComponentLibrary : public testing::Test {
  protected:
    void SetUp() override {
        const char *old = std::getenv("TARVO_REGISTRY");
        if (old)
            oldRegistry_ = old;
        // Kept apart from oldRegistry_ because a variable set to an empty string differs from one
        // that is not set at all.
        hadRegistry_ = old != nullptr;
        ::setenv("TARVO_REGISTRY", registry().c_str(), 1);
    }
    void TearDown() override {
        if (hadRegistry_)
            ::setenv("TARVO_REGISTRY", oldRegistry_.c_str(), 1);
        else
            ::unsetenv("TARVO_REGISTRY");
    }
    std::string registry() const { return folder.file("registry.reg"); }

    cadratest::TempFolder folder;

  private:
    std::string oldRegistry_;
    bool hadRegistry_ = false;
};

// Resolves relative parts and symbolic links so the expected server path can be compared with the
// one registration writes; if realpath fails, the path comes back as given.
std::string realPath(const char *path) {
    char buf[PATH_MAX];
    return ::realpath(path, buf) ? buf : path;
}

TEST_F(CadraComponentLibrary, RegistersItselfUnderItsOwnPathAndUnregisters) {
    std::string error;
    ASSERT_EQ(registry::RegisterComponentLibrary(CADRA_LIBRARY_PATH, &error), cadra::S_OK) << error;
    RegistryStore store(registry());
    const auto server = store.value(
        "HKEY_CLASSES_ROOT\\CLSID\\{8DCAE9C6-D2A8-11D1-B90C-006052036C2A}\\InprocServer32", "");
    ASSERT_TRUE(server.has_value());
    // The InprocServer32 default value must be the resolved path of the library, not the string
    // passed to registration.
    EXPECT_EQ(server->text, realPath(CADRA_LIBRARY_PATH));

    ASSERT_EQ(registry::UnregisterComponentLibrary(CADRA_LIBRARY_PATH, &error), cadra::S_OK)
        << error;
    // Unregistration wrote the file through its own store, so this object re-reads it before
    // checking that the keys are gone.
    store.reload();
    EXPECT_FALSE(
        store.keyExists("HKEY_CLASSES_ROOT\\CLSID\\{8DCAE9C6-D2A8-11D1-B90C-006052036C2A}"));
    EXPECT_FALSE(store.keyExists("HKEY_CLASSES_ROOT\\CADRA.CadraCtrl.1"));
    EXPECT_FALSE(
        store.keyExists("HKEY_CLASSES_ROOT\\TypeLib\\{8DCAE9C3-D2A8-11D1-B90C-006052036C2A}"));

    void *obj = nullptr;
    // Once the class is unregistered, creation by class identifier must return
    // REGDB_E_CLASSNOTREG, leave obj null and say "not registered" in the message.
    EXPECT_EQ(registry::CreateComponentInstance(cadra::CLSID_CadraCtrl, cadra::DIID__DCadra, &obj,
                                                &error),
              cadra::REGDB_E_CLASSNOTREG);
    EXPECT_NE(error.find("not registered"), std::string::npos) << error;
    EXPECT_EQ(obj, nullptr);
}

TEST_F(CadraComponentLibrary, UnreadableStoreIsReportedByRegistration) {
    // Content that is not in registry format makes registration fail with SELFREG_E_TYPELIB, and
    // the message must carry the code 0x80040200.
    folder.write("registry.reg", "garbage\n");
    std::string error;
    EXPECT_EQ(registry::RegisterComponentLibrary(CADRA_LIBRARY_PATH, &error),
              cadra::SELFREG_E_TYPELIB);
    EXPECT_NE(error.find("0x80040200"), std::string::npos) << error;
}

// Two cases must both give CO_E_DLLNOTFOUND: registering from a path with no library, and creating
// an instance whose InprocServer32 entry names a file that does not exist. Each error message must
// name the file.
TEST_F(CadraComponentLibrary, MissingLibraryIsReported) {
    std::string error;
    EXPECT_EQ(registry::RegisterComponentLibrary(folder.file("libnothing.so"), &error),
              cadra::CO_E_DLLNOTFOUND);
    EXPECT_NE(error.find("libnothing.so"), std::string::npos);

    RegistryStore store(registry());
    const std::string key =
        "HKEY_CLASSES_ROOT\\CLSID\\{8DCAE9C6-D2A8-11D1-B90C-006052036C2A}\\InprocServer32";
    // The class entry is written by hand here, so creation reads the server path from the store
    // without any registration step.
    ASSERT_TRUE(store.createKey(key));
    ASSERT_TRUE(store.setValue(key, "", registry::RegValue::fromString(folder.file("libgone.so"))));
    void *obj = nullptr;
    EXPECT_EQ(registry::CreateComponentInstance(cadra::CLSID_CadraCtrl, cadra::DIID__DCadra, &obj,
                                                &error),
              cadra::CO_E_DLLNOTFOUND);
    EXPECT_NE(error.find("libgone.so"), std::string::npos) << error;
}

TEST_F(CadraComponentLibrary, CreatedByClassIdentifierAndDrivenThroughItsInterfaces) {
    ASSERT_EQ(registry::RegisterComponentLibrary(CADRA_LIBRARY_PATH), cadra::S_OK);
    void *obj = nullptr;
    std::string error;
    ASSERT_EQ(registry::CreateComponentInstance(cadra::CLSID_CadraCtrl, cadra::DIID__DCadra, &obj,
                                                &error),
              cadra::S_OK)
        << error;
    // The cast matches the interface asked for, DIID__DCadra; the control interface is then
    // obtained through QueryInterface on the same object.
    auto *slider = static_cast<cadra::_DCadra *>(obj);
    ASSERT_EQ(slider->QueryInterface(cadra::IID_ICadraControl, &obj), cadra::S_OK);
    auto *control = static_cast<cadra::ICadraControl *>(obj);

    // RTLD_NOLOAD returns a handle only if the library is already loaded, which creating the
    // instance must have done; no second load happens.
    void *handle = ::dlopen(CADRA_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(handle, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    // While objects are alive, DllCanUnloadNow must answer S_FALSE; after both references are
    // released at the end, it must answer S_OK.
    EXPECT_EQ(canUnload(), cadra::S_FALSE);

    Recorder sink;
    std::uint32_t cookie = 0;
    control->Advise(&sink, &cookie);
    QWidget host;
    QWidget *window = control->CreateControlWindow(&host);
    // A width of 323 gives 3 pixels per frame over -100..0, with frame -100 at x = 11.
    window->setGeometry(0, 0, 323, 40);
    host.resize(323, 40);
    host.show();

    // Only setting the current frame is reported; 5 lies past the range end, so the frame heard is
    // 0.
    EXPECT_EQ(slider->SetFrameRange(-100, 0), cadra::kTrue);
    slider->SetSubRange(-100, 0);
    slider->SetCurrentFrame(5);
    EXPECT_EQ(sink.events, std::vector<std::string>{"ChangeFrame(0)"});
    sink.events.clear();

    // A click on the bar at frame -70: 3 pixels per frame from x = 11.
    QWidget *bar = window->findChild<QWidget *>("FrameSliderCtrl");
    ASSERT_NE(bar, nullptr);
    // x = 11 + 3 × 30 = 101 is 30 frames right of -100, that is frame -70; y = 10 lies within the
    // thumb's rows.
    const QPoint at(11 + 3 * 30, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    // sendEvent delivers each event at once; processEvents then runs anything the release posted
    // before the events are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.events, std::vector<std::string>{"ChangeFrame(-70)"});
    EXPECT_EQ(slider->GetCurrentFrame(), -70);

    // The sink is detached and both references released before the unload check, since each live
    // reference keeps DllCanUnloadNow at S_FALSE.
    control->Unadvise(cookie);
    control->Release();
    slider->Release();
    EXPECT_EQ(canUnload(), cadra::S_OK);
    ::dlclose(handle);
}

// The property page class is creatable through the same path. Asking the control class for the
// page interface must give E_NOINTERFACE and set obj back to null.
TEST_F(CadraComponentLibrary, PropertyPageClassIsCreatedToo) {
    ASSERT_EQ(registry::RegisterComponentLibrary(CADRA_LIBRARY_PATH), cadra::S_OK);
    void *obj = nullptr;
    ASSERT_EQ(registry::CreateComponentInstance(cadra::CLSID_CadraPropPage,
                                                cadra::IID_ICadraPropertyPage, &obj),
              cadra::S_OK);
    auto *page = static_cast<cadra::ICadraPropertyPage *>(obj);
    EXPECT_STREQ(page->Caption(), "General");
    page->Release();
    std::string error;
    EXPECT_EQ(registry::CreateComponentInstance(cadra::CLSID_CadraCtrl,
                                                cadra::IID_ICadraPropertyPage, &obj, &error),
              cadra::E_NOINTERFACE);
    EXPECT_EQ(obj, nullptr);
}

// Calls the exported DllGetClassObject directly. An unknown class gives CLASS_E_CLASSNOTAVAILABLE,
// a known class with any interface but IClassFactory gives E_NOINTERFACE, and a null out pointer
// gives E_POINTER.
TEST(CadraComponentEntryPoints, FactoryOnlyForTheLibrarysClasses) {
    void *handle = ::dlopen(CADRA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto get = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    ASSERT_NE(get, nullptr);
    void *obj = nullptr;
    EXPECT_EQ(get("{00000000-0000-0000-0000-000000000001}", cadra::IID_IClassFactory, &obj),
              cadra::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(get(cadra::CLSID_CadraCtrl, cadra::DIID__DCadra, &obj), cadra::E_NOINTERFACE);
    EXPECT_EQ(get(cadra::CLSID_CadraCtrl, cadra::IID_IClassFactory, nullptr), cadra::E_POINTER);
    ::dlclose(handle);
}

}  // namespace
