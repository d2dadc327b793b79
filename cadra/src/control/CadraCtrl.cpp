/*
 * Implements the control object and its property page as reference-counted objects reached through
 * QueryInterface. Property calls go straight to the CadraModel. The model reports frame changes
 * back through ModelEvents, and fire() passes them to each sink that Advise registered. The
 * control's size is kept in extentWidth_/extentHeight_ while no window exists, and in the window
 * once CreateControlWindow has made one. GetExtent, SetExtent, Save, Load and DestroyControlWindow
 * move the size between the two. Save writes version, width and height as three little-endian
 * words in the first 12 bytes, and Load reads them back.
 */
#include "control/CadraCtrl.h"

#include <QWidget>
#include <algorithm>
#include <cstring>

#include "control/DebugOutput.h"
#include "control/Dialogs.h"
#include "control/ModuleState.h"

namespace cadra {

namespace {

// Stores v lowest byte first, so the saved record has the same byte order on any host; for example
// 300 (0x12C) becomes 2C 01 00 00.
void putU32(unsigned char *p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Reverses putU32 and rebuilds the little-endian word; 2C 01 00 00 gives 300.
std::uint32_t getU32(const unsigned char *p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

// Counts the object as live so DllCanUnloadNow refuses while it exists, then makes itself the
// model's event receiver; refs_ starts at 1, which is the creator's reference.
CadraCtrl::CadraCtrl(Clock &clock) : model_(clock) {
    ++ModuleState::objects;
    model_.setEvents(this);
}

// The window is deleted first, and its destructor tells the model the bar is gone; the events are
// unhooked next so the model cannot call back into an object being destroyed.
CadraCtrl::~CadraCtrl() {
    delete window_.data();
    model_.setEvents(nullptr);
    DebugText(kCtrlDestroyedText);
    --ModuleState::objects;
}

// IUnknown and the dispatch interface both map to the _DCadra base, so asking for IUnknown always
// gives the same pointer; ICadraControl is a separate base reached by its own cast. Every success
// adds one reference for the caller.
HRESULT CadraCtrl::QueryInterface(const char *iid, void **object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (SameGuid(iid, IID_IUnknown) || SameGuid(iid, DIID__DCadra))
        *object = static_cast<_DCadra *>(this);
    else if (SameGuid(iid, IID_ICadraControl))
        *object = static_cast<ICadraControl *>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

std::uint32_t CadraCtrl::AddRef() {
    return ++refs_;
}

// The count is copied into a local first, because after the last Release the object is deleted and
// its members must not be read.
std::uint32_t CadraCtrl::Release() {
    const std::uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// Either pointer may be null; that output is then skipped, and the call still reports success.
BOOL CadraCtrl::GetRange(LONG *plbeg, LONG *plend) {
    std::int32_t b = 0, e = 0;
    model_.getRange(b, e);
    if (plbeg)
        *plbeg = b;
    if (plend)
        *plend = e;
    return kTrue;
}

BOOL CadraCtrl::GetCurrent(LONG *plFrame) {
    std::int32_t f = 0;
    model_.getCurrent(f);
    if (plFrame)
        *plFrame = f;
    return kTrue;
}

// A null list reaches the model as an empty string; the two calls below treat their text the same
// way.
BOOL CadraCtrl::SetEventFrameList(const char *list) {
    return truth(model_.setEventFrameList(list ? list : ""));
}

BOOL CadraCtrl::SetBlockInfo(SHORT type, const char *info) {
    return truth(model_.setBlockInfo(type, info ? info : ""));
}

BOOL CadraCtrl::SetEventFrameList2(const char *list) {
    return truth(model_.setEventFrameList2(list ? list : ""));
}

void CadraCtrl::AboutBox() {
    AboutDialog dialog(window_);
    dialog.exec();
}

// Creates the window only once, and later calls return the same window; it starts at the size
// stored while there was no window.
QWidget *CadraCtrl::CreateControlWindow(QWidget *host) {
    if (window_)
        return window_;
    window_ = new ControlWindow(model_, host);
    window_->resize(extentWidth_, extentHeight_);
    return window_;
}

// Keeps the window's last size so GetExtent, Save and a later window still see it; deleting the
// widget also makes the QPointer null.
void CadraCtrl::DestroyControlWindow() {
    if (!window_)
        return;
    extentWidth_ = window_->width();
    extentHeight_ = window_->height();
    delete window_.data();
}

// Cookies count up from 1. The same sink may be added twice and then gets each event once per
// cookie.
HRESULT CadraCtrl::Advise(_DCadraEvents *sink, std::uint32_t *cookie) {
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = nextCookie_++;
    sinks_.emplace_back(*cookie, sink);
    return S_OK;
}

// Removes the first entry with this cookie; an unknown or already removed cookie gives
// CONNECT_E_NOCONNECTION.
HRESULT CadraCtrl::Unadvise(std::uint32_t cookie) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->first == cookie) {
            sinks_.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

template <typename Fire>
void CadraCtrl::fire(Fire fireOne) {
    // A handler may disconnect sinks or release the control: work on a copy
    // and keep the control alive until every sink has been called.
    const auto sinks = sinks_;
    AddRef();
    for (const auto &entry : sinks) {
        const std::uint32_t cookie = entry.first;
        // A sink that an earlier handler in this round removed is skipped, even though the copy
        // still holds it.
        const bool stillConnected = std::any_of(
            sinks_.begin(), sinks_.end(), [cookie](const auto &s) { return s.first == cookie; });
        if (stillConnected)
            fireOne(entry.second);
    }
    // If a handler dropped the last outside reference, this Release deletes the control, so no
    // member may be touched after it.
    Release();
}

// Each of the three ModelEvents callbacks sends its frame number to the matching event of every
// connected sink.
void CadraCtrl::changeFrame(std::int32_t frame) {
    fire([frame](_DCadraEvents *s) { s->ChangeFrame(frame); });
}

void CadraCtrl::changeSubBegFrame(std::int32_t frame) {
    fire([frame](_DCadraEvents *s) { s->ChangeSubBegFrame(frame); });
}

void CadraCtrl::changeSubEndFrame(std::int32_t frame) {
    fire([frame](_DCadraEvents *s) { s->ChangeSubEndFrame(frame); });
}

// A new control starts at 300 x 40 and unmodified.
HRESULT CadraCtrl::InitNew() {
    SetExtent(kDefaultWidth, kDefaultHeight);
    model_.setModified(false);
    return S_OK;
}

// The needed size is reported even when buffer is null or too small, so a caller can ask first and
// then call again; nothing is written in those cases. With clearDirty false the modified flag
// stays as it was.
HRESULT CadraCtrl::Save(unsigned char *buffer, std::uint32_t capacity, std::uint32_t *size,
                        BOOL clearDirty) {
    if (size)
        *size = kCadraPersistSize;
    if (!buffer)
        return E_POINTER;
    if (capacity < kCadraPersistSize)
        return E_INVALIDARG;
    LONG w = 0, h = 0;
    GetExtent(&w, &h);
    putU32(buffer, kCadraPersistVersion);
    // The cast to unsigned keeps the bit pattern, so Load's cast back restores the same value.
    putU32(buffer + 4, static_cast<std::uint32_t>(w));
    putU32(buffer + 8, static_cast<std::uint32_t>(h));
    if (clearDirty)
        model_.setModified(false);
    return S_OK;
}

// The checks run in order: null data, too short, wrong version, then extents that extentFits
// rejects. A width word with all bits set decodes to a negative or oversized width and gives
// E_INVALIDARG, and the current extent is left unchanged.
HRESULT CadraCtrl::Load(const unsigned char *data, std::uint32_t size) {
    if (!data)
        return E_POINTER;
    if (size < kCadraPersistSize)
        return E_INVALIDARG;
    if (getU32(data) != kCadraPersistVersion)
        return E_FAIL;
    const auto w = static_cast<LONG>(getU32(data + 4));
    const auto h = static_cast<LONG>(getU32(data + 8));
    if (!extentFits(w, h))
        return E_INVALIDARG;
    SetExtent(w, h);
    model_.setModified(false);
    return S_OK;
}

// S_OK stands for modified and S_FALSE for unmodified.
HRESULT CadraCtrl::IsDirty() {
    return model_.modified() ? S_OK : S_FALSE;
}

// Both pointers are required here, unlike in GetRange.
HRESULT CadraCtrl::GetExtent(LONG *width, LONG *height) {
    if (!width || !height)
        return E_POINTER;
    *width = window_ ? window_->width() : extentWidth_;
    *height = window_ ? window_->height() : extentHeight_;
    return S_OK;
}

bool CadraCtrl::extentFits(LONG width, LONG height) {
    // A saved extent is the size of a window, so never more than a window
    // can take; anything else is not data of this control.
    return width >= 0 && height >= 0 && width <= QWIDGETSIZE_MAX && height <= QWIDGETSIZE_MAX;
}

// An invalid size changes nothing. With a window, the size also goes to the window, whose
// resizeEvent stretches the slider over it.
HRESULT CadraCtrl::SetExtent(LONG width, LONG height) {
    if (!extentFits(width, height))
        return E_INVALIDARG;
    extentWidth_ = width;
    extentHeight_ = height;
    if (window_)
        window_->resize(width, height);
    return S_OK;
}

// Without a parent, the dialog sits over the control's window, or has no parent when there is no
// window.
void CadraCtrl::ShowPropertyPages(QWidget *parent) {
    PropertiesDialog dialog(parent ? parent : window_.data());
    dialog.exec();
}

// Counted like the control, so the library stays loaded while a page exists.
CadraPropPage::CadraPropPage() {
    ++ModuleState::objects;
}

// Deletes the page widget only if it still exists; if it was deleted with its parent, page_ is
// already null.
CadraPropPage::~CadraPropPage() {
    delete page_.data();
    --ModuleState::objects;
}

HRESULT CadraPropPage::QueryInterface(const char *iid, void **object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!SameGuid(iid, IID_IUnknown) && !SameGuid(iid, IID_ICadraPropertyPage))
        return E_NOINTERFACE;
    *object = static_cast<ICadraPropertyPage *>(this);
    AddRef();
    return S_OK;
}

std::uint32_t CadraPropPage::AddRef() {
    return ++refs_;
}

std::uint32_t CadraPropPage::Release() {
    const std::uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

const char *CadraPropPage::Caption() {
    return kPropertyPageCaption;
}

// Builds the page on the first call under that parent; later calls return the same page even when
// given another parent.
QWidget *CadraPropPage::CreatePageWindow(QWidget *parent) {
    if (!page_)
        page_ = new PropertyPageWidget(parent);
    return page_;
}

}  // namespace cadra
