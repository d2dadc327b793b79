/*
 * Returns each model's constants by value as positional aggregates, so every initializer must
 * follow the field order of the ModelConstants declaration.
 */
#include "ModelConstants.h"

namespace camera {

std::optional<ModelConstants> ModelDefaults(int modelType) {
    switch (modelType) {
        case kModel1280:
            return ModelConstants{
                68675000.0, 1280, 1024, 500, 10, 134, QStringLiteral("DefaultDac1280.bin"), 10, 10};
        case kModel512:
            return ModelConstants{
                85000000.0, 416, 512, 2250, 8, 68, QStringLiteral("DefaultDac512.bin"), 14, 14};
        default:
            return std::nullopt;
    }
}

}  // namespace camera
