/*
 * Checks the rule that decides whether an offered version is announced and by which notifications.
 * Most tests write an offer straight into syncData and call checkForVersionUpdate(); the last
 * sends a whole reply through handle() to show where the rule runs. The outcome also depends on
 * the "UpdateInfo" config, which remembers the offered version and the badge state between calls,
 * so the table tests clear it before each case.
 */
#include "app/sync/SyncTestSupport.h"

#include "app/settings/ZQCSyncNotifications.h"

#include "mxp/core/storage/MXPConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using synctest::SyncSettingsTest;

namespace {

// The defaults describe an ordinary offer that gets announced, so a case spells out only what
// departs from it. Cases fill the fields by position, so their order must stay as it is.
struct Offer {
    std::optional<std::string> version;
    bool remind = true;
    bool force = false;
    int32_t strategy = 0;
    std::optional<std::string> message = "msg";
};

void offer(SyncData& data, const Offer& o) {
    data.version_new = o.version;
    data.vers_url_new = "https://dl/app";
    data.newVersionRemind = o.remind;
    data.needForceUpdate = o.force;
    data.upgradeStrategy = o.strategy;
    data.updateMsg = o.message;
}

TEST_F(SyncSettingsTest, VersionsCompareAsPlainText) {
    struct Case {
        const char* name;
        const char* version;
        bool announced;
    };
    const Case kCases[] = {
        {"same", "6.8.0.1", false},
        {"lower", "6.7.9.9", false},
        // Character by character: "1" < "8", so 6.10 is not newer.
        {"two-digit minor", "6.10.0.0", false},
        {"longer", "6.8.0.10", true},
        {"higher", "6.9", true},
        {"letters sort above digits", "6.8.0.a", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A version recorded by the case before could count as already known and change the
        // outcome, so the record and the flag are both cleared.
        MXPConfig("UpdateInfo").removeObjectForKey("new_version");
        settings()->isNeedUpdateVersion = false;
        offer(*settings()->syncData, {c.version});
        synctest::PostedNames posted;
        settings()->checkForVersionUpdate();
        EXPECT_EQ(settings()->isNeedUpdateVersion, c.announced);
        EXPECT_EQ(posted.count(kZQCSettingUpdateNoticeNotification), c.announced ? 1 : 0);
    }
}

TEST_F(SyncSettingsTest, VersionUpdateRules) {
    struct Case {
        const char* name;
        Offer offer;
        std::optional<std::string> recorded;    // "new_version" before
        std::optional<std::string> setupUpdate; // "setup_update" before
        std::vector<std::string> posted;
        std::optional<std::string> setupAfter;
    };
    const std::string setting = kZQCSettingUpdateNoticeNotification;
    // In setup_update "0" means the badge is unseen and "1" seen. A known version with an unseen
    // badge posts only the setting notice, with a seen badge nothing; a forced update posts both
    // notices and sets the badge back to "0".
    const Case kCases[] = {
        {"no reminder", {"6.9", false}, std::nullopt, std::nullopt, {}, std::nullopt},
        {"no version", {std::nullopt}, std::nullopt, std::nullopt, {}, std::nullopt},
        {"new version", {"6.9"}, std::nullopt, std::nullopt, {setting, kZQCUpdateNoticeNotification}, "0"},
        {"forced", {"6.9", true, true}, std::nullopt, std::nullopt, {setting, kZQCForceUpdateNotification}, "0"},
        {"strategy holds the alert", {"6.9", true, false, 1}, std::nullopt, std::nullopt, {setting}, "0"},
        {"no message", {"6.9", true, false, 0, std::nullopt}, std::nullopt, std::nullopt, {setting}, "0"},
        {"known, badge unseen", {"6.9"}, "6.9", "0", {setting}, "0"},
        {"known, badge seen", {"6.9"}, "6.9", "1", {}, "1"},
        {"known but forced", {"6.9", true, true}, "6.9", "1", {setting, kZQCForceUpdateNotification}, "0"},
        {"other version recorded", {"6.9.1"}, "6.9", "1", {setting, kZQCUpdateNoticeNotification}, "0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MXPConfig updateInfo("UpdateInfo");
        updateInfo.removeObjectForKey("new_version");
        updateInfo.removeObjectForKey("setup_update");
        updateInfo.removeObjectForKey("tab_update");
        if (c.recorded)
            updateInfo.setObject(*c.recorded, "new_version").ensureOk();
        if (c.setupUpdate)
            updateInfo.setObject(*c.setupUpdate, "setup_update").ensureOk();
        offer(*settings()->syncData, c.offer);

        synctest::PostedNames posted;
        settings()->checkForVersionUpdate();
        // Compares the whole list, so the order counts too: the setting notice comes before the
        // alert.
        EXPECT_EQ(posted.names(), c.posted);
        EXPECT_EQ(updateInfo.stringForKey("setup_update"), c.setupAfter);
        // Cases that post nothing are left out, as they need not have recorded the offered
        // version: "no reminder" offers 6.9 with no record before it.
        if (!c.posted.empty()) {
            EXPECT_EQ(updateInfo.stringForKey("new_version"), c.offer.version);
        }
    }
}

TEST_F(SyncSettingsTest, UpdateNotificationsCarryMessageAndAddress) {
    zqtest::NotificationRecorder recorder({kZQCUpdateNoticeNotification, kZQCForceUpdateNotification});
    const auto& seen = recorder.posts();

    offer(*settings()->syncData, {"6.9"});
    settings()->checkForVersionUpdate();
    // A different version from the 6.9 just recorded, and forced, so the second post is the forced
    // notice, which carries its text under forceUpdateMsg instead of updateMsg.
    offer(*settings()->syncData, {"7.0", true, true});
    settings()->checkForVersionUpdate();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].userInfoValue("updateMsg").stringOr(), "msg");
    EXPECT_EQ(seen[0].userInfoValue("vers_url_new").stringOr(), "https://dl/app");
    ASSERT_TRUE(seen[0].objectAs<std::string>());
    EXPECT_EQ(*seen[0].objectAs<std::string>(), "https://dl/app");
    EXPECT_EQ(seen[1].userInfoValue("forceUpdateMsg").stringOr(), "msg");
    EXPECT_FALSE(seen[1].userInfoValue("updateMsg").hasValue());
}

// The reply brings no description, yet the alert, which a missing message would hold back, is
// posted. The change notification comes last, after both update notices.
TEST_F(SyncSettingsTest, HandledReplyRunsTheVersionRule) {
    synctest::PostedNames posted;
    handle(R"({"version":{"new_version":"6.9.0.0","new_version_remind":1,"new_version_url":"u"}})");
    EXPECT_TRUE(settings()->isNeedUpdateVersion);
    // The default message applies before the rule runs.
    EXPECT_EQ(posted.names(),
              (std::vector<std::string>{kZQCSettingUpdateNoticeNotification, kZQCUpdateNoticeNotification,
                                        kSyncSettiongsChangeNotification}));
}

} // namespace
