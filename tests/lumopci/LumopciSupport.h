// Helpers for the frame-grabber library's tests: a configuration file, an
// opened library, and a driver that speaks the head's serial protocol the
// way the console does (command bytes, bit-banged I2C, DAC shifting).
#pragma once

#include <gtest/gtest.h>
#include <lumopci.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace lumotest {

// A scratch folder removed at the end of the test.
class ScratchDir {
  public:
    ScratchDir() {
        char tmpl[] = "/tmp/lumopci-test-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Writes an INI file and points $LUMOPCI_CONFIG at it while alive.
class ConfigFile {
  public:
    explicit ConfigFile(const std::string &text) {
        path_ = dir_.file("lumopci.ini");
        std::ofstream(path_) << text;
        setenv("LUMOPCI_CONFIG", path_.c_str(), 1);
    }
    ~ConfigFile() { unsetenv("LUMOPCI_CONFIG"); }

  private:
    ScratchDir dir_;
    std::string path_;
};

// Opens the library for the test and closes it afterwards.
class OpenLibrary {
  public:
    explicit OpenLibrary(const char *options = "") { result = pxd_PIXCIopen(options, "", ""); }
    ~OpenLibrary() { pxd_PIXCIclose(); }
    int result;
};

// Waits for a condition, polling; false when it did not come within a
// generous bound (never used to check speed).
template <typename Pred>
bool waitFor(Pred pred, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The console's side of the head protocol, over the pxd_serial calls.
class HeadDriver {
  public:
    explicit HeadDriver(int unit) : unit_(unit) {}

    bool sendCommand(uint8_t byte, uint8_t &reply, int tries = 200) {
        for (int i = 0;; ++i) {
            const int room = pxd_serialWrite(unit_, 0, nullptr, 0);
            if (room < 0 || i > 100000)
                return false;
            if (room > 0)
                break;
        }
        const char c = static_cast<char>(byte);
        if (pxd_serialWrite(unit_, 0, &c, 1) < 0)
            return false;
        for (int i = 0; i < tries; ++i) {
            char r = 0;
            const int n = pxd_serialRead(unit_, 0, &r, 1);
            if (n < 0)
                return false;
            if (n > 0) {
                reply = static_cast<uint8_t>(r);
                return true;
            }
        }
        return false;
    }
    bool select(int reg, uint8_t *content = nullptr) {
        const uint8_t cmd = static_cast<uint8_t>((reg << 1) | 0x81);
        uint8_t reply = 0;
        if (!sendCommand(cmd, reply))
            return false;
        if (content)
            *content = reply;
        return reg == 17 || reply == static_cast<uint8_t>(~cmd);
    }
    bool writeData(int value) {
        const uint8_t cmd = static_cast<uint8_t>(((value & 0x3F) << 1) | 0x01);
        uint8_t reply = 0;
        return sendCommand(cmd, reply) && reply == static_cast<uint8_t>(~cmd);
    }
    bool setRegister(int reg, int value) { return select(reg) && writeData(value); }
    // Wide values: consecutive registers, least significant 6 bits first.
    bool setWide(int first, int count, uint32_t value) {
        for (int i = 0; i < count; ++i)
            if (!setRegister(first + i, (value >> (6 * i)) & 0x3F))
                return false;
        return true;
    }

    // I2C on registers 16 (out: bit 0 data, bit 1 clock) and 17 (in).
    bool i2cStart() {
        return select(16) && writeData(3) && writeData(3) && writeData(2) && writeData(0);
    }
    bool i2cStop() { return writeData(0) && writeData(2) && writeData(3); }
    bool i2cWriteBit(int b) { return writeData(b) && writeData(b | 2) && writeData(b); }
    bool i2cReadBit(int &bit) {
        uint8_t content = 0;
        bit = 1;
        if (!writeData(1) || !writeData(3) || !select(17, &content) || !select(16))
            return false;
        bit = content & 1;
        return writeData(1);
    }
    bool i2cWriteByte(uint8_t x) {
        for (int i = 7; i >= 0; --i)
            if (!i2cWriteBit((x >> i) & 1))
                return false;
        int ack = 1;
        return i2cReadBit(ack) && ack == 0;
    }
    bool i2cReadByte(uint8_t &x, bool acknowledge) {
        x = 0;
        for (int i = 0; i < 8; ++i) {
            int bit = 0;
            if (!i2cReadBit(bit))
                return false;
            x = static_cast<uint8_t>((x << 1) | bit);
        }
        return !acknowledge || i2cWriteBit(0);
    }
    bool readInfoByte(int a, uint8_t &x) {
        return i2cStart() && i2cWriteByte(162) && i2cWriteByte(a >> 8) && i2cWriteByte(a & 0xFF) &&
               i2cStop() && i2cStart() && i2cWriteByte(163) && i2cReadByte(x, false) && i2cStop();
    }
    // Writes one byte, then polls until the memory acknowledges again;
    // polls counts the unanswered polls.
    bool writeInfoByte(int a, uint8_t x, int &polls) {
        const bool ok = i2cStart() && i2cWriteByte(162) && i2cWriteByte(a >> 8) &&
                        i2cWriteByte(a & 0xFF) && i2cWriteByte(x) && i2cStop();
        polls = 0;
        for (;; ++polls) {
            if (polls > 1000000)
                return false;
            const bool acked = i2cStart() && i2cWriteByte(162);
            i2cStop();
            if (acked)
                break;
        }
        return ok;
    }
    void dacShiftOut(uint32_t word, int bits) {
        select(15);
        writeData(0);
        writeData(1);
        for (int i = bits - 1; i >= 0; --i) {
            const int d = (word >> i) & 1 ? 4 : 0;
            writeData(1 | d);
            writeData(1 | d | 2);
            writeData(1 | d);
        }
        writeData(1);
        writeData(0);
    }

  private:
    int unit_;
};

// AddressSanitizer keeps freed memory in quarantine, so the resident figures
// of a sanitizer build say nothing about what the code holds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentFiguresHold = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kResidentFiguresHold = false;
#else
inline constexpr bool kResidentFiguresHold = true;
#endif
#else
inline constexpr bool kResidentFiguresHold = true;
#endif

// Peak resident memory of this process since the last reset, in MiB; the
// reset makes the peak the current figure.
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
inline long peakResidentMiB() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

// Renders a buffer of board unit into a BGR image of the given size.
inline std::vector<uint8_t> renderBuffer(int unit, int buffer, int width, int height,
                                         int *result = nullptr) {
    std::vector<uint8_t> bgr(3 * static_cast<size_t>(width) * height, 0x55);
    pxd_dib dib{bgr.data(), width, height, 3 * width};
    const int r =
        pxd_renderStretchDIBits(unit, buffer, 0, 0, -1, -1, 0, &dib, 0, 0, width, height, 0);
    if (result)
        *result = r;
    return bgr;
}

// Reads the capture stamp from a rendered BGR image whose blocks are
// blockSize pixels wide (8 at full size, 4 at half size).
inline uint32_t stampOf(const std::vector<uint8_t> &bgr, int width, int blockSize = 8) {
    uint32_t v = 0;
    const int perRow = width / blockSize;
    for (int bit = 0; bit < 32; ++bit) {
        const int x = (bit % perRow) * blockSize + blockSize / 2;
        const int y = (bit / perRow) * blockSize + blockSize / 2;
        const size_t at = (static_cast<size_t>(y) * width + x) * 3;
        if (bgr[at] + bgr[at + 1] + bgr[at + 2] >= 3 * 128)
            v |= 1u << bit;
    }
    return v;
}

}  // namespace lumotest
