#pragma once

#include <string>

// What the passport tells the service about the device, as the platform's
// device profile gives it.
namespace PAQISystemInfo {

// The system's machine name ("iPad3,4").
std::string machine();
std::string systemVersion();
// "iPhone OS".
std::string systemName();
// "iPad" or "iPhone".
std::string model();

} // namespace PAQISystemInfo
