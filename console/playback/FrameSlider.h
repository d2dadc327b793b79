// The frame slider on the main window (Cadra1): the slider control created
// by its class identifier through the component registry, driven only
// through its interfaces, its three events handed on as callbacks. The
// control fires its events on the window thread while the call or the mouse
// message that caused them is handled.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace registry {
class RegistryStore;
}

namespace playback {

class FrameSlider {
  public:
    // Creates the control registered in `store` with its window inside
    // `host`. Null, and `error` saying why, when the control is not
    // registered, its library cannot be loaded or it refuses.
    static std::unique_ptr<FrameSlider> Create(const registry::RegistryStore &store, QWidget *host,
                                               QString *error);
    ~FrameSlider();
    FrameSlider(const FrameSlider &) = delete;
    FrameSlider &operator=(const FrameSlider &) = delete;

    // The control's window, owned by the control.
    QWidget *Window() const;

    // Properties. Setting CurrentFrame clamps it into the range and fires
    // ChangeFrame with the frame it took.
    std::int32_t CurrentFrame() const;
    void SetCurrentFrame(std::int32_t frame);
    std::int32_t BegFrame() const;
    std::int32_t EndFrame() const;
    std::int32_t SubBegFrame() const;
    void SetSubBegFrame(std::int32_t frame);
    std::int32_t SubEndFrame() const;
    void SetSubEndFrame(std::int32_t frame);
    void SetFrameRate(std::int32_t framesPerSecond);
    void SetEnabled(bool enabled);

    // Methods; the range and the marked range fire no event.
    void SetFrameRange(std::int32_t beg, std::int32_t end);
    void SetSubRange(std::int32_t beg, std::int32_t end);
    bool SetTrigger(std::int32_t frame);

    // The control's events.
    std::function<void(std::int32_t)> ChangeFrame;
    std::function<void(std::int32_t)> ChangeSubBegFrame;
    std::function<void(std::int32_t)> ChangeSubEndFrame;

  private:
    struct Connection;
    explicit FrameSlider(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> c_;
};

}  // namespace playback
