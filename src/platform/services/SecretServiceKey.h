#pragma once

#include "platform/base/Value.h"

#include <span>

namespace services {

// The keychain's key in the desktop's secret service (libsecret over the
// session bus), as one item of the application's own schema. The secret
// travels in base64; it is never logged.
namespace SecretServiceKey {

enum class State {
    // No session bus, or no secret service on it.
    Unreachable,
    // The service answers and holds no key.
    Missing,
    // It holds one but does not hand it out (locked, or the user declined).
    Withheld,
    Found,
};

struct Answer {
    State state = State::Unreachable;
    base::Data key;
};

// Whether the process has a session bus to ask.
bool hasSessionBus();
Answer lookup();
// False when the service did not keep it.
bool store(std::span<const uint8_t> key);

} // namespace SecretServiceKey

} // namespace services
