#pragma once

#include "platform/base/Value.h"

#include <memory>

namespace ui {
class ApplicationDelegate;
}

// The application's start-up root.
namespace ZQCStartup {

// Every area's start-up registrations, in one list: item classes,
// transforms, screen commands and message-bus tasks, and the interfaces the
// lower areas call upward (feedback, the long connection) and the observers
// that stand in for calls upward. The program and the test fixtures run the
// same list, so a registration missing here fails a test. Calling it again
// is harmless.
void registerAreas();

// The start of the program once the host has read its settings file: the
// service's addresses and keys, then the registrations. Returns the
// application's delegate, whose launch brings the services up.
std::shared_ptr<ui::ApplicationDelegate> start(const base::Value& serverSettings);

} // namespace ZQCStartup
