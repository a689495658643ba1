// Every application test runs with the program's start-up registrations, so
// a registration missing from the start-up list fails a test.
#include "app/shell/ZQCStartup.h"

#include <gtest/gtest.h>

namespace {

class StartupEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { ZQCStartup::registerAreas(); }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new StartupEnvironment);

} // namespace
