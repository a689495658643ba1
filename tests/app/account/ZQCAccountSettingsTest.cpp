#include "app/account/ZQCAccountSettings.h"

#include "app/settings/SettingsTestHome.h"
#include "support/NotificationRecorder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ZQCAccountSettingsTest : public ::testing::Test {
protected:
    static std::shared_ptr<UserAccountData> account(const char* uid, const char* ticket, const char* zqs) {
        auto login = std::make_shared<UserAccountData>();
        login->uID = uid;
        login->uName = std::string("user") + uid;
        login->NXUSS = ticket;
        login->uZqs = zqs;
        return login;
    }

    zqtest::SettingsTestHome home_;
    zqtest::NotificationRecorder posted_;
};

TEST_F(ZQCAccountSettingsTest, NobodyLoggedInAtFirst) {
    auto settings = ZQCAccountSettings::sharedSettings();
    EXPECT_FALSE(ZQCAccountSettings::checkLogin());
    EXPECT_TRUE(settings->userLoginList().empty());
    EXPECT_FALSE(settings->getUserUID());
    EXPECT_FALSE(settings->getUserNXUSS());
    EXPECT_FALSE(settings->getUserZQS());
}

TEST_F(ZQCAccountSettingsTest, LoggingInMakesTheAccountCurrentEverywhere) {
    auto settings = ZQCAccountSettings::sharedSettings();
    ASSERT_TRUE(settings->addUserLogin(account("1", "ticket-1", "zqs-1")));

    EXPECT_TRUE(ZQCAccountSettings::checkLogin());
    EXPECT_EQ(settings->getUserUID(), "1");
    EXPECT_EQ(settings->getUserNXUSS(), "ticket-1");
    EXPECT_EQ(settings->getUserZQS(), "zqs-1");
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kAccountInfoUpdateNotification), 1u);
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->currUserID, "1");
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->currZQS, "zqs-1");

    // A second login becomes current; the first stays in the list.
    ASSERT_TRUE(settings->addUserLogin(account("2", "ticket-2", "zqs-2")));
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kAccountInfoUpdateNotification), 2u);
    ASSERT_EQ(settings->userLoginList().size(), 2u);
    EXPECT_EQ(settings->userLoginList()[1]->uID, "1");
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->currUserID, "2");

    // The same account again changes nothing observers care about.
    ASSERT_TRUE(settings->addUserLogin(account("2", "ticket-2b", "zqs-2")));
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kAccountInfoUpdateNotification), 2u);
    EXPECT_EQ(settings->userLoginList().size(), 2u);

    // Everything survives a restart.
    zqtest::SettingsTestHome::restart();
    auto restarted = ZQCAccountSettings::sharedSettings();
    EXPECT_EQ(restarted->getUserUID(), "2");
    EXPECT_EQ(restarted->getUserNXUSS(), "ticket-2b");
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->currUserID, "2");
}

TEST_F(ZQCAccountSettingsTest, LoginWithoutUserIdIsRefused) {
    auto settings = ZQCAccountSettings::sharedSettings();
    EXPECT_FALSE(settings->addUserLogin(account("", "t", "z")));
    auto noId = std::make_shared<UserAccountData>();
    EXPECT_FALSE(settings->addUserLogin(noId));
    EXPECT_FALSE(ZQCAccountSettings::checkLogin());
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kAccountInfoUpdateNotification), 0u);
}

TEST_F(ZQCAccountSettingsTest, RemovingTheCurrentLoginMovesToTheNext) {
    auto settings = ZQCAccountSettings::sharedSettings();
    ASSERT_TRUE(settings->addUserLogin(account("1", "t1", "z1")));
    ASSERT_TRUE(settings->addUserLogin(account("2", "t2", "z2")));
    posted_.clear();

    EXPECT_FALSE(settings->removeUserLogin("9"));
    ASSERT_TRUE(settings->removeUserLogin("2"));
    EXPECT_EQ(settings->getUserUID(), "1");
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->currUserID, "1");
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kAccountInfoUpdateNotification), 1u);

    ASSERT_TRUE(settings->removeUserLogin("1"));
    EXPECT_FALSE(ZQCAccountSettings::checkLogin());
    EXPECT_FALSE(ZQCSyncSettings::getInstance()->appConfig->currUserID);
    EXPECT_FALSE(ZQCDBService::sharedInstance()->loadAppConfig()->currZQS);
}

TEST_F(ZQCAccountSettingsTest, InvalidTicketIsDroppedButTheAccountStays) {
    auto settings = ZQCAccountSettings::sharedSettings();
    ASSERT_TRUE(settings->addUserLogin(account("1", "ticket-1", "zqs-1")));
    settings->onNXUSSInvalid();
    EXPECT_FALSE(settings->getUserNXUSS());
    EXPECT_EQ(settings->getUserZQS(), "zqs-1");
    EXPECT_TRUE(ZQCAccountSettings::checkLogin());

    zqtest::SettingsTestHome::restart();
    EXPECT_FALSE(ZQCAccountSettings::sharedSettings()->getUserNXUSS());
}

TEST_F(ZQCAccountSettingsTest, EmptyTicketOrTokenReadsAsNothing) {
    auto settings = ZQCAccountSettings::sharedSettings();
    ASSERT_TRUE(settings->addUserLogin(account("1", "", "")));
    EXPECT_FALSE(settings->getUserNXUSS());
    EXPECT_FALSE(settings->getUserZQS());
}

TEST_F(ZQCAccountSettingsTest, VisitorModeChangesAreAnnounced) {
    auto settings = ZQCAccountSettings::sharedSettings();
    settings->setIsVisitorMode(false);
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kVisitorModeChangedNotification), 0u);

    settings->setIsVisitorMode(true);
    ASSERT_EQ(posted_.count(ZQCAccountSettings::kVisitorModeChangedNotification), 1u);
    const auto& info = posted_.posts().back().userInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get(ZQCAccountSettings::kVisitorModeChangedFromModeKey), base::Value(false));
    EXPECT_EQ(info->get(ZQCAccountSettings::kVisitorModeChangedEndModeKey), base::Value(true));
    EXPECT_TRUE(settings->isVisitorMode());
}

TEST_F(ZQCAccountSettingsTest, MembershipFlagIsKeptWithTheCurrentLogin) {
    auto settings = ZQCAccountSettings::sharedSettings();
    ASSERT_TRUE(settings->addUserLogin(account("1", "t", "z")));
    settings->setUserIsMemToLogin(std::nullopt);
    EXPECT_TRUE(ZQCDBService::sharedInstance()->userInfoOfLogin("1")->empty());
    settings->setUserIsMemToLogin("2");
    EXPECT_EQ(ZQCDBService::sharedInstance()->userInfoOfLogin("1")->get("isMem"), base::Value("2"));
}

TEST_F(ZQCAccountSettingsTest, ShowLoginAsksTheShell) {
    ZQCAccountSettings::sharedSettings()->showLogin();
    EXPECT_EQ(posted_.count(ZQCAccountSettings::kShowLoginNotification), 1u);
}

} // namespace
