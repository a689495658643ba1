/*
 * Drives the login manager from a call to its visible results, with a sandbox service answering
 * the requests. A test first gives the service its accounts or scripted replies, then calls the
 * manager and runs the main loop until an answer has come. Name logins report to the recording
 * login delegate, while relogin, mobile login and registration report to the blocks of an Outcome.
 * The checks then compare what the caller heard with what the service received and what the share
 * service stored. The manager is a shared instance, so settings such as the account type or a
 * captcha string carry over from one call to the next within a test.
 */
#include "paqi/support/PassportFixture.h"

#include "mxp/core/MXPLog.h"

#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/plugins/PAQISandboxTextMessageComposer.h"
#include "paqi/service/PAQILoginService.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/Json.h"
#include "platform/ui/image/Image.h"

#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using paqitest::PassportTest;

using paqitest::RecordingLoginDelegate;

// Puts a fresh login delegate and a fresh host delegate in place before each test, after the base
// fixture has prepared the service, so what they record belongs to the running test alone.
class PAQILoginManagerTest : public PassportTest {
protected:
    void SetUp() override {
        PassportTest::SetUp();
        delegate_ = std::make_shared<RecordingLoginDelegate>();
        manager()->setLoginDelegate(delegate_);
        host_ = std::make_shared<paqitest::RecordingManagerDelegate>();
        PAQIMainManager::sharedManager()->setDelegate(host_);
    }
    static std::shared_ptr<PAQILoginManager> manager() { return PAQILoginManager::sharedManager(); }
    static std::shared_ptr<PAQILoginShareService> share() { return PAQILoginShareService::sharedInstance(); }
    // The count is a running total, not the number of answers since this call. A second attempt in
    // the same test therefore waits for 2, unless the recorded entries were cleared in between.
    bool waitForDelegate(size_t count = 1) {
        return waitFor([this, count] { return delegate_->count() >= count; });
    }
    // The credentials the service deciphered from the last login form.
    std::shared_ptr<base::Dictionary> lastCredentials() const {
        // When no credentials have arrived, an empty JSON object is parsed instead, so a lookup
        // finds no entry rather than failing on a missing text.
        return zqtest::jsonDictionary(passport_->lastCredentials().value_or("{}"));
    }
    // Runs the loop on virtual time, letting replies arrive between steps,
    // until `done` or `seconds` of virtual time passed.
    bool pollUntil(const std::function<bool()>& done, double seconds) {
        // The deadline is taken from the virtual clock, so a slow machine doesn't shorten the
        // number of polling steps.
        const double end = time_.uptime() + seconds;
        // Each round gives the loop 30 ms for replies and then moves the virtual clock by 0.1 s.
        // With `seconds` at 5 that makes about 50 rounds at most, or roughly 1.5 s of real
        // waiting.
        while (!done() && time_.uptime() < end) {
            zqtest::runUntil(done, true, std::chrono::milliseconds(30));
            time_.advance(0.1);
        }
        // Asked once more because the last step of the clock may itself have completed the work,
        // which then still counts as success.
        return done();
    }
    // A model block and an error block that keep what they got.
    struct Outcome {
        std::optional<PAQILoginModel> model;
        std::optional<base::Error> error;
        // Both blocks write through `this`, so an Outcome has to stay where it is, and alive, for
        // as long as the manager may still call them.
        PAQILoginManager::ModelBlock success() {
            return [this](PAQILoginModel m) {
                model = std::move(m);
            };
        }
        PAQILoginManager::ErrorBlock failure() {
            return [this](base::Error e) {
                error = std::move(e);
            };
        }
        // Either block ends the wait. Tests then assert on the one they expect, so a wrong outcome
        // shows at that assertion instead of as a timeout.
        bool done() const { return model || error; }
    };

    std::shared_ptr<RecordingLoginDelegate> delegate_;
    std::shared_ptr<paqitest::RecordingManagerDelegate> host_;
};

// The thumb U+1F44D and its skin tone U+1F3FD are two code points but one character, so the
// password has six code points and five characters. Reversed by code points, the tone would come
// before the thumb, and reversing by characters again would not restore the password.
TEST_F(PAQILoginManagerTest, NameLoginEnciphersTheCredentialsAndKeepsTheRelogin) {
    // A password with a modified emoji: the relogin record reverses it by
    // whole characters, as the service reads it back.
    const std::string password = "pa\U0001F44D\U0001F3FDss";
    addAccount("5100", "carol", password);
    manager()->loginWithUsername("carol", password, "");
    ASSERT_TRUE(waitForDelegate());
    ASSERT_EQ(delegate_->logins.size(), 1u);
    EXPECT_EQ(delegate_->logins[0].uid, "5100");
    EXPECT_EQ(delegate_->logins[0].app, "zequa");
    auto credentials = lastCredentials();
    ASSERT_TRUE(credentials);
    EXPECT_EQ(credentials->get("username").stringOr(), "carol");
    EXPECT_EQ(credentials->get("password").stringOr(), password);
    // The AES key travels inside the enciphered credentials beside the name and password, so the
    // service ends up with the same key the helper holds.
    EXPECT_EQ(credentials->get("key").stringOr(), PAQIEncryptionHelper::sharedInstance()->getAESKey());
    EXPECT_EQ(lastValue("/v2/paqi/login", "loginmerge"), "true");
    EXPECT_EQ(lastValue("/v2/paqi/login", "sdk_version"), "3");
    EXPECT_EQ(lastValue("/v2/paqi/login", "clientid"), share()->PAQIUDID());
    EXPECT_EQ(passport_->signatureRefusals(), 0);
    // Stored, announced and the name and password forgotten.
    auto current = share()->readCurrentLoginModel();
    ASSERT_TRUE(current);
    EXPECT_EQ(passport_->uidOfTicket(current->nxuss.value_or("")), "5100");
    ASSERT_EQ(host_->calls.size(), 1u);
    EXPECT_EQ(host_->calls[0].what, "login");
    EXPECT_FALSE(manager()->hasPassword());
    EXPECT_FALSE(manager()->username());
    EXPECT_EQ(manager()->retriedTimes(), 0u);

    // The record replays at the service.
    auto record = share()->readLoginActionInfoByUid(std::string("5100"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->get("account").stringOr(), "carol");
    EXPECT_EQ(record->get("ubi").stringOr(), "UBI-5100");
    // The relogin is given nothing but the uid, so its success rests on the stored record, the
    // reversed password included. Two flags let a refusal end the wait as well.
    bool relogged = false;
    bool failed = false;
    ASSERT_TRUE(PAQIMainManager::sharedManager()->loginService()->reloginWithUid(
        std::string("5100"), [&] { relogged = true; }, [&] { failed = true; }));
    ASSERT_TRUE(waitFor([&] { return relogged || failed; }));
    EXPECT_TRUE(relogged);
}

// The first two rows are refused as input errors with the manager's own code. The other two carry
// the service's numbers: 4 for dave with a wrong password and 2 for the unknown erin. In each row
// the text for the user sits in the error's domain.
TEST_F(PAQILoginManagerTest, RefusedLoginsReachTheDelegateAndLeaveNothingBehind) {
    addAccount("5200", "dave", "right");
    struct Case {
        const char* name;
        std::string username;
        std::string password;
        int64_t code;
        std::string text;
    };
    const Case cases[] = {
        {"no name", "", "x", PAQILoginManager::kInputError, "请输入帐号"},
        {"no password", "dave", "", PAQILoginManager::kInputError, "请输入密码"},
        {"wrong password", "dave", "wrong", 4, "登录密码错误"},
        {"unknown name", "erin", "x", 2, "用户名不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the second row would find two failures where one is expected, and the
        // wait could end on the answer of the row before.
        delegate_->failures.clear();
        manager()->loginWithUsername(c.username, c.password, "");
        ASSERT_TRUE(waitForDelegate());
        ASSERT_EQ(delegate_->failures.size(), 1u);
        EXPECT_EQ(delegate_->failures[0].code(), c.code);
        EXPECT_EQ(delegate_->failures[0].domain(), c.text);
        EXPECT_FALSE(manager()->hasPassword());
    }
    EXPECT_TRUE(delegate_->logins.empty());
    // Checked after the loop, so one trace left by any row is enough to fail: a current login, a
    // relogin record for dave's uid, or a call to the host.
    EXPECT_FALSE(share()->readCurrentLoginModel());
    EXPECT_FALSE(share()->readLoginActionInfoByUid(std::string("5200")));
    EXPECT_TRUE(host_->calls.empty());
}

// The number 13800000001 is the user name of account 5300 and the mobile number of 5301. The
// question comes although the password given fits 5301 alone, so the service doesn't settle the
// matter by trying passwords.
TEST_F(PAQILoginManagerTest, ANameThatIsAlsoAMobileNumberAsksForItsType) {
    addAccount("5300", "13800000001", "by-name");
    addAccount("5301", "frank", "by-mobile", "13800000001");
    manager()->loginWithUsername("13800000001", "by-mobile", "");
    ASSERT_TRUE(waitForDelegate());
    EXPECT_EQ(delegate_->accountTypeQuestions, 1);
    // The password is dropped together with the question, which is why the second attempt has to
    // pass the name and password again.
    EXPECT_FALSE(manager()->hasPassword());
    // The host asks the user and tries again with the type.
    manager()->setAccountType(1);
    manager()->loginWithUsername("13800000001", "by-mobile", "");
    // The question already counted as one answer, so the login is the second.
    ASSERT_TRUE(waitForDelegate(2));
    ASSERT_EQ(delegate_->logins.size(), 1u);
    EXPECT_EQ(delegate_->logins[0].uid, "5301");
    EXPECT_EQ(lastValue("/v2/paqi/login", "isphone"), "1");
    // Once the type is chosen, isphone takes the place of the loginmerge field that an untyped
    // name login sends.
    EXPECT_EQ(lastValue("/v2/paqi/login", "loginmerge"), std::nullopt);
    // A completed login clears the type for the next one.
    EXPECT_EQ(manager()->accountType(), 0);
}

TEST_F(PAQILoginManagerTest, CaptchaPictureThenTheLoginWithItsAnswer) {
    peer::PassportAccount account = addAccount("5400", "gina", "pw");
    // `account` is a copy, so the flag reaches the service only when the account is added again
    // under the same uid.
    account.needsCaptcha = true;
    passport_->addAccount(account);
    manager()->loginWithUsername("gina", "pw", "");
    // The refusal comes first, the picture once it is fetched.
    ASSERT_TRUE(waitFor([&] { return !delegate_->captchas.empty(); }));
    ASSERT_EQ(delegate_->captchas.size(), 1u);
    ASSERT_TRUE(delegate_->captchas[0]);
    EXPECT_GT(delegate_->captchas[0]->pixelWidth(), 0);
    ASSERT_TRUE(manager()->captchaStr());
    // The picture is requested with exactly the string the manager keeps, which ties the picture
    // to the later answer.
    EXPECT_EQ(server_.requestsTo("/cgi-bin/genimage").back().query, *manager()->captchaStr());
    // One attempt thus reports twice: as a failure with code 257 and as a picture.
    EXPECT_TRUE(delegate_->failures.size() == 1 && delegate_->failures[0].code() == 257);
    manager()->loginWithUsername("gina", "pw", "ABCD");
    ASSERT_TRUE(waitFor([&] { return !delegate_->logins.empty(); }));
    EXPECT_EQ(lastValue("/v2/paqi/login", "verifycode"), "ABCD");
    // The answer ABCD means something only for the picture it was read from, so the form has to
    // carry the kept string along with it.
    EXPECT_EQ(lastValue("/v2/paqi/login", "vcodestr"), manager()->captchaStr());
}

TEST_F(PAQILoginManagerTest, AFurtherStepGoesToTheDelegateAsItsAddress) {
    peer::PassportAccount account = addAccount("5500", "hank", "pw");
    account.additionalActionUrl = "https://passport.example.com/verify?u=5500";
    passport_->addAccount(account);
    manager()->loginWithUsername("hank", "pw", "");
    ASSERT_TRUE(waitForDelegate());
    ASSERT_EQ(delegate_->additionalActions.size(), 1u);
    EXPECT_EQ(delegate_->additionalActions[0], "https://passport.example.com/verify?u=5500");
    // The name and password were right, yet a login with a step still outstanding is not stored as
    // the current one.
    EXPECT_FALSE(share()->readCurrentLoginModel());
}

TEST_F(PAQILoginManagerTest, FailedAttemptsAreTriedAgainOnTheOtherAddresses) {
    auto settings = this->settings();
    settings->set("passportServerAddresses", "127.0.0.2, 127.0.0.1");
    installSettings(settings);
    // The address list belongs to the manager instance, so a new one is made after the settings
    // are installed. The delegate registered in SetUp went with the old instance and has to be set
    // again.
    PAQILoginManager::resetForTesting();
    manager()->setLoginDelegate(delegate_);
    // The list keeps the order of the setting, and the blank after the comma is trimmed. That
    // order decides which address a retry connects to.
    EXPECT_EQ(manager()->ipArray(), (std::vector<std::string>{"127.0.0.2", "127.0.0.1"}));
    addAccount("5600", "ivy", "pw");
    // The first answer is no complete login; the second attempt connects to
    // 127.0.0.2, where nobody listens; the third reaches the sandbox again.
    server_.script("/v2/paqi/login", peer::ScriptedReply::reply(peer::Response::json(R"({"errno": 0})")));
    manager()->loginWithUsername("ivy", "pw", "");
    ASSERT_TRUE(waitForDelegate());
    ASSERT_EQ(delegate_->logins.size(), 1u) << delegate_->failures.size();
    auto requests = server_.requestsTo("/v2/paqi/login");
    // Three attempts were made, but the middle one never reached the sandbox, so two requests are
    // on record.
    ASSERT_EQ(requests.size(), 2u);
    // Changing the address must not change the host name the service sees, hence equal Host
    // headers on both attempts.
    EXPECT_EQ(requests.back().headers.get("Host"), requests.front().headers.get("Host"));
    EXPECT_EQ(manager()->retriedTimes(), 0u);
}

TEST_F(PAQILoginManagerTest, TheFourthFailedAttemptIsReported) {
    addAccount("5700", "jack", "pw");
    // One scripted reply for each attempt: the first and three retries. With fewer of them a later
    // attempt would get the sandbox's ordinary answer, and as jack's password is right, the login
    // would succeed.
    for (int i = 0; i < 4; ++i)
        server_.script("/v2/paqi/login", peer::ScriptedReply::reply(peer::Response::json(R"({"errno": 0})")));
    Outcome outcome;
    manager()->reloginWithUsername("jack", "pw", outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.error);
    // The answers themselves said errno 0, so the code reported at the end is the manager's own.
    EXPECT_EQ(outcome.error->code(), PAQILoginManager::kServerError);
    EXPECT_EQ(outcome.error->domain(), PAQILoginManager::kServerErrorText);
    EXPECT_EQ(server_.requestsTo("/v2/paqi/login").size(), 4u);
    // The counter goes back to zero after giving up, which leaves the next login its full number
    // of retries.
    EXPECT_EQ(manager()->retriedTimes(), 0u);
    EXPECT_FALSE(manager()->hasPassword());
    EXPECT_FALSE(share()->readCurrentLoginModel());
    EXPECT_FALSE(share()->readLoginActionInfoByUid(std::string("5700")));
}

TEST_F(PAQILoginManagerTest, AnswersWhoseErrorsCarryNoMessageBecomeTheServerError) {
    struct Case {
        const char* name;
        const char* sdk;
        int64_t code;
        std::string text;
    };
    // The action decides whether the answer's code survives. With "msg" the 9 is kept, and a
    // missing text is replaced by the general one. With another action, or no sdk block, both the
    // code and the text are the general server error.
    const Case cases[] = {
        {"a message", R"({"action": "msg", "msg": "帐号已冻结"})", 9, "帐号已冻结"},
        {"no message", R"({"action": "msg"})", 9, PAQILoginManager::kServerErrorText},
        {"another action", R"({"action": "url", "url": "x"})", PAQILoginManager::kServerError,
         PAQILoginManager::kServerErrorText},
        {"no sdk", "null", PAQILoginManager::kServerError, PAQILoginManager::kServerErrorText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sdk text is spliced in unquoted, so the last row becomes {"sdk": null}, a present
        // key without a dictionary behind it.
        auto source = zqtest::jsonDictionary(std::string(R"({"sdk": )") + c.sdk + "}");
        auto error = PAQILoginManager::errorOfAnswer(9, source);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.domain(), c.text);
    }
    // A missing answer is treated like one without an sdk block, so callers may pass on null after
    // a reply that did not parse.
    EXPECT_EQ(PAQILoginManager::errorOfAnswer(9, nullptr).code(), PAQILoginManager::kServerError);
    // 32 is the number of hexadecimal digits in a UUID once its four hyphens are left out.
    EXPECT_EQ(PAQILoginManager::generateUUID().size(), 32u);
}

TEST_F(PAQILoginManagerTest, DynamicPasswordLoginKeepsNoRecordAndAsksTheHostFirst) {
    addAccount("5800", "kate", "pw", "13900000002");
    host_->wantsBeforeLogin = true;
    // A name login that failed leaves nothing a later login could pair.
    manager()->loginWithUsername("kate", "wrong", "");
    ASSERT_TRUE(waitForDelegate());

    Outcome refused;
    // An empty number is refused before the call returns, so the error can be asserted without
    // running the loop.
    manager()->getDpassWithMobile("", nullptr, refused.failure());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), PAQILoginManager::kInputError);

    std::shared_ptr<base::Dictionary> sent;
    std::optional<base::Error> sendError;
    manager()->getDpassWithMobile(
        "13900000002", [&](std::shared_ptr<base::Dictionary> answer) { sent = answer; },
        [&](base::Error e) { sendError = e; });
    ASSERT_TRUE(waitFor([&] { return sent || sendError; }));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->get("errCode").stringOr(), "0");
    EXPECT_EQ(sent->get("errMsg").stringOr(), "动态密码已发送");
    // The password is read from the service's own books, in place of the text message a user would
    // receive.
    auto dpass = passport_->dynamicPassword("13900000002");
    ASSERT_TRUE(dpass);

    Outcome wrong;
    // A wrong password doesn't use up the one that was sent: the next login still succeeds with
    // it.
    manager()->loginWithMobile("13900000002", "000000", wrong.success(), wrong.failure());
    ASSERT_TRUE(waitFor([&] { return wrong.done(); }));
    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.error->code(), 3);
    EXPECT_EQ(wrong.error->domain(), "动态密码不存在或已过期");

    Outcome outcome;
    manager()->loginWithMobile("13900000002", *dpass, outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.model);
    EXPECT_EQ(outcome.model->uid, "5800");
    EXPECT_EQ(lastValue("/v2/paqi/login", "isdpass"), "1");
    // Two mobile logins were tried but the host was asked once, so the question follows an
    // accepted login and is not put for a refused one.
    ASSERT_EQ(host_->beforeLogin.size(), 1u);
    EXPECT_EQ(host_->beforeLogin[0].uid, "5800");
    EXPECT_FALSE(manager()->additionHandleForSMSLogin());
    EXPECT_FALSE(share()->readLoginActionInfoByUid(std::string("5800")));
    EXPECT_EQ(share()->readCurrentLoginModel()->uid, "5800");
}

TEST_F(PAQILoginManagerTest, RegistrationByMobileNumberWithItsVerifyCode) {
    Outcome missing;
    // The empty verify code is refused at once, before the loop runs, even though the number and
    // the password are filled in.
    manager()->registerWithMobile("13700000003", "pw", "", missing.success(), missing.failure());
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->domain(), "请输入激活码");

    std::shared_ptr<base::Dictionary> sent;
    // No error block is passed, so a refusal here would show as a wait that runs out.
    manager()->getVerifyCodeForRegisterWithMobile(
        "13700000003", [&](std::shared_ptr<base::Dictionary> answer) { sent = answer; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return sent != nullptr; }));
    EXPECT_EQ(sent->get("errMsg").stringOr(), "激活码发送成功");
    auto code = passport_->verifyCode("13700000003");
    ASSERT_TRUE(code);

    Outcome wrong;
    // The service refuses the code "1" with 130003, and the code it sent remains valid for the
    // registration below. The password is forgotten after the refusal, so the next call brings its
    // own.
    manager()->registerWithMobile("13700000003", "pw", "1", wrong.success(), wrong.failure());
    ASSERT_TRUE(waitFor([&] { return wrong.done(); }));
    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.error->code(), 130003);
    EXPECT_EQ(wrong.error->domain(), "短信验证码输入错误");
    EXPECT_FALSE(manager()->hasPassword());

    Outcome outcome;
    manager()->registerWithMobile("13700000003", "new-pw", *code, outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.model);
    auto account = passport_->account(*outcome.model->uid);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->mobile, "13700000003");
    EXPECT_EQ(account->password, "new-pw");
    // A registration names the field "passwd", whereas a name login sends "password".
    EXPECT_EQ(lastCredentials()->get("passwd").stringOr(), "new-pw");
    // The new account's record replays with the mobile number.
    auto record = share()->readLoginActionInfoByUid(outcome.model->uid);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->get("account").stringOr(), "13700000003");
}

TEST_F(PAQILoginManagerTest, AFormWithoutTheHostsIdAndTemplateWarnsOfEach) {
    std::vector<std::string> warnings;
    MXPSetLogHandlerForTesting([&warnings](const MXPLogRecord& record) { warnings.push_back(record.message); });
    // The handler writes into a local vector, so it has to be removed on each way out, including
    // the early return of a failed ASSERT. Being declared after the vector, this guard is
    // destroyed before it.
    struct Unhook {
        ~Unhook() { MXPSetLogHandlerForTesting({}); }
    } unhook;
    // Either answer will do, since only the warnings raised while building the form matter. The
    // wait stays inside because the blocks write to a local flag.
    const auto ask = [this](const char* mobile) {
        bool answered = false;
        manager()->getVerifyCodeForRegisterWithMobile(
            mobile, [&](std::shared_ptr<base::Dictionary>) { answered = true; }, [&](base::Error) { answered = true; });
        return waitFor([&] { return answered; });
    };
    ASSERT_TRUE(ask("13700000008"));
    // Whole messages are compared, so a longer log line that merely contains the text is not
    // counted.
    const auto count = [&warnings](const char* text) {
        return std::count(warnings.begin(), warnings.end(), text);
    };
    EXPECT_EQ(count("paqi appid未配置"), 0);
    EXPECT_EQ(count("paqi tpl未配置"), 0);
    // A host that configured neither.
    PAQIMainManager::resetForTesting();
    ASSERT_TRUE(ask("13700000009"));
    // The list was not cleared between the two requests. As the count was 0 after the first, the 1
    // belongs to the second form.
    EXPECT_EQ(count("paqi appid未配置"), 1);
    EXPECT_EQ(count("paqi tpl未配置"), 1);
}

TEST_F(PAQILoginManagerTest, RegistrationWithoutAPassword) {
    manager()->setEnableNoPwdRegister(true);
    std::shared_ptr<base::Dictionary> sent;
    manager()->getVerifyCodeForRegisterWithMobile(
        "13700000004", [&](std::shared_ptr<base::Dictionary> answer) { sent = answer; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return sent != nullptr; }));
    Outcome outcome;
    // Reading the code without a check relies on the wait above: the service has one for this
    // number once it has confirmed the sending.
    manager()->registerWithMobile("13700000004", "", *passport_->verifyCode("13700000004"), outcome.success(),
                                  outcome.failure());
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.model);
    EXPECT_EQ(lastValue("/v2/paqi/phoneregverify", "nopsw"), "1");
    // The field is left out altogether instead of being sent empty; nopsw tells the service that
    // this is intended.
    EXPECT_FALSE(lastCredentials()->contains("passwd"));
    // No password, no record to replay.
    EXPECT_FALSE(share()->readLoginActionInfoByUid(outcome.model->uid));
}

TEST_F(PAQILoginManagerTest, QuickRegistrationIsOffUntilTheHostTurnsItOn) {
    Outcome off;
    // While the switch is off the call answers with an input error before it returns, so nothing
    // has to be waited for.
    manager()->quickRegisterWithUsername("lily", "pw", "", nullptr, off.success(), off.failure());
    ASSERT_TRUE(off.error);
    EXPECT_EQ(off.error->code(), PAQILoginManager::kInputError);

    PAQIMainManager::sharedManager()->setQuickUserSignUp(true);
    Outcome outcome;
    manager()->quickRegisterWithUsername("lily", "pw", "", nullptr, outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.model);
    EXPECT_EQ(outcome.model->uname, "lily");
    // A quick user's login is kept for this application only.
    auto shared = share()->readAllSharedLoginModels();
    // A list that was never written and an empty one both mean that nothing was shared.
    EXPECT_TRUE(!shared || shared->empty());

    Outcome taken;
    // The name was taken by the registration just above. Along with code 160111 the service sends
    // two suggestions, which the manager passes on as an array under the recovery suggestion key
    // of the user info.
    manager()->quickRegisterWithUsername("lily", "pw", "", nullptr, taken.success(), taken.failure());
    ASSERT_TRUE(waitFor([&] { return taken.done(); }));
    ASSERT_TRUE(taken.error);
    EXPECT_EQ(taken.error->code(), 160111);
    ASSERT_TRUE(taken.error->userInfo());
    auto suggestions = taken.error->userInfo()->lookup("NSLocalizedRecoverySuggestion").array();
    ASSERT_TRUE(suggestions);
    EXPECT_EQ(suggestions->count(), 2u);
}

TEST_F(PAQILoginManagerTest, UpwardSmsRegistersOnceTheServiceHasTheMessage) {
    const std::string sms = manager()->getUpwardSMSContentForRegister();
    // The first hyphen at index 32 shows that the text opens with a 32-character identifier
    // without hyphens of its own, followed by the separator.
    EXPECT_EQ(sms.find("-"), 32u);
    EXPECT_NE(sms.find(",发送即可注册"), std::string::npos);
    Outcome outcome;
    manager()->registerBySendSMS(sms, 30, outcome.success(), outcome.failure());
    // Three polls without a result show that "not yet arrived" keeps the polling going instead of
    // ending it. Only then is the message handed to the service.
    ASSERT_TRUE(pollUntil([&] { return server_.requestsTo("/v2/paqi/smsgetlogin").size() >= 3; }, 5));
    EXPECT_FALSE(outcome.done());
    passport_->receiveUpwardSms(sms);
    ASSERT_TRUE(pollUntil([&] { return outcome.done(); }, 5));
    ASSERT_TRUE(outcome.model);
    EXPECT_TRUE(outcome.model->isComplete());
    EXPECT_EQ(share()->readCurrentLoginModel()->uid, outcome.model->uid);
    EXPECT_EQ(lastValue("/v2/paqi/smsgetlogin", "sms"), sms);
}

TEST_F(PAQILoginManagerTest, UpwardSmsSentThroughTheInstalledComposerRegisters) {
    auto settings = this->settings();
    // The gateway setting points at the sandbox, so what the composer sends ends up at the same
    // service that is polled afterwards.
    settings->set(PAQISettings::kSmsGatewayKey, server_.baseUrl() + "/sandbox/sms");
    installSettings(settings);
    const std::string sms = manager()->getUpwardSMSContentForRegister();
    const auto number = PAQIMainManager::sharedManager()->fastRegSMSChannel();
    ASSERT_TRUE(number);
    // The user sends the text as the host's composer shows it.
    std::optional<int> sent;
    auto composer = PAQITextMessageComposer::shared()->composer(sms, {*number}, [&](int result) { sent = result; });
    // The composer returns a general screen, and the cast checks that it is the one whose send
    // button a test can press.
    auto screen = std::dynamic_pointer_cast<PAQITextMessageScreen>(composer);
    ASSERT_TRUE(screen);
    screen->view();
    screen->send();
    ASSERT_TRUE(waitFor([&] { return sent.has_value(); }));
    EXPECT_EQ(sent, PAQITextMessageComposer::kSent);

    Outcome outcome;
    manager()->registerBySendSMS(sms, 30, outcome.success(), outcome.failure());
    ASSERT_TRUE(pollUntil([&] { return outcome.done(); }, 5));
    ASSERT_TRUE(outcome.model);
    EXPECT_TRUE(outcome.model->isComplete());
    // The message had arrived before the polling began, so the first poll already brings the
    // login.
    EXPECT_EQ(server_.requestsTo("/v2/paqi/smsgetlogin").size(), 1u);
}

TEST_F(PAQILoginManagerTest, UpwardSmsPollingEndsAtItsTimeOutWhateverTheServiceAnswers) {
    struct Case {
        const char* name;
        std::string body;
        int64_t code;
    };
    const Case cases[] = {
        {"not yet arrived", R"({"errno": 7, "sdk": {"action": "msg", "msg": "短信未到达"}})", 7},
        {"another refusal with a message", R"({"errno": 9, "sdk": {"action": "msg", "msg": "稍后再试"}})", 9},
        {"not an answer", "<html></html>", PAQILoginManager::kServerError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = c.body;
        // The route remains on the server after this round, so the handler holds its own copy of
        // the body.
        server_.route("/v2/paqi/smsgetlogin", [body](const peer::Request&) { return peer::Response::json(body); });
        Outcome outcome;
        const double started = time_.uptime();
        manager()->registerBySendSMS("sms-" + std::string(c.name), 2, outcome.success(), outcome.failure());
        ASSERT_TRUE(pollUntil([&] { return outcome.done(); }, 10));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code(), c.code);
        if (c.code == 7) {
            // For errno 7 the service's text is replaced by the manager's own, which asks the user
            // to try again; the code 7 is kept.
            EXPECT_EQ(outcome.error->domain(), "没有收到你的短信，请重试");
        }
        // The limit given was 2 s. The extra second leaves room for the interval between polls and
        // the 0.1 s steps of the clock.
        EXPECT_LE(time_.uptime() - started, 3.0);
        // Nothing polls after the end.
        const size_t asked = server_.requestsTo("/v2/paqi/smsgetlogin").size();
        // A condition that is never met lets the full 2 s of virtual time pass, long enough for a
        // leftover timer to show itself as a further request.
        pollUntil([] { return false; }, 2);
        EXPECT_EQ(server_.requestsTo("/v2/paqi/smsgetlogin").size(), asked);
    }
    Outcome refused;
    // A negative limit is refused before any polling starts, and the error is there when the call
    // returns.
    manager()->registerBySendSMS("x", -1, refused.success(), refused.failure());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->domain(), "超时时间不能小于0");
}

TEST_F(PAQILoginManagerTest, CancelDropsAnswersThatWaitForTheirTurn) {
    addAccount("5900", "mia", "pw");
    Outcome outcome;
    manager()->reloginWithUsername("mia", "pw", outcome.success(), outcome.failure());
    // Stops at the moment between an answer's arrival and its delivery. Should the answer be
    // delivered first, the wait ends too and the count below fails.
    ASSERT_TRUE(waitFor([&] { return manager()->waitingAnswerCount() > 0 || outcome.done(); }));
    ASSERT_EQ(manager()->waitingAnswerCount(), 1u);
    manager()->cancenlAllRequest();
    settle();
    // After the loop has settled neither block was called: a cancelled request ends silently, not
    // with an error.
    EXPECT_FALSE(outcome.done());
}

} // namespace
