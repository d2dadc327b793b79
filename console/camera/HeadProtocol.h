// The serial register protocol of a camera head, over the grabber's serial
// calls for one unit.
//
// The head holds 6-bit registers reached by single command bytes, each
// answered by one reply byte: a select command (bit 7 set, register in bits
// 6..1, bit 0 set), answered by its complement, and a data command (bit 7
// clear, value in bits 6..1, bit 0 set), also answered by its complement.
// Register 17 is the exception: its select is answered by the register's
// content. There is no other command, and so no way to read back what a
// register holds. On the registers sit a bit-banged I2C bus (registers 16 and
// 17) to the head's information memory and a three-wire link (register 15) to
// its DAC chain.
//
// Every operation returns success or failure; none of them waits without a
// bound, so a head that stops answering fails the operation, it never hangs.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace camera {

inline constexpr int kInfoMemorySize = 91;
// The head register that takes the DAC chain's bits.
inline constexpr int kDacRegister = 15;

class HeadProtocol {
  public:
    // Tries for every reply byte.
    static constexpr int kReplyTries = 200;
    // Longest wait for room on the serial line, and for the information
    // memory to finish storing a byte.
    static constexpr std::chrono::milliseconds kWaitBound{1000};

    explicit HeadProtocol(int unitMask) : unitMask_(unitMask) {}
    int UnitMask() const { return unitMask_; }

    static std::uint8_t SelectCommand(int r) {
        return static_cast<std::uint8_t>(((r & 0x3F) << 1) | 0x81);
    }
    static std::uint8_t DataCommand(int v) {
        return static_cast<std::uint8_t>(((v & 0x3F) << 1) | 0x01);
    }

    // 115200 baud, 8 data bits, no parity, 1 stop bit. True when configured.
    bool ConfigureSerial();

    bool ReadByteReply(std::uint8_t &byte, int tries);
    bool SendCommandByte(std::uint8_t byte, std::uint8_t &reply, int tries);
    // For any register but 17 the reply must be the complement. The reply is
    // handed out through content when given.
    bool SelectRegister(int r, std::uint8_t *content = nullptr);
    bool WriteRegisterData(int v);
    // Selects r and writes v.
    bool SetRegister(int r, int v);
    // Whether the head answers: one select of the head-control register,
    // which changes nothing the head does. What a head holds cannot be read
    // back, so a head that answers again after a loss is programmed anew.
    bool Answers();
    // A value over count consecutive registers, least significant 6 bits
    // first; stops at the first failing register.
    bool SetRegisterValue(int firstRegister, int count, std::int64_t value);

    bool I2cStart();
    bool I2cStop();
    bool I2cWriteBit(int b);
    bool I2cReadBit(int &b);
    // True only when the byte went out and was acknowledged.
    bool I2cWriteByte(int x);
    bool I2cReadByte(int &x, bool acknowledge);

    // Reads bytes 0..90 into infoBytes (resized to 91). The first failing
    // address ends the read; bytes read before it are kept.
    bool ReadInfoMemory(std::vector<int> &infoBytes);
    // A random read of one byte.
    bool ReadInfoByte(int a, int &x);
    // Stores one byte and waits (bounded) until the memory acknowledges again.
    bool WriteInfoByte(int a, int x);
    // Writes all 91 bytes, also after a failure; true when every write worked.
    bool WriteInfoMemory(const std::vector<int> &infoBytes);

    // Shifts the low `bits` bits of word into the DAC chain, most significant
    // first. Replies are not checked: the transfer always runs to its end.
    bool DacShiftOut(std::uint64_t word, int bits, int base = 0);

  private:
    enum class Ack { Acknowledged, NotAcknowledged, LinkFailed };
    Ack WriteByteWithAck(int x);
    bool WaitForWriteCycle();

    int unitMask_;
};

}  // namespace camera
