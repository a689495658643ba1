/*
 * Sends the commit models' requests for forum likes, sign-ins, follows, friend decisions and
 * privacy settings, and checks what goes out and what comes back. HTTP commits travel to the local
 * peer, where requestTo and expectForm read the recorded form while runUntil turns the main loop
 * until a callback, state or notification shows the answer. Long-connection commands are read back
 * from the model's address, command number and params, or answered by passing a message to
 * handleMessage. Results also land in shared singletons such as the progress HUD and
 * ZQCIMSettings, so a test first puts those it checks into a known state.
 */
#include "app/models/UserModelFixture.h"

#include "app/models/ZQCFollowModel.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/models/ZQCPassFriendModel.h"
#include "app/services/ZQCPersonalPermissionModel.h"
#include "app/models/ZQCShieldFriendTrendModel.h"
#include "app/models/ZQCUpdateMaskInfoModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using zqtest::NotificationRecorder;
using Form = std::vector<std::pair<std::string, std::string>>;

// A follow model whose failure hook the test calls with an error of its own.
class FollowProbe : public ZQCFollowModel {
public:
    using ZQCFollowModel::onNetError;
};

// Adds nothing to the shared fixture; the subclass only gives these tests a suite name of their
// own.
class ZQCForumAndFriendCommitModelsTest : public zqtest::UserModelFixture {};

// Table test: a row names the call to make, the path it must reach and the form values that must
// arrive there.
TEST_F(ZQCForumAndFriendCommitModelsTest, ForumPageCommits) {
    struct Case {
        const char* name;
        std::function<void(ZQCFrsCommitModule&)> send;
        const char* path;
        Form form;
    };
    // The argument orders differ. The like calls take the forum id first, while getSignWithFid
    // takes the user id first and the forum id last. In the sign row "1001" must therefore arrive
    // as uid and "12" as fid; swapping the two would still compile, since both are strings.
    const Case kCases[] = {
        {"like",
         [](auto& m) { m.getLikeWithFid("12", "t", "kw", "3"); },
         "/c/c/forum/like",
         {{"fid", "12"}, {"zqs", "t"}, {"kw", "kw"}, {"st_type", "3"}}},
        {"like from forum page",
         [](auto& m) { m.getLikeFromFrsWithFid("12", "me", "t", "kw", "3"); },
         "/c/c/forum/like",
         {{"fid", "12"}, {"zqs", "t"}, {"kw", "kw"}, {"st_type", "3"}, {"user_name", "me"}}},
        {"sign",
         [](auto& m) { m.getSignWithFid("1001", "t", "kw", "12"); },
         "/c/c/forum/sign",
         {{"uid", "1001"}, {"zqs", "t"}, {"kw", "kw"}, {"fid", "12"}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The first two rows share one path and requestTo insists on exactly one request for it,
        // so the first row's record would fail the second row if it stayed.
        server_.clearRecords();
        replyJson(c.path);
        std::vector<bool> outcomes;
        // The block holds outcomes by reference, so the list is declared before the model and
        // outlives it.
        auto model = ZQCFrsCommitModule::initWithBlock([&](bool ok) { outcomes.push_back(ok); });
        c.send(*model);
        expectForm(requestTo(c.path), c.form);
        // requestTo returns once the peer has the request; the reply still has to come back
        // through the main loop before the block runs.
        ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
        EXPECT_EQ(outcomes, std::vector<bool>{true});
    }
}

// Follows one module through a refused call, an answer without data, a network failure and a
// cancellation, with the outcomes collected in one growing list.
TEST_F(ZQCForumAndFriendCommitModelsTest, ForumPageCommitOutcomes) {
    NotificationRecorder switched({ZQCFrsCommitModule::kChatSwitchChangedNotification});
    std::vector<bool> outcomes;
    auto model = ZQCFrsCommitModule::initWithBlock([&](bool ok) { outcomes.push_back(ok); });
    // Both calls lack the forum id. They are dropped before a request is set up, which shows as an
    // address that is still unset.
    model->getLikeWithFid(std::nullopt, "t", "kw", "3");
    model->getSignWithFid("1001", "t", "kw", std::nullopt);
    EXPECT_FALSE(model->address());

    // An answer without an item still counts as success for the block, but it does not announce a
    // chat switch change.
    model->handleMessage(answer(nullptr));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_TRUE(switched.posts().empty());

    // With the peer gone the sign request fails. The wait is for the second outcome because the
    // first entry was already added by the handleMessage call above.
    server_.stop();
    model->getSignWithFid("1001", "t", "kw", "12");
    ASSERT_TRUE(runUntil([&] { return outcomes.size() == 2; }));
    EXPECT_FALSE(outcomes[1]);
    EXPECT_FALSE(model->signItem());

    // A cancelled module tells nobody.
    model->getSignWithFid("1001", "t", "kw", "12");
    // Cancels before the main loop has turned; running the loop until idle then gives a stray
    // callback its chance to show up as a third outcome.
    model->cancel();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcomes.size(), 2u);
}

// Checks which optional values a follow request carries: the page it came from and the extras for
// a game forum.
TEST_F(ZQCForumAndFriendCommitModelsTest, FollowRequests) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> extra;
        std::optional<std::string> from;
        Form form;
        std::vector<std::string> absent;
    };
    // The extras go out only for a game source with a device. In the game row "1" is sent as
    // "game_follow" together with dev_id "g9" and the page "game". The type "detail_follow" drops
    // both extras, and the number 1 without a dev_id drops the type as well.
    const Case kCases[] = {
        {"plain", nullptr, std::nullopt, {{"fid", "12"}, {"kw", "forum"}, {"zqs", kToken}}, {"pagefrom", "st_type"}},
        {"from a page", nullptr, "frs", {{"fid", "12"}, {"pagefrom", "frs"}}, {"st_type"}},
        {"game forum",
         base::Dictionary::create({{"st_type", "1"}, {"dev_id", "g9"}}),
         "game",
         {{"fid", "12"},
          {"kw", "forum"},
          {"zqs", kToken},
          {"st_type", "game_follow"},
          {"dev_id", "g9"},
          {"pagefrom", "game"}},
         {}},
        {"other source type",
         base::Dictionary::create({{"st_type", "detail_follow"}, {"dev_id", "g9"}}),
         std::nullopt,
         {{"fid", "12"}},
         {"st_type", "dev_id"}},
        {"game type without device",
         base::Dictionary::create({{"st_type", 1}}),
         std::nullopt,
         {{"fid", "12"}},
         {"st_type"}},
    };
    // The follow call takes no token argument; the zqs value expected in the rows comes from this
    // login.
    login();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        server_.clearRecords();
        replyJson("/c/c/forum/like");
        auto model = ZQCFollowModel::create();
        model->follow(std::string("12"), std::string("forum"), c.from, c.extra);
        // The state changes inside follow() itself, before the main loop has sent anything.
        EXPECT_EQ(model->followState(), ZQCFollowModel::kLikeSent);
        auto request = requestTo("/c/c/forum/like");
        expectForm(request, c.form);
        // expectForm ignores values it was not asked about, so keys that must stay out of the
        // request need a check of their own.
        for (const auto& key : c.absent)
            EXPECT_FALSE(request.formValue(key)) << key;
        // Lets the reply come in before the model is destroyed and the next row clears the
        // records.
        ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
    }
}

// Uses one model for a follow, an unfollow and a failing follow, with a different forum id for
// each, so a notification can be matched to the call that caused it.
TEST_F(ZQCForumAndFriendCommitModelsTest, FollowOutcomesAnnounceTheForum) {
    login();
    replyJson("/c/c/forum/like");
    replyJson("/c/c/forum/unfavolike");
    NotificationRecorder switched({ZQCFollowModel::kChatSwitchChangedNotification});
    NotificationRecorder liked({ZQCFollowModel::kLikeForumsInfoUpdateNotification});
    NotificationRecorder unliked({ZQCFollowModel::kLikeForumsInfoDeletedNotification});
    auto& imSettings = *ZQCIMSettings::sharedInstance();
    // Starts with the reminder closed, so finding it open after the follow shows that the follow
    // opened it.
    imSettings.setOfficalForumLetterId("12", false);
    auto model = ZQCFollowModel::create();
    model->follow(std::string("12"), std::string("forum"), std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !liked.posts().empty(); }));
    EXPECT_EQ(*liked.posts()[0].objectAs<std::string>(), "12");
    EXPECT_EQ(switched.posts().size(), 1u);
    EXPECT_TRUE(imSettings.isOfficalForumLetterReminderOpen("12"));

    // The third argument must leave no trace in the request: pagefrom is checked to be absent
    // although a text was passed.
    model->unfollow(std::string("13"), std::string("other"), std::string("ignored"));
    EXPECT_EQ(model->followState(), ZQCFollowModel::kUnlikeSent);
    auto request = requestTo("/c/c/forum/unfavolike");
    expectForm(request, {{"fid", "13"}, {"kw", "other"}, {"zqs", kToken}});
    EXPECT_FALSE(request.formValue("pagefrom"));
    ASSERT_TRUE(runUntil([&] { return !unliked.posts().empty(); }));
    EXPECT_EQ(*unliked.posts()[0].objectAs<std::string>(), "13");
    // Still the single post from forum "12": an unfollow posts the deletion notification and no
    // second like.
    EXPECT_EQ(liked.posts().size(), 1u);

    // A follow that cannot reach the peer falls back to kNone and shows the network message.
    server_.stop();
    model->follow(std::string("14"), std::string("f"), std::nullopt);
    ASSERT_TRUE(runUntil([&] { return model->followState() == ZQCFollowModel::kNone; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, "你的网络有些问题，请重新再试试!");
}

// A like whose reply carries forum info opens the forum's letter reminder and posts the chat
// switch change, unlike the answer without an item in ForumPageCommitOutcomes.
TEST_F(ZQCForumAndFriendCommitModelsTest, LikeFromTheForumPageReopensTheForumsLetters) {
    login();
    replyJson("/c/c/forum/like", R"({"error_code": "0", "info": {"member_sum": "3"}})");
    auto& imSettings = *ZQCIMSettings::sharedInstance();
    imSettings.setOfficalForumLetterId("12", false);
    NotificationRecorder switched({ZQCFrsCommitModule::kChatSwitchChangedNotification});
    std::vector<bool> outcomes;
    auto model = ZQCFrsCommitModule::initWithBlock([&](bool ok) { outcomes.push_back(ok); });
    model->getLikeWithFid("12", "t", "kw", "3");
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    ASSERT_TRUE(model->likeItem());
    // The info object is kept as it came: member_sum is still the string "3", not a number.
    EXPECT_EQ(model->likeItem()->info->get("member_sum").stringOr(), "3");
    EXPECT_EQ(switched.posts().size(), 1u);
    EXPECT_TRUE(imSettings.isOfficalForumLetterReminderOpen("12"));
}

// One error code of the sign request counts as success, and its reply is parsed like a normal one.
TEST_F(ZQCForumAndFriendCommitModelsTest, SignInAlreadyDoneStillCarriesTheSignData) {
    struct Case {
        const char* name;
        std::string reply;
        bool outcome;
        bool signed_;
    };
    // With 199901 the block gets true and user_sign_rank "8" can be read as the sign item's range.
    // With 340006 the block gets false and no sign item exists.
    const Case kCases[] = {
        {"already signed", R"({"error_code": "199901", "error_msg": "signed", "user_info": {"user_sign_rank": "8"}})",
         true, true},
        {"other refusal", R"({"error_code": "340006", "error_msg": "no"})", false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both rows use the same path, so the reply is set anew for each row. The records can
        // stay, because nothing here counts requests.
        replyJson("/c/c/forum/sign", c.reply);
        std::vector<bool> outcomes;
        auto model = ZQCFrsCommitModule::initWithBlock([&](bool ok) { outcomes.push_back(ok); });
        model->getSignWithFid("1001", "t", "kw", "12");
        ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
        EXPECT_EQ(outcomes, std::vector<bool>{c.outcome});
        EXPECT_EQ(model->signItem() != nullptr, c.signed_);
        if (c.signed_) {
            EXPECT_EQ(model->signItem()->range, "8");
        }
    }
    // The number says "signed while blocked": a like refused with it failed.
    replyJson("/c/c/forum/like", R"({"error_code": "199901", "error_msg": "signed"})");
    std::vector<bool> likeOutcomes;
    auto like = ZQCFrsCommitModule::initWithBlock([&](bool ok) { likeOutcomes.push_back(ok); });
    like->getLikeWithFid("12", "t", "kw", "3");
    ASSERT_TRUE(runUntil([&] { return !likeOutcomes.empty(); }));
    EXPECT_EQ(likeOutcomes, std::vector<bool>{false});
    // Neither item may be filled: the special handling belongs to the sign request, not to the
    // code alone.
    EXPECT_FALSE(like->signItem());
    EXPECT_FALSE(like->likeItem());
}

// A follow needs a token, a forum id and a forum name. The calls here leave out one at a time,
// with one complete follow in between.
TEST_F(ZQCForumAndFriendCommitModelsTest, FollowWithoutForumOrTokenSendsNothing) {
    auto model = ZQCFollowModel::create();
    // This user is logged in but has no token, so follow() stops early and keeps neither a state
    // nor a forum id.
    login(kOwnID, std::nullopt);
    model->follow(std::string("12"), std::string("forum"), std::nullopt);
    EXPECT_EQ(model->followState(), ZQCFollowModel::kNone);
    EXPECT_FALSE(model->barID());

    // Logs the same user in again, now with the default token.
    login();
    replyJson("/c/c/forum/like");
    model->follow(std::string("12"), std::string("forum"), std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
    EXPECT_EQ(model->barID(), "12");
    // The missing name must also clear the "12" left by the follow before it, not just skip the
    // request.
    model->follow(std::string("12"), std::nullopt, std::nullopt);
    EXPECT_FALSE(model->barID());
    model->unfollow(std::nullopt, std::string("forum"), std::nullopt);
    // The one recorded request is the complete follow.
    EXPECT_EQ(server_.requests().size(), 1u);
}

// Calls the failure hook directly through FollowProbe with a prepared error, so neither a login
// nor a reply from the peer is needed.
TEST_F(ZQCForumAndFriendCommitModelsTest, FollowFailureToasts) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> info;
        bool internetToast;
        ZQCProgressHUD::Kind kind;
        const char* text;
    };
    // The error's info decides the toast. An errno means the server answered, given as text ("7")
    // or as a number (22): 7 shows the message as a notice, 5 shows nothing, and others show the
    // message or, without one, a fixed server text. Without info it is a network failure, and only
    // there does internetToast matter: switched off, the HUD stays hidden.
    const Case kCases[] = {
        {"no more", base::Dictionary::create({{"errmsg", "没有更多了"}, {"errno", "7"}}), true,
         ZQCProgressHUD::Kind::Attention, "没有更多了"},
        {"verification code", base::Dictionary::create({{"errmsg", "验证"}, {"errno", "5"}}), true,
         ZQCProgressHUD::Kind::Hidden, ""},
        {"server message", base::Dictionary::create({{"errmsg", "已喜欢"}, {"errno", 22}}), true,
         ZQCProgressHUD::Kind::Error, "已喜欢"},
        {"server without message", base::Dictionary::create({{"errno", "9"}}), true, ZQCProgressHUD::Kind::Error,
         "服务器出错了，过几分钟再来看看吧!"},
        {"network", nullptr, true, ZQCProgressHUD::Kind::Error, "你的网络有些问题，请重新再试试!"},
        {"network, toast off", nullptr, false, ZQCProgressHUD::Kind::Hidden, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The HUD is shared, so a toast from the row before would spoil the rows that expect none.
        ZQCProgressHUD::dismiss();
        auto model = std::make_shared<FollowProbe>();
        model->setShowToastOnInternetNotAccessible(c.internetToast);
        // Domain and code are the same for every row; the rows differ only in the info and in the
        // toast switch.
        model->setError(base::Error("com.mxp.serverapi", 3, c.info));
        model->onNetError();
        EXPECT_EQ(model->followState(), ZQCFollowModel::kNone);
        EXPECT_EQ(ZQCProgressHUD::current().kind, c.kind);
        EXPECT_EQ(ZQCProgressHUD::current().text, c.text);
    }
}

// Checks how the friend and blacklist models fill in a long-connection command, without waiting
// for an answer.
TEST_F(ZQCForumAndFriendCommitModelsTest, LongConnectionCommands) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ZQCBaseModel>()> send;
        const char* address;
        int64_t cmd;
        const char* params;
    };
    // The lambdas return the model so that it stays alive for the checks. The call arguments map
    // to different keys per command: the second one becomes st_type when accepting a friend and
    // type when hiding trends.
    const Case kCases[] = {
        {"accept friend",
         [] {
             auto m = ZQCPassFriendModel::create();
             m->passFriendWithFriendId(std::string("2002"), std::string("5"));
             return m;
         },
         "/c/r/friend/passFriend", 304101, R"({"friend_id": "2002", "st_type": "5"})"},
        {"hide trends",
         [] {
             auto m = ZQCShieldFriendTrendModel::create();
             m->shieldFriendTrendWithId(std::string("2002"), std::string("1"));
             return m;
         },
         "/c/r/feed/hideOrOpenUserFeed", 304105, R"({"user_id": "2002", "type": "1"})"},
        {"blacklist",
         [] {
             auto m = ZQCUpdateMaskInfoModel::create();
             m->updateMaskInfoWithParams(base::Dictionary::create({{"type", "10"}, {"isMask", "1"}, {"list", "9"}}));
             return m;
         },
         "tempAddress", 104102, R"({"type": "10", "isMask": "1", "list": "9"})"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = c.send();
        EXPECT_EQ(model->address(), c.address);
        EXPECT_EQ(model->requestCMD(), c.cmd);
        EXPECT_FALSE(model->showToastOnError());
        // expectParams compares the whole dictionary, so an additional key fails here, while
        // expectForm would let it pass.
        expectParams(model->params(), MXPExtension::JSONValue(c.params));
        model->cancel();
    }
}

TEST_F(ZQCForumAndFriendCommitModelsTest, AcceptedFriendIsKept) {
    auto model = ZQCPassFriendModel::create();
    // An empty friend id is refused just like a missing source type; after both calls no address
    // is set.
    model->passFriendWithFriendId(std::string(""), std::string("5"));
    model->passFriendWithFriendId(std::string("2002"), std::nullopt);
    EXPECT_FALSE(model->address());
    auto passed = item<ZQCNewFriendPassIDL>(R"({"friend_info": {"user_id": "2002"}})");
    model->handleMessage(answer(passed));
    // Compares pointers: the model keeps the very item from the answer.
    EXPECT_EQ(model->passedFriendIDL(), passed);
}

TEST_F(ZQCForumAndFriendCommitModelsTest, PermissionChange) {
    replyJson("/c/c/friend/setprivate");
    auto model = ZQCPersonalPermissionModel::create();
    // Without a value nothing is prepared; the complete call below is the only one that may reach
    // the peer.
    model->changePermission(std::string("location"), std::nullopt);
    EXPECT_FALSE(model->address());
    model->changePermission(std::string("location"), std::string("3"));
    expectForm(requestTo("/c/c/friend/setprivate"), {{"opt", "location"}, {"val", "3"}});
    ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
}

} // namespace
