#pragma once

#include <string>

namespace services {

// The device's advertising identifier. This platform has no advertising
// service, so it answers as a device on which ad tracking is limited: the
// all-zero UUID.
namespace AdvertisingIdentifier {

// In the platform's UUID text form (upper-case groups of 8-4-4-4-12).
std::string uuidString();

} // namespace AdvertisingIdentifier

} // namespace services
