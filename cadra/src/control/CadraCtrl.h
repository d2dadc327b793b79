// The control object: implements the host interfaces over the model, owns
// the control's window and fans the model's events out to the connected
// sinks.
#pragma once

#include <QPointer>
#include <atomic>
#include <utility>
#include <vector>

#include "CadraInterfaces.h"
#include "control/ControlWindow.h"
#include "model/CadraModel.h"

namespace cadra {

// ModelEvents is a private base: only the model, which gets this pointer in the constructor, calls
// the change callbacks, and outside code cannot convert to it.
class CadraCtrl final : public _DCadra, public ICadraControl, private ModelEvents {
  public:
    // Used by InitNew and as the stored extent until SetExtent, Load or a window changes it.
    static constexpr LONG kDefaultWidth = 300;
    static constexpr LONG kDefaultHeight = 40;

    // The clock is handed to the model; the system clock is the default, and a test can pass
    // another.
    explicit CadraCtrl(Clock &clock = SystemClock());
    ~CadraCtrl();
    // Copying is deleted because the object is owned through its reference count and is registered
    // as its own model's event receiver.
    CadraCtrl(const CadraCtrl &) = delete;
    CadraCtrl &operator=(const CadraCtrl &) = delete;

    // IUnknown
    HRESULT QueryInterface(const char *iid, void **object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // _DCadra
    LONG GetCurrentFrame() override { return model_.currentFrame(); }
    // Each property setter passes its value straight to the model and returns nothing, so the
    // model decides how out-of-range values are treated.
    void SetCurrentFrame(LONG v) override { model_.setCurrentFrame(v); }
    LONG GetBegFrame() override { return model_.begFrame(); }
    void SetBegFrame(LONG v) override { model_.setBegFrame(v); }
    LONG GetEndFrame() override { return model_.endFrame(); }
    void SetEndFrame(LONG v) override { model_.setEndFrame(v); }
    LONG GetSubBegFrame() override { return model_.subBegFrame(); }
    void SetSubBegFrame(LONG v) override { model_.setSubBegFrame(v); }
    LONG GetSubEndFrame() override { return model_.subEndFrame(); }
    void SetSubEndFrame(LONG v) override { model_.setSubEndFrame(v); }
    // BOOL properties treat any non-zero input as true and report kTrue or kFalse.
    BOOL GetSliderEnable() override { return model_.sliderEnable() ? kTrue : kFalse; }
    void SetSliderEnable(BOOL v) override { model_.setSliderEnable(v != 0); }
    LONG GetPageSize() override { return model_.pageSize(); }
    void SetPageSize(LONG v) override { model_.setPageSize(v); }
    LONG GetSamplingTime() override { return model_.samplingTime(); }
    void SetSamplingTime(LONG v) override { model_.setSamplingTime(v); }
    LONG GetLBtnUpInterval() override { return model_.lBtnUpInterval(); }
    void SetLBtnUpInterval(LONG v) override { model_.setLBtnUpInterval(v); }
    BOOL GetThumbVisible() override { return model_.thumbVisible() ? kTrue : kFalse; }
    void SetThumbVisible(BOOL v) override { model_.setThumbVisible(v != 0); }
    LONG GetFrameRate() override { return model_.frameRate(); }
    void SetFrameRate(LONG v) override { model_.setFrameRate(v); }
    LONG GetDisplayType() override { return model_.displayType(); }
    void SetDisplayType(LONG v) override { model_.setDisplayType(v); }
    LONG GetRangeOffset() override { return model_.rangeOffset(); }
    void SetRangeOffset(LONG v) override { model_.setRangeOffset(v); }
    LONG GetFrameType() override { return model_.frameType(); }
    void SetFrameType(LONG v) override { model_.setFrameType(v); }
    BOOL GetThumToolTip() override { return model_.thumToolTip() ? kTrue : kFalse; }
    void SetThumToolTip(BOOL v) override { model_.setThumToolTip(v != 0); }

    // The method calls turn the model's bool result into kTrue or kFalse through truth().
    BOOL SetTrigger(LONG lFrame) override { return truth(model_.setTrigger(lFrame)); }
    BOOL SetFrameRange(LONG b, LONG e) override { return truth(model_.setFrameRange(b, e)); }
    BOOL SetSubRange(LONG b, LONG e) override { return truth(model_.setSubRange(b, e)); }
    BOOL GetRange(LONG *plbeg, LONG *plend) override;
    BOOL SetCurrent(LONG lFrame) override { return truth(model_.setCurrent(lFrame)); }
    BOOL GetCurrent(LONG *plFrame) override;
    BOOL SetEventFrameList(const char *list) override;
    BOOL SetBlockInfo(SHORT type, const char *info) override;
    BOOL SetEventFrameList2(const char *list) override;
    void AboutBox() override;

    // ICadraControl
    QWidget *CreateControlWindow(QWidget *host) override;
    void DestroyControlWindow() override;
    HRESULT Advise(_DCadraEvents *sink, std::uint32_t *cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;
    HRESULT InitNew() override;
    HRESULT Save(unsigned char *buffer, std::uint32_t capacity, std::uint32_t *size,
                 BOOL clearDirty) override;
    HRESULT Load(const unsigned char *data, std::uint32_t size) override;
    HRESULT IsDirty() override;
    HRESULT GetExtent(LONG *width, LONG *height) override;
    HRESULT SetExtent(LONG width, LONG height) override;
    void ShowPropertyPages(QWidget *parent) override;

    // For tests inside the library.
    CadraModel &model() { return model_; }
    // Null when no window exists or it was deleted, because window_ is a QPointer.
    ControlWindow *window() const { return window_; }

  private:
    static BOOL truth(bool b) { return b ? kTrue : kFalse; }
    // Neither negative nor larger than a window can be.
    static bool extentFits(LONG width, LONG height);
    // Calls the given function on each still-connected sink while holding an extra reference to
    // the control.
    template <typename Fire>
    void fire(Fire fire);
    void changeFrame(std::int32_t frame) override;
    void changeSubBegFrame(std::int32_t frame) override;
    void changeSubEndFrame(std::int32_t frame) override;

    // Starts at 1 for the creator; atomic, so AddRef and Release from different threads do not
    // lose counts.
    std::atomic<std::uint32_t> refs_{1};
    CadraModel model_;
    // Becomes null when the widget is deleted, even when Qt deletes it along with its host, so
    // checks of window_ notice that it is gone.
    QPointer<ControlWindow> window_;
    // Pairs of cookie and sink in the order Advise added them; Advise stores the sink pointer
    // without adding a reference.
    std::vector<std::pair<std::uint32_t, _DCadraEvents *>> sinks_;
    // The first cookie handed out is 1.
    std::uint32_t nextCookie_ = 1;
    // The size used while there is no window; SetExtent and DestroyControlWindow update it.
    LONG extentWidth_ = kDefaultWidth;
    LONG extentHeight_ = kDefaultHeight;
};

// The property page object.
class CadraPropPage final : public ICadraPropertyPage {
  public:
    // Counts itself in ModuleState::objects until it is destroyed.
    CadraPropPage();
    ~CadraPropPage();

    HRESULT QueryInterface(const char *iid, void **object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    const char *Caption() override;
    QWidget *CreatePageWindow(QWidget *parent) override;

  private:
    // Starts at 1 for the creator.
    std::atomic<std::uint32_t> refs_{1};
    // Created on demand by CreatePageWindow; becomes null once the widget is deleted.
    QPointer<QWidget> page_;
};

}  // namespace cadra
