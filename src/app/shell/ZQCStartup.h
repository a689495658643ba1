#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <span>

namespace ui {
class ApplicationDelegate;
}

class ZQClientAppDelegate;

// The application's start-up root.
namespace ZQCStartup {

// Every area's start-up registrations, in one list: item classes,
// transforms, screen commands and message-bus tasks, and the interfaces the
// lower areas call upward (feedback, the long connection) and the observers
// that stand in for calls upward. The program and the test fixtures run the
// same list, so a registration missing here fails a test. Calling it again
// is harmless.
void registerAreas();

// The first thing the process does: the launch's start goes into the launch
// record.
void stampProcessStart();

// The start of the program once the host has read its settings file: the
// service's addresses and keys, then the registrations. Returns the
// application's delegate, whose launch brings the services up.
std::shared_ptr<ui::ApplicationDelegate> start(const base::Value& serverSettings);

// The online session and the connection keeper, linked to the IM store;
// the keeper's first attempt follows the application's did-become-active.
void installLongConnection();

// One step of the launch: its place, the area whose class it calls, and
// what it does with the delegate and the launch options.
struct LaunchStep {
    int number;
    const char* owner;
    void (*run)(ZQClientAppDelegate& application, const std::shared_ptr<base::Dictionary>& options);
};
// The launch, strictly in this order; the delegate runs it when the
// application has finished launching.
std::span<const LaunchStep> launchSteps();

} // namespace ZQCStartup
