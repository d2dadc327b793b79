// Simulation set-up read from the INI file named by $LUMOPCI_CONFIG.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace lumopci {

inline constexpr int kMaxBoards = 4;

struct BoardConfig {
    bool present = false;
};

struct SimConfig {
    std::array<BoardConfig, kMaxBoards> boards{};
    int boardCount() const;
};

// Loads the configuration: from $LUMOPCI_CONFIG when set, else the default
// set-up (one board). On a file that cannot be read or parsed, returns
// nothing and puts the reason into error.
std::optional<SimConfig> loadConfig(std::string &error);

// Parses INI text (exposed for tests).
std::optional<SimConfig> parseConfig(const std::string &text, std::string &error);

}  // namespace lumopci
