/*
 * Follows single logins and account calls from their arguments to the form the server recorded and
 * on to what they leave behind: the current login, device tokens, the record for a silent relogin,
 * and notifications. The login service comes from the main manager, and its results are read back
 * through PAQILoginShareService and the sandbox's own view of its accounts. Since this state
 * outlives a call, order matters within a case: a stored device token turns registration into a
 * login, and a relogin needs a record saved first.
 */
#include "paqi/support/PassportFixture.h"

#include "peer/ForumApi.h"
#include "peer/passport/PassportCrypto.h"

#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/device/KeychainAssistant.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQIDeviceLoginMap.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/service/PAQILoginService.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportTest;

using paqitest::Answers;

class PAQILoginServiceLoginsTest : public PassportTest {
protected:
    static std::shared_ptr<PAQILoginService> service() { return PAQIMainManager::sharedManager()->loginService(); }
    static std::shared_ptr<PAQILoginShareService> share() { return PAQILoginShareService::sharedInstance(); }
    // Counts completions and errors together, so a case still has to check which list grew.
    bool wait(const Answers& answers, size_t count = 1) {
        return waitFor([&answers, count] { return answers.count() >= count; });
    }
    // The private half of the login key pair; only with it can a case open what the service
    // enciphered with the login certificate.
    std::string loginKey() const {
        auto bytes = base::FileManager::readFile(peer::ForumApi::bundledFixtureFolder() + "/" +
                                                 peer::PassportService::kLoginKeyFixture);
        return std::string(bytes.value().begin(), bytes.value().end());
    }
    // The record a name-and-password login leaves for a silent relogin.
    void saveActionRecord(const std::string& uid, const std::string& account, const std::string& password,
                          const std::string& accountType = "2") {
        // The password is enciphered backwards, so pw goes in as wp. The server must undo both
        // steps to compare it with the account's password.
        auto cipher = PAQIEncryptionHelper::sharedInstance()->encryptStringCert(
            std::string(password.rbegin(), password.rend()), passport_->actionCertificateBase64());
        // A failed ASSERT leaves only this helper, which is why it returns void; the case that
        // called it goes on.
        ASSERT_TRUE(cipher && !cipher->empty());
        // accounttype picks isphone when the record is replayed: 2 is sent as 0, 3 as 1.
        ASSERT_TRUE(share()->saveLoginActionInfo(base::Dictionary::create({{"uid", uid},
                                                                           {"account", account},
                                                                           {"accounttype", accountType},
                                                                           {"password", *cipher},
                                                                           {"ubi", "UBI-" + uid}})));
    }
};

TEST_F(PAQILoginServiceLoginsTest, DeviceRegistersOnceThenLogsInByItsToken) {
    // No token is stored yet, so this call registers the device.
    Answers first;
    service()->loginWithDeviceId(first.completion(), first.error());
    ASSERT_TRUE(wait(first));
    ASSERT_EQ(first.completions.size(), 1u) << first.firstError();
    const std::string token = first.completions[0]->get("device_token").stringOr();
    // One token in three places: the server's record, the share service and the keychain.
    EXPECT_EQ(passport_->deviceToken("IMEI-0001"), token);
    EXPECT_EQ(share()->readDeviceToken(), token);
    EXPECT_EQ(KeychainAssistant::readDeviceToken(), token);
    auto current = share()->readCurrentLoginModel();
    ASSERT_TRUE(current);
    EXPECT_TRUE(PAQIDeviceLoginMap::modelFromDeviceLogin(current->uid));
    EXPECT_EQ(lastValue("/tarnid/device/reg", "package_sign"), paqitest::kPackageSign);

    Answers second;
    service()->loginWithDeviceId(second.completion(), second.error());
    ASSERT_TRUE(wait(second));
    EXPECT_EQ(second.completions.size(), 1u);
    // The second call found the stored token: one login is added and the registrations stay at
    // one.
    EXPECT_EQ(server_.requestsTo("/tarnid/device/login").size(), 1u);
    EXPECT_EQ(server_.requestsTo("/tarnid/device/reg").size(), 1u);
}

TEST_F(PAQILoginServiceLoginsTest, DeviceTokenAnswersThatAreNoLogin) {
    struct Case {
        const char* name;
        const char* body;
        int64_t errorCode;
        bool tokenKept;
    };
    // These answers carry error_code, not errno, and its mere presence means a refusal, so 0 is
    // one too. Of the four only 102 discards the token. 404 and 500 are set on the client's side,
    // since these bodies hold no code.
    const Case cases[] = {
        {"token no longer valid", R"({"error_code": 102, "error_msg": "x"})", 102, false},
        {"zero is still a refusal here", R"({"error_code": 0})", 0, true},
        {"a body that does not parse", "<html>", 404, true},
        {"a login without its ticket", R"({"uid": "1", "displayname": "d"})", 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored anew in each round: the round with 102 wipes it, and without a token the call
        // would register and never reach the scripted login reply.
        share()->saveDeviceToken("DEVICE-old");
        server_.script("/tarnid/device/login", peer::ScriptedReply::reply(peer::Response::json(c.body)));
        Answers answers;
        service()->loginWithDeviceId(answers.completion(), answers.error());
        ASSERT_TRUE(wait(answers));
        ASSERT_EQ(answers.errors.size(), 1u);
        EXPECT_EQ(answers.errors[0]->get("error_code").int64Value(), c.errorCode);
        EXPECT_EQ(share()->readDeviceToken(), c.tokenKept ? "DEVICE-old" : "");
        EXPECT_FALSE(share()->readCurrentLoginModel());
    }
}

TEST_F(PAQILoginServiceLoginsTest, RefusedRegistrationIsForcedOnlyWhenTheHostAsks) {
    passport_->refuseDeviceRegistrations(true);
    Answers refused;
    service()->loginWithDeviceId(refused.completion(), refused.error());
    ASSERT_TRUE(wait(refused));
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0]->get("error_code").int64Value(), 104);
    EXPECT_TRUE(server_.requestsTo("/tarnid/device/forcereg").empty());

    // Without this flag the 104 above went to the caller; with it the device ends up registered
    // through forcereg.
    PAQIMainManager::sharedManager()->setDeviceIdLoginForceReg(true);
    Answers forced;
    service()->loginWithDeviceId(forced.completion(), forced.error());
    ASSERT_TRUE(wait(forced));
    EXPECT_EQ(forced.completions.size(), 1u);
    EXPECT_EQ(server_.requestsTo("/tarnid/device/forcereg").size(), 1u);
    // The plain registration sends package_sign, the forced one does not.
    EXPECT_FALSE(lastValue("/tarnid/device/forcereg", "package_sign"));
    EXPECT_TRUE(share()->readDeviceToken());
}

TEST_F(PAQILoginServiceLoginsTest, OlderTokenSlotCountsOnlyWhenEnabled) {
    KeychainAssistant::writeDeviceToken(std::string("DEVICE-older"));
    Answers answers;
    service()->loginWithDeviceId(answers.completion(), answers.error());
    ASSERT_TRUE(wait(answers));
    // With the switch off the slot is ignored, so no login by token is tried.
    EXPECT_TRUE(server_.requestsTo("/tarnid/device/login").empty());
    PAQIMainManager::sharedManager()->setOldDeviceTokenEnabled(true);
    // A registration writes its own token into this slot, as the first case shows, so the older
    // one has to be put back.
    KeychainAssistant::writeDeviceToken(std::string("DEVICE-older"));
    Answers older;
    service()->loginWithDeviceId(older.completion(), older.error());
    ASSERT_TRUE(wait(older));
    EXPECT_EQ(lastValue("/tarnid/device/login", "device_token"), "DEVICE-older");
}

TEST_F(PAQILoginServiceLoginsTest, QrCodeLoginsCarryTheSessionFieldsTheModelHas) {
    auto model = loggedIn("1500");
    // A field the model lacks is left out of the form, not sent empty.
    model.stoken.reset();
    Answers answers;
    service()->loginFromAppToPCwithLoginModel(model, std::string("cmd-1"), std::string("sign-1"), answers.completion(),
                                              answers.error());
    ASSERT_TRUE(wait(answers));
    ASSERT_EQ(answers.completions.size(), 1u);
    auto form = lastForm("/v2/paqi/qrlogin");
    EXPECT_EQ(form.size(), 7u); // six values and the signature
    EXPECT_FALSE(lastValue("/v2/paqi/qrlogin", "stoken"));
    EXPECT_EQ(lastValue("/v2/paqi/qrlogin", "sign"), "sign-1");
    Answers confirm;
    // A missing cmd does not stop the confirmation: it returns true and is sent.
    EXPECT_TRUE(service()->confirmLoginWithAppToPCWithCmd(std::nullopt, std::string("s"), confirm.completion(),
                                                          confirm.error()));
    ASSERT_TRUE(wait(confirm));
    EXPECT_EQ(server_.requestsTo("/v2/paqi/qrlogin").back().target, "/v2/paqi/qrlogin?lp=pc");
}

TEST_F(PAQILoginServiceLoginsTest, DynamicPasswordLoginEndToEnd) {
    addAccount("1600", "", "secret", "+8613800000000");
    zqtest::NotificationRecorder posts({kLoginSucceedNotification, kLoginFailNotification});
    EXPECT_FALSE(service()->loginGetDypassWithPhoneNumber(std::nullopt, nullptr, nullptr));
    Answers sent;
    EXPECT_TRUE(
        service()->loginGetDypassWithPhoneNumber(std::string("+8613800000000"), sent.completion(), sent.error()));
    ASSERT_TRUE(wait(sent));
    ASSERT_EQ(sent.completions.size(), 1u);
    // The number is encoded twice: + becomes %2B by itself, and the form encoding then turns its %
    // into %25, which gives %252B.
    EXPECT_NE(server_.requestsTo("/v2/paqi/getdpass").back().body.find("username=%252B8613800000000"),
              std::string::npos);
    auto code = passport_->dynamicPassword("+8613800000000");
    ASSERT_TRUE(code);

    Answers wrong;
    ASSERT_TRUE(service()->loginWithDypass(std::string("000000"), std::string("+8613800000000"), wrong.completion(),
                                           wrong.error()));
    ASSERT_TRUE(wait(wrong));
    ASSERT_EQ(wrong.errors.size(), 1u);
    EXPECT_EQ(wrong.errors[0]->get("errno").int64Value(), 3);
    // The deciphered part reaches the caller.
    EXPECT_TRUE(wrong.errors[0]->get("sdk").isDictionary());

    Answers login;
    ASSERT_TRUE(service()->loginWithDypass(code, std::string("+8613800000000"), login.completion(), login.error()));
    ASSERT_TRUE(wait(login));
    ASSERT_EQ(login.completions.size(), 1u);
    EXPECT_EQ(login.completions[0]->get("uid").stringOr(), "1600");
    // The service read the credentials from the enciphered pieces, with the
    // key the answer came back under.
    auto credentials = base::Json::parse(*passport_->lastCredentials());
    // The key travels inside the credentials so that the answer can be enciphered under it; a
    // different key on the client by then would leave the answer unreadable.
    EXPECT_EQ(credentials.dictionary()->get("key").stringOr(), PAQIEncryptionHelper::sharedInstance()->getAESKey());
    EXPECT_EQ(credentials.dictionary()->get("sdk_version").stringOr(), "2");
    EXPECT_EQ(lastValue("/v2/paqi/login", "crypttype"), "6");
    EXPECT_EQ(posts.count(kLoginSucceedNotification), 1u);
    EXPECT_EQ(PAQIMainManager::sharedManager()->currentLoginModel()->uid, "1600");
    EXPECT_FALSE(service()->loginWithDypass(std::string(""), std::string("1"), nullptr, nullptr));
}

TEST_F(PAQILoginServiceLoginsTest, DynamicPasswordAnswerWithoutACompleteLoginIsAnError) {
    zqtest::NotificationRecorder posts({kLoginSucceedNotification, kLoginFailNotification});
    // The scripted answer has to be enciphered under the key the client holds. With another key it
    // would fail at the deciphering and not for the missing displayname, which is what this case
    // is about.
    const std::string key = PAQIEncryptionHelper::sharedInstance()->getAESKey();
    std::string userinfo = peer::PassportCrypto::encryptAnswer(R"({"uid": "1", "nxuss": "t"})", key);
    // The first raw string ends with the opening quote of the value, the second adds the closing
    // quote and brace around the cipher text.
    server_.script("/v2/paqi/login", peer::ScriptedReply::reply(
                                         peer::Response::json(R"({"errno": 0, "userinfo": ")" + userinfo + R"("})")));
    Answers answers;
    service()->loginWithDypass(std::string("123456"), std::string("13800000000"), answers.completion(),
                               answers.error());
    ASSERT_TRUE(wait(answers));
    EXPECT_EQ(answers.errors.size(), 1u);
    // Neither notification is posted, not even the one for a failed login; the error block alone
    // tells the caller.
    EXPECT_TRUE(posts.posts().empty());
    EXPECT_FALSE(PAQIMainManager::sharedManager()->currentLoginModel());
}

TEST_F(PAQILoginServiceLoginsTest, LoginNotificationsFollowCompleteness) {
    zqtest::NotificationRecorder posts(
        {kLoginSucceedNotification, kUnsharedLoginSucceedNotification, kLoginFailNotification, kLogOutNotification});
    PAQILoginModel model;
    model.uid = "1";
    model.nxuss = "t";
    model.displayname = "d";
    // The same model passes loginWithLoginModel but not this call, which posts the failure; the
    // names below stand in the order of the three calls.
    service()->unsharedLoginWithLoginModel(model);
    service()->loginWithLoginModel(model);
    // An empty displayname is enough to make a login incomplete, though uid and nxuss are set.
    model.displayname = "";
    service()->loginWithLoginModel(model);
    EXPECT_EQ(posts.names(),
              (std::vector<std::string>{kLoginFailNotification, kLoginSucceedNotification, kLoginFailNotification}));
    auto transfer = posts.posts()[1].objectAs<PAQITOLoginModel>();
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->ptoken, "");

    EXPECT_FALSE(service()->logout(std::nullopt));
    // A logout without a model returns false but is still reported to /v.gif, so the case waits
    // for that request.
    ASSERT_TRUE(waitFor([this] { return !server_.requestsTo("/v.gif").empty(); }));
    EXPECT_EQ(lastValue("/v.gif", "name"), "sdk_api_logout");
    EXPECT_TRUE(service()->logout(model));
    EXPECT_EQ(posts.count(kLogOutNotification), 1u);
}

TEST_F(PAQILoginServiceLoginsTest, FillingANameAndTheUserInfo) {
    addAccount("1700");
    auto login = loggedIn("1700");
    zqtest::NotificationRecorder posts({kFillUnameSucceedNotification});
    EXPECT_FALSE(service()->fillUname(std::nullopt, login, nullptr, nullptr));
    Answers filled;
    ASSERT_TRUE(service()->fillUname(std::string("newname"), login, filled.completion(), filled.error()));
    ASSERT_TRUE(wait(filled));
    ASSERT_EQ(filled.completions.size(), 1u);
    EXPECT_EQ(posts.count(kFillUnameSucceedNotification), 1u);
    EXPECT_EQ(passport_->account("1700")->uname, "newname");
    // The clientid is the MD5 of the device's IMEI-0001, not the plain value.
    EXPECT_EQ(lastValue("/v2/paqi/center/filluname", "clientid"), peer::PassportCrypto::md5Hex("IMEI-0001"));
    server_.script("/v2/paqi/center/filluname", peer::ScriptedReply::reply(peer::Response::json(R"({"errno": 0})")));
    Answers zero;
    service()->fillUname(std::string("other"), login, zero.completion(), zero.error());
    ASSERT_TRUE(wait(zero));
    // For this call a bare errno 0 ends in the error block.
    EXPECT_EQ(zero.errors.size(), 1u);

    EXPECT_FALSE(service()->getUserInfo(std::string(""), nullptr, nullptr));
    Answers info;
    service()->getUserInfo(login.nxuss, info.completion(), info.error());
    ASSERT_TRUE(wait(info));
    ASSERT_EQ(info.completions.size(), 1u);
    EXPECT_EQ(info.completions[0]->get("username").stringOr(), "newname");
    server_.script("/v2/paqi/center/getuinfo",
                   peer::ScriptedReply::reply(peer::Response::json(R"({"errno": 110000})")));
    Answers notZero;
    service()->getUserInfo(login.nxuss, notZero.completion(), notZero.error());
    ASSERT_TRUE(wait(notZero));
    // 110000 completes a plain post, but getUserInfo treats it as an error.
    EXPECT_EQ(notZero.errors.size(), 1u);
}

TEST_F(PAQILoginServiceLoginsTest, AvatarsGoUnsignedAndRefuseMissingArguments) {
    addAccount("1800");
    auto login = loggedIn("1800");
    Answers list;
    service()->getHotAvatarListWithNxuss(login.nxuss, list.completion(), list.error());
    ASSERT_TRUE(wait(list));
    ASSERT_EQ(list.completions.size(), 1u);
    EXPECT_EQ(list.completions[0]->lookup("list").array()->count(), 3u);
    auto form = lastForm("/sys/portrait/hotitemlist");
    // One field means that no signature was added.
    ASSERT_EQ(form.size(), 1u);
    EXPECT_EQ(form[0].first, "nxuss");
    Answers refused;
    service()->setHotAvatarWithNxuss(std::string(""), std::string(""), 1, refused.completion(), refused.error());
    // No wait before this check: the refusal has to come before the call returns.
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0]->get("errmsg").stringOr(), "nxuss参数错误，请检查传入参数");
    // errmsg stands alone here, so a caller that looks for errno in this error finds none.
    EXPECT_EQ(refused.errors[0]->count(), 1u);
    EXPECT_FALSE(service()->uploadPortrait(std::nullopt, std::string("png"), login, nullptr, nullptr));
    Answers portrait;
    ASSERT_TRUE(service()->getPortraitInfo(login, portrait.completion(), portrait.error()));
    ASSERT_TRUE(wait(portrait));
    EXPECT_EQ(portrait.completions.size(), 1u);
}

TEST_F(PAQILoginServiceLoginsTest, WeChatMkeyIsKeptOnlyWhenTheAnswerHasOne) {
    Answers answers;
    service()->getMkeyWithWeiXinAppId(std::string("wx0001"), std::string("snsapi_userinfo,snsapi_base"),
                                      std::string("implicit"), answers.completion(), answers.error());
    ASSERT_TRUE(wait(answers));
    ASSERT_EQ(answers.completions.size(), 1u);
    auto params = PAQILoginParamManager::sharedInstance();
    EXPECT_EQ(params->mkey(), answers.completions[0]->get("mkey").stringOr());
    EXPECT_EQ(params->wxAppId(), "wx0001");
    // The comma of the scope goes into the query unescaped.
    EXPECT_NE(server_.requestsTo("/kestrel/account/startlogin").back().target.find("scope=snsapi_userinfo,snsapi_base"),
              std::string::npos);
    server_.script("/kestrel/account/startlogin", peer::ScriptedReply::reply(peer::Response::json(R"({"errno": 5})")));
    Answers without;
    service()->getMkeyWithWeiXinAppId(std::string("wx0002"), std::string("s"), std::string("b"), without.completion(),
                                      without.error());
    ASSERT_TRUE(wait(without));
    // An answer without an mkey still completes, even with errno 5.
    EXPECT_EQ(without.completions.size(), 1u);
    // Without a new mkey the new app id is not stored either, so wx0001 stays with the mkey it was
    // fetched for.
    EXPECT_EQ(params->wxAppId(), "wx0001");
    Answers refused;
    service()->getMkeyWithWeiXinAppId(std::string(""), std::string("s"), std::string("b"), refused.completion(),
                                      refused.error());
    EXPECT_EQ(refused.errors[0]->get("errmsg").stringOr(), "参数错误，请检查是否有传入参数为空");
}

TEST_F(PAQILoginServiceLoginsTest, SilentReloginReplaysTheSavedRecord) {
    addAccount("1900", "ann", "pass!word");
    // Account and record have to hold the same password, because the replay is checked by the
    // server.
    saveActionRecord("1900", "ann", "pass!word");
    bool done = false;
    bool failed = false;
    // No record was saved for 1901, so there is nothing to replay.
    EXPECT_FALSE(service()->reloginWithUid(std::string("1901"), nullptr, nullptr));
    ASSERT_TRUE(service()->reloginWithUid(
        std::string("1900"), [&] { done = true; }, [&] { failed = true; }));
    ASSERT_TRUE(waitFor([&] { return done || failed; }));
    ASSERT_TRUE(done);
    EXPECT_EQ(lastValue("/v2/paqi/login", "crypttype"), "11");
    EXPECT_EQ(lastValue("/v2/paqi/login", "isphone"), "0");
    auto current = share()->readCurrentLoginModel();
    ASSERT_TRUE(current);
    EXPECT_EQ(passport_->uidOfTicket(*current->nxuss), "1900");
    EXPECT_EQ(current->app, "zequa");
}

TEST_F(PAQILoginServiceLoginsTest, ReloginFailuresLeaveTheCurrentLogin) {
    addAccount("2000", "bob", "pw");
    saveActionRecord("2000", "bob", "pw", "3");
    // A login has to be in place first; the ticket read next is what each failed relogin must
    // leave unchanged.
    share()->updateCurrentLoginModel(transferLogin("2000"));
    const auto before = share()->readCurrentLoginModel()->nxuss;
    struct Case {
        const char* name;
        const char* body;
        int64_t code;
    };
    // A relogin accepts less than a plain post: 110000 is an error here. A login without its
    // ticket has errno 0 and would look like success, so the client gives it -100 itself; a
    // refusal keeps the server's number.
    const Case cases[] = {
        {"110000 is no relogin", R"({"errno": 110000})", 110000},
        {"a login without its ticket", R"({"errno": 0, "uid": "2000", "displayname": "bob"})", -100},
        {"refused", R"({"errno": 4, "errmsg": "x"})", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.script("/v2/paqi/login", peer::ScriptedReply::reply(peer::Response::json(c.body)));
        std::optional<base::Error> error;
        service()->reloginWithUidSuccess(
            std::string("2000"), [](PAQILoginModel) {}, [&](base::Error e) { error = e; });
        ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
        // The text is the same for the three failures; the code tells them apart.
        EXPECT_EQ(error->domain(), "重登录失败");
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(share()->readCurrentLoginModel()->nxuss, before);
        EXPECT_EQ(lastValue("/v2/paqi/login", "isphone"), "1");
    }
    std::optional<base::Error> empty;
    service()->reloginWithUidSuccess(std::string(""), nullptr, [&](base::Error e) { empty = e; });
    // Read without a wait, so the block has to run before the call returns.
    EXPECT_EQ(empty->code(), -1000);
    std::optional<base::Error> unknown;
    service()->reloginWithUidSuccess(std::string("2999"), nullptr, [&](base::Error e) { unknown = e; });
    EXPECT_EQ(unknown->domain(), "信息不足，无法重登录");
    // Nothing given for failures: nothing called.
    service()->reloginWithUidSuccess(std::string(""), nullptr, nullptr);
}

TEST_F(PAQILoginServiceLoginsTest, LoginByUidNeedsNoSavedPasswordAndRsaEncryptUsesTheCertificate) {
    ASSERT_TRUE(share()->saveLoginActionInfo(base::Dictionary::create(
        {{"uid", "2100"}, {"account", "cy"}, {"accounttype", "2"}, {"password", "x"}, {"ubi", "UBI-2100"}})));
    Answers uid;
    EXPECT_TRUE(service()->loginWithUid(std::string("2100"), std::string("encrypted"), uid.completion(), uid.error()));
    ASSERT_TRUE(wait(uid));
    // The password handed in is sent as it is, in place of the saved x.
    EXPECT_EQ(lastValue("/v2/paqi/login", "password"), "encrypted");

    Answers rsa;
    EXPECT_FALSE(service()->nxRSAEncrypt(std::string(""), nullptr, nullptr));
    ASSERT_TRUE(service()->nxRSAEncrypt(std::string("hello"), rsa.completion(), rsa.error()));
    ASSERT_TRUE(wait(rsa));
    ASSERT_EQ(rsa.completions.size(), 1u);
    // The padding of this scheme is random, so the same text gives a different cipher each time;
    // the case deciphers the result instead of comparing it. The result is Base64 and has to be
    // decoded first.
    EXPECT_EQ(peer::PassportCrypto::rsaDecryptPkcs1(
                  loginKey(), peer::PassportCrypto::unbase64(rsa.completions[0]->get("result").stringOr())),
              "hello");
}

} // namespace
