/*
 * Checks what the settings holder loads when it is built and what it passes on to the database and
 * the helper services. The loading tests first write records through the store helpers or the
 * database and then call getInstance(), because the holder reads storage as it starts. Tables with
 * several launches call SettingsTestHome::restart() between rows. The remaining tests work on a
 * running holder: its capped times, the channel id, the dismiss callback and the sampling period,
 * which is measured with the test clock.
 */
#include "app/settings/ZQCSyncSettings.h"
#include "app/utils/ZQCMainBundle.h"

#include "app/settings/SettingsTestHome.h"
#include "mxp/core/storage/MXPStorage.h"
#include "platform/base/ClassInfo.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using zqtest::kTestPortraitServer;

class ZQCSyncSettingsTest : public ::testing::Test {
protected:
    // Writes the record under the namespace and key the holder loads from. An ASSERT_ failing in
    // here ends only this helper, not the test that called it.
    static void storeSyncData(const std::shared_ptr<SyncData>& record) {
        base::ClassRegistry::add<SyncData>();
        MXPStorage storage(ZQCSyncSettings::kSyncStorageNameSpace, kMXPStorageTypeSqlite);
        ASSERT_TRUE(storage.saveCodingObject(base::Value(record), ZQCSyncSettings::kSyncStorageKey).ok());
    }

    // The version stamp travels in the notice settings as versionStr; std::nullopt stores them
    // without one.
    static void storeVersionStamp(std::optional<std::string> stamp) {
        NoticeConfig notice;
        notice.versionStr = std::move(stamp);
        ZQCDBService::sharedInstance()->saveNoticeConfig(notice);
    }

    // A missing id or token makes an incomplete login, which the search for a current user must
    // pass over.
    static std::shared_ptr<UserAccountData> login(std::optional<std::string> uid, std::optional<std::string> zqs) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = std::move(uid);
        account->uZqs = std::move(zqs);
        return account;
    }

    // Built before SetUp() and destroyed after TearDown(), so each test has a home of its own for
    // its whole run.
    zqtest::SettingsTestHome home_;
};

TEST_F(ZQCSyncSettingsTest, FirstLaunchLoadsDefaults) {
    const auto& settings = ZQCSyncSettings::getInstance();
    std::string prefix = std::string(kTestPortraitServer) + "/sys/portrait/item/";
    EXPECT_EQ(settings->syncData->userBigPhotoHost, prefix);
    EXPECT_EQ(settings->syncData->userSmallPhotoHost, prefix);
    EXPECT_EQ(settings->syncData->continuousFailCount, "3");
    EXPECT_EQ(settings->client_id, "0");
    EXPECT_EQ(ZQCDBService::sharedInstance()->loadClientId(), "0");
    ASSERT_TRUE(settings->configInfo->frsStyleMap);
    EXPECT_TRUE(settings->configInfo->frsStyleMap->empty());
    EXPECT_EQ(settings->configInfo->showPicOptSwitch, 2);
    EXPECT_EQ(settings->appConfig->noticeType, 2);
    EXPECT_EQ(settings->noticeConfig->noticeOnStatus, 2);
    EXPECT_FALSE(settings->isNeedUpdateVersion);
    EXPECT_FALSE(ZQCPerformanceHelper::sharedInstance()->isSmallFlow());
    EXPECT_EQ(ZQCPerformanceHelper::sharedInstance()->smallFolowTime(), 86400) << "a day until the server says otherwise";
    EXPECT_FALSE(ZQCCDNIPDirectConnect::sharedInstance()->protraitCdnSwitch());
}

TEST_F(ZQCSyncSettingsTest, StoredSwitchesReplaceTheDefaultsAndReachTheirServices) {
    auto stored = std::make_shared<SyncData>();
    stored->userBigPhotoHost = "https://big.test/";
    stored->smallFlowSwitch = true;
    stored->smallFlowTime = 600;
    stored->cdnPortraitSwitch = true;
    stored->keepAliveWifi = true;
    // Emptied so that a restored record can be told from a first launch, where the count is "3".
    stored->continuousFailCount.reset();
    storeSyncData(stored);

    const auto& settings = ZQCSyncSettings::getInstance();
    EXPECT_TRUE(settings->syncData->keepAliveWifi);
    EXPECT_EQ(settings->syncData->userBigPhotoHost, "https://big.test/");
    // The small host was not set in the record, so it still gets the portrait server's default.
    EXPECT_EQ(settings->syncData->userSmallPhotoHost, std::string(kTestPortraitServer) + "/sys/portrait/item/");
    // A restored record keeps what was archived, not the first-launch values.
    EXPECT_FALSE(settings->syncData->continuousFailCount);
    EXPECT_EQ(ZQCPerformanceHelper::sharedInstance()->smallFolowTime(), 600);
    EXPECT_TRUE(ZQCPerformanceHelper::sharedInstance()->isSmallFlow());
    EXPECT_TRUE(ZQCCDNIPDirectConnect::sharedInstance()->protraitCdnSwitch());
}

TEST_F(ZQCSyncSettingsTest, ClientIdSurvivesOnlyWhileTheVersionStampMatches) {
    struct Case {
        const char* name;
        std::optional<std::string> stamp;
        std::optional<std::string> expected;
    };
    const Case kCases[] = {
        {"no stamp", std::nullopt, "0"},
        {"empty stamp", "", "0"},
        {"older version", "6.7.0.0", "0"},
        {"this version", kZQCAppVersion, "client-42"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The id is settled when the holder is built, so each row needs a launch of its own, with
        // stamp and id stored before getInstance().
        zqtest::SettingsTestHome::restart();
        storeVersionStamp(c.stamp);
        ZQCDBService::sharedInstance()->saveClientId("client-42");

        const auto& settings = ZQCSyncSettings::getInstance();
        EXPECT_EQ(settings->client_id, c.expected);
        EXPECT_EQ(ZQCDBService::sharedInstance()->loadClientId(), c.expected);
    }
}

TEST_F(ZQCSyncSettingsTest, MissingCurrentUserTakesTheFirstLoginWithIdAndToken) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<UserAccountData>> logins;
        std::optional<std::string> storedUser;
        std::optional<std::string> expectedUser;
        std::optional<std::string> expectedZqs;
    };
    // In the third row login 1 has no token, so the search goes on to login 2 and stops there;
    // login 3 is complete too but comes later. A stored user, "9", is kept even though no login
    // has that id, and then no token is filled in.
    const Case kCases[] = {
        {"no logins", {}, std::nullopt, std::nullopt, std::nullopt},
        {"current user kept", {login("1", "z1")}, "9", "9", std::nullopt},
        {"first complete login",
         {login("1", std::nullopt), login("2", "z2"), login("3", "z3")},
         std::nullopt,
         "2",
         "z2"},
        {"no complete login",
         {login("1", std::nullopt), login("2", std::nullopt)},
         std::nullopt,
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        zqtest::SettingsTestHome::restart();
        auto database = ZQCDBService::sharedInstance();
        ASSERT_TRUE(database->saveUserLoginData(c.logins).ok());
        AppConfigData stored;
        stored.currUserID = c.storedUser;
        database->saveAppConfig(stored);

        const auto& settings = ZQCSyncSettings::getInstance();
        EXPECT_EQ(settings->appConfig->currUserID, c.expectedUser);
        EXPECT_EQ(settings->appConfig->currZQS, c.expectedZqs);
        // The repair is stored too.
        auto reloaded = database->loadAppConfig();
        EXPECT_EQ(reloaded->currUserID, c.expectedUser);
        EXPECT_EQ(reloaded->currZQS, c.expectedZqs);
    }
}

TEST_F(ZQCSyncSettingsTest, ResponseTimesAreCapped) {
    struct Case {
        const char* name;
        std::optional<std::string> given;
        std::optional<std::string> kept;
    };
    // The fraction counts in the comparison: 30000.5 is over the cap. A capped value is written
    // anew with six decimals, while text at or below the cap, or text that is no number, is kept
    // as given.
    const Case kCases[] = {
        {"above the cap", "45000", "30000.000000"}, {"fraction above the cap", "30000.5", "30000.000000"},
        {"at the cap", "30000", "30000"},           {"below the cap", "1200", "1200"},
        {"not a number", "slow", "slow"},           {"nothing", std::nullopt, std::nullopt},
    };
    const auto& settings = ZQCSyncSettings::getInstance();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        settings->setFrsRspTime(c.given);
        settings->setPbRspTime(c.given);
        EXPECT_EQ(settings->frsRspTime(), c.kept);
        EXPECT_EQ(settings->pbRspTime(), c.kept);
    }
}

TEST_F(ZQCSyncSettingsTest, ChannelIdComesFromTheResourceWithoutLineBreaks) {
    const auto& settings = ZQCSyncSettings::getInstance();
    // A missing resource gives no id and is not remembered, so the same holder finds the file
    // written below.
    EXPECT_FALSE(settings->getChannelID());

    auto resources = home_.root() / "bundle";
    ASSERT_TRUE(base::FileManager::createDirectory(resources).ok());
    ZQCMainBundle::setFolder(resources);
    ASSERT_TRUE(
        base::FileManager::writeFileAtomically(resources / "sourceid.dat", std::string_view("store\n01\n")).ok());
    // Both line breaks are dropped, the inner one as well as the one at the end.
    EXPECT_EQ(settings->getChannelID(), "store01");

    // Read once, then kept.
    ASSERT_TRUE(base::FileManager::writeFileAtomically(resources / "sourceid.dat", std::string_view("other")).ok());
    EXPECT_EQ(settings->getChannelID(), "store01");
    ZQCMainBundle::resetForTesting();
}

TEST_F(ZQCSyncSettingsTest, DismissBlockIsSetByItsGetterAndClearedByThePlainOne) {
    bool called = false;
    ZQCSyncSettings::getInstanceAndOnDismiss([&](bool) { called = true; });
    // Passing null returns the holder with the earlier callback still in place; the plain
    // getInstance() takes it away without calling it.
    ASSERT_TRUE(ZQCSyncSettings::getInstanceAndOnDismiss(nullptr)->dismiss);
    EXPECT_EQ(ZQCSyncSettings::getInstanceAndOnDismiss(nullptr), ZQCSyncSettings::getInstance());
    EXPECT_FALSE(ZQCSyncSettings::getInstance()->dismiss);
    EXPECT_FALSE(called);
}

TEST_F(ZQCSyncSettingsTest, SamplingPeriodLastsAtLeastTheSamplingTime) {
    auto helper = ZQCPerformanceHelper::sharedInstance();
    auto cache = MXPCache::sharedCache();
    auto settings = ZQCSyncSettings::getInstance();
    auto data = std::make_shared<SyncData>();
    data->smallFlowSwitch = true;
    data->smallFlowTime = 100;

    // The first call with the switch on starts the period at the current time.
    settings->setPerformanceSmallFlow(data);
    double started = cache->objectForKey(ZQCPerformanceHelper::kSmallFlowStartKey).doubleValue();
    EXPECT_EQ(started, base::Clock::current().unixTime());

    // 50 seconds in, less than the sampling time of 100, so the start stays.
    home_.clock().advance(50);
    settings->setPerformanceSmallFlow(data);
    EXPECT_EQ(cache->objectForKey(ZQCPerformanceHelper::kSmallFlowStartKey).doubleValue(), started);

    // 50 + 60 = 110 seconds have passed, more than 100, so a new period starts now.
    home_.clock().advance(60);
    settings->setPerformanceSmallFlow(data);
    EXPECT_EQ(cache->objectForKey(ZQCPerformanceHelper::kSmallFlowStartKey).doubleValue(), started + 110);

    // A time of 0 is ignored; switching off ends the period, so the next
    // switch on starts a new one at once.
    data->smallFlowTime = 0;
    data->smallFlowSwitch = false;
    settings->setPerformanceSmallFlow(data);
    EXPECT_EQ(helper->smallFolowTime(), 100);
    EXPECT_FALSE(helper->isSmallFlow());
    EXPECT_FALSE(cache->objectForKeyOnlyInMemory(ZQCPerformanceHelper::kSmallFlowStartKey).hasValue());

    // Only 10 seconds after the last start, well inside 100. The start still moves, to 110 + 10 =
    // 120, because switching off had removed the old one.
    home_.clock().advance(10);
    data->smallFlowSwitch = true;
    settings->setPerformanceSmallFlow(data);
    EXPECT_TRUE(helper->isSmallFlow());
    EXPECT_EQ(cache->objectForKey(ZQCPerformanceHelper::kSmallFlowStartKey).doubleValue(), started + 120);
    settings->setPerformanceSmallFlow(nullptr);
}

} // namespace
