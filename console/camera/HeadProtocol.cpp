#include "HeadProtocol.h"

#include "lumopci.h"

namespace camera {

namespace {

constexpr int kHeadControlRegister = 0;
constexpr int kDeviceWrite = 162;
constexpr int kDeviceRead = 163;
constexpr int kI2cOutRegister = 16;
constexpr int kI2cInRegister = 17;

using Clock = std::chrono::steady_clock;

}  // namespace

bool HeadProtocol::ConfigureSerial() {
    return pxd_serialConfigure(unitMask_, 0, 115200.0, 8, 0, 1, 0, 0, 0) == 0;
}

bool HeadProtocol::ReadByteReply(std::uint8_t &byte, int tries) {
    byte = 0;
    for (int i = 0; i < tries; ++i) {
        char c = 0;
        const int got = pxd_serialRead(unitMask_, 0, &c, 1);
        if (got < 0)
            return false;
        if (got > 0) {
            byte = static_cast<std::uint8_t>(c);
            return true;
        }
    }
    return false;
}

bool HeadProtocol::SendCommandByte(std::uint8_t byte, std::uint8_t &reply, int tries) {
    // Wait for room to send, but not forever: a wedged line fails the command.
    const auto deadline = Clock::now() + kWaitBound;
    for (;;) {
        const int room = pxd_serialWrite(unitMask_, 0, nullptr, 0);
        if (room < 0)
            return false;
        if (room > 0)
            break;
        if (Clock::now() >= deadline)
            return false;
    }
    const char c = static_cast<char>(byte);
    if (pxd_serialWrite(unitMask_, 0, &c, 1) < 0)
        return false;
    return ReadByteReply(reply, tries);
}

bool HeadProtocol::SelectRegister(int r, std::uint8_t *content) {
    const std::uint8_t command = SelectCommand(r);
    std::uint8_t reply = 0;
    if (!SendCommandByte(command, reply, kReplyTries))
        return false;
    if (r != kI2cInRegister && reply != static_cast<std::uint8_t>(~command))
        return false;
    if (content)
        *content = reply;
    return true;
}

bool HeadProtocol::WriteRegisterData(int v) {
    const std::uint8_t command = DataCommand(v);
    std::uint8_t reply = 0;
    if (!SendCommandByte(command, reply, kReplyTries))
        return false;
    return reply == static_cast<std::uint8_t>(~command);
}

bool HeadProtocol::SetRegister(int r, int v) {
    return SelectRegister(r) && WriteRegisterData(v);
}

bool HeadProtocol::Answers() {
    return SelectRegister(kHeadControlRegister);
}

bool HeadProtocol::SetRegisterValue(int firstRegister, int count, std::int64_t value) {
    for (int i = 0; i < count; ++i)
        if (!SetRegister(firstRegister + i, static_cast<int>((value >> (6 * i)) & 0x3F)))
            return false;
    return true;
}

// The I2C primitives below send each write of their sequence even when an
// earlier one failed, so the bus ends on the levels the sequence is meant to
// leave; a primitive's result is that of its last write.

bool HeadProtocol::I2cStart() {
    // Without register 16 selected the writes would land in another register.
    if (!SelectRegister(kI2cOutRegister))
        return false;
    WriteRegisterData(3);
    WriteRegisterData(3);
    WriteRegisterData(2);
    return WriteRegisterData(0);
}

bool HeadProtocol::I2cStop() {
    WriteRegisterData(0);
    WriteRegisterData(2);
    return WriteRegisterData(3);
}

bool HeadProtocol::I2cWriteBit(int b) {
    b &= 1;
    WriteRegisterData(b);
    WriteRegisterData(b | 2);
    return WriteRegisterData(b);
}

bool HeadProtocol::I2cReadBit(int &b) {
    WriteRegisterData(1);  // release data, clock low
    WriteRegisterData(3);  // clock high
    std::uint8_t content = 1;
    // A bit that could not be read is no bit: it must not pass for an
    // acknowledge (0).
    const bool sampled = SelectRegister(kI2cInRegister, &content);
    SelectRegister(kI2cOutRegister);
    const bool released = WriteRegisterData(1);
    if (!sampled || !released) {
        b = 1;
        return false;
    }
    b = content & 1;
    return true;
}

HeadProtocol::Ack HeadProtocol::WriteByteWithAck(int x) {
    for (int bit = 7; bit >= 0; --bit)
        if (!I2cWriteBit((x >> bit) & 1))
            return Ack::LinkFailed;
    int ack = 1;
    if (!I2cReadBit(ack))
        return Ack::LinkFailed;
    return ack == 0 ? Ack::Acknowledged : Ack::NotAcknowledged;
}

bool HeadProtocol::I2cWriteByte(int x) {
    return WriteByteWithAck(x) == Ack::Acknowledged;
}

bool HeadProtocol::I2cReadByte(int &x, bool acknowledge) {
    x = 0;
    for (int i = 0; i < 8; ++i) {
        int b = 0;
        if (!I2cReadBit(b))
            return false;
        x = (x << 1) | b;
    }
    if (acknowledge)
        return I2cWriteBit(0);
    return true;
}

bool HeadProtocol::ReadInfoByte(int a, int &x) {
    int value = 0;
    const bool ok = I2cStart() && I2cWriteByte(kDeviceWrite) && I2cWriteByte(a >> 8) &&
                    I2cWriteByte(a & 0xFF) && I2cStop() && I2cStart() &&
                    I2cWriteByte(kDeviceRead) && I2cReadByte(value, false) && I2cStop();
    if (ok)
        x = value;
    return ok;
}

bool HeadProtocol::ReadInfoMemory(std::vector<int> &infoBytes) {
    if (infoBytes.size() < kInfoMemorySize)
        infoBytes.resize(kInfoMemorySize, 0);
    for (int a = 0; a < kInfoMemorySize; ++a) {
        int value = 0;
        if (!ReadInfoByte(a, value))
            return false;
        infoBytes[static_cast<std::size_t>(a)] = value;
    }
    return true;
}

bool HeadProtocol::WaitForWriteCycle() {
    // The memory does not acknowledge its address while it stores a byte.
    // Poll until it does, within the bound; a line that fails outright ends
    // the wait at once.
    const auto deadline = Clock::now() + kWaitBound;
    for (;;) {
        if (!I2cStart())
            return false;
        const Ack ack = WriteByteWithAck(kDeviceWrite);
        const bool stopped = I2cStop();
        if (ack == Ack::LinkFailed || !stopped)
            return false;
        if (ack == Ack::Acknowledged)
            return true;
        if (Clock::now() >= deadline)
            return false;
    }
}

bool HeadProtocol::WriteInfoByte(int a, int x) {
    const bool written = I2cStart() && I2cWriteByte(kDeviceWrite) && I2cWriteByte(a >> 8) &&
                         I2cWriteByte(a & 0xFF) && I2cWriteByte(x & 0xFF) && I2cStop();
    const bool stored = WaitForWriteCycle();
    return written && stored;
}

bool HeadProtocol::WriteInfoMemory(const std::vector<int> &infoBytes) {
    bool all = true;
    for (int a = 0; a < kInfoMemorySize; ++a) {
        const int x =
            a < static_cast<int>(infoBytes.size()) ? infoBytes[static_cast<std::size_t>(a)] : 0;
        if (!WriteInfoByte(a, x))
            all = false;
    }
    return all;
}

bool HeadProtocol::DacShiftOut(std::uint64_t word, int bits, int base) {
    if (bits > 64)
        bits = 64;
    SelectRegister(kDacRegister);
    WriteRegisterData(base);
    WriteRegisterData(base | 1);  // frame high for the word
    for (int i = bits - 1; i >= 0; --i) {
        const int d = ((word >> i) & 1) != 0 ? 4 : 0;
        WriteRegisterData(base | 1 | d);
        WriteRegisterData(base | 1 | d | 2);  // clock high: the DAC takes the bit
        WriteRegisterData(base | 1 | d);
    }
    WriteRegisterData(base | 1);
    WriteRegisterData(base);
    return true;
}

}  // namespace camera
