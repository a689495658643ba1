/*
 * Drives the login plugin the way a page does: a test navigates to a paqi address, lets the run
 * loop settle and reads the answer script that the view ran in the page. Behind the plugin stand
 * the shared login store, the login manager with its delegate, and the fixture's passport service,
 * which decides whether a ticket is good. A command's answer and the login it starts are separate
 * results, so tests read the first from the script and wait for the second at the delegate. The
 * managers and the store are shared instances, so state that a test sets there outlives the
 * plugin.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/bridge/PAQIDefaultPlugin.h"
#include "paqi/bridge/PAQILoginPlugin.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/Json.h"
#include "platform/base/Url.h"

#include "support/NotificationRecorder.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportPageTest;

class PAQILoginPluginTest : public PassportPageTest {
protected:
    void SetUp() override {
        PassportPageTest::SetUp();
        plugin_ = PAQILoginPlugin::create();
        view_->addPlugin(plugin_);
        loginDelegate_ = std::make_shared<paqitest::RecordingLoginDelegate>();
        PAQILoginManager::sharedManager()->setLoginDelegate(loginDelegate_);
        // The bridge takes commands only from a passport page, so one has to be showing before a
        // test sends anything.
        showPage(pageUrl("/passport/login"));
    }
    static std::shared_ptr<PAQILoginShareService> share() { return PAQILoginShareService::sharedInstance(); }
    // Sends one command from the page and gives back the answer script.
    std::string send(const std::string& command, const std::string& params = "{}", const std::string& id = "1") {
        // Counting first tells a new answer from an older one: if the command adds no script, the
        // result is an empty string and not the previous command's answer.
        const size_t before = scripts("window.paqi_bridge.callback").size();
        // The parameters are JSON and may hold quotes, spaces and markup, so they are escaped to
        // keep the address in one piece; the view decodes the address before it splits the
        // command.
        navigate("paqi://" + command + "/" + base::Url::percentEncode(params) + "/" + id);
        // Plugins answer on a later turn of the run loop, so the scripts must not be read before
        // it has settled.
        settle();
        auto answers = scripts("window.paqi_bridge.callback");
        return answers.size() > before ? answers.back() : std::string();
    }
    // The JSON object an answer script carries.
    static std::shared_ptr<base::Dictionary> answerOf(const std::string& script) {
        // The object lies between the first ", " and the closing bracket. For f(1, {}) the size is
        // 8 and start is 3, so two characters are taken from position 5, which gives {}.
        size_t start = script.find(", ");
        if (start == std::string::npos)
            return nullptr;
        return zqtest::jsonDictionary(script.substr(start + 2, script.size() - start - 3));
    }
    // A login another application of the maker shared.
    PAQITOLoginModel shareFromAnotherApplication(const std::string& uid) {
        addAccount(uid, "user" + uid);
        auto model = transferLogin(uid);
        // Marks the login as coming from elsewhere; logins made in this application carry "zequa".
        model.app = "other";
        EXPECT_TRUE(share()->addSharedLoginModel(model));
        return model;
    }

    std::shared_ptr<PAQILoginPlugin> plugin_;
    std::shared_ptr<paqitest::RecordingLoginDelegate> loginDelegate_;
};

TEST_F(PAQILoginPluginTest, SharedLoginsReachThePageWithoutTheirTickets) {
    // Seven logins go into the store, and the page must get exactly kSharedLoginsShown of them, so
    // this test also needs that constant to stay at seven or below.
    std::vector<PAQITOLoginModel> shared;
    for (int i = 0; i < 7; ++i)
        shared.push_back(shareFromAnotherApplication(std::to_string(9100 + i)));
    auto answer = answerOf(send("getAccountsInfo", "{}", "7"));
    ASSERT_TRUE(answer);
    // The list travels as JSON text inside the answer's "result" string, so it has to be parsed a
    // second time.
    auto list = zqtest::jsonArray(answer->get("result").stringOr());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), PAQILoginPlugin::kSharedLoginsShown);
    for (const auto& entry : *list) {
        auto fields = entry.dictionary();
        ASSERT_TRUE(fields);
        EXPECT_FALSE(fields->get("uid").stringOr().empty());
        for (const char* secret : {"nxuss", "ptoken", "stoken", "ubi"})
            EXPECT_FALSE(fields->contains(secret)) << secret;
    }
    const std::string script = scripts("window.paqi_bridge.callback").back();
    // Searching the raw script also catches a ticket that went out under a key not named above.
    for (const auto& model : shared)
        EXPECT_EQ(script.find(*model.nxuss), std::string::npos);
}

TEST_F(PAQILoginPluginTest, APickedSharedLoginIsTakenFromTheStoreByItsUid) {
    auto model = shareFromAnotherApplication("9200");
    // The recorder has to exist before the command is sent, or it could miss the post.
    zqtest::NotificationRecorder posts({kLoginSucceedNotification});
    // The page's own ticket is ignored; the stored one logs in.
    auto script = send("loginWithExistedAccount", R"({"uid": "9200", "nxuss": "forged"})");
    EXPECT_NE(script.find("callbackSuccess(1"), std::string::npos);
    ASSERT_TRUE(waitFor([&] { return !loginDelegate_->logins.empty(); }));
    EXPECT_EQ(posts.count(kLoginSucceedNotification), 1u);
    auto current = share()->readCurrentLoginModel();
    ASSERT_TRUE(current);
    // The stored ticket became the current one, which shows that the forged one from the page had
    // no effect.
    EXPECT_EQ(current->nxuss, model.nxuss);

    // A uid that is not in the store and a missing uid both answer with an error.
    EXPECT_NE(send("loginWithExistedAccount", R"({"uid": "404"})").find("callbackError(1"), std::string::npos);
    EXPECT_NE(send("loginWithExistedAccount", "{}").find("callbackError(1"), std::string::npos);
}

TEST_F(PAQILoginPluginTest, AStoredLoginWhoseTicketTheServiceRefusesIsNoLogin) {
    addAccount("9300", "sam");
    auto model = transferLogin("9300");
    // Replaced before the model is stored, so the account exists but the stored ticket is unknown
    // to the service.
    model.nxuss = "expired";
    model.app = "other";
    ASSERT_TRUE(share()->addSharedLoginModel(model));
    send("loginWithExistedAccount", R"({"uid": "9300"})");
    ASSERT_TRUE(waitFor([&] { return loginDelegate_->count() > 0; }));
    EXPECT_TRUE(loginDelegate_->logins.empty());
    EXPECT_EQ(loginDelegate_->failures[0].domain(), "登录信息校验失败");
    EXPECT_FALSE(share()->readCurrentLoginModel());
}

TEST_F(PAQILoginPluginTest, ThePagesLoginResultIsCheckedBeforeItCounts) {
    addAccount("9400", "tia");
    const std::string ticket = passport_->issueTicket("9400");
    // Wraps the fields in the client document and puts that XML into a JSON string, so the writer
    // takes care of any escaping.
    auto result = [](const std::string& res) {
        return base::Json::write(base::Value(base::Dictionary::create(
                                     {{"result", "<client><data><res>" + res + "</res></data></client>"}})))
            .value_or("{}");
    };
    // The uid and the name are right and only the ticket is wrong, so the refusal must come from
    // asking the service.
    send("loginSucceed", result("<uid>9400</uid><nxuss>forged</nxuss><displayname>tia</displayname>"));
    ASSERT_TRUE(waitFor([&] { return loginDelegate_->count() > 0; }));
    EXPECT_TRUE(loginDelegate_->logins.empty());
    // Without a display name nothing is even asked.
    send("loginSucceed", result("<uid>9400</uid><nxuss>" + ticket + "</nxuss>"));
    settle();
    // The count takes in failures as well as logins; it stays at the one failure from the forged
    // ticket.
    EXPECT_EQ(loginDelegate_->count(), 1u);
    auto script = send("loginSucceed", result("<uid>9400</uid><nxuss>" + ticket +
                                              "</nxuss><displayname>tia</displayname><ptoken>P</ptoken>"));
    EXPECT_NE(script.find("callbackSuccess(1, {})"), std::string::npos);
    // The page already has its empty success answer, but the login counts only once the delegate
    // has heard of it.
    ASSERT_TRUE(waitFor([&] { return !loginDelegate_->logins.empty(); }));
    EXPECT_EQ(loginDelegate_->logins[0].uid, "9400");
    EXPECT_EQ(loginDelegate_->logins[0].app, "zequa");
    EXPECT_EQ(share()->readCurrentLoginModel()->uid, "9400");
}

TEST_F(PAQILoginPluginTest, OptionsNumberAndTheNativeScreen) {
    const auto& manager = PAQIMainManager::sharedManager();
    // The manager is shared, so options left by earlier code would spoil the count of two.
    manager->clearLoginOptions();
    manager->addLoginOption(0);
    manager->addLoginOption(1);
    auto options = zqtest::jsonArray(answerOf(send("getFastLoginOptionList"))->get("result").stringOr());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->count(), 2u);

    // Without a preset number the answer is an empty object, not an error. The shared manager must
    // hold no number yet at this point.
    EXPECT_EQ(answerOf(send("get_preset_phone_number"))->count(), 0u);
    manager->setInputPlaceholderPhoneNumber(std::string("13800000000"));
    EXPECT_EQ(answerOf(send("get_preset_phone_number"))->get("result").stringOr(), "13800000000");

    // No native screen set: the page hears an error, nothing aborts.
    EXPECT_NE(send("action_share_accounts_view_btn_clicked").find("callbackError"), std::string::npos);
    int switched = 0;
    PAQILoginManager::sharedManager()->setSwitchToNativeInterfaceForLoginBlock([&switched] { ++switched; });
    EXPECT_NE(send("action_share_accounts_view_btn_clicked").find("callbackSuccess"), std::string::npos);
    EXPECT_EQ(switched, 1);
    // The block refers to a local counter, so it must not stay in the shared manager after this
    // test returns.
    PAQILoginManager::sharedManager()->setSwitchToNativeInterfaceForLoginBlock(nullptr);
}

TEST_F(PAQILoginPluginTest, RemovingASharedLogin) {
    shareFromAnotherApplication("9500");
    shareFromAnotherApplication("9501");
    EXPECT_NE(send("action_remove_share_account", R"({"uid": "9500"})").find("callbackSuccess"), std::string::npos);
    // Only the login with the named uid goes; the other one stays in the store.
    auto left = share()->readSharedLoginModels();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].uid, "9501");
    EXPECT_NE(send("action_remove_share_account", "{}").find("callbackError"), std::string::npos);
}

TEST_F(PAQILoginPluginTest, TheDispatchTable) {
    struct Case {
        const char* command;
        bool offered;
    };
    // Names are matched with their exact case, and neither an empty name nor an unlisted one is
    // offered.
    const Case cases[] = {
        {"getAccountsInfo", true},
        {"loginSucceed", true},
        {"loginWithExistedAccount", true},
        {"getFastLoginOptionList", true},
        {"get_preset_phone_number", true},
        {"action_share_accounts_view_btn_clicked", true},
        {"action_remove_share_account", true},
        {"getaccountsinfo", false},
        {"", false},
        {"action_social_weixin_sso", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(plugin_->offers(c.command), c.offered);
    }
    // Equals the number of offered rows above, so a command added to the plugin needs a row and a
    // new count here.
    EXPECT_EQ(PAQILoginPlugin::commandTable().size(), 7u);
    // The default plugin offers nothing and answers "no such method".
    auto fallback = PAQIDefaultPlugin::create();
    EXPECT_FALSE(fallback->offers("getAccountsInfo"));
    // The plugin needs a view, as its answer is a script run in that view's page.
    view_->addPlugin(fallback);
    auto command = PAQIInvokeCommand::parse("anything/{}/5");
    // Invoked directly, because the view hands a command only to plugins that offer it and this
    // one offers none.
    fallback->invoke(*command);
    settle();
    EXPECT_NE(scripts("window.paqi_bridge.callback").back().find("callbackError(5"), std::string::npos);
}

} // namespace
