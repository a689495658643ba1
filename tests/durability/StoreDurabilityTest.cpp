#include "app/support/AppTestHome.h"
#include "durability/CrashHarness.h"
#include "durability/StoreAdapters.h"
#include "platform/base/AppHome.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using zqtest::durability::StoreAdapter;

// A fresh app home. The test process runs no queue work of its own, so each
// forked child starts the worker threads afresh and the storage's background
// writes run there, where a kill can land inside them.
class DurabilityHome : public testing::Test {
protected:
    // A starting process takes the main loop and opens the standard
    // defaults of its app home.
    zqtest::durability::ChildStart childStart() {
        return [folder = home_.preferences().string()] {
            base::RunLoop::setMainThread();
            base::DispatchQueue::setManualForTesting(false);
            base::UserDefaults::openStandard(folder);
        };
    }

    zqtest::AppTestHome home_;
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

class DatabaseDurabilityTest : public StoreDurabilityTest {};

// The database file damaged between runs (its header overwritten, or cut
// in half, and for the stores that salvage a damaged file a page damaged or
// the file random bytes too): the next start keeps it aside and everything
// saved from then on survives the kills, the first of which may land inside
// the recovery.
TEST_P(DatabaseDurabilityTest, ADamagedDatabaseIsReplacedAndKeepsWhatComesAfter) {
    auto file = store().databaseFile();
    ASSERT_TRUE(file);
    // Half the kills of the other cases for each damage.
    auto plan = zqtest::durability::KillPlan::fromEnvironment();
    plan.kills = std::max(1, plan.kills / 2);
    for (const auto& c : store().damages()) {
        SCOPED_TRACE(c.name);
        zqtest::durability::expectRecoversFromDamage(
            store(), childStart(), [&] { c.damage(*file); }, plan);
        if (HasFatalFailure())
            return;
    }
    auto names = base::FileManager::contentsOfDirectory(file->parent_path());
    ASSERT_TRUE(names.ok());
    EXPECT_GE(std::count_if(names.value().begin(), names.value().end(),
                            [](const std::string& name) { return name.find("-damaged-") != std::string::npos; }),
              2)
        << "each damaged file is kept aside";
}

class KeptFileDurabilityTest : public StoreDurabilityTest {};

// Every file of the store's folder damaged between runs: what they held may
// be gone, but nothing reads damaged and everything saved afterwards
// survives the kills.
TEST_P(KeptFileDurabilityTest, DamagedFilesReadAsNothingAndKeepWhatComesAfter) {
    auto folder = store().keptFolder();
    ASSERT_TRUE(folder);
    auto plan = zqtest::durability::KillPlan::fromEnvironment();
    plan.kills = std::max(1, plan.kills / 2);
    for (const auto& c : zqtest::databaseFileDamages()) {
        SCOPED_TRACE(c.name);
        zqtest::durability::expectRecoversFromDamage(
            store(), childStart(),
            [&] {
                int damaged = 0;
                for (const auto& entry : fs::recursive_directory_iterator(*folder)) {
                    if (entry.is_regular_file() && !entry.is_symlink()) {
                        c.damage(entry.path());
                        ++damaged;
                    }
                }
                EXPECT_GT(damaged, 0) << "no file in " << *folder;
            },
            plan);
        if (HasFatalFailure())
            return;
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
INSTANTIATE_TEST_SUITE_P(Databases, DatabaseDurabilityTest, testing::ValuesIn(zqtest::durability::databaseStores()),
                         testName);
INSTANTIATE_TEST_SUITE_P(KeptFiles, KeptFileDurabilityTest, testing::ValuesIn(zqtest::durability::keptFileStores()),
                         testName);

} // namespace
