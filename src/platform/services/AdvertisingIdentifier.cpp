#include "platform/services/AdvertisingIdentifier.h"

namespace services::AdvertisingIdentifier {

std::string uuidString() {
    return "00000000-0000-0000-0000-000000000000";
}

} // namespace services::AdvertisingIdentifier
