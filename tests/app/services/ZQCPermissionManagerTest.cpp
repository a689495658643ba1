/*
 * Checks that permission settings sent by the server can be read back through the getters and
 * reach the application database. Each test loads the configuration again after a restart of the
 * test home, so a saved change shows in what is loaded.
 */
#include "app/services/ZQCPermissionManager.h"

#include "app/settings/SettingsTestHome.h"

#include "app/database/ZQCDBService.h"
#include "app/items/ZQCPrivateSetsItem.h"
#include "app/settings/ZQCSyncSettings.h"

#include <gtest/gtest.h>

TEST(ZQCPermissionManager, ServerSettingsAreKeptAndSaved) {
    zqtest::SettingsTestHome home;
    auto& permissions = *ZQCPermissionManager::sharedInstance();
    ZQCSyncSettings::getInstance()->appConfig->useAppCount = 7;
    auto item = std::make_shared<ZQCPrivateSetsItem>();
    // The values arrive as text and the leading number counts: " 2x" gives 2, "abc" gives 0.
    item->parseData(base::Value(base::Dictionary::create({
        {"location", "3"},
        {"like", "2"},
        {"group", "1"},
        {"post", " 2x"},
        {"friend", "abc"},
    })));
    permissions.savePermissionConfig(item);
    EXPECT_EQ(permissions.getLocationPermission(), 3);
    EXPECT_EQ(permissions.getLikePermission(), 2);
    EXPECT_EQ(permissions.getGroupPermission(), 1);
    EXPECT_EQ(permissions.getPostPermission(), 2);
    EXPECT_EQ(permissions.getFriendPermission(), 0);

    // The settings went to the application database.
    home.restart();
    EXPECT_EQ(ZQCDBService::sharedInstance()->loadAppConfig()->useAppCount, 7);
}

TEST(ZQCPermissionManager, NothingWithoutSettings) {
    zqtest::SettingsTestHome home;
    auto& config = *ZQCSyncSettings::getInstance()->appConfig;
    config.myLocationPermission = 3;
    // Set in memory only. A null item causes no save, so the record loaded after the restart still
    // has 0.
    config.useAppCount = 7;
    ZQCPermissionManager::sharedInstance()->savePermissionConfig(nullptr);
    EXPECT_EQ(ZQCPermissionManager::sharedInstance()->getLocationPermission(), 3);
    home.restart();
    EXPECT_EQ(ZQCDBService::sharedInstance()->loadAppConfig()->useAppCount, 0);
}
