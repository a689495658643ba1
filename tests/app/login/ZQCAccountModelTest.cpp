// The account requests against the peer: what each call sends, how answers
// and failures reach the delegate, and the older adapter's records.
#include "app/models/UserModelFixture.h"

#include "app/account/CheckUnameData.h"
#include "app/account/LoginData.h"
#include "app/account/UnameData.h"
#include "app/items/ZQCCheckUNameAvailableRspItem.h"
#include "app/items/ZQCFillUNameRespItem.h"
#include "app/items/ZQCLoginRespItem.h"
#include "app/login/ZQCAccountAdapter.h"
#include "app/login/ZQCAccountModel.h"
#include "app/services/ZQCApnsPushManager.h"
#include "mxp/core/MXPExtensionKeyPath.h"

#include "peer/AccountCommands.h"
#include "peer/ShellCommands.h"

#include "platform/base/Base64.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// One delivery as the delegate saw it. The item is null when a call ended without an answer, so
// the type has to be read first.
struct AccountEvent {
    int32_t type;
    std::shared_ptr<ZQCBaseItem> item;
};

// Keeps the events in arrival order and holds a shared reference to each item, so a test can look
// at an answer long after the callback has returned.
class RecordingAccountDelegate final : public ZQCAccountReqEventDelegate {
public:
    void onAccountReqEvent(int32_t type, const std::shared_ptr<ZQCBaseItem>& item) override {
        events.push_back({type, item});
    }
    std::vector<AccountEvent> events;
};

// Sorts the adapter's notifications by the delegate operation that received them. Name checks and
// text messages land in `code`, fills and logins in `account`, so the list an entry sits in is
// itself part of what the tests check.
class RecordingAdapterDelegate final : public AccountDelegate {
public:
    bool answersAccountEvent() const override { return true; }
    bool answersVerifyCodeImgEvent() const override { return true; }
    void onAccountEvent(const base::Notification& notification) override { account.push_back(notification); }
    void onVerifyCodeImgEvent(const base::Notification& notification) override { code.push_back(notification); }
    std::vector<base::Notification> account;
    std::vector<base::Notification> code;
};

// A model wired to the peer and to a recording delegate. The delegate is made by its member
// initialiser, so it exists before SetUp hands it to the model.
class AccountRequestTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        // The base SetUp goes first because the handlers below are installed on its `server_`.
        // Both installs take the same sign suffix, and `accounts_` is kept so a test can change
        // how the peer judges a ticket.
        zqtest::UserModelFixture::SetUp();
        peer::ShellCommands::install(server_, kSignSuffix);
        accounts_ = peer::AccountCommands::install(server_, kSignSuffix);
        model_ = ZQCAccountModel::create();
        model_->setReqEvntDelegate(delegate_);
    }
    void TearDown() override {
        // The model goes before the base fixture it talks through. The push manager is shared by
        // the whole process, so a token stored by one test would otherwise turn up in the logins
        // of later ones.
        model_.reset();
        ZQCApnsPushManager::sharedZQCApnsPushManager()->resetForTesting();
        zqtest::UserModelFixture::TearDown();
    }

    // The count is the total since the list was last cleared, not the number of new events: a test
    // that has seen one event waits for 2 next.
    void waitForEvents(size_t count) {
        ASSERT_TRUE(runUntil([&] { return delegate_->events.size() >= count; }));
    }
    // Null in three cases: no event yet, an event without an item, or an item of another class.
    // Callers therefore assert the pointer before they read a field.
    template <class T> std::shared_ptr<T> lastItem() {
        return delegate_->events.empty() ? nullptr : std::dynamic_pointer_cast<T>(delegate_->events.back().item);
    }

    std::shared_ptr<peer::AccountCommands> accounts_;
    std::shared_ptr<RecordingAccountDelegate> delegate_ = std::make_shared<RecordingAccountDelegate>();
    std::shared_ptr<ZQCAccountModel> model_;
};

TEST_F(AccountRequestTest, EachCallSendsItsOwnParameters) {
    // Stored before the first call because the login row expects "push-1" as its `token`. The
    // ticket check goes to the same path and must leave that token out.
    ZQCApnsPushManager::sharedZQCApnsPushManager()->storeApnsToken("push-1");
    // The model gets the password already in base64 and sends it as it is; the table compares the
    // form with this same text.
    const std::string password = base::base64Encode(std::string_view(peer::AccountCommands::kSamplePassword));
    // `sent` lists the fields that must be in the form with these values, `absent` the keys that
    // must not be there at all. A parameter that leaks from one kind of call into another shows up
    // in `absent`.
    struct Case {
        const char* name;
        std::function<void(ZQCAccountModel&)> call;
        const char* path;
        std::vector<std::pair<std::string, std::string>> sent;
        std::vector<std::string> absent;
    };
    ZQCLoginInfoEntity login;
    login.accountType = 1;
    login.userName = peer::AccountCommands::kSampleName;
    login.password = password;
    login.verifyCode = "abcd";
    ZQCRegInfoEntity registration;
    registration.userName = "新人";
    registration.password = password;
    registration.phoneNumber = "13800000000";
    registration.SMSCode = peer::AccountCommands::kSmsCode;
    // One model runs the rows in order, so parameters left over from an earlier row would be
    // caught by a later one: the ticket check follows the full login and must carry no `un` or
    // `passwd`. In the name fill the third argument, "pt", must not appear as `ptoken`.
    const Case cases[] = {
        {"login",
         [&](auto& m) { m.loginWithInfo(login); },
         "/c/s/login",
         {{"un", peer::AccountCommands::kSampleName},
          {"passwd", password},
          {"isphone", "1"},
          {"vcode", "abcd"},
          {"token", "push-1"}},
         {"vcode_md5"}},
        {"ticket check",
         [](auto& m) { m.loginWithNxuss(std::string("pt-1")); },
         "/c/s/login",
         {{"nxusstoken", "pt-1"}},
         {"un", "passwd", "token"}},
        {"sms code",
         [](auto& m) { m.requestSMSCodeWithPhoneNumber(std::string("13800000000")); },
         "/c/s/getsmscode",
         {{"phonenum", "13800000000"}},
         {"nxusstoken"}},
        {"registration",
         [&](auto& m) { m.registerWithInfo(registration); },
         "/c/s/regreal",
         {{"un", "新人"}, {"passwd", password}, {"phonenum", "13800000000"}, {"smscode", "246810"}},
         {"vcode"}},
        {"name check",
         [](auto& m) { m.checkUserNameAvailable(std::string("某人"), std::string("t-1")); },
         "/c/s/detectuname",
         {{"un", "某人"}, {"NXUSS", "t-1"}},
         {"passwd", "phonenum"}},
        {"name fill",
         [](auto& m) { m.fillUpUserName(std::string("某人"), std::string("t-1"), std::string("pt")); },
         "/c/s/filluname",
         {{"un", "某人"}, {"NXUSS", "t-1"}},
         {"ptoken", "passwd"}},
        {"video kit id",
         [](auto& m) { m.transformUidToOauthId(std::string("42")); },
         "/c/s/uidTransform",
         {{"uid", "42"}, {"method", "uidEncode"}, {"_client_version", "6.8.0.1"}},
         {"NXUSS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows share /c/s/login, so the wait is for one request more than before: 0 to 1 for
        // the login, 1 to 2 for the ticket check.
        const size_t before = server_.requestsTo(c.path).size();
        c.call(*model_);
        ASSERT_TRUE(runUntil([&] { return server_.requestsTo(c.path).size() == before + 1; }));
        // The request reaching the peer is not the end of the call. The model has to be idle
        // before the next row uses it again.
        ASSERT_TRUE(runUntil([&] { return !model_->isLoading(); }));
        const auto request = server_.requestsTo(c.path).back();
        expectForm(request, c.sent);
        for (const auto& key : c.absent)
            EXPECT_FALSE(request.formValue(key)) << key;
    }
}

TEST_F(AccountRequestTest, ACallWithoutItsInputsSendsNothingAndSaysSo) {
    // A login with a password first: nothing of it may go out again.
    ZQCLoginInfoEntity login;
    // This login is complete and goes out, which leaves the model with a name and a password among
    // its parameters.
    login.userName = "someone";
    login.password = "cGFzcw==";
    model_->loginWithInfo(login);
    // Its event has to arrive before the loop starts, or it would be counted as the event of one
    // of the incomplete calls.
    waitForEvents(1);
    ZQCLoginInfoEntity noPassword;
    noPassword.userName = "someone";
    ZQCRegInfoEntity noPhone;
    noPhone.userName = "someone";
    noPhone.password = "cGFzcw==";
    // Each entry lacks at least one required input. A missing optional and an empty string count
    // alike, as the ticket login and the text message request show.
    const std::vector<std::function<void()>> calls = {
        [&] { model_->loginWithInfo(noPassword); },
        [&] { model_->loginWithNxuss(std::nullopt); },
        [&] { model_->registerWithInfo(noPhone); },
        [&] { model_->requestSMSCodeWithPhoneNumber(std::string()); },
        [&] { model_->checkUserNameAvailable(std::string("name"), std::nullopt); },
        [&] { model_->fillUpUserName(std::nullopt, std::string("t"), std::nullopt); },
    };
    // Taken once the first login is over, so the comparison at the end covers the six calls of the
    // loop and the id request after it.
    const size_t sent = server_.requests().size();
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        delegate_->events.clear();
        calls[i]();
        // There is no wait here: the event has to be delivered before the call returns. A caller
        // must be ready for its delegate to run inside its own call.
        ASSERT_EQ(delegate_->events.size(), 1u);
        EXPECT_EQ(delegate_->events[0].type, ZQCAccountReqEventDelegate::kNoAnswerEvent);
        EXPECT_FALSE(delegate_->events[0].item);
    }
    model_->transformUidToOauthId(std::string());
    // The empty id also clears the parameters, so the name and password of the first login are no
    // longer held for another request.
    EXPECT_FALSE(model_->params());
    EXPECT_EQ(server_.requests().size(), sent);
}

TEST_F(AccountRequestTest, AnswersReachTheDelegateTypedByTheirExactClass) {
    // A refusal comes inside the item.
    accounts_->rejectTicket("expired-pt");
    model_->loginWithNxuss(std::string("expired-pt"));
    waitForEvents(1);
    EXPECT_EQ(delegate_->events[0].type, ZQCAccountReqEventDelegate::kLoginEvent);
    auto refused = lastItem<ZQCLoginRespItem>();
    ASSERT_TRUE(refused && refused->errorCode);
    EXPECT_EQ(refused->errorCode->int64Value(), ZQCAccountModel::kTicketExpired);

    // The events are not cleared in this test, so the waits count up from 1 to 4 and `lastItem`
    // reads the newest one.
    ZQCLoginInfoEntity login;
    login.userName = peer::AccountCommands::kSampleName;
    login.password = base::base64Encode(std::string_view(peer::AccountCommands::kSamplePassword));
    model_->loginWithInfo(login);
    waitForEvents(2);
    auto answer = lastItem<ZQCLoginRespItem>();
    ASSERT_TRUE(answer && answer->userInfo && answer->antiCheatItem);
    EXPECT_EQ(answer->userInfo->userId, peer::AccountCommands::kSampleUid);
    EXPECT_EQ(answer->userInfo->NXUSS, "ticket-30001");
    EXPECT_TRUE(answer->antiCheatItem->zqs);

    // A fill answer is a registration answer by class, but its own event.
    model_->fillUpUserName(std::string("新名字甲"), std::string("t-9"), std::nullopt);
    waitForEvents(3);
    EXPECT_EQ(delegate_->events.back().type, ZQCAccountReqEventDelegate::kFillUNameEvent);
    EXPECT_TRUE(lastItem<ZQCFillUNameRespItem>());

    // A name that is taken comes back as a check event with code 36 and a list of other names to
    // offer.
    model_->checkUserNameAvailable(std::string("摄影师"), std::string("t-9"));
    waitForEvents(4);
    EXPECT_EQ(delegate_->events.back().type, ZQCAccountReqEventDelegate::kCheckUNameEvent);
    auto taken = lastItem<ZQCCheckUNameAvailableRspItem>();
    ASSERT_TRUE(taken && taken->errorCode && taken->suggestNames);
    EXPECT_EQ(taken->errorCode->int64Value(), 36);
    EXPECT_GT(taken->suggestNames->count(), 0u);

    // The video kit's id is read from the finished call.
    std::optional<std::string> oauthId;
    // The id has no delegate event of its own. The completion block picks it out of the parsed
    // answer by its path, and the event count below stays at 4 to prove that the delegate was not
    // told.
    model_->setCompletionBlock(
        [&] { oauthId = MXPExtension::stringAtPath(model_->serverApi()->parsedData().dictionary(), "uid"); });
    model_->transformUidToOauthId(std::string("42"));
    ASSERT_TRUE(runUntil([&] { return oauthId.has_value(); }));
    EXPECT_EQ(delegate_->events.size(), 4u);
}

TEST_F(AccountRequestTest, ANetworkFailureIsNoAnswerWithItsToast) {
    // This route takes the place of the account handler for logins, so the call meets an HTTP
    // error instead of an answer.
    server_.route("/c/s/login", [](const peer::Request&) { return peer::Response::text("gone", 502); });
    model_->loginWithNxuss(std::string("pt-1"));
    waitForEvents(1);
    // The type is the same one that missing inputs give, so it does not tell the two apart. The
    // text on the progress display is checked as well.
    EXPECT_EQ(delegate_->events[0].type, ZQCAccountReqEventDelegate::kNoAnswerEvent);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCAccountModel::kNetworkToast);
}

// Runs the older adapter against the same peer handlers, with a delegate of its own. What the
// adapter reports never enters the model's `delegate_` list here.
class AccountAdapterTest : public AccountRequestTest {
protected:
    void SetUp() override {
        AccountRequestTest::SetUp();
        adapter_ = ZQCAccountAdapter::initWithDelegate(adapterDelegate_);
    }
    // Adds up both lists, because a request may report on either one. The count is the number of
    // reports since the test began.
    void waitForAdapter(size_t count) {
        ASSERT_TRUE(
            runUntil([&] { return adapterDelegate_->account.size() + adapterDelegate_->code.size() >= count; }));
    }

    std::shared_ptr<RecordingAdapterDelegate> adapterDelegate_ = std::make_shared<RecordingAdapterDelegate>();
    std::shared_ptr<ZQCAccountAdapter> adapter_;
};

TEST_F(AccountAdapterTest, RecordsOfTheOlderRequests) {
    // Without a name, or without a password, the adapter returns false and starts nothing. The
    // list sizes checked after the next requests would also show a report from these two calls.
    EXPECT_FALSE(adapter_->checkUname(std::nullopt, std::string("t")));
    EXPECT_FALSE(adapter_->loginWithIsPhone(0, std::string("a"), std::nullopt, std::nullopt, std::nullopt));

    ASSERT_TRUE(adapter_->checkUname(std::string("摄影师"), std::nullopt));
    waitForAdapter(1);
    // A missing ticket goes as the empty text; the name once escaped by the
    // form, as typed.
    expectForm(server_.requestsTo("/c/s/detectuname").back(), {{"un", "摄影师"}, {"NXUSS", ""}});
    ASSERT_EQ(adapterDelegate_->code.size(), 1u);
    // The check's report carries this name, although it is no fill. The delegate operation and the
    // class of the record are what mark it as a check.
    EXPECT_EQ(adapterDelegate_->code[0].name(), ZQCAccountAdapter::kFillUnameSucceedName);
    auto check = adapterDelegate_->code[0].objectAs<CheckUnameData>();
    ASSERT_TRUE(check);
    // For the same name the model's test reads 36 from the answer; the adapter's record holds
    // 110001 instead. Code that uses both must not compare the two values.
    EXPECT_EQ(check->error->errorCode, 110001);

    ASSERT_TRUE(adapter_->fillUname(std::string("新名字乙"), std::string("t-5"), std::nullopt));
    waitForAdapter(2);
    // The fill reports on the other operation, so `code` still holds one entry while the total is
    // 2.
    ASSERT_EQ(adapterDelegate_->account.size(), 1u);
    auto fill = adapterDelegate_->account[0].objectAs<UnameData>();
    ASSERT_TRUE(fill && fill->userDict);
    EXPECT_EQ(fill->error->errorCode, 0);
    EXPECT_EQ(fill->userDict->get("name"), base::Value("新名字乙"));

    ASSERT_TRUE(adapter_->getSms(std::string("13800000000")));
    waitForAdapter(3);
    ASSERT_EQ(adapterDelegate_->code.size(), 2u);
    EXPECT_EQ(adapterDelegate_->code[1].name(), ZQCAccountAdapter::kRegistVerifiedName);
    // The text message answer is read from the notification's user info, not from a record object
    // as with the check and the fill.
    EXPECT_TRUE(adapterDelegate_->code[1].userInfo());
}

TEST_F(AccountAdapterTest, AFailedCallReportsNoRecord) {
    // Each failed call reaches its delegate operation, with no record: the
    // caller tells a failure from an answer (no "name free" after a network
    // error, no success after a failed fill or login).
    struct Case {
        const char* name;
        const char* path;
        std::function<bool(ZQCAccountAdapter&)> start;
        bool onAccount; // else the check operation
    };
    const Case kCases[] = {
        {"check", "/c/s/detectuname",
         [](ZQCAccountAdapter& a) { return a.checkUname(std::string("某人"), std::string("t")); }, false},
        {"fill", "/c/s/filluname",
         [](ZQCAccountAdapter& a) { return a.fillUname(std::string("某人"), std::string("t"), std::nullopt); }, true},
        {"login", "/c/s/login", [](ZQCAccountAdapter& a) { return a.loginWithNxuss(std::string("pt")); }, true},
    };
    for (const auto& c : kCases)
        server_.route(c.path, [](const peer::Request&) { return peer::Response::text("gone", 502); });
    // The lists are never cleared between the cases, so the awaited total grows by one with each
    // of them: 1, 2, 3.
    size_t told = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.start(*adapter_));
        waitForAdapter(++told);
        const auto& heard = c.onAccount ? adapterDelegate_->account : adapterDelegate_->code;
        ASSERT_FALSE(heard.empty());
        // An empty object is the only sign of failure. The notification's name does not help: the
        // failed login below still arrives under the login succeed name.
        EXPECT_FALSE(heard.back().object());
    }
    EXPECT_EQ(adapterDelegate_->account.back().name(), ZQCAccountAdapter::kLoginSucceedName);
}

TEST_F(AccountAdapterTest, ASecondRequestReplacesTheFirst) {
    ASSERT_TRUE(adapter_->checkUname(std::string("摄影师"), std::string("t")));
    ASSERT_TRUE(adapter_->fillUname(std::string("新名字丙"), std::string("t-6"), std::nullopt));
    waitForAdapter(1);
    // Waits 400 ms for a second report that must not come. The remaining one has to be the fill's,
    // on `account`; an entry in `code` would mean that the replaced check had still reported.
    EXPECT_FALSE(zqtest::runUntil([&] { return adapterDelegate_->account.size() + adapterDelegate_->code.size() > 1; },
                                  false, std::chrono::milliseconds(400)));
    ASSERT_EQ(adapterDelegate_->account.size(), 1u);
    EXPECT_TRUE(adapterDelegate_->code.empty());
}

} // namespace
