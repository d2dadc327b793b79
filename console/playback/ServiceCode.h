// Recognises the about window's six-letter service access code, one typed
// character at a time, without regard to case.
#pragma once

#include <QChar>
#include <array>

namespace playback {

class ServiceCode {
  public:
    static constexpr char kLetters[7] = "QUENTV";

    // Feeds one character; true when the sixth letter completes the code.
    bool feed(QChar c);
    void clear() { flags_.fill(false); }

  private:
    std::array<bool, 6> flags_{};
};

}  // namespace playback
