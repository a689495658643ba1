// A launch installs the online session and the connection keeper; neither
// may outlive the test that launched, or its timers and observers would
// reach into the next one.
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/imtransport/ZQCSocketRetryService.h"
#include "app/imtransport/ZQCSocketService.h"

#include <gtest/gtest.h>

namespace {

class LongConnectionReset final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        ZQCSocketConnectionService::sharedInstance()->resetForTesting();
        ZQCIMMessageManager::sharedInstance()->resetForTesting();
        ZQCSocketRetryService::sharedInstance()->resetForTesting();
        ZQCSocketService::sharedInstance()->resetForTesting();
        // The session gave the queue its socket; without one the queue
        // refuses requests at once, as tests that never launched expect.
        ZQCIMManager::sharedInstance()->resetForTesting();
    }
};

class LongConnectionResetEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { ::testing::UnitTest::GetInstance()->listeners().Append(new LongConnectionReset); }
};

[[maybe_unused]] auto* const longConnectionResetEnvironment =
    ::testing::AddGlobalTestEnvironment(new LongConnectionResetEnvironment);

} // namespace
