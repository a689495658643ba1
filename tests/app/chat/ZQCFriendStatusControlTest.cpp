// The private chat's friend bar over the IM store and the peer's 304101:
// its states, the accept and ask flows through touches, and the friend
// events that change it while the chat is open.
#include "app/chat/ChatBarsPeerFixture.h"
#include "app/chat/ZQCFriendStatusControl.h"
#include "app/chat/ZQCFriendStatusView.h"

#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/IMGroupsPeerFixture.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/items/ZQCMyFriendItem.h"
#include "app/items/ZQCNewFriendItem.h"
#include "app/support/IMStoreTestDB.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/im/ImChatCommands.h"
#include "peer/im/ImService.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"

#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using zqtest::runUntil;

// Takes the chat's place as the control's delegate. Each callback only appends one word, so a test
// can compare which calls came and in what order. One owner serves the whole test, so a loop
// clears `calls` itself when it wants one round alone.
class FriendBarOwner : public base::SharedRoot, public ZQCFriendStatusControlDelegate {
public:
    void gotoFriendApply() override { calls.push_back("apply"); }
    void hideFriendStatusView() override { calls.push_back("hide"); }
    void displayFriendStatusView() override { calls.push_back("display"); }
    std::vector<std::string> calls;
};

// One reading of the bar, taken from its views or written down as the expected state. It is filled
// by position in friendBarTexts, the two constants and requestBar, so a field that is added or
// moved must be matched in each of them.
struct FriendBarTexts {
    std::string ask;
    // The y of the ask label: 8 when a description stands below it, 15 in the waiting bar, which
    // has no description.
    double askTop;
    std::string desc;
    bool buttonShown;
    std::string button;
    bool waiting;
};

FriendBarTexts friendBarTexts(const ZQCFriendStatusView& bar) {
    return {bar.askLabel()->text(),
            bar.askLabel()->frame().y(),
            bar.descLabel()->text(),
            !bar.operateBtn()->isHidden(),
            bar.operateBtn()->currentTitle().value_or(""),
            !bar.waitingLabel()->isHidden()};
}

void expectFriendBarTexts(const ZQCFriendStatusView& bar, const FriendBarTexts& want) {
    const FriendBarTexts shown = friendBarTexts(bar);
    EXPECT_EQ(shown.ask, want.ask);
    EXPECT_EQ(shown.askTop, want.askTop);
    EXPECT_EQ(shown.desc, want.desc);
    EXPECT_EQ(shown.buttonShown, want.buttonShown);
    // A hidden button may still hold the title of an earlier state, so its title counts only while
    // it is shown. The empty title in kWaitingBar is therefore not compared.
    if (want.buttonShown) {
        EXPECT_EQ(shown.button, want.button);
    }
    EXPECT_EQ(shown.waiting, want.waiting);
}

const FriendBarTexts kDefaultBar{"是否加为好友", 8, "加为好友开启语音等更多功能", true, "加为好友", false};
const FriendBarTexts kWaitingBar{"正在等待对方通过你的好友申请", 15, "", false, "", true};

FriendBarTexts requestBar(const std::string& message) {
    return {"他申请添加你为好友", 8, message, true, "通过验证", false};
}

class ZQCFriendStatusControlTest : public zqtest::ChatBarsPeerFixture {
protected:
    void TearDown() override {
        // The control goes before the base fixture tears down. Left to the destructor it would
        // outlive that teardown, as members are destroyed only after TearDown has run.
        control_.reset();
        ChatBarsPeerFixture::TearDown();
    }

    // A friendship record as the pull's friend events store it.
    void storeRecord(const std::string& uid, const std::string& status, const std::string& message = {}) {
        // The fixed old utimestamp gives the accept test something to compare with: after the
        // accept it expects a later one.
        auto row = base::Dictionary::create(
            {{"uid", uid}, {"uname", "用户" + uid}, {"ustatus", status}, {"utimestamp", "1418000000"}});
        if (!message.empty())
            row->set("umsg", message);
        ASSERT_TRUE(store_.insert(ZQCIMDB::kNewFriendList, row));
    }

    // The chat's bar for `peerId`, once the store answered.
    void open(const std::string& peerId) {
        control_ = ZQCFriendStatusControl::initWithFriendId(peerId);
        // The delegate is set before the loop runs, so a call made while the store's answer
        // arrives would be recorded too. The check for empty calls in the first test rests on this
        // order.
        control_->setDelegate(owner_);
        root_->view()->addSubview(control_->friendStatusView());
        settleStore();
    }
    // The store answers in order: once a later question is answered, the
    // control's was too.
    void settleStore() {
        // Only the arrival of the answer counts, not what it holds, so it does not matter whether
        // there is a record for uid "1".
        auto probe = std::make_shared<zqtest::IMAnswers>();
        ZQCIMService::sharedInstance()->getNewFriendList(1, base::Dictionary::create({{"uid", "1"}}), probe,
                                                         base::Dictionary::create({{"method", "probe"}}));
        ASSERT_TRUE(runUntil([&] { return probe->count > 0; }));
    }

    void tapButton() { tap(*control_->friendStatusView()->operateBtn()); }

    // Holds what came over the long connection. An accept sent over HTTP does not show up here;
    // the HTTP test counts that one at the server.
    std::vector<peer::ImService::Received> passRequests() const { return requestsOf(304101); }

    std::shared_ptr<FriendBarOwner> owner_ = std::make_shared<FriendBarOwner>();
    std::shared_ptr<ZQCFriendStatusControl> control_;
};

TEST_F(ZQCFriendStatusControlTest, TheStoredRecordSetsTheBarsTextsButNotItsPlace) {
    struct Case {
        const char* name;
        const char* status;
        FriendBarTexts texts;
    };
    // The cases with a status all store the same message, yet only status "1" may show it.
    const Case cases[] = {
        {"no record", nullptr, kDefaultBar},
        {"the peer asked", "1", requestBar("想加你为好友")},
        {"the account waits", "3", kWaitingBar},
        {"asked and refused", "0", kDefaultBar},
    };
    // Each case gets a uid of its own, 50001 to 50004, so a record from one cannot answer for the
    // next.
    int peer = 50001;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string uid = std::to_string(peer++);
        if (c.status)
            storeRecord(uid, c.status, "想加你为好友");
        open(uid);
        expectFriendBarTexts(*control_->friendStatusView(), c.texts);
        EXPECT_TRUE(owner_->calls.empty()) << "the chat places the bar";
    }
}

TEST_F(ZQCFriendStatusControlTest, AcceptingTheRequestThroughTheButtonStoresTheFriendAndHidesTheBar) {
    const std::string requester = std::to_string(peer::ImChatCommands::kRequesterUid);
    storeRecord(requester, "1", "一起去拍日落吧");
    std::vector<std::string> agreed;
    auto listener = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(listener, ZQCFriendStatusControl::kAgreeNewFriendNotification,
                                                          nullptr, [&](const base::Notification& notification) {
                                                              if (auto item = notification.objectAs<ZQCMyFriendItem>())
                                                                  agreed.push_back(item->userID.value_or("") + " " +
                                                                                   item->userName.value_or(""));
                                                          });
    open(requester);
    expectFriendBarTexts(*control_->friendStatusView(), requestBar("一起去拍日落吧"));

    tapButton();
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Success; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, "已通过");
    EXPECT_EQ(owner_->calls, std::vector<std::string>{"hide"});
    // The stored record names this user "用户" plus the uid, so the name 阿强 shows that the posted
    // item does not take its name from that row.
    EXPECT_EQ(agreed, std::vector<std::string>{requester + " 阿强"});

    const auto sent = passRequests();
    ASSERT_EQ(sent.size(), 1u);
    auto request = zqtest::jsonDictionary(sent[0].json);
    ASSERT_TRUE(request) << sent[0].json;
    EXPECT_EQ(request->lookup("data").dictionary()->lookup("friend_id").stringOr(), requester);
    EXPECT_EQ(request->lookup("data").dictionary()->lookup("st_type").stringOr(), "new_frd");

    settleStore();
    const auto condition = base::Dictionary::create({{"uid", requester}});
    // The row is kept and not deleted: its status goes from "1" to "2", and its time moves past
    // the one storeRecord wrote.
    EXPECT_EQ(store_.text(ZQCIMDB::kNewFriendList, condition, "ustatus"), "2");
    EXPECT_GT(std::stoll(store_.text(ZQCIMDB::kNewFriendList, condition, "utimestamp")), 1418000000);
}

TEST_F(ZQCFriendStatusControlTest, WithoutTheLongConnectionTheAcceptGoesOverHttp) {
    const std::string requester = std::to_string(peer::ImChatCommands::kRequesterUid);
    storeRecord(requester, "1", "一起去拍日落吧");
    open(requester);
    // No socket: the model takes HTTP at once.
    ZQCIMManager::sharedInstance()->resetForTesting();
    tapButton();
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Success; }))
        << ZQCProgressHUD::current().text;
    EXPECT_EQ(server_.requestsTo(peer::ImChatCommands::kPassFriendPath).size(), 1u);
    EXPECT_TRUE(passRequests().empty());
    EXPECT_EQ(owner_->calls, std::vector<std::string>{"hide"});
}

TEST_F(ZQCFriendStatusControlTest, ARefusedAcceptShowsTheServersTextAndKeepsTheRecord) {
    // The peer knows no request of this user.
    storeRecord("40011", "1", "路过");
    open("40011");
    tapButton();
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Error; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, "对方没有向你发送好友申请");
    EXPECT_TRUE(owner_->calls.empty());
    // Waiting here gives a mistaken write time to land; without it the old status could be read
    // too early and the test would pass wrongly.
    settleStore();
    EXPECT_EQ(store_.text(ZQCIMDB::kNewFriendList, base::Dictionary::create({{"uid", "40011"}}), "ustatus"), "1");
    expectFriendBarTexts(*control_->friendStatusView(), requestBar("路过"));
}

TEST_F(ZQCFriendStatusControlTest, WithoutARequestTheButtonAsksTheChatToOpenTheFriendRequest) {
    // The empty string means no record and becomes uid 60009; "3" and "0" become 60003 and 60000,
    // each with a record of that status.
    for (const char* status : {"", "3", "0"}) {
        SCOPED_TRACE(status);
        const std::string stranger = std::string("6000") + (status[0] ? status : "9");
        if (status[0])
            storeRecord(stranger, status);
        // Cleared before opening, so a call made by opening the bar would spoil the comparison
        // below as well.
        owner_->calls.clear();
        open(stranger);
        // The waiting bar has no button: its action still opens the request.
        control_->friendOperate();
        EXPECT_EQ(owner_->calls, std::vector<std::string>{"apply"});
    }
    EXPECT_TRUE(passRequests().empty());
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);
}

TEST_F(ZQCFriendStatusControlTest, FriendEventsWhileTheChatIsOpenMoveTheBar) {
    // This test stores no record for 40003, so the bar starts in its default state and the changes
    // below come from the notifications.
    open("40003");
    auto& center = base::NotificationCenter::defaultCenter();
    // Wraps the record the way the notification carries it, under "changeStatus". None of the
    // expected bars contains 你好, so a message that arrives with a status change must not reach the
    // description.
    auto change = [](const std::string& uid, const std::string& status, bool is402) {
        auto object = base::Dictionary::create(
            {{"changeStatus", base::Dictionary::create({{"uid", uid}, {"ustatus", status}, {"umsg", "你好"}})}});
        if (is402)
            object->set("is402Message", true);
        return object;
    };
    struct Case {
        const char* name;
        std::function<void()> post;
        std::vector<std::string> calls;
        FriendBarTexts texts;
    };
    auto request = std::make_shared<ZQCNewFriendItem>();
    request->userId = "40003";
    request->userStatus = "1";
    request->userMessage = "加个好友吧";
    auto other = std::make_shared<ZQCNewFriendItem>();
    other->userId = "40099";
    other->userStatus = "1";
    // The cases run in order on one control, so each expected bar is what the earlier ones left.
    // After "the account asked", three ignored events must leave the waiting bar as it is.
    // Becoming friends only asks for the bar to be hidden: its texts stay those of the request.
    const Case cases[] = {
        {"the account asked",
         [&] { center.post(ZQCFriendStatusControl::kChangeNewFriendStatusNotification, change("40003", "3", false)); },
         {"display"},
         kWaitingBar},
        {"carrying is402Message",
         [&] { center.post(ZQCFriendStatusControl::kChangeNewFriendStatusNotification, change("40003", "4", true)); },
         {},
         kWaitingBar},
        {"for another user",
         [&] { center.post(ZQCFriendStatusControl::kChangeNewFriendStatusNotification, change("40099", "2", false)); },
         {},
         kWaitingBar},
        {"a request of another user",
         [&] { center.post(ZQCFriendStatusControl::kGetNewFriendSuccessNotification, other); },
         {},
         kWaitingBar},
        {"the peer asks",
         [&] { center.post(ZQCFriendStatusControl::kGetNewFriendSuccessNotification, request); },
         {"display"},
         requestBar("加个好友吧")},
        {"now friends",
         [&] { center.post(ZQCFriendStatusControl::kChangeNewFriendStatusNotification, change("40003", "2", false)); },
         {"hide"},
         requestBar("加个好友吧")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner_->calls.clear();
        // The results are read straight after the post, with no loop in between, so the control
        // has to react within the post itself.
        c.post();
        EXPECT_EQ(owner_->calls, c.calls);
        expectFriendBarTexts(*control_->friendStatusView(), c.texts);
    }
}

TEST_F(ZQCFriendStatusControlTest, TheBarInEachState) {
    // Pango is the text engine as long as this scope lives, so it has to last until the picture is
    // written.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    root_->view()->setBackgroundColor(ui::Color::white(1));
    const char* states[] = {"0", "1", "3"};
    double top = 20;
    // open() replaces control_ each time; this list keeps the earlier controls alive until the
    // picture is written.
    std::vector<std::shared_ptr<ZQCFriendStatusControl>> bars;
    for (const char* state : states) {
        const std::string uid = std::string("7000") + state;
        storeRecord(uid, state, "我也喜欢拍风景，加个好友吧");
        open(uid);
        auto bar = control_->friendStatusView();
        auto frame = bar->frame();
        // The bars are placed 66 points apart, with tops at 20, 86 and 152; without this they
        // would all lie where they were made.
        frame.origin.y = top;
        bar->setFrame(frame);
        top += 66;
        bars.push_back(control_);
    }
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("chat", "friend-bar-states");
}

} // namespace
