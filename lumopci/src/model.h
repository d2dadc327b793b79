// Fixed properties of the two camera head models.
#pragma once

namespace lumopci {

enum class HeadModel { M1280, M512 };

struct ModelTraits {
    double sensorClock;  // Hz
    int sensorWidth;
    int sensorHeight;
    int fullFrameRate;
    int columnStep;
    int minRowClocks;  // row time of the newer timing scheme, in sensor clocks
};

inline const ModelTraits &traitsOf(HeadModel m) {
    static const ModelTraits k1280{68675000.0, 1280, 1024, 500, 10, 134};
    static const ModelTraits k512{85000000.0, 416, 512, 2250, 8, 68};
    return m == HeadModel::M512 ? k512 : k1280;
}

}  // namespace lumopci
