/*
 * Runs the header's like and sign-in against a local peer server and checks the requests, the
 * header's state, the notifications and the messages shown. doLike() or doSign() first checks
 * visitor and login, then locks its button and sends one form; the answer comes back later, so
 * tests wait with runUntil. An accepted answer updates the bar info and tells the page or the
 * application, while a refusal unlocks the button and shows the service's words. Recommended
 * forums from a like are kept by the header and laid out only at its next binding.
 */
#include "app/forumheader/FrsHeaderTestSupport.h"
#include "app/models/UserModelFixture.h"

#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsRecommendHeaderView.h"

#include "app/items/ZQCLikeForumItem.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCStatusHUD.h"

#include "mxp/message/MXPMessageManager.h"

#include "peer/ForumCommits.h"

#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using zqtest::NotificationRecorder;

// Like and sign-in of the forum header against the peer's forum calls.
class FrsHeaderActionsTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, as the forum calls are installed on its server.
        UserModelFixture::SetUp();
        peer::ForumCommits::install(server_, kSignSuffix);
        // The status display and the message manager are shared by the process, so both are reset
        // before and after each test.
        ZQCStatusHUD::resetForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        page_->calls.clear();
    }
    void TearDown() override {
        ZQCStatusHUD::resetForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        UserModelFixture::TearDown();
    }

    // The name is set because the like form sends it as user_name. A failed login ends only this
    // helper, not the test that called it.
    static void loginWithName() {
        auto account = std::make_shared<UserAccountData>();
        account->uID = kOwnID;
        account->uZqs = kToken;
        account->uName = "reader";
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
    }

    std::shared_ptr<ZQCFrsHeaderView> makeHeader(std::shared_ptr<ZQCFrsBarInfo> info = zqtest::makeBarInfo()) {
        auto header = ZQCFrsHeaderView::create({0, 0, 768, 105});
        // The recording page fills both delegate roles, so its calls hold whatever the header
        // reports to either.
        header->setSubViewDelegate(page_, page_);
        host_->addSubview(header);
        header->bindData(std::move(info), std::string("0"));
        return header;
    }

    // Counts the requests the server received, so it also catches a call that was sent twice.
    size_t requestsTo(const std::string& path) { return server_.requestsTo(path).size(); }

    std::shared_ptr<zqtest::RecordingHeaderPage> page_ = std::make_shared<zqtest::RecordingHeaderPage>();
    std::shared_ptr<ui::View> host_ = ui::View::create({0, 0, 768, 600});
};

TEST_F(FrsHeaderActionsTest, LikeSendsOneRequestAndShowsTheLevel) {
    loginWithName();
    NotificationRecorder liked({ZQCFrsHeaderView::kLikeForumsInfoUpdateNotification});
    auto header = makeHeader();
    // Measured before the like, to tell later how much the recommended forums add.
    const double plainHeight = header->frameHeight();
    header->doLike();
    // The button is locked at once, before any answer, so a second tap cannot send the like again.
    EXPECT_FALSE(header->likeBtn()->isUserInteractionEnabled());
    // The forum id and name come from the bar info, the token and user name from the login.
    expectForm(
        requestTo("/c/c/forum/like"),
        {{"fid", "12"}, {"kw", "电影"}, {"zqs", kToken}, {"st_type", "recom_flist_like_frs"}, {"user_name", "reader"}});
    ASSERT_TRUE(zqtest::runUntil([&] { return header->isLike(); }));
    EXPECT_TRUE(header->likeBtn()->isUserInteractionEnabled());
    EXPECT_TRUE(header->likeBtn()->isHidden());
    EXPECT_FALSE(header->levelView()->isHidden());
    EXPECT_EQ(header->levelView()->levelName()->text(), "初级粉丝");
    // The like is written into the bar info itself. Without this, binding the same info again
    // would show the forum as not liked.
    EXPECT_EQ(header->barInfo()->islike->int64Value(), 1);
    EXPECT_EQ(header->barInfo()->cur_score, "0");
    ASSERT_EQ(liked.posts().size(), 1u);
    auto item = liked.posts().front().objectAs<ZQCLikeForumItem>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->forumId, "12");

    // The answer's recommended forums show once the page binds the header
    // again: two rows under the header row.
    header->bindData(header->barInfo(), std::string("0"));
    EXPECT_TRUE(header->isLike());
    // The level the like answered with, not the one from before the like.
    EXPECT_EQ(header->levelView()->dataInfo()->get("level_id").stringOr(), "1");
    EXPECT_EQ(header->levelView()->levelName()->text(), "初级粉丝");
    EXPECT_EQ(header->barInfo()->levelup_score, "5");
    ASSERT_TRUE(header->recommendHeaderView());
    // Two rows take 160 and one takes 100, as the list test below shows, so a row is 60 and the
    // rest 40.
    EXPECT_EQ(header->recommendHeaderView()->frame().height(), 160);
    EXPECT_DOUBLE_EQ(header->frameHeight(), plainHeight + 160);
    // Binding again only redraws; it must not repeat the like.
    EXPECT_EQ(requestsTo("/c/c/forum/like"), 1u);

    // Once liked, a like notification from anywhere changes nothing.
    header->successLikeWithUNoNotification();
    // The count stays at 1 after a notification without an item, because the header is already
    // liked.
    EXPECT_EQ(requestsTo("/c/c/forum/like"), 1u);
}

TEST_F(FrsHeaderActionsTest, RecommendedForumsFollowTheListEdits) {
    loginWithName();
    auto header = makeHeader();
    const double plainHeight = header->frameHeight();
    header->doLike();
    ASSERT_TRUE(zqtest::runUntil([&] { return header->isLike(); }));
    // A header without a list gives an empty result, the same as an empty list.
    auto ids = [&] {
        std::vector<std::string> found;
        if (auto list = header->recommendList())
            for (const auto& value : *list)
                found.push_back(value.objectAs<ZQCRecommendItem>()->forumId.value_or(""));
        return found;
    };
    // The list holds all three forums although the header shows only two rows; the third waits as
    // a replacement.
    ASSERT_EQ(ids(), (std::vector<std::string>{"9001", "9002", "9003"}));
    // Following the first: the second keeps its row, the third moves up.
    header->recommendSuccessUpDate((*header->recommendList())[0].objectAs<ZQCRecommendItem>());
    // The last entry is moved into the freed place instead of shifting the list: 9001, 9002, 9003
    // becomes 9003, 9002. This way the row still on screen does not jump.
    EXPECT_EQ(ids(), (std::vector<std::string>{"9003", "9002"}));
    auto liked = std::make_shared<ZQCLikeForumItem>();
    liked->forumId = "9002";
    header->likeSuccessUploadRecommentDate(base::Value(liked));
    // A bare string is not a like item, so 9003 stays although the text matches its id.
    header->likeSuccessUploadRecommentDate(base::Value(std::string("9003")));
    EXPECT_EQ(ids(), std::vector<std::string>{"9003"});
    header->bindData(header->barInfo(), std::string("0"));
    ASSERT_TRUE(header->recommendHeaderView());
    // One forum is left: 40 + 60 = 100.
    EXPECT_EQ(header->recommendHeaderView()->frame().height(), 100);
    EXPECT_EQ(header->recommendHeaderView()->frame().y(), header->seperatorView()->frame().maxY());

    // Clearing empties the list; the binding after it takes the view away and brings the height
    // back to the plain one.
    header->clearRecommentData();
    header->bindData(header->barInfo(), std::string("0"));
    EXPECT_FALSE(header->recommendHeaderView());
    EXPECT_DOUBLE_EQ(header->frameHeight(), plainHeight);
}

// The service answers 22 when the reader already likes the forum: the header
// shows it liked rather than offering the like again.
TEST_F(FrsHeaderActionsTest, AlreadyLikedForumTurnsLiked) {
    loginWithName();
    NotificationRecorder liked({ZQCFrsHeaderView::kLikeForumsInfoUpdateNotification});
    // The first header's like makes the peer remember the forum as liked, which sets up the answer
    // for the second.
    auto first = makeHeader();
    first->doLike();
    ASSERT_TRUE(zqtest::runUntil([&] { return first->isLike(); }));
    // This header gets fresh bar info, so it does not know of the like and still offers it.
    auto second = makeHeader();
    second->doLike();
    // The model is null until a like starts, so its existence is checked before its loading state.
    ASSERT_TRUE(zqtest::runUntil([&] { return second->likeCommitModel() && !second->likeCommitModel()->isLoading(); }));
    ASSERT_TRUE(zqtest::runUntil([&] { return second->isLike(); }));
    EXPECT_TRUE(second->likeBtn()->isHidden());
    EXPECT_FALSE(second->levelView()->isHidden());
    EXPECT_FALSE(second->recommendHeaderView());
    // Only the first like was news to the application. The second header changes its own state
    // without posting or showing recommended forums.
    EXPECT_EQ(liked.posts().size(), 1u);
}

TEST_F(FrsHeaderActionsTest, SignInShowsCountAndTellsPageAndApplication) {
    loginWithName();
    NotificationRecorder signedIn({ZQCFrsHeaderView::kLikeForumsSignNotification});
    auto header = makeHeader(zqtest::makeBarInfo("12", "电影", true));
    header->doSign();
    EXPECT_FALSE(header->signBtn()->isUserInteractionEnabled());
    expectForm(requestTo("/c/c/forum/sign"), {{"uid", kOwnID}, {"zqs", kToken}, {"kw", "电影"}, {"fid", "12"}});
    ASSERT_TRUE(zqtest::runUntil([&] { return header->isSign(); }));
    EXPECT_TRUE(header->signBtn()->isUserInteractionEnabled());
    // The day count comes with the answer; compare the shorter title when the service says the
    // forum was already signed today.
    EXPECT_EQ(header->signBtn()->currentTitle(), "已签到1天");
    // The blocked account below ends at 10 from the same bar info, so the accepted sign-in added
    // 6.
    EXPECT_EQ(header->barInfo()->cur_score, "16");
    EXPECT_EQ(header->barInfo()->levelup_score, "15");
    // The page hears through its delegate, the rest of the application through the notification;
    // both happen once.
    EXPECT_EQ(page_->calls, std::vector<std::string>{"signUpdate"});
    ASSERT_EQ(signedIn.posts().size(), 1u);
    auto item = signedIn.posts().front().objectAs<ZQCLikeForumItem>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->signFlag, "1");
    EXPECT_EQ(item->forumId, "12");

    // Signing in again today: the service says so, the button shows signed.
    auto again = makeHeader(zqtest::makeBarInfo("12", "电影", true));
    again->doSign();
    ASSERT_TRUE(zqtest::runUntil([&] { return again->commitModel() && !again->commitModel()->isLoading(); }));
    EXPECT_EQ(again->signBtn()->currentTitle(), "已签到");
    EXPECT_FALSE(again->levelView()->isHidden());
    EXPECT_EQ(signedIn.posts().size(), 1u);
    // The new header does not know of the earlier sign-in, so it does send a request. It learns
    // the state from the refusal, which posts no second notification.
    EXPECT_EQ(requestsTo("/c/c/forum/sign"), 2u);
}

// An account the service has blocked: its sign-in counts without experience
// (199901). The header shows it signed and asks about a recovery, until the
// reader chooses not to be reminded.
TEST_F(FrsHeaderActionsTest, BlockedAccountSignsInAndIsRemindedUntilItDeclines) {
    // Installs the forum calls again, this time with the test account on the blocked list, in
    // place of those from SetUp.
    peer::ForumCommits::install(server_, kSignSuffix, {kOwnID});
    loginWithName();
    NotificationRecorder signedIn({ZQCFrsHeaderView::kLikeForumsSignNotification});
    auto signIn = [&](const char* forum) {
        auto header = makeHeader(zqtest::makeBarInfo(forum, "电影", true));
        header->doSign();
        // Waits for the request to end rather than for the signed state, because the repeated
        // sign-in later gets a different answer.
        EXPECT_TRUE(zqtest::runUntil([&] { return header->commitModel() && !header->commitModel()->isLoading(); }));
        return header;
    };
    // Gives the newest visible alert, or null when none is on screen.
    auto reminded = [] {
        auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    };

    auto first = signIn("12");
    EXPECT_TRUE(first->isSign());
    EXPECT_EQ(first->signBtn()->currentTitle(), "已签到1天");
    EXPECT_EQ(first->barInfo()->cur_score, "10") << "no experience for a blocked account";
    EXPECT_EQ(page_->calls, std::vector<std::string>{"signUpdate"});
    EXPECT_EQ(signedIn.posts().size(), 1u);
    auto alert = reminded();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), ZQCFrsHeaderView::kSignAlertTag);
    // Button 0 is the choice not to be reminded. The run loop must then turn once, so that the
    // answer is stored before it is read.
    alert->tapButton(0);
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(page_->anti->hasNoSignAlertState());

    // A second forum is needed, as forum 12 is already signed today and would not get the blocked
    // answer again.
    auto second = signIn("13");
    EXPECT_TRUE(second->isSign());
    EXPECT_FALSE(reminded()) << "declined: no more reminders";

    auto again = signIn("12");
    EXPECT_EQ(again->signBtn()->currentTitle(), "已签到");
    EXPECT_FALSE(reminded());
    // Forums 12 and 13 each posted once; the repeated sign-in of 12 added nothing.
    EXPECT_EQ(signedIn.posts().size(), 2u);
}

// Like answers the peer does not give of itself: each is applied once, and
// none sends the like again.
TEST_F(FrsHeaderActionsTest, EachLikeAnswerIsAppliedOnceWithoutResending) {
    // A null level or toast means that the row does not check it.
    struct Case {
        const char* name;
        const char* body;
        bool liked;
        const char* level;
        const char* toast;
        size_t notified;
    };
    const Case kCases[] = {
        // Without level values the forum info's own level shows.
        {"no level values", R"({"error_code": "0", "error_msg": ""})", true, "初级粉丝", nullptr, 1},
        {"refused with the sign-in's blocked number", R"({"error_code": "199901", "error_msg": "帐号被封禁"})", false,
         nullptr, "帐号被封禁", 0},
        {"refused for another reason", R"({"error_code": "3", "error_msg": "服务繁忙"})", false, nullptr, "服务繁忙",
         0},
    };
    loginWithName();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The records are cleared for each case, so the count of 1 at the end belongs to this like
        // alone.
        server_.clearRecords();
        // The handler keeps its own copy of the text, because it stays installed on the server
        // after this pass of the loop.
        const std::string body = c.body;
        server_.route("/c/c/forum/like", [body](const peer::Request&) { return peer::Response::json(body); });
        // Takes away the message of the case before, which could otherwise satisfy the check on
        // the text.
        ZQCProgressHUD::dismiss();
        NotificationRecorder liked({ZQCFrsHeaderView::kLikeForumsInfoUpdateNotification});
        auto header = makeHeader();
        header->doLike();
        // The answer is read off the main thread: its end gives the button back.
        ASSERT_TRUE(zqtest::runUntil([&] { return header->likeBtn()->isUserInteractionEnabled(); }));
        // Another forum's like and this page's own notification change nothing.
        auto other = std::make_shared<ZQCLikeForumItem>();
        other->forumId = "9001";
        header->successLikeWithUNoNotification(other);
        header->successLikeWithUNoNotification();
        // Gives anything the two notifications might have queued the chance to run, so that an
        // unwanted request would show in the count.
        base::RunLoop::main().runUntilIdle();
        // For the refused cases this also shows that neither notification turned the header liked
        // behind the service's back.
        EXPECT_EQ(header->isLike(), c.liked);
        EXPECT_EQ(header->likeBtn()->isHidden(), c.liked);
        EXPECT_TRUE(header->likeBtn()->isUserInteractionEnabled());
        if (c.level) {
            EXPECT_EQ(header->levelView()->levelName()->text(), c.level);
        }
        if (c.toast) {
            EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), c.toast);
        }
        EXPECT_EQ(liked.posts().size(), c.notified);
        EXPECT_EQ(requestsTo("/c/c/forum/like"), 1u);
        header->removeFromSuperview();
    }
}

// A call the service refuses for a missing parameter (110001): the header
// stays as it was, its button answers again, the service's words show.
TEST_F(FrsHeaderActionsTest, RefusedCallsLeaveTheStateAndShowTheServicesWords) {
    loginWithName();
    // The empty forum name is the missing parameter. The header does not check it, so the refusal
    // comes from the service.
    auto info = zqtest::makeBarInfo("12", "", true);
    auto header = makeHeader(info);
    header->doSign();
    ASSERT_TRUE(zqtest::runUntil([&] { return header->commitModel() && !header->commitModel()->isLoading(); }));
    EXPECT_FALSE(header->isSign());
    EXPECT_EQ(header->signBtn()->currentTitle(), "签到");
    EXPECT_TRUE(header->signBtn()->isUserInteractionEnabled());
    EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), "参数错误");
    // The page hears only of a sign-in that counted, so a refusal leaves its calls empty.
    EXPECT_TRUE(page_->calls.empty());

    auto unliked = makeHeader(zqtest::makeBarInfo("12", ""));
    unliked->doLike();
    ASSERT_TRUE(
        zqtest::runUntil([&] { return unliked->likeCommitModel() && !unliked->likeCommitModel()->isLoading(); }));
    EXPECT_FALSE(unliked->isLike());
    EXPECT_FALSE(unliked->likeBtn()->isHidden());
    EXPECT_TRUE(unliked->likeBtn()->isUserInteractionEnabled());
    EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), "参数错误");
    EXPECT_EQ(requestsTo("/c/c/forum/like"), 1u);
    // One request each: a refusal is not followed by another try.
    EXPECT_EQ(requestsTo("/c/c/forum/sign"), 1u);
}

TEST_F(FrsHeaderActionsTest, VisitorsAndLoggedOutReadersSendNothing) {
    struct Case {
        const char* name;
        bool visitor;
        bool like;
    };
    const Case kCases[] = {
        {"visitor like", true, true},
        {"visitor sign", true, false},
        {"logged out like", false, true},
        {"logged out sign", false, false},
    };
    // The tab bar's check: it opens registration for a visitor.
    int registrations = 0;
    // The hook returns true when it has taken care of the visitor, and the header stops there.
    // With false the header goes on to the login check.
    ZQCFrsHeaderView::setVisitorRegistration([&registrations] {
        if (!ZQCAccountSettings::sharedSettings()->isVisitorMode())
            return false;
        ++registrations;
        return true;
    });
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts logged out with the counter at 0, so the result depends only on the
        // visitor flag.
        logout();
        registrations = 0;
        ZQCAccountSettings::sharedSettings()->setVisitorMode(c.visitor);
        NotificationRecorder login({ZQCAccountSettings::kShowLoginNotification});
        auto header = makeHeader();
        c.like ? header->doLike() : header->doSign();
        if (c.visitor) {
            EXPECT_EQ(registrations, 1) << "a visitor is led to registration";
            EXPECT_TRUE(login.posts().empty()) << "not to the login";
        } else {
            EXPECT_EQ(registrations, 0);
            // The login notification comes a little later, so it is waited for, while registration
            // has already been counted when the call returns.
            ASSERT_TRUE(zqtest::runUntil([&] { return !login.posts().empty(); }));
        }
        // No model exists at all: both checks end the call before a request is even prepared.
        EXPECT_FALSE(header->likeCommitModel());
        EXPECT_FALSE(header->commitModel());
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
    }
    // The hook holds a reference to the local counter, so it is removed before the test ends.
    ZQCFrsHeaderView::setVisitorRegistration(nullptr);
    // The sum covers all four cases, as the server's records are not cleared between them.
    EXPECT_EQ(requestsTo("/c/c/forum/like") + requestsTo("/c/c/forum/sign"), 0u);
}

TEST_F(FrsHeaderActionsTest, LikesOfOtherForumsNeverLikeThisOne) {
    loginWithName();
    auto header = makeHeader();
    auto other = std::make_shared<ZQCLikeForumItem>();
    other->forumId = "9001";
    header->successLikeWithUNoNotification(other);
    // Without an item the notification names no forum, so a header that is not liked stays that
    // way.
    header->successLikeWithUNoNotification();
    EXPECT_FALSE(header->isLike());
    EXPECT_FALSE(header->likeBtn()->isHidden());

    // This forum liked elsewhere: the header takes the state without a request.
    auto same = std::make_shared<ZQCLikeForumItem>();
    same->forumId = "12";
    // The matching id 12 is enough to take over the liked state, and the level name comes from the
    // forum info because there is no answer to read.
    header->successLikeWithUNoNotification(same);
    EXPECT_TRUE(header->isLike());
    EXPECT_EQ(header->levelView()->levelName()->text(), "初级粉丝");
    base::RunLoop::main().runUntilIdle();
    // The run loop is emptied first, since a request sent late would otherwise be missed.
    EXPECT_EQ(requestsTo("/c/c/forum/like"), 0u);
}

// Without the anti-forgery token nothing is sent and the button waits.
TEST_F(FrsHeaderActionsTest, MissingTokenSendsNothing) {
    // The account is logged in but has no token, so the login check passes and the call stops
    // further on.
    login(kOwnID, std::nullopt);
    auto header = makeHeader();
    header->doSign();
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(header->signBtn()->isUserInteractionEnabled());
    // Unlike the visitor cases, a model was made here; it has no address because the request was
    // never built.
    EXPECT_FALSE(header->commitModel()->address());
    EXPECT_EQ(requestsTo("/c/c/forum/sign"), 0u);
}

} // namespace
