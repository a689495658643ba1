/*
 * Maps the numeric sub-type to the word it is logged under; a sub-type still at its initial 0 has
 * none.
 */
#include "app/telemetry/ZQCPerfLogData.h"

std::optional<std::string> ZQCPerfLogData::getSubTypeString() const {
    switch (subType) {
    case kSubTypePb:
        return "pb";
    case kSubTypeFrs:
        return "frs";
    case kSubTypeImage:
        return "image";
    case kSubTypeIM:
        return "im";
    case kSubTypeLaunch:
        return "startt";
    default:
        return std::nullopt;
    }
}
