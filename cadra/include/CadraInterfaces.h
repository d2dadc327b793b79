// The frame-slider control "Cadra" as its hosts see it.
//
// A host creates the control by its class identifier through the component
// registry: it looks up the library registered for the class, loads it, asks
// DllGetClassObject for the class factory and the factory for the control.
// It then drives the control only through the abstract interfaces below:
// _DCadra (properties and methods), ICadraControl (its window, event
// connection, persistence) and _DCadraEvents (the events it receives).
//
// Only values cross: 32-bit integers ("long", truth values), 16-bit integers
// ("short") and UTF-8 texts, which the callee copies. Objects are reference
// counted: every interface pointer handed out carries one reference the
// receiver gives back with Release(). Everything runs on the host's GUI
// thread.
#pragma once

#include <cstdint>

class QWidget;

namespace cadra {

using HRESULT = std::int32_t;
using LONG = std::int32_t;
using BOOL = std::int32_t;  // 0 false, anything else true
using SHORT = std::int16_t;

inline constexpr BOOL kFalse = 0;
inline constexpr BOOL kTrue = 1;

// Result codes.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT SELFREG_E_TYPELIB = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9);

inline constexpr bool Succeeded(HRESULT hr) {
    return hr >= 0;
}

// Identifiers, in registry form. Comparisons ignore case.
inline constexpr const char *LIBID_CADRALib = "{8DCAE9C3-D2A8-11D1-B90C-006052036C2A}";
inline constexpr const char *DIID__DCadra = "{8DCAE9C4-D2A8-11D1-B90C-006052036C2A}";
inline constexpr const char *DIID__DCadraEvents = "{8DCAE9C5-D2A8-11D1-B90C-006052036C2A}";
inline constexpr const char *CLSID_CadraCtrl = "{8DCAE9C6-D2A8-11D1-B90C-006052036C2A}";
inline constexpr const char *CLSID_CadraPropPage = "{8DCAE9C7-D2A8-11D1-B90C-006052036C2A}";
inline constexpr const char *IID_IUnknown = "{00000000-0000-0000-C000-000000000046}";
inline constexpr const char *IID_IClassFactory = "{00000001-0000-0000-C000-000000000046}";
inline constexpr const char *IID_ICadraControl = "{531ADAB7-7180-4A23-94BD-E9E26BCADE5C}";
inline constexpr const char *IID_ICadraPropertyPage = "{9E8DD4BE-E3B2-45AD-A4B4-A2B31F5AEF8E}";

inline constexpr const char *kCadraCtrlProgId = "CADRA.CadraCtrl.1";
inline constexpr const char *kCadraPropPageProgId = "CADRA.CadraPropPage.1";

// Dispatch identifiers of _DCadra, in the order of its members.
enum DispId : LONG {
    DISPID_CurrentFrame = 1,
    DISPID_BegFrame = 2,
    DISPID_EndFrame = 3,
    DISPID_SubBegFrame = 4,
    DISPID_SubEndFrame = 5,
    DISPID_SliderEnable = 6,
    DISPID_PageSize = 7,
    DISPID_SamplingTime = 8,
    DISPID_LBtnUpInterval = 9,
    DISPID_ThumbVisible = 10,
    DISPID_FrameRate = 11,
    DISPID_DisplayType = 12,
    DISPID_RangeOffset = 13,
    DISPID_FrameType = 14,
    DISPID_ThumToolTip = 15,
    DISPID_SetTrigger = 16,
    DISPID_SetFrameRange = 17,
    DISPID_SetSubRange = 18,
    DISPID_GetRange = 19,
    DISPID_SetCurrent = 20,
    DISPID_GetCurrent = 21,
    DISPID_SetEventFrameList = 22,
    DISPID_SetBlockInfo = 23,
    DISPID_SetEventFrameList2 = 24,
    DISPID_ABOUTBOX = -552,
};

// Dispatch identifiers of _DCadraEvents.
enum EventDispId : LONG {
    DISPID_ChangeFrame = 1,
    DISPID_ChangeSubBegFrame = 2,
    DISPID_ChangeSubEndFrame = 3,
};

class IUnknown {
  public:
    // Hands out the interface `iid` with one reference, or E_NOINTERFACE.
    virtual HRESULT QueryInterface(const char *iid, void **object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

  protected:
    ~IUnknown() = default;
};

// Properties and methods of the control. Frame numbers are user frames and
// may be negative; invalid input is clamped or ignored, never reported.
class _DCadra : public IUnknown {
  public:
    virtual LONG GetCurrentFrame() = 0;
    // Clamps into the range, moves the thumb and fires ChangeFrame.
    virtual void SetCurrentFrame(LONG frame) = 0;
    virtual LONG GetBegFrame() = 0;
    virtual void SetBegFrame(LONG frame) = 0;
    virtual LONG GetEndFrame() = 0;
    virtual void SetEndFrame(LONG frame) = 0;
    virtual LONG GetSubBegFrame() = 0;
    virtual void SetSubBegFrame(LONG frame) = 0;
    virtual LONG GetSubEndFrame() = 0;
    virtual void SetSubEndFrame(LONG frame) = 0;
    virtual BOOL GetSliderEnable() = 0;
    virtual void SetSliderEnable(BOOL enable) = 0;
    virtual LONG GetPageSize() = 0;
    virtual void SetPageSize(LONG size) = 0;
    virtual LONG GetSamplingTime() = 0;
    virtual void SetSamplingTime(LONG milliseconds) = 0;
    virtual LONG GetLBtnUpInterval() = 0;
    virtual void SetLBtnUpInterval(LONG milliseconds) = 0;
    virtual BOOL GetThumbVisible() = 0;
    virtual void SetThumbVisible(BOOL visible) = 0;
    virtual LONG GetFrameRate() = 0;
    virtual void SetFrameRate(LONG framesPerSecond) = 0;
    virtual LONG GetDisplayType() = 0;
    virtual void SetDisplayType(LONG type) = 0;
    virtual LONG GetRangeOffset() = 0;
    virtual void SetRangeOffset(LONG offset) = 0;
    virtual LONG GetFrameType() = 0;
    virtual void SetFrameType(LONG type) = 0;
    virtual BOOL GetThumToolTip() = 0;
    virtual void SetThumToolTip(BOOL on) = 0;

    virtual BOOL SetTrigger(LONG lFrame) = 0;
    virtual BOOL SetFrameRange(LONG lbegFrame, LONG lendFrame) = 0;
    virtual BOOL SetSubRange(LONG lbeg, LONG lend) = 0;
    virtual BOOL GetRange(LONG *plbeg, LONG *plend) = 0;
    virtual BOOL SetCurrent(LONG lFrame) = 0;
    virtual BOOL GetCurrent(LONG *plFrame) = 0;
    // Texts are UTF-8 and copied; null reads as empty.
    virtual BOOL SetEventFrameList(const char *cstrEvetFrameList) = 0;
    virtual BOOL SetBlockInfo(SHORT type, const char *info) = 0;
    virtual BOOL SetEventFrameList2(const char *strList) = 0;
    // Shows the modal about box.
    virtual void AboutBox() = 0;

  protected:
    ~_DCadra() = default;
};

// The host's receiver of the control's events. Each carries one frame.
// Events fire synchronously on the GUI thread. The host keeps the sink alive
// from Advise to Unadvise; the control does not own it.
class _DCadraEvents {
  public:
    virtual void ChangeFrame(LONG frame) = 0;
    virtual void ChangeSubBegFrame(LONG frame) = 0;
    virtual void ChangeSubEndFrame(LONG frame) = 0;

  protected:
    ~_DCadraEvents() = default;
};

// Version written by Save; Load accepts this version only.
inline constexpr std::uint32_t kCadraPersistVersion = 0x00010000;
// Bytes written by Save: version, extent width and height, little-endian.
inline constexpr std::uint32_t kCadraPersistSize = 12;

// The control as an embedded object: its window, event connection,
// persistence and modified flag.
class ICadraControl : public IUnknown {
  public:
    // Creates the control's window as a child of `host` at (0, 0) with the
    // control's extent and returns it (not shown yet: the host shows it or
    // puts it into a layout). The control owns the window; the host may move
    // and resize it. Returns the existing window on a second call.
    virtual QWidget *CreateControlWindow(QWidget *host) = 0;
    virtual void DestroyControlWindow() = 0;

    // Connects an event sink; the cookie identifies the connection.
    virtual HRESULT Advise(_DCadraEvents *sink, std::uint32_t *cookie) = 0;
    // CONNECT_E_NOCONNECTION for an unknown cookie.
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;

    // Persistence: the version and the extent, nothing else; the host sets
    // every property after creating the control.
    virtual HRESULT InitNew() = 0;
    // Writes kCadraPersistSize bytes; E_POINTER or E_INVALIDARG when the
    // buffer is missing or too small (*size then says how much is needed).
    virtual HRESULT Save(unsigned char *buffer, std::uint32_t capacity, std::uint32_t *size,
                         BOOL clearDirty) = 0;
    // E_INVALIDARG for short data or an extent SetExtent refuses, E_FAIL for
    // another version.
    virtual HRESULT Load(const unsigned char *data, std::uint32_t size) = 0;
    // S_OK when modified since creation or the last clearing save, else S_FALSE.
    virtual HRESULT IsDirty() = 0;
    // Extent in pixels. SetExtent refuses (E_INVALIDARG) sizes below 0 or
    // above the largest window size, 16777215.
    virtual HRESULT GetExtent(LONG *width, LONG *height) = 0;
    virtual HRESULT SetExtent(LONG width, LONG height) = 0;

    // The properties verb: shows the property pages modally.
    virtual void ShowPropertyPages(QWidget *parent) = 0;

  protected:
    ~ICadraControl() = default;
};

// The control's property page object.
class ICadraPropertyPage : public IUnknown {
  public:
    // The page caption, valid while the page object lives.
    virtual const char *Caption() = 0;
    // Creates the page's window as a child of `parent`; the page object owns it.
    virtual QWidget *CreatePageWindow(QWidget *parent) = 0;

  protected:
    ~ICadraPropertyPage() = default;
};

class IClassFactory : public IUnknown {
  public:
    // Creates an object and hands out its interface `iid`. Aggregation is
    // not offered: `outer` must be null.
    virtual HRESULT CreateInstance(IUnknown *outer, const char *iid, void **object) = 0;
    // Keeps the library loaded while locked.
    virtual HRESULT LockServer(BOOL lock) = 0;

  protected:
    ~IClassFactory() = default;
};

}  // namespace cadra

// Entry points of the control's library (C linkage); the only symbols it
// exports.
#define CADRA_ENTRY __attribute__((visibility("default")))
extern "C" {
// Writes the type library, class, ProgID and interface entries with the
// library's own path into the registry store (HKEY_CLASSES_ROOT). S_OK,
// SELFREG_E_TYPELIB or SELFREG_E_CLASS.
CADRA_ENTRY cadra::HRESULT DllRegisterServer(void);
// Removes exactly those entries. Same result codes.
CADRA_ENTRY cadra::HRESULT DllUnregisterServer(void);
// Hands out the class factory (IID_IClassFactory) of a class of the library.
CADRA_ENTRY cadra::HRESULT DllGetClassObject(const char *clsid, const char *iid, void **object);
// S_OK when no object and no lock remains, else S_FALSE.
CADRA_ENTRY cadra::HRESULT DllCanUnloadNow(void);
}

// Function types for looking the entry points up in a loaded library.
using DllRegisterServerFn = cadra::HRESULT (*)();
using DllGetClassObjectFn = cadra::HRESULT (*)(const char *, const char *, void **);
using DllCanUnloadNowFn = cadra::HRESULT (*)();
