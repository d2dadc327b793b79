/*
 * Simulates a serial line as two timed queues: bytes written wait in tx_ until their arrival time,
 * are then handed to the camera head, and the head's replies wait in rx_ until their own arrival
 * time. No thread drives the queues. Each public call first runs deliver with the caller's time,
 * so bytes move only when the port is called. With real timing off, every arrival time equals the
 * write time, and replies are ready as soon as the write returns.
 */
#include "serial_port.h"

#include <algorithm>

namespace lumopci {

bool SerialPort::configure(double baud, int bits, int parity, int stopBits) {
    if (!(baud >= 50 && baud <= 4e6) || bits < 5 || bits > 8 || parity < 0 || parity > 2 ||
        stopBits < 1 || stopBits > 2)
        return false;
    tx_.clear();
    rx_.clear();
    // One start bit, the data bits, an optional parity bit and the stop bits. For example, 8 data
    // bits, no parity and 1 stop bit make 10 bits, about 1.04 ms a byte at 9600 baud.
    const double bitsPerByte = 1 + bits + (parity ? 1 : 0) + stopBits;
    byteTime_ = realTiming_ ? std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(bitsPerByte / baud))
                            : Clock::duration::zero();
    return true;
}

void SerialPort::deliver(Clock::time_point now, CameraHead &head) {
    // Sends bytes in order and stops at the first one still on the line. A reply that finds rx_
    // full is dropped.
    while (!tx_.empty() && tx_.front().at <= now) {
        const TimedByte sent = tx_.front();
        tx_.pop_front();
        const auto reply = head.receive(sent.value, sent.at);
        if (reply && rx_.size() < kFifoBytes)
            rx_.push_back({*reply, sent.at + byteTime_});
    }
}

int SerialPort::room(Clock::time_point now, CameraHead &head) {
    deliver(now, head);
    // Free room in the transmit FIFO after due bytes have left.
    return kFifoBytes - static_cast<int>(tx_.size());
}

int SerialPort::write(const char *buf, int cnt, Clock::time_point now, CameraHead &head) {
    deliver(now, head);
    // Takes only as many bytes as the FIFO has room for. The return value tells the caller how
    // many were accepted.
    const int n = std::min(cnt, kFifoBytes - static_cast<int>(tx_.size()));
    for (int i = 0; i < n; ++i) {
        // Bytes queue back to back behind the last one sent, or start now when the line has been
        // idle.
        lineFreeAt_ = std::max(lineFreeAt_, now) + byteTime_;
        tx_.push_back({static_cast<uint8_t>(buf[i]), lineFreeAt_});
    }
    // Delivers again so bytes already due by now reach the head within this call.
    deliver(now, head);
    return n;
}

int SerialPort::read(char *buf, int cnt, Clock::time_point now, CameraHead &head) {
    deliver(now, head);
    int n = 0;
    while (n < cnt && !rx_.empty() && rx_.front().at <= now) {
        buf[n++] = static_cast<char>(rx_.front().value);
        rx_.pop_front();
    }
    return n;
}

}  // namespace lumopci
