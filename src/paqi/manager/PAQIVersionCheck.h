#pragma once

#include <string>
#include <string_view>

// The test environments' check for a newer library: the service's update
// file names the latest version under "ios"; a newer one is shown in an
// alert. Failures and other answers show nothing.
namespace PAQIVersionCheck {

void start(std::string url, std::string libraryVersion);
// Whether `service` is newer than `library` by their first two parts (a
// missing part reads as 0).
bool isNewer(std::string_view service, std::string_view library);
// The alert's title for a newer version.
std::string alertTitle(std::string_view version);

} // namespace PAQIVersionCheck
