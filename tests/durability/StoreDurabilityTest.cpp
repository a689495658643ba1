#include "app/support/AppTestHome.h"
#include "durability/CrashHarness.h"
#include "durability/StoreAdapters.h"
#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "platform/base/UserDefaults.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

using zqtest::durability::StoreAdapter;

// A fresh app home. Queue work is collected and run on the calling thread
// (VirtualTime), so a forked child, which has no worker threads, runs the
// storage's background writes itself.
class DurabilityHome : public testing::Test {
protected:
    // A starting process opens the standard defaults of its app home.
    zqtest::durability::ChildStart childStart() {
        return [folder = home_.preferences().string()] { base::UserDefaults::openStandard(folder); };
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
};

class StoreDurabilityTest : public DurabilityHome, public testing::WithParamInterface<std::shared_ptr<StoreAdapter>> {
protected:
    StoreAdapter& store() { return *GetParam(); }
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

TEST_F(DurabilityHome, TemporaryFilesOfKilledAtomicWritesGoAtTheNextStart) {
    auto store = zqtest::durability::allStores().back();
    zqtest::durability::expectSurvivesKills(*store, childStart(), zqtest::durability::KillPlan::fromEnvironment());
    // What the next start does with the home before anything opens a store.
    ASSERT_TRUE(base::AppHome::current()->tidy().ok());
    auto names = base::FileManager::contentsOfDirectory(zqtest::durability::atomicWriteFolder());
    ASSERT_TRUE(names.ok());
    EXPECT_TRUE(std::all_of(names.value().begin(), names.value().end(),
                            [](const std::string& name) { return !name.starts_with("."); }))
        << names.value().size() << " entries";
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
