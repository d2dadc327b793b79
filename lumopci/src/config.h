// Simulation set-up read from the INI file named by $LUMOPCI_CONFIG.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model.h"

namespace lumopci {

inline constexpr int kMaxBoards = 4;

struct HeadConfig {
    HeadModel model = HeadModel::M1280;
    bool colour = true;
    bool answers = true;   // false: the serial line never gets a reply
    int columnOffset = 0;  // added by the sensor to its column registers
    // Information memory fields; rawInfo, when not empty, replaces them all.
    std::string modelName = "TARVO";
    std::string serial;  // empty: derived from the board number
    int year = 2006, month = 6, day = 15;
    std::vector<uint8_t> rawInfo;
    // When set, the information memory lives in this file: taken from it at
    // open when it holds a whole memory, and written back after every stored
    // write, so edits outlive a close of the library.
    std::string infoFile;
};

struct BoardConfig {
    bool present = false;
    long memoryMiB = 0;      // 0: as much as the driver option -IM asks for
    std::string memoryFile;  // empty: the frame memory dies with the process
    HeadConfig head;
};

enum class SerialTiming { Instant, Real };

struct SimConfig {
    std::array<BoardConfig, kMaxBoards> boards{};
    SerialTiming serialTiming = SerialTiming::Instant;
    int autoTriggerMs = 0;  // 0: no automatic trigger while armed
    int eepromWriteMs = 5;  // information memory write cycle
    int boardCount() const;
};

// Loads the configuration: from $LUMOPCI_CONFIG when set, else the default
// set-up (one board, colour 1280 head). On a file that cannot be read or
// parsed, returns nothing and puts the reason into error.
std::optional<SimConfig> loadConfig(std::string &error);

// Parses INI text (exposed for tests).
std::optional<SimConfig> parseConfig(const std::string &text, std::string &error);

// The head's information memory contents (4096 bytes) for board index
// (0-based), built from the configured fields or the raw bytes.
std::vector<uint8_t> buildInfoMemory(const HeadConfig &head, int boardIndex);

}  // namespace lumopci
