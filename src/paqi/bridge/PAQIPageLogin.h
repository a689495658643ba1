#pragma once

#include <functional>

class PAQITOLoginModel;

// A login a passport page reports is a claim until the service accepted its
// ticket for that account (PAQILoginVerifier). Then it is posted under
// `notificationName`, `accepted` runs, and the login manager's delegate
// hears of it; a refused one is reported as a failed login.
namespace PAQIPageLogin {

void report(const PAQITOLoginModel& model, const char* notificationName, std::function<void()> accepted = {});
// The notification a page login is posted under: the unshared one while the
// manager's quick user login or sign-up is on.
const char* notificationName();

} // namespace PAQIPageLogin
