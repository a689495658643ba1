/*
 * Drives the shared helper through both its entry points, loading and the settings change, after
 * filling the shared settings by hand. The outcome is observed as log records, as text on stderr
 * and in the documents folder.
 */
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCLuaHelper.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/FileManager.h"

#include "support/TempAppHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class LuaHelperTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The handler refers to a vector local to the test, which no longer exists here, so it
        // must be removed before anything else logs.
        MXPSetLogHandlerForTesting({});
        ZQCLuaHelper::sharedInstance()->resetForTesting();
        ZQCSyncSettings::resetForTesting();
    }

    zqtest::TempAppHome home_;
};

// A package the settings name is never fetched here. That is how this build
// is, not a fault: one plain line of information, and any other installed
// package is removed.
TEST_F(LuaHelperTest, ANamedPackageIsLoggedAsInformationAndAnotherInstalledOneRemoved) {
    // The folder name ends in the package version: 1 is installed while the settings name 2, so
    // this folder has to go.
    const auto installed = home_.home().documents() / "lua.patch.1";
    ASSERT_TRUE(base::FileManager::createDirectory(installed, 0700).ok());
    auto data = std::make_shared<SyncData>();
    data->luaVersion = "2";
    data->luaResURL = "https://res.example.com/lua/2.zip";
    ZQCSyncSettings::getInstance()->syncData = data;
    std::vector<MXPLogRecord> records;
    MXPSetLogHandlerForTesting([&records](const MXPLogRecord& record) { records.push_back(record); });
    testing::internal::CaptureStderr();
    ZQCLuaHelper::sharedInstance()->loadVersion();
    ZQCLuaHelper::sharedInstance()->didSyncSettingChangeNotification();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(installed));
    EXPECT_EQ(ZQCLuaHelper::sharedInstance()->wantedVersion(), "2");
    // Two calls with the same wanted version leave one record; the second must not repeat the
    // line.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, kMXPLogLevelInfo);
    EXPECT_EQ(logged, "INFO hot-patch package 2 is not fetched: this build runs no scripts\n");
}

} // namespace
