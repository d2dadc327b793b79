/*
 * Wraps the slider control obtained from the component registry. Create builds a Connection that
 * holds the control's two interface pointers and also serves as its event sink, and hands it to a
 * FrameSlider only after every step has succeeded. Each property or method passes straight to the
 * slider interface. The sink passes the control's three events on to the owner's std::function
 * members while an owner is set. When any step of Create fails, the function returns null and the
 * half-built connection's destructor releases whatever was already obtained.
 */
#include "FrameSlider.h"

#include <QWidget>

#include "CadraInterfaces.h"
#include "registry/ComponentHost.h"

namespace playback {

// The interface pointers of the control, and the sink that receives its
// events for as long as the adapter lives.
struct FrameSlider::Connection final : cadra::_DCadraEvents {
    // Obtained first in Create and released last in the destructor, after the control interface.
    cadra::_DCadra *slider = nullptr;
    cadra::ICadraControl *control = nullptr;
    // The token Advise hands back; advised records whether an Unadvise with it is owed.
    std::uint32_t cookie = 0;
    bool advised = false;
    QWidget *window = nullptr;
    FrameSlider *owner = nullptr;

    // Undoes Create in reverse order: it disconnects the events only if Advise succeeded, destroys
    // the window, then releases both interfaces. It also runs on each failed path of Create, where
    // some of these steps were never reached.
    ~Connection() {
        if (control) {
            if (advised)
                control->Unadvise(cookie);
            control->DestroyControlWindow();
            control->Release();
        }
        if (slider)
            slider->Release();
    }

    // Each event reaches the owner's callback only while an owner is set and that callback is
    // assigned; otherwise the event is dropped.
    void ChangeFrame(cadra::LONG frame) override {
        if (owner && owner->ChangeFrame)
            owner->ChangeFrame(frame);
    }
    void ChangeSubBegFrame(cadra::LONG frame) override {
        if (owner && owner->ChangeSubBegFrame)
            owner->ChangeSubBegFrame(frame);
    }
    void ChangeSubEndFrame(cadra::LONG frame) override {
        if (owner && owner->ChangeSubEndFrame)
            owner->ChangeSubEndFrame(frame);
    }
};

std::unique_ptr<FrameSlider> FrameSlider::Create(const registry::RegistryStore &store,
                                                 QWidget *host, QString *error) {
    // Made before anything is obtained, so an early return releases what the steps below already
    // acquired through the destructor.
    auto c = std::make_unique<Connection>();
    void *object = nullptr;
    std::string why;
    if (registry::CreateComponentInstance(store, cadra::CLSID_CadraCtrl, cadra::DIID__DCadra,
                                          &object, &why) != cadra::S_OK) {
        if (error)
            *error = QString::fromStdString(why);
        return nullptr;
    }
    c->slider = static_cast<cadra::_DCadra *>(object);
    // Reset so that a QueryInterface which leaves the pointer untouched fails the null check below
    // instead of reusing the slider pointer.
    object = nullptr;
    if (c->slider->QueryInterface(cadra::IID_ICadraControl, &object) != cadra::S_OK || !object) {
        if (error)
            *error = QStringLiteral("The frame slider control offers no control window.");
        return nullptr;
    }
    c->control = static_cast<cadra::ICadraControl *>(object);
    c->control->InitNew();
    // The connection itself is the sink; from here on the destructor must call Unadvise with the
    // cookie.
    if (c->control->Advise(c.get(), &c->cookie) != cadra::S_OK) {
        if (error)
            *error = QStringLiteral("The frame slider control takes no event connection.");
        return nullptr;
    }
    c->advised = true;
    c->window = c->control->CreateControlWindow(host);
    if (!c->window) {
        if (error)
            *error = QStringLiteral("The frame slider control could not create its window.");
        return nullptr;
    }
    std::unique_ptr<FrameSlider> slider(new FrameSlider(std::move(c)));
    // Set only now, so an event fired during Create finds no owner. The callbacks themselves are
    // assigned later by the caller.
    slider->c_->owner = slider.get();
    return slider;
}

FrameSlider::FrameSlider(std::unique_ptr<Connection> connection) : c_(std::move(connection)) {}

FrameSlider::~FrameSlider() {
    // Cleared before the connection is destroyed, so events the control fires while its window is
    // torn down reach no callback of this object.
    c_->owner = nullptr;
}

QWidget *FrameSlider::Window() const {
    return c_->window;
}

std::int32_t FrameSlider::CurrentFrame() const {
    return c_->slider->GetCurrentFrame();
}
void FrameSlider::SetCurrentFrame(std::int32_t frame) {
    c_->slider->SetCurrentFrame(frame);
}
std::int32_t FrameSlider::BegFrame() const {
    return c_->slider->GetBegFrame();
}
std::int32_t FrameSlider::EndFrame() const {
    return c_->slider->GetEndFrame();
}
std::int32_t FrameSlider::SubBegFrame() const {
    return c_->slider->GetSubBegFrame();
}
void FrameSlider::SetSubBegFrame(std::int32_t frame) {
    c_->slider->SetSubBegFrame(frame);
}
std::int32_t FrameSlider::SubEndFrame() const {
    return c_->slider->GetSubEndFrame();
}
void FrameSlider::SetSubEndFrame(std::int32_t frame) {
    c_->slider->SetSubEndFrame(frame);
}
void FrameSlider::SetFrameRate(std::int32_t framesPerSecond) {
    c_->slider->SetFrameRate(framesPerSecond);
}
void FrameSlider::SetEnabled(bool enabled) {
    c_->slider->SetSliderEnable(enabled ? cadra::kTrue : cadra::kFalse);
}
void FrameSlider::SetFrameRange(std::int32_t beg, std::int32_t end) {
    c_->slider->SetFrameRange(beg, end);
}
void FrameSlider::SetSubRange(std::int32_t beg, std::int32_t end) {
    c_->slider->SetSubRange(beg, end);
}
bool FrameSlider::SetTrigger(std::int32_t frame) {
    // Any result other than the control's false value counts as success.
    return c_->slider->SetTrigger(frame) != cadra::kFalse;
}

}  // namespace playback
