// Every application test runs with the program's start-up registrations, so
// a registration missing from the start-up list fails a test.
#include "app/shell/ZQCStartup.h"

#include "platform/base/RunLoop.h"

#include <gtest/gtest.h>

namespace {

class StartupEnvironment final : public ::testing::Environment {
public:
    // The test thread is the main thread, as the host makes its own before
    // the start-up registrations.
    void SetUp() override {
        base::RunLoop::setMainThread();
        ZQCStartup::registerAreas();
    }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new StartupEnvironment);

} // namespace
