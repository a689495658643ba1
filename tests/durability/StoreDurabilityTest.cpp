#include "app/support/AppTestHome.h"
#include "durability/CrashHarness.h"
#include "durability/StoreAdapters.h"
#include "platform/base/UserDefaults.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using zqtest::durability::StoreAdapter;

// Each store in a fresh app home. Queue work is collected and run on the
// calling thread (VirtualTime), so a forked child, which has no worker
// threads, runs the storage's background writes itself.
class StoreDurabilityTest : public testing::TestWithParam<std::shared_ptr<StoreAdapter>> {
protected:
    StoreAdapter& store() { return *GetParam(); }
    // A starting process opens the standard defaults of its app home.
    zqtest::durability::ChildStart childStart() {
        return [folder = home_.preferences().string()] { base::UserDefaults::openStandard(folder); };
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
};

TEST_P(StoreDurabilityTest, KeepsEverySaveThatReturnedAcrossKills) {
    zqtest::durability::expectSurvivesKills(store(), childStart(), zqtest::durability::KillPlan::fromEnvironment());
}

TEST_P(StoreDurabilityTest, FullDiskFailsTheSaveAndKeepsTheEarlierValue) {
    for (bool spaceComesBack : {false, true}) {
        SCOPED_TRACE(spaceComesBack ? "space comes back" : "disk stays full");
        zqtest::durability::expectFullDiskFailsCleanly(store(), childStart(), spaceComesBack);
    }
}

std::string testName(const testing::TestParamInfo<std::shared_ptr<StoreAdapter>>& info) {
    std::string name;
    for (char c : std::string(info.param->name()))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreDurabilityTest, testing::ValuesIn(zqtest::durability::allStores()), testName);

} // namespace
