#include "support/ShardPlan.h"
#include "support/TestEnvironment.h"

#include "platform/base/InFlight.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A virtual clock then waits for answers on their way before it moves.
    base::InFlight::enableCounting();
    testing::InitGoogleTest(&argc, argv);
    if (!zqtest::ShardPlan::applyFromEnvironment())
        return 2;
    testing::AddGlobalTestEnvironment(new zqtest::TestEnvironment);
    return RUN_ALL_TESTS();
}
