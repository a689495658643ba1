#pragma once

#include <chrono>
#include <functional>

namespace zqtest {

// Runs the main loop until `done` holds; false after `patience` of real time,
// so a broken peer or client fails the test instead of hanging it. With
// holdTime the loop only takes what arrived and never moves a virtual clock,
// so a test on virtual time keeps its stamps where it put them.
bool runUntil(const std::function<bool()>& done, bool holdTime = false,
              std::chrono::milliseconds patience = std::chrono::seconds(30));

} // namespace zqtest
