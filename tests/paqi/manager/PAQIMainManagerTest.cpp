/*
 * Checks how the main manager keeps the host's settings and what it does when a login or logout is
 * announced. Models travel through the notification center, and the effects are checked right
 * after the post, without running the loop. A login is then looked up in the places it may end in:
 * the host's recorded calls, the local list, the shared list and the silent login. Settings that
 * depend on the service need the loop to run first, and some tests reset the shared state midway
 * to choose an environment anew.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/manager/PAQIVersionCheck.h"
#include "paqi/model/PAQIDeviceLoginMap.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/AlertViewBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using paqitest::PassportTest;

using RecordingDelegate = paqitest::RecordingManagerDelegate;

// Registers a fresh recording delegate as the host before each test, so the calls counted are
// those the test itself caused.
class PAQIMainManagerTest : public PassportTest {
protected:
    void SetUp() override {
        PassportTest::SetUp();
        delegate_ = std::make_shared<RecordingDelegate>();
        PAQIMainManager::sharedManager()->setDelegate(delegate_);
    }
    void post(const char* name, const PAQITOLoginModel& model) {
        // The model is copied into a shared object, so a test may go on changing its own and post
        // it again.
        base::NotificationCenter::defaultCenter().post(name, std::make_shared<PAQITOLoginModel>(model));
    }
    static std::shared_ptr<PAQILoginShareService> share() { return PAQILoginShareService::sharedInstance(); }

    std::shared_ptr<RecordingDelegate> delegate_;
};

TEST_F(PAQIMainManagerTest, TemplateAndEnvironmentTakeTheirFirstValueAndFetchTheConfigurationOnce) {
    const auto& manager = PAQIMainManager::sharedManager();
    // The base fixture has already set "zq" and environment 1, so both calls here come second and
    // change nothing. They don't start another fetch either.
    manager->setTpl("other");
    manager->setEnvironmentType(2);
    time_.runUntilIdle();
    EXPECT_EQ(manager->tpl(), "zq");
    EXPECT_EQ(manager->environmentType(), 1);
    EXPECT_EQ(server_.requestsTo("/static/apppaqi/conf/config.txt").size(), 1u);
    EXPECT_TRUE(server_.requestsTo("/export/mobilesdk/update.txt").empty());

    // In the other order too: the fetch follows the second of the two.
    paqitest::resetPassportState();
    server_.clearRecords();
    PAQIMainManager::sharedManager()->setEnvironmentType(1);
    // Running the loop between the two setters shows that one of them alone starts no fetch.
    time_.runUntilIdle();
    EXPECT_TRUE(server_.requestsTo("/static/apppaqi/conf/config.txt").empty());
    PAQIMainManager::sharedManager()->setTpl("zq");
    time_.runUntilIdle();
    EXPECT_EQ(server_.requestsTo("/static/apppaqi/conf/config.txt").size(), 1u);
}

TEST_F(PAQIMainManagerTest, TestEnvironmentsAskForANewerLibrary) {
    struct Case {
        const char* service;
        bool newer;
    };
    // The parts are compared as numbers, from the left. 6.2 is older than 6.11.2 because 2 is less
    // than 11, although it would sort after it as text. 7 is newer without having a second part.
    const Case cases[] = {{"6.12", true}, {"7.0", true}, {"6.11", false}, {"6.2", false}, {"5.99", false}, {"7", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        EXPECT_EQ(PAQIVersionCheck::isNewer(c.service, "6.11.2"), c.newer);
    }
    auto settings = this->settings();
    settings->set("passportDevServer", server_.baseUrl());
    installSettings(settings);
    passport_->setLatestVersion("6.12");
    // The environment keeps its first value, so it can be set to 2 only after a reset. The server
    // address and the latest version are in place before that, because choosing the environment
    // starts the question.
    paqitest::resetPassportState();
    ui::AlertViewBase::resetForTesting();
    PAQIMainManager::sharedManager()->setEnvironmentType(2);
    ASSERT_TRUE(waitFor([] { return !ui::AlertViewBase::visible().empty(); }));
    EXPECT_EQ(ui::AlertViewBase::visible().front()->title(), "检测到Passport SDK新版本6.12");
    EXPECT_EQ(server_.requestsTo("/export/mobilesdk/update.txt").size(), 1u);
    // The alert is kept in a shared list and would otherwise still be visible to the next test.
    ui::AlertViewBase::resetForTesting();
}

TEST_F(PAQIMainManagerTest, LoginOptionsAndThePresetNumber) {
    const auto& manager = PAQIMainManager::sharedManager();
    const std::pair<PAQIQuickOption, const char*> words[] = {
        {QUICK_OPTION_SINA, "tsina"},
        {QUICK_OPTION_SINA_SSO, "tsina_sso"},
        {QUICK_OPTION_QQ, "tqq"},
        {QUICK_OPTION_QZONE, "qzone"},
        {QUICK_OPTION_QRCODE, "qr_app_login"},
        {QUICK_OPTION_DEVICE_TOKEN, "device_login"},
        {QUICK_OPTION_RENREN, "renren"},
        {QUICK_OPTION_VOICE_PRINT, "voice_login"},
        {QUICK_OPTION_WEIXIN_SSO, "tweixin_sso"},
    };
    for (const auto& [option, word] : words) {
        // Options add up, so each word is checked on a list emptied beforehand.
        manager->clearLoginOptions();
        manager->addLoginOption(option);
        EXPECT_EQ(manager->optionList(), std::vector<std::string>{word});
    }
    manager->clearLoginOptions();
    manager->addLoginOption(QUICK_OPTION_QZONE);
    manager->addLoginOption(QUICK_OPTION_WEIXIN_SSO);
    // 10 belongs to no option in the table and is left out of the list without disturbing the two
    // valid ones.
    manager->addLoginOption(10);
    EXPECT_EQ(manager->optionList(), (std::vector<std::string>{"qzone", "tweixin_sso"}));
    manager->clearLoginOptions();
    EXPECT_TRUE(manager->optionList().empty());
    struct Case {
        const char* number;
        bool kept;
    };
    // A number is accepted when it has 11 digits and begins with 1, blanks around it ignored. The
    // others fail by length, by first digit and by a trailing letter.
    const Case cases[] = {
        {" 13812345678 ", true}, {"1381234567", false}, {"23812345678", false}, {"13812345678x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        manager->setInputPlaceholderPhoneNumber(std::string(c.number));
        // The accepted number is returned with its blanks, exactly as given. A refused one also
        // clears what was kept before: the second row reads nothing, although the first had been
        // stored.
        EXPECT_EQ(manager->inputPlaceholderPhoneNumber(), c.kept ? std::optional<std::string>(c.number) : std::nullopt);
    }
}

TEST_F(PAQIMainManagerTest, RemoteConfigurationDecidesTheCacheAndTheSmsNumber) {
    const auto& manager = PAQIMainManager::sharedManager();
    // The sandbox's document said nothing: the settings' number stands.
    EXPECT_EQ(manager->fastRegSMSChannel(), paqitest::kSmsNumber);
    EXPECT_FALSE(manager->cacheEnabled());
    // Off and unknown differ: the stored status enables no cache, so it is off, but with no status
    // stored at all the cache counts as enabled.
    base::UserDefaults::standard().removeObject("paqi_cache_status");
    EXPECT_TRUE(manager->cacheEnabled());
    (void)base::UserDefaults::standard().setObject(
        "paqi_cache_status",
        base::Value(base::Dictionary::create({{"cache", base::Dictionary::create({{"enabled", true}})}})));
    EXPECT_TRUE(manager->cacheEnabled());
}

TEST_F(PAQIMainManagerTest, CompleteLoginsAreStoredSharedAndAnnounced) {
    addAccount("101", "ann");
    auto login = transferLogin("101");
    post(kLoginSucceedNotification, login);
    ASSERT_EQ(delegate_->calls.size(), 1u);
    EXPECT_EQ(delegate_->calls[0].what, "login");
    EXPECT_EQ(delegate_->calls[0].model->nxuss, login.nxuss);
    EXPECT_EQ(PAQIMainManager::sharedManager()->currentLoginModel()->uid, "101");
    EXPECT_EQ(PAQIMainManager::sharedManager()->localLoginModelList().size(), 1u);
    auto shared = share()->readAllSharedLoginModels();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->front().uid, "101");
    // The same login is also the one offered for silent login, which is kept apart from the shared
    // list.
    EXPECT_EQ(share()->readSilenceLoginModel()->uid, "101");

    // A login without its display name is neither stored nor announced.
    auto broken = transferLogin("101");
    // The different uid matters: had the login been stored, the local list would have two entries
    // instead of replacing the one for 101.
    broken.uid = "102";
    broken.displayname = "";
    post(kLoginSucceedNotification, broken);
    EXPECT_EQ(delegate_->calls.size(), 1u);
    EXPECT_EQ(PAQIMainManager::sharedManager()->localLoginModelList().size(), 1u);

    // No object: the host hears of it without a model.
    base::NotificationCenter::defaultCenter().post(kLoginSucceedNotification);
    ASSERT_EQ(delegate_->calls.size(), 2u);
    EXPECT_FALSE(delegate_->calls[1].model);
}

TEST_F(PAQIMainManagerTest, WithSharingOffALoginStaysLocal) {
    PAQIMainManager::sharedManager()->setLoginShareMode(0);
    addAccount("101", "ann");
    post(kLoginSucceedNotification, transferLogin("101"));
    // With sharing off there is no list at all, which is not the same as an empty one.
    EXPECT_EQ(PAQIMainManager::sharedManager()->sharedLoginModelList(), std::nullopt);
    EXPECT_EQ(PAQIMainManager::sharedManager()->currentLoginModel()->uid, "101");
    EXPECT_FALSE(share()->readAllSharedLoginModels());
}

TEST_F(PAQIMainManagerTest, LogoutOfACompleteLoginRemovesItAndHoldsSilentSharingOff) {
    addAccount("101", "ann");
    auto login = transferLogin("101");
    post(kLoginSucceedNotification, login);
    PAQIDeviceLoginMap::registerLoginModel(std::optional<std::string>("101"));
    auto incomplete = login;
    // A logout needs a complete model as well. Without the display name the host's last call is
    // still the login, and the current login stays.
    incomplete.displayname.reset();
    post(kLogOutNotification, incomplete);
    EXPECT_EQ(delegate_->calls.back().what, "login");
    EXPECT_TRUE(PAQIMainManager::sharedManager()->currentLoginModel());

    post(kLogOutNotification, login);
    EXPECT_EQ(delegate_->calls.back().what, "logout");
    EXPECT_FALSE(PAQIMainManager::sharedManager()->currentLoginModel());
    EXPECT_TRUE(PAQIMainManager::sharedManager()->localLoginModelList().empty());
    EXPECT_TRUE(share()->readAllSharedLoginModels()->empty());
    // The flag set by the logout is the one that silent sharing looks at, so the user isn't logged
    // in again from a shared login straight away.
    EXPECT_TRUE(base::UserDefaults::standard().boolean(PAQILoginShareService::kSelectShareModeKey));
}

TEST_F(PAQIMainManagerTest, SilentSharingResetsOncePerApplicationVersion) {
    auto& defaults = base::UserDefaults::standard();
    const auto& manager = PAQIMainManager::sharedManager();
    (void)defaults.setObject("paqi_select_share_model_on_key", true);
    manager->setSilentShareOnUpgrade(true);
    EXPECT_FALSE(defaults.boolean("paqi_select_share_model_on_key"));
    (void)defaults.setObject("paqi_select_share_model_on_key", true);
    // The first call left a marker for the running version, so the second leaves the flag alone.
    manager->setSilentShareOnUpgrade(true);
    EXPECT_TRUE(defaults.boolean("paqi_select_share_model_on_key"));
    // The next version resets it once more, and only its marker remains.
    PAQISettings::setApplication({"com.zequa.hd", "6.9.0", ""});
    manager->setSilentShareOnUpgrade(true);
    EXPECT_FALSE(defaults.boolean("paqi_select_share_model_on_key"));
    EXPECT_FALSE(defaults.object("PAQI_Run_Once_Each_Version_Key6.8.0.1").hasValue());
    EXPECT_TRUE(defaults.boolean("PAQI_Run_Once_Each_Version_Key6.9.0"));
}

} // namespace
