// The board's serial line to its head: a transmit FIFO towards the head and
// a receive FIFO of its replies, either instant or paced at the byte time of
// the configured baud rate.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

#include "camera_head.h"

namespace lumopci {

class SerialPort {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kFifoBytes = 512;

    explicit SerialPort(bool realTiming) : realTiming_(realTiming) {}

    // Returns false for settings the line cannot take. Empties both FIFOs.
    bool configure(double baud, int bits, int parity, int stopBits);
    int room(Clock::time_point now, CameraHead &head);
    int write(const char *buf, int cnt, Clock::time_point now, CameraHead &head);
    int read(char *buf, int cnt, Clock::time_point now, CameraHead &head);

  private:
    struct TimedByte {
        uint8_t value;
        Clock::time_point at;
    };
    void deliver(Clock::time_point now, CameraHead &head);

    bool realTiming_;
    Clock::duration byteTime_{};
    Clock::time_point lineFreeAt_{};
    std::deque<TimedByte> tx_, rx_;
};

}  // namespace lumopci
