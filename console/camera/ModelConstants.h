// The constants that differ between the two head models.
#pragma once

#include <QString>
#include <optional>

namespace camera {

inline constexpr int kModel1280 = 0;
inline constexpr int kModel512 = 1;

struct ModelConstants {
    double SensorClock;  // Hz
    int SensorWidth;
    int SensorHeight;
    int FullFrameRate;  // frames per second at the full sensor window
    int ColumnStep;     // window column granularity in pixels
    int MinRowClocks;   // shortest row period in sensor clocks
    QString DacFileName;
    int DacFileEntries;
    int DacChannels;
};

// The constants of a model type (0 = 1280 model, 1 = 512 model); nothing for
// any other value, which leaves a camera's constants as they were.
std::optional<ModelConstants> ModelDefaults(int modelType);

}  // namespace camera
