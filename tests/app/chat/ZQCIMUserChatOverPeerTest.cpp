// The private chat screen against the peer: a friend's chat with where the
// friend is and what the friend writes, a stranger's behind the friend bar,
// sends on the private command acknowledged (or refused) and stored in the
// conversation's table, the reply digest sent once before the first message,
// and an official account read-only. Without a long connection: the location
// line of each location answer, and a send the connection cannot take
// marked failed in the conversation's table rather than left sending.
#include "../imchat/ChatOverPeer.h"
#include "../imtransport/IMLongConnectionFixture.h"
#include "../imtransport/IMPeerConnection.h"
#include "../media/MediaTestSupport.h"
#include "app/chat/ChatScreenFixture.h"

#include "app/chat/ZQCFriendStatusControl.h"
#include "app/chat/ZQCFriendStatusView.h"
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/chat/ZQCIMChatController.h"
#include "app/chat/ZQCIMChatNavigationItems.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/chat/ZQCIMUserChatViewController.h"
#include "app/imchat/ZQCChatReadMsgReportManager.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/items/ZQCChatLBSInfoIDL.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"
#include "app/shell/ZQCIMSessionLinks.h"
#include "app/items/ZQCIMChatResultItems.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCReplyItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/messageconfig/ZQCFriendApplyMessageDataConfig.h"
#include "app/services/ZQCLocator.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "peer/im/ImChatCommands.h"
#include "peer/im/ImConversations.h"
#include "peer/im/ImSamples.h"
#include "peer/im/ImService.h"

#include "platform/base/Clock.h"
#include "platform/base/Error.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Manager = ZQCIMChatModelManager;
using Screen = ZQCIMUserChatViewController;
using zqtest::runUntil;

// The peer keeps ids as numbers while the app's calls, tables and items take them as text, so both
// sides are compared through these strings.
const std::string kFriend = std::to_string(peer::ImConversations::kFriendUid);
const std::string kStranger = std::to_string(peer::ImSamples::kStrangerUid);
const std::string kPrivateGroup = std::to_string(peer::ImConversations::kPrivateGroupId);

// Runs the real chat screen in a window against the peer's message service. SetUp signs in and
// brings the session online, open() pushes a chat, sendText() and locate() act on it, and sent()
// and storedState() show what reached the peer and the table. Openings of screens outside the chat
// are collected in friendApplies_ and details_.
class ZQCIMUserChatOverPeerTest : public mediatest::MediaPeerFixture {
protected:
    void SetUp() override {
        MediaPeerFixture::SetUp();
        imtest::ChatOverPeer chat;
        ASSERT_NO_FATAL_FAILURE(chat.start(server_, kSignSuffix));
        // The helper is local to SetUp, so the store and the service are moved into members that
        // last for the whole test.
        db_ = std::move(chat.db);
        im_ = std::move(chat.im);
        // As the start-up does: pushes lead to pulls, whose answers reach the chats.
        ZQCIMSessionLinks::install();
        ZQCIMGroupSendMsgModel::registerModel();
        // The account's private-message group, as its online answers stored it long ago.
        ASSERT_TRUE(db_->insert("zq_group_list", zqtest::dict({{"gid", kPrivateGroup}, {"gtype", 6}})));
        // The shared objects below outlive a test, so toasts, statistics, fixes and windows from
        // an earlier one are dropped before anything here uses them.
        ZQCProgressHUD::resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        services::LocationManager::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        ui::WindowList::resetForTesting();
        ui::Screen::resetForTesting();
        resetZQCWindowSizeForTesting();
        // Order matters: the user must be signed in before the connection opens, and the wait
        // makes sure that chats are opened on a session that is already online.
        ASSERT_TRUE(imtest::signInAsCurrent("30001"));
        ZQCSocketService::sharedInstance()->openConnect();
        ASSERT_TRUE(runUntil([] { return session().isOnline(); }));
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        // The friend request and detail screens live elsewhere: their openings are written down.
        auto task = std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCFriendApplyMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                // A message whose data is of another type gives a null config and is not recorded.
                if (auto config = message->dataConfig.objectAs<ZQCFriendApplyMessageDataConfig>())
                    friendApplies_.push_back(config);
                return nullptr;
            });
        // Handled within the sending call, so a test can look at friendApplies_ right after the
        // tap without waiting.
        task->isSynchronized = true;
        MXPMessageManager::sharedInstance()->registerTaskConfig(task);
        ZQCIMChatOpeners::setChatDetailOpener(
            [this](const std::shared_ptr<ui::NavigationController>&, const ZQCIMChatOpeners::ChatDetail& detail) {
                details_.push_back(detail);
            });
    }
    void TearDown() override {
        // The opener and the message task from SetUp both capture this fixture, so neither may be
        // called after it is gone. The opener is cleared first, and the message manager is reset
        // further down.
        ZQCIMChatOpeners::setChatDetailOpener(nullptr);
        // The screen, the navigation and the window are released before the shared managers are
        // reset, so the views go while the objects they work with are still in place.
        screen_.reset();
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        resetZQCWindowSizeForTesting();
        ZQCProgressHUD::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        services::LocationManager::resetForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        Manager::sharedInstance()->resetForTesting();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        session().resetForTesting();
        imtest::disconnectFromPeer();
        // The store is let go after the models, the session and the connection that may still
        // write to it.
        db_.reset();
        MediaPeerFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }

    // The chat as the opener makes it, once its message group is known.
    void open(const std::string& peerId, const std::string& name, int32_t enterType, int32_t source = 0,
              base::Value extra = {}) {
        auto chat = ZQCIMChatController::pushIMChatViewController(
            navigation_, 2, peerId, name, std::string("http://img.example.com/p.jpg"), extra, enterType, source);
        // The opener returns the general chat type; a null here means it chose another screen than
        // the private one.
        screen_ = std::dynamic_pointer_cast<Screen>(chat);
        ASSERT_TRUE(screen_);
        // Waits for the push to finish, since frames read during a transition could still change.
        ASSERT_TRUE(runUntil([&] { return screen_->isViewLoaded() && !navigation_->isTransitioning(); }));
        // The group id arrives some time after the screen does. Sends carry it as groupId, so no
        // test goes on before it is known; on a timeout the message prints the id that was there.
        ASSERT_TRUE(runUntil([&] { return screen_->privateMsgGroupId() == kPrivateGroup; }))
            << screen_->privateMsgGroupId().value_or("(none)");
        window_->layoutIfNeeded();
    }
    static size_t listSize() {
        // The data source is shared by the chats and may be null before one has loaded, which
        // counts as empty.
        auto list = Manager::sharedInstance()->messageDataSource();
        return list ? list->size() : 0;
    }
    static std::shared_ptr<ZQCIMMsgItem> newest() {
        auto list = Manager::sharedInstance()->messageDataSource();
        return list && !list->empty() ? list->back() : nullptr;
    }
    // Sends `text` and waits for the newest message to be own, answered and in `state`.
    std::shared_ptr<ZQCIMMsgItem> sendText(const std::string& text, int32_t state = ZQCIMMsgItem::kStatusDelivered) {
        // The size before the send tells the new row from the old ones: without it, an earlier
        // delivered message would end the wait at once.
        const size_t before = listSize();
        // The screen handles one send at a time, so the previous one has to finish before the
        // button is pressed again.
        EXPECT_TRUE(runUntil([&] { return !screen_->isSending(); }));
        screen_->sendPressed(nullptr, text);
        std::shared_ptr<ZQCIMMsgItem> item;
        runUntil([&] {
            item = listSize() > before ? newest() : nullptr;
            // Style 1 marks an own message. When delivered is wanted, read is accepted too,
            // because the friend's read notice may arrive before the wait looks.
            return item && item->style == 1 &&
                   (item->sendingStatus == state ||
                    (state == ZQCIMMsgItem::kStatusDelivered && item->sendingStatus == ZQCIMMsgItem::kStatusRead));
        });
        // A timeout gives null if nothing new came or the item is still sending. An item that
        // settled in another state is returned as it is, so a caller that needs a certain state
        // compares sendingStatus itself.
        return item && item->sendingStatus != ZQCIMMsgItem::kStatusSending ? item : nullptr;
    }
    // The request data the peer read for `cmd`, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sent(uint32_t cmd) const { return imtest::requestsData(*im_, cmd); }
    // Reads the state column as text from the table named after the peer, by the record id the
    // item was stored under. The tests meet \"1\" for delivered, \"2\" for failed and \"4\" for
    // read.
    std::string storedState(const std::string& peerId, const ZQCIMMsgItem& item) const {
        return db_->text("zq_usermsg_" + peerId, zqtest::dict({{"recordId", item.recordId.value_or("")}}), "msg_state");
    }
    // Where the peer was seen, once the locator found the user.
    void locate() {
        // Counting the earlier requests makes the wait below end on a new one, so locate() also
        // works when the screen has asked before.
        const size_t before = sent(ZQCIMUserChatViewController::kLocationCommand).size();
        // The fix is simulated once the locator is running, so that there is someone to receive
        // it. The request to the peer follows from the fix, and lbsInfo() from the peer's answer.
        ASSERT_TRUE(runUntil([] { return ZQCLocator::sharedInstance()->locatorOn(); }));
        services::LocationManager::simulateFix(31.2, 121.4, 10);
        ASSERT_TRUE(runUntil([&] { return sent(ZQCIMUserChatViewController::kLocationCommand).size() > before; }));
        ASSERT_TRUE(runUntil([&] { return screen_->lbsInfo() != nullptr; }));
    }
    // Ids in request JSON: 64-bit numbers come as text.
    static int64_t idOf(const base::Value& value) {
        // Takes either form, so a test need not know whether an id was written as a number or as
        // text.
        return value.string() ? std::stoll(*value.string()) : value.int64Value();
    }
    // The last send's rows are in the table.
    void showAll() {
        // Layout runs inside the wait because the table takes up new rows as it is laid out; the
        // row count must then match the message list.
        ASSERT_TRUE(runUntil([&] {
            window_->layoutIfNeeded();
            return !screen_->isSending() && screen_->tableView()->numberOfRows(0) == static_cast<long>(listSize());
        }));
        // The condition is never true, so this simply runs the main loop for 300 ms and lets
        // scrolling and other animations settle before the picture is taken.
        zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
        window_->layoutIfNeeded();
    }
    // Goes through the loaded screen on each call, so it may be used only after open() has
    // succeeded.
    const ZQCFriendStatusView& bar() const { return *screen_->friendControl()->friendStatusView(); }

    std::unique_ptr<zqtest::IMStoreTestDB> db_;
    std::shared_ptr<peer::ImService> im_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<Screen> screen_;
    std::vector<std::shared_ptr<ZQCFriendApplyMessageDataConfig>> friendApplies_;
    std::vector<ZQCIMChatOpeners::ChatDetail> details_;
};

TEST_F(ZQCIMUserChatOverPeerTest, AFriendsChatShowsWhereTheFriendIsAndSendsOnThePrivateCommand) {
    // Source 1 is what makes the first message below go out as \"message_tab\".
    ASSERT_NO_FATAL_FAILURE(open(kFriend, "拍拍", Screen::kEnterOrdinary, 1));
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(screen_->titleLabel()->text(), "拍拍");
    ASSERT_NO_FATAL_FAILURE(locate());
    const auto location = sent(Screen::kLocationCommand).back();
    // Coordinates travel as text with six decimals, so 31.2 becomes 31.200000.
    EXPECT_EQ(location->lookup("lat").stringOr(), "31.200000");
    EXPECT_EQ(location->lookup("lng").stringOr(), "121.400000");
    EXPECT_EQ(idOf(location->lookup("toUid")), peer::ImConversations::kFriendUid);
    EXPECT_EQ(screen_->lbsLabel()->text(), std::string(peer::ImChatCommands::kFriendDistance) + " | 5分钟前");
    // The title moves up to make room for the location line under it; with no such line its top is
    // at 14.
    EXPECT_EQ(screen_->titleLabel()->frame().y(), 8);

    // Only the first message of a visit names where it came from.
    auto first = sendText("周末见");
    ASSERT_TRUE(first);
    auto second = sendText("带上三脚架");
    ASSERT_TRUE(second);
    struct Case {
        int32_t source;
        const char* stType;
    };
    for (const auto& c :
         {Case{2, "personal_center"}, Case{3, "message_tab_kj"}, Case{4, "aio"}, Case{9, "continuous"}}) {
        // Setting a source again makes the next message name it, as if a new visit had begun. A
        // source of 9 has no name of its own and falls back to \"continuous\".
        screen_->setSourceType(c.source);
        ASSERT_TRUE(sendText(std::string("来源 ") + c.stType)) << c.stType;
    }
    const auto wire = sent(205001);
    // Two plain messages and one for each of the four sources.
    ASSERT_EQ(wire.size(), 6u);
    // In the order sent: the first message names source 1, the second follows in the same visit
    // and is \"continuous\", and the last four belong to sources 2, 3, 4 and 9.
    const std::vector<std::string> stTypes{"message_tab",    "continuous", "personal_center",
                                           "message_tab_kj", "aio",        "continuous"};
    for (size_t i = 0; i < wire.size(); ++i) {
        ASSERT_TRUE(wire[i]);
        EXPECT_EQ(wire[i]->lookup("st_type").stringOr(), stTypes[i]) << i;
        EXPECT_EQ(wire[i]->lookup("groupId").int64Value(), peer::ImConversations::kPrivateGroupId);
        EXPECT_EQ(idOf(wire[i]->lookup("toUid")), peer::ImConversations::kFriendUid);
        EXPECT_EQ(wire[i]->lookup("msgType").int64Value(), 1);
        EXPECT_EQ(wire[i]->lookup("toUserType").int64Value(), 0);
    }
    // Stored delivered (or read, once the friend's read notice came) in the chat's own table.
    for (const auto& item : {first, second}) {
        // The row is written apart from the item in memory, so the table is polled even though
        // sendText() has already seen the item settle.
        ASSERT_TRUE(runUntil([&] {
            const auto state = storedState(kFriend, *item);
            return state == "1" || state == "4";
        })) << item->recordId.value_or("");
    }

    // The newest row's bubble carries its mark.
    window_->layoutIfNeeded();
    // Rows count from zero, so the newest message sits at the row count less one.
    const long last = screen_->tableView()->numberOfRows(0) - 1;
    auto cell = std::dynamic_pointer_cast<ZQCGroupMessagesCell>(
        screen_->tableView()->cellForRow(ui::IndexPath::forRow(last, 0)));
    ASSERT_TRUE(cell);
    const std::string mark = cell->bubbleView()->msgStatusLabel()->text();
    // Either mark is right, depending on whether the friend's read notice has come by now.
    EXPECT_TRUE(mark == "送达" || mark == "已读") << mark;
    EXPECT_FALSE(cell->bubbleView()->msgStatusLabel()->isHidden());

    // "更多" opens the chat's detail page with who is talking to whom.
    ASSERT_TRUE(screen_->navigationItem()->rightBarButtonItem());
    screen_->moreButtonClick();
    // The opener set in SetUp records the call instead of showing a page, which keeps the chat on
    // top.
    ASSERT_EQ(details_.size(), 1u);
    EXPECT_FALSE(details_[0].officialAccount);
    EXPECT_EQ(details_[0].myId, "30001");
    EXPECT_EQ(details_[0].peerId, kFriend);
    EXPECT_EQ(details_[0].peerName, "拍拍");
}

TEST_F(ZQCIMUserChatOverPeerTest, AStrangersChatKeepsVoiceAndPicturesBehindTheFriendBar) {
    ASSERT_NO_FATAL_FAILURE(open(kStranger, "路人甲", Screen::kEnterStranger, 4));
    ASSERT_FALSE(bar().isHidden());
    EXPECT_EQ(bar().askLabel()->text(), "是否加为好友");
    EXPECT_EQ(bar().descLabel()->text(), "加为好友开启语音等更多功能");
    EXPECT_EQ(bar().operateBtn()->currentTitle().value_or(""), "加为好友");
    // The table starts below the bar and loses its height as well as the 44 points kept free at
    // the bottom. An official account's chat, where the containerView is hidden, keeps nothing
    // free.
    EXPECT_EQ(screen_->tableView()->frame().y(), ZQCFriendStatusView::kHeight);
    EXPECT_EQ(screen_->tableView()->frame().height(),
              screen_->view()->bounds().height() - 44 - ZQCFriendStatusView::kHeight);
    EXPECT_FALSE(screen_->navigationItem()->rightBarButtonItem()) << "no right item for a stranger";
    ASSERT_NO_FATAL_FAILURE(locate());
    // A stranger's place is not given away: the line shows the fixed text for a hidden location
    // although an answer did arrive.
    EXPECT_EQ(screen_->lbsLabel()->text(), Screen::kHiddenLocation);

    // Voice and pictures are refused with a word; text still goes out.
    screen_->showVoiceView(screen_->voiceButton());
    EXPECT_EQ(ZQCProgressHUD::current().text, Screen::kAddFriendToast);
    EXPECT_TRUE(screen_->recoderButton()->isHidden());
    // The next refusal shows the same words, so the first toast is cleared to prove that the
    // second call raised its own.
    ZQCProgressHUD::resetForTesting();
    screen_->chooseImageToSend(screen_->picButton());
    EXPECT_EQ(ZQCProgressHUD::current().text, Screen::kAddFriendToast);
    auto text = sendText("你好");
    ASSERT_TRUE(text);
    const auto wire = sent(205001);
    // One request in total: the refused voice and picture taps sent nothing, and this first
    // message names source 4 as \"aio\".
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(idOf(wire[0]->lookup("toUid")), peer::ImSamples::kStrangerUid);
    EXPECT_EQ(wire[0]->lookup("st_type").stringOr(), "aio");

    // "加为好友" opens the friend request with the chat as its source.
    screen_->friendControl()->friendOperate();
    ASSERT_EQ(friendApplies_.size(), 1u);
    EXPECT_EQ(friendApplies_[0]->friendUId, kStranger);
    EXPECT_EQ(friendApplies_[0]->sourceType, Screen::kFriendApplySource);
    // The request is opened without a greeting, which leaves the wording to the friend request
    // screen.
    EXPECT_FALSE(friendApplies_[0]->message);
    EXPECT_TRUE(friendApplies_[0]->isNewVersion);
    const auto& records = ZQCNewStatisticLogService::sharedInstance()->records();
    // The log holds other records too, so the click is searched for rather than expected at a
    // fixed place.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                            [](const auto& record) { return record.text == "add_fri_aio" && record.type == 2; }));

    // Once friends, the bar goes and voice is open.
    base::NotificationCenter::defaultCenter().post(
        ZQCFriendStatusControl::kChangeNewFriendStatusNotification,
        base::Dictionary::create({{"changeStatus", base::Dictionary::create({{"uid", kStranger}, {"ustatus", "2"}})}}));
    // The notice is handled within the post, so the bar is gone and the table is back at the top
    // without a wait.
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(screen_->tableView()->frame().y(), 0);
    // Clears the earlier refusal, so that the empty text checked below means this tap raised no
    // toast.
    ZQCProgressHUD::resetForTesting();
    screen_->showVoiceView(screen_->voiceButton());
    EXPECT_FALSE(screen_->recoderButton()->isHidden());
    EXPECT_EQ(ZQCProgressHUD::current().text, "");
}

TEST_F(ZQCIMUserChatOverPeerTest, ARefusedSendIsMarkedFailedInThePrivateTable) {
    ASSERT_NO_FATAL_FAILURE(open(kFriend, "拍拍", Screen::kEnterOrdinary));
    // The refusal has to be in place before the send, because the peer answers the next 205001
    // request with it.
    im_->scriptError(205001, 210009, "对方拒收了你的消息");
    auto item = sendText("在吗", ZQCIMMsgItem::kStatusFailed);
    ASSERT_TRUE(item);
    // Checked again because sendText() also returns an item that settled in a state other than the
    // one asked for.
    EXPECT_EQ(item->sendingStatus, ZQCIMMsgItem::kStatusFailed);
    // The words come from the peer's scripted error, so the screen passes the server's reason on
    // as it is.
    EXPECT_EQ(ZQCProgressHUD::current().text, "对方拒收了你的消息");
    // The failure must reach the table as well, or the message would look different when the chat
    // is next read from the store.
    ASSERT_TRUE(runUntil([&] { return storedState(kFriend, *item) == "2"; }));
}

TEST_F(ZQCIMUserChatOverPeerTest, AReplyDigestGoesOutOnceBeforeTheFirstMessage) {
    auto reply = std::make_shared<ZQCReplyItem>();
    reply->title = "晨雾里的西湖";
    reply->content = "拍得真好";
    reply->fname = "摄影";
    reply->threadID = "3001";
    reply->postID = "9001";
    reply->replyer = std::make_shared<ZQCUserItem>();
    reply->replyer->uID = "40011";
    reply->replyer->uName = "远方";
    const std::string peerId = "40011";
    // The reply travels in the opener's extra value, and the chat builds its digest card from it.
    ASSERT_NO_FATAL_FAILURE(open(peerId, "远方", Screen::kEnterDigestToNotice, 0, base::Value(reply)));
    // The card is a row in the list as soon as the chat is open. Its local state means that it has
    // not been sent.
    ASSERT_TRUE(runUntil([&] { return listSize() == 1; }));
    auto digest = newest();
    EXPECT_EQ(digest->mediaType, ZQCIMMsgItem::kMediaChatTipCard);
    EXPECT_EQ(digest->sendingStatus, ZQCIMMsgItem::kStatusLocalCard);

    // Two messages typed before any answer: the digest goes out once, first.
    screen_->sendPressed(nullptr, "谢谢");
    // The list grows from one to two: the digest that goes out with this message keeps its row and
    // does not add another.
    ASSERT_TRUE(runUntil([&] { return !screen_->isSending() && listSize() == 2; }));
    EXPECT_NE(digest->sendingStatus, ZQCIMMsgItem::kStatusLocalCard) << "marked sending before it goes";
    screen_->sendPressed(nullptr, "下次一起");
    // Three requests for two typed messages: the digest and both texts. Had the second message
    // taken the digest along again, there would be four.
    ASSERT_TRUE(runUntil([&] { return sent(205001).size() == 3; }));
    const auto wire = sent(205001);
    // The digest goes first, with its own message type 23 and user type 9; the texts after it keep
    // type 1, and the first of them is checked for the ordinary user type 0.
    EXPECT_EQ(wire[0]->lookup("msgType").int64Value(), 23);
    EXPECT_EQ(wire[0]->lookup("toUserType").int64Value(), 9);
    // The thread's title has to be in the content, since the receiver gets the card from this text
    // alone.
    EXPECT_NE(wire[0]->lookup("content").stringOr().find("晨雾里的西湖"), std::string::npos);
    EXPECT_EQ(wire[1]->lookup("msgType").int64Value(), 1);
    EXPECT_EQ(wire[1]->lookup("toUserType").int64Value(), 0);
    EXPECT_EQ(wire[2]->lookup("msgType").int64Value(), 1);
    ASSERT_TRUE(runUntil([&] { return digest->sendingStatus == ZQCIMMsgItem::kStatusDelivered; }));
    // The card is kept like any other message, under its record id in the peer's table, once the
    // answer has come.
    ASSERT_TRUE(runUntil([&] { return storedState(peerId, *digest) == "1"; }));
}

TEST_F(ZQCIMUserChatOverPeerTest, AnOfficialAccountIsReadOnlyAndItsMoreOpensItsDetails) {
    const std::string account = std::to_string(peer::ImConversations::kOfficialAccountUid);
    ASSERT_NO_FATAL_FAILURE(open(account, "官方吧", Screen::kEnterOfficialAccount));
    EXPECT_TRUE(screen_->containerView()->isHidden());
    // With the containerView hidden, the table takes the whole height of the view.
    EXPECT_EQ(screen_->tableView()->frame().height(), screen_->view()->bounds().height());
    auto item = screen_->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->customView()->frame().size, (ui::Size{45, 44}));
    // An official account has no location line, so the label is not created at all and must not be
    // used without a check.
    EXPECT_FALSE(screen_->lbsLabel()) << "one-line title";
    screen_->moreButtonClick();
    ASSERT_EQ(details_.size(), 1u);
    EXPECT_TRUE(details_[0].officialAccount);
    EXPECT_EQ(details_[0].peerId, account);
    // Calls the send directly, past the hidden containerView, to show that a message to such an
    // account would carry user type 4.
    ASSERT_TRUE(sendText("你好"));
    EXPECT_EQ(sent(205001).back()->lookup("toUserType").int64Value(), 4);
}

// Shown to a person: a stranger's chat under the friend bar, and a friend's
// with where the friend is, both with their title's location line.
TEST_F(ZQCIMUserChatOverPeerTest, AStrangersChatAsShownToAPerson) {
    // The scope comes before the chat is opened, so that the text is measured with the same engine
    // that draws the picture.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    ASSERT_NO_FATAL_FAILURE(open(kStranger, "路人甲", Screen::kEnterStranger));
    ASSERT_NO_FATAL_FAILURE(locate());
    ASSERT_TRUE(sendText("你好，看到你在摄影吧的帖子"));
    ASSERT_NO_FATAL_FAILURE(showAll());
    zqtest::writeScreenPicture("chat", "chat-private-stranger");
}

TEST_F(ZQCIMUserChatOverPeerTest, AFriendsChatAsShownToAPerson) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    // The friend wrote first: two lines the store kept from earlier pulls.
    const int64_t now = static_cast<int64_t>(base::Clock::current().unixTime());
    int64_t id = 100;
    for (const char* text : {"在吗？", "周末一起去拍吧"}) {
        // Raised before use, so the lines get ids 200 and 300. Their times are now - 400 + 20 and
        // now - 400 + 30, which puts them ten seconds apart, in order, and before the messages
        // sent below.
        id += 100;
        ASSERT_TRUE(db_->insertMessage("user", kFriend,
                                       zqtest::dict({{"msgid", std::to_string(id)},
                                                     {"recordId", std::to_string(id)},
                                                     {"uid", kFriend},
                                                     {"msgtype", "1"},
                                                     {"content", std::string(R"([{"type":"0","text":")") + text +
                                                                     R"("}])"},
                                                     {"create_time", std::to_string(now - 400 + id / 10)},
                                                     {"msg_state", 1}})));
    }
    ASSERT_NO_FATAL_FAILURE(open(kFriend, "拍拍", Screen::kEnterOrdinary));
    ASSERT_NO_FATAL_FAILURE(locate());
    // Both stored lines must be in the list before anything is sent, so that the picture shows
    // them above the replies.
    ASSERT_TRUE(runUntil([] { return listSize() >= 2; }));
    ASSERT_TRUE(sendText("好啊，去湖边拍日落吧"));
    ASSERT_TRUE(sendText("我带三脚架"));
    ASSERT_NO_FATAL_FAILURE(showAll());
    zqtest::writeScreenPicture("chat", "chat-private-friend");
}

// What the friend writes while the chat is open, through the long
// connection as the start-up installs it: the peer's push, the pull, the
// chat's table and its rows.
class ZQCIMUserChatOverLongConnectionTest : public imtest::LongConnectionPeerFixture {
protected:
    void SetUp() override {
        LongConnectionPeerFixture::SetUp();
        // As the start-up does: the store keeps what an answer carries first.
        ZQCIMDBMessageHandlerFactory::installStore(nullptr);
        // The store handles an answer before the chat does, so a chat that is told of a message
        // can already find it in its table.
        ZQCMessageCenter::sharedInstance()->installHandlerFactory(
            &ZQCIMDBMessageHandlerFactory::handlerWithMessageType);
        Manager::sharedInstance()->resetForTesting();
        ui::WindowList::resetForTesting();
        ui::Screen::resetForTesting();
        resetZQCWindowSizeForTesting();
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // The chat screen goes with the navigation and the window, before the model manager it
        // reads from is reset and the connection is taken down.
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        resetZQCWindowSizeForTesting();
        Manager::sharedInstance()->resetForTesting();
        LongConnectionPeerFixture::TearDown();
    }
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(ZQCIMUserChatOverLongConnectionTest, WhatTheFriendWritesArrivesWhileTheChatIsOpen) {
    // The message group is stored before going online, so that the session knows it when the pulls
    // begin.
    storeGroup(peer::ImConversations::kPrivateGroupId, 0, peer::ImConversations::kPrivateGroupType);
    ASSERT_NO_FATAL_FAILURE(goOnline());
    auto screen = std::dynamic_pointer_cast<Screen>(ZQCIMChatController::pushIMChatViewController(
        navigation_, 2, kFriend, std::string("拍拍"), std::nullopt, base::Value(), -1, 1));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(pumpUntil([&] { return screen->isViewLoaded() && !navigation_->isTransitioning(); }));
    // The peer's clock moves on only after the chat has opened, so the friend's line arrives while
    // the chat is showing and not with the first pull.
    im_->setNow(peer::ImSamples::kClockStart + 30);
    std::shared_ptr<ZQCIMMsgItem> said;
    // Waits for the wanted text rather than for any message, since the newest item may at first be
    // another one.
    ASSERT_TRUE(pumpUntil([&] {
        auto list = Manager::sharedInstance()->messageDataSource();
        said = list && !list->empty() ? list->back() : nullptr;
        return said && said->content.value_or("").find("周末一起去拍吧") != std::string::npos;
    }));
    // Style 0 is a message from the other side, where own messages have 1.
    EXPECT_EQ(said->style, 0);
    EXPECT_EQ(said->userId, kFriend);
    window_->layoutIfNeeded();
    EXPECT_EQ(screen->tableView()->numberOfRows(0),
              static_cast<long>(Manager::sharedInstance()->messageDataSource()->size()));
    // Read up to there: the report names the server's id in the account's message group.
    ASSERT_TRUE(pumpUntil([&] { return !requestsOf(ZQCChatReadMsgReportManager::kCommitReceivedCmd).empty(); }));
    const base::Value report =
        base::Json::parse(requestsOf(ZQCChatReadMsgReportManager::kCommitReceivedCmd).back().json);
    auto data = report.dictionary() ? report.dictionary()->lookup("data").dictionary() : nullptr;
    ASSERT_TRUE(data);
    // The item's id is the server's id times 100, so an item with id 300 is reported as 3.
    EXPECT_EQ(imtest::cursorText(data->lookup("msgId")), std::to_string(std::stoll(said->msgId.value_or("0")) / 100));
    EXPECT_EQ(imtest::cursorText(data->lookup("toUid")), kFriend);
    EXPECT_EQ(imtest::cursorText(data->lookup("groupId")), kPrivateGroup);
    // Written in the store's open transaction: committed first, then read as any reader would.
    storeDb_.onQueue([](ZQCIMDB& db) { db.sync(); });
    // The query gives the count and the uid joined by a bar: one row, so the message was stored
    // once though it came by push and pull, and written by the friend.
    EXPECT_EQ(storeDb_.committed("SELECT COUNT(*), MIN(uid) FROM zq_usermsg_" + kFriend +
                                 " WHERE content LIKE '%周末一起去拍吧%'"),
              "1|" + kFriend);
}

// The right bar item by the icons that show.
TEST(ZQCIMChatNavigationItems, TheRightBarItemMakesRoomForTheIconsThatShow) {
    struct Case {
        bool reminderOff;
        bool earpiece;
        size_t icons;
    };
    // Covers the four combinations; the expected count is simply how many of the two flags are
    // set.
    for (const auto& c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 2}}) {
        SCOPED_TRACE(std::to_string(c.reminderOff) + std::to_string(c.earpiece));
        auto button = ui::Button::create(ui::ButtonType::Custom);
        auto item = ZQCIMChatNavigationItems::rightBarView(button, c.reminderOff, c.earpiece, {0, 0, 45, 44});
        if (c.icons == 0) {
            // With no icon there is nothing to group: the button itself is the result and takes
            // the frame that was passed in.
            EXPECT_EQ(item, button);
            EXPECT_EQ(button->frame(), (ui::Rect{0, 0, 45, 44}));
            continue;
        }
        ASSERT_NE(item, button);
        // The group is 26 high and centred in the 44 point bar: (44 - 26) / 2 = 9.
        EXPECT_EQ(item->frame().y(), 9);
        EXPECT_EQ(item->frame().height(), 26);
        ASSERT_EQ(item->subviews().size(), c.icons + 1);
        // The icons come first and the button last, so the last icon is at index icons - 1.
        const auto& last = item->subviews()[c.icons - 1];
        EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(last));
        // The button follows the last icon after a gap of 4 and is set to 60 by 26 in place of the
        // 45 by 44 it was offered.
        EXPECT_EQ(button->frame(), (ui::Rect{last->frame().maxX() + 4, 0, 60, 26}));
        // The group must be at least as wide as its contents, because touches outside a view's
        // bounds do not reach the views in it.
        EXPECT_GE(item->frame().width(), button->frame().maxX());
        for (size_t i = 0; i < c.icons; ++i)
            EXPECT_EQ(item->subviews()[i]->center().y, 13);
    }
}

} // namespace

namespace userchattest {

using chatscreentest::ChatScreenFixture;
using chatscreentest::kAccount;
using Screen = ZQCIMUserChatViewController;

// Tests the same screen with no long connection: answers are built by hand and given to the
// screen, and a send has nowhere to go.
class ZQCIMUserChatViewControllerTest : public ChatScreenFixture {
protected:
    std::shared_ptr<Screen> openFriend() {
        return std::dynamic_pointer_cast<Screen>(
            open(2, "40002", "拍拍", static_cast<int32_t>(Screen::kEnterOrdinary)));
    }
    // A 205101 answer as the message centre hands it to the screen.
    static std::shared_ptr<ZQCMessageData> locationAnswer(std::shared_ptr<ZQCChatLBSInfoIDL> info, bool error = false) {
        auto message = std::make_shared<ZQCMessageData>();
        // The screen tells answers apart by this type, so without it the answer would not be taken
        // as one about location.
        message->messageType = Screen::kLocationCommand;
        auto item = std::make_shared<ZQCIMLBSInfoItem>();
        item->lbsInfo = std::move(info);
        message->rspItem = item;
        // The error is added next to a complete location, so a screen that skipped the error check
        // would show the new distance and fail the test.
        if (error)
            message->error = base::Error("zequa", 2);
        return message;
    }
    static std::shared_ptr<ZQCChatLBSInfoIDL> seen(std::optional<std::string> distance, std::optional<int64_t> ago,
                                                   std::optional<std::string> hidden = std::nullopt) {
        auto info = std::make_shared<ZQCChatLBSInfoIDL>();
        info->distance = std::move(distance);
        // The time is a number of seconds before now, written as text; leaving it out leaves the
        // field unset, which is a case of its own.
        if (ago)
            info->updateTimestamp = std::to_string(static_cast<int64_t>(base::Clock::current().unixTime()) - *ago);
        info->isHide = std::move(hidden);
        return info;
    }
};

TEST_F(ZQCIMUserChatViewControllerTest, TheLocationLineFollowsEachAnswer) {
    auto screen = openFriend();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->lbsLabel());
    EXPECT_EQ(screen->lbsLabel()->text(), "");
    // 14 without a location line and 8 with one, so the title's top shows whether the screen made
    // room for it.
    EXPECT_EQ(screen->titleLabel()->frame().y(), 14) << "alone, the title sits in the middle";
    struct Case {
        const char* name;
        std::shared_ptr<ZQCChatLBSInfoIDL> info;
        bool error;
        std::string line;
        double titleTop;
    };
    // The rows share one screen and depend on their order: the error row expects the line left by
    // the hidden row before it. 90 seconds reads as just now and 3 * 3600 as three hours, and a
    // missing distance or time empties the line and puts the title back in the middle.
    const Case cases[] = {
        {"seen 90 s ago", seen("1.2km", 90), false, "1.2km | 刚刚", 8},
        {"hidden", seen("1.2km", 90, "1"), false, Screen::kHiddenLocation, 8},
        {"an error changes nothing", seen("9km", 90), true, Screen::kHiddenLocation, 8},
        {"seen three hours ago", seen("300m", 3 * 3600), false, "300m | 3小时前", 8},
        {"no distance", seen(std::nullopt, 90), false, "", 14},
        {"no time", seen("1.2km", std::nullopt), false, "", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->handleMessage(locationAnswer(c.info, c.error));
        EXPECT_EQ(screen->lbsLabel()->text(), c.line);
        EXPECT_EQ(screen->titleLabel()->frame().y(), c.titleTop);
    }
}

TEST_F(ZQCIMUserChatViewControllerTest, ASendTheLongConnectionCannotTakeIsMarkedFailed) {
    auto screen = openFriend();
    ASSERT_TRUE(screen);
    screen->sendPressed(nullptr, "你好");
    // Gives the send time to fail before the item and its row are read.
    settle(2);
    auto list = ZQCIMChatModelManager::sharedInstance()->messageDataSource();
    ASSERT_TRUE(list && !list->empty());
    auto item = list->back();
    EXPECT_EQ(item->style, 1);
    EXPECT_EQ(item->sendingStatus, ZQCIMMsgItem::kStatusFailed) << "never left sending";
    // The stored state has to agree with the item, or the message would come back as still sending
    // when the chat is opened again.
    EXPECT_EQ(db_.text("zq_usermsg_40002", zqtest::dict({{"recordId", item->recordId.value_or("")}}), "msg_state"),
              "2");
}

TEST_F(ZQCIMUserChatViewControllerTest, OwnMessagesShowTheirSendStateMarks) {
    auto screen = openFriend();
    ASSERT_TRUE(screen);
    struct Case {
        int32_t state;
        bool spinner;
        bool resend;
        std::string mark;
    };
    for (const auto& c :
         {Case{ZQCIMMsgItem::kStatusRead, false, false, "已读"},
          Case{ZQCIMMsgItem::kStatusDelivered, false, false, "送达"},
          Case{ZQCIMMsgItem::kStatusSending, true, false, ""}, Case{ZQCIMMsgItem::kStatusFailed, false, true, ""}}) {
        SCOPED_TRACE(c.state);
        auto item = pulledMessage(5000, 1419000000, kAccount, "我", R"([{"type":"0","text":"你好"}])");
        // A pulled message counts as someone else's until it is given the own style; the marks
        // checked here belong to own messages.
        item->style = 1;
        item->mediaType = ZQCIMMsgItem::kMediaText;
        item->sendingStatus = c.state;
        auto cell = ZQCGroupMessagesCell::initWithBubbleHasTimestamp(
            false, ZQCGroupMessagesCell::identifierForKind(item->mediaType, 1, false).value_or(""), item->mediaType);
        // The cell gets its message first, and the screen then sets the marks on the bubble that
        // belongs to it.
        cell->setData(item);
        screen->update(item, *cell);
        const auto& bubble = *cell->bubbleView();
        EXPECT_EQ(bubble.indicatorView()->isAnimating(), c.spinner);
        EXPECT_EQ(!bubble.reSendButton()->isHidden(), c.resend);
        // A hidden label counts as no mark, whatever text it still holds.
        EXPECT_EQ(bubble.msgStatusLabel()->isHidden() ? "" : bubble.msgStatusLabel()->text(), c.mark);
    }
}

TEST_F(ZQCIMUserChatViewControllerTest, LeavingBeforeAFixStopsAskingWhereTheUserIs) {
    // The locator is shared and counts its visitors, so it must be empty before the chat opens for
    // the size of one below to hold.
    services::LocationManager::resetForTesting();
    ZQCLocator::sharedInstance()->resetForTesting();
    auto screen = openFriend();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(ZQCLocator::sharedInstance()->locatorOn());
    EXPECT_EQ(ZQCLocator::sharedInstance()->visitors().size(), 1u);
    popToRoot();
    // No fix has come, so it is leaving the screen that has to take it off the visitors; with none
    // left, the locator stops.
    EXPECT_FALSE(ZQCLocator::sharedInstance()->locatorOn());
    EXPECT_TRUE(ZQCLocator::sharedInstance()->visitors().empty());
    ZQCLocator::sharedInstance()->resetForTesting();
    services::LocationManager::resetForTesting();
}

TEST_F(ZQCIMUserChatViewControllerTest, ReminderOffAndEarpieceIconsStandBeforeMoreAndMoveTheTitle) {
    // Both settings are made before the chat opens, so the bar item is built with its two icons
    // from the start.
    ZQCIMSettings::sharedInstance()->setPrivateLetterId("40002", false);
    ZQCIMSettings::sharedInstance()->setEarPhone(true);
    auto screen = openFriend();
    ASSERT_TRUE(screen);
    auto item = screen->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item && item->customView());
    const auto& parts = item->customView()->subviews();
    // Two icons and the button, which comes last.
    ASSERT_EQ(parts.size(), 3u);
    auto more = std::dynamic_pointer_cast<ui::Button>(parts.back());
    ASSERT_TRUE(more);
    EXPECT_EQ(more->currentTitle().value_or(""), Screen::kMoreTitle);
    EXPECT_EQ(more->frame().size, (ui::Size{60, 26}));
    // The title and the location line share one left edge, so they have to move together when the
    // icons take up room on the right.
    EXPECT_EQ(screen->titleLabel()->frame().x(), 22);
    EXPECT_EQ(screen->lbsLabel()->frame().x(), 22);
}

} // namespace userchattest
