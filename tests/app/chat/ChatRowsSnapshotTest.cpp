/*
 * Builds messages from JSON content, shows them as a column of chat cells and takes a picture of
 * the column, in separate tests for incoming rows, outgoing rows and a reply digest. message()
 * fills an item and runs the app's own display preparation on it; showRows() then creates, sizes
 * and fills a cell per item, sets the marks of its sending state and keeps it in cells_. The
 * pictures and portraits are put into the shared image cache beforehand, under the addresses the
 * messages use. The checks come after the picture is taken and find their cells by position, so
 * the order of the list given to showRows() matters.
 */
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCGroupMessagesCell.h"

#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/richtext/RichTextTestSupport.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"

#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// The ids also name the portraits: 1001 has the portrait p1001, both in the cache and in the items
// message() builds.
constexpr const char* kMe = "1001";
constexpr const char* kPeer = "2002";

// Chat rows of every kind, incoming and outgoing in each sending state, with
// real fonts, written into build/<preset>/snapshots/chat for people to look
// at; the checks only guard what the pictures must show.
class ChatRowsSnapshotTest : public zqtest::SnapshotTest<zqtest::ScreenTest> {
protected:
    ChatRowsSnapshotTest() : SnapshotTest("chat") {
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        zqtest::resetRichTextState();
        zqtest::installTestEmoticons();
        // The two portraits below are cached under this host followed by "p" and the user id.
        // Changing the host here without changing those addresses would leave the cached portraits
        // under addresses the settings no longer lead to.
        ZQCSyncSettings::getInstance()->syncData->userSmallPhotoHost = "https://pics.example.com/portrait/";
        // Each side has its own colour, so the pictures show at once whose portrait a row carries.
        for (const auto& [id, rgb] : {std::pair{kMe, 0xf6b26bu}, std::pair{kPeer, 0x8e7cc3u}})
            ZQCWebImageCache::sharedInstance()->storeImage(
                zqtest::bandedPicture(80, 80, rgb), std::string("https://pics.example.com/portrait/p") + id, false);
    }
    // Clears the host and the cached pictures set up by the constructor, so they do not leak into
    // the next test of the process.
    ~ChatRowsSnapshotTest() override {
        zqtest::resetRichTextState();
        ZQCSyncSettings::resetForTesting();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    // Stores the picture before a row can ask for it and returns its address; the caller must put
    // that address unchanged into the "src" of the message content.
    static std::string cachedAddress(const std::string& name, int width, int height, uint32_t rgb) {
        auto url = "https://pics.example.com/" + name + ".png";
        ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(width, height, rgb), url, false);
        return url;
    }

    static std::shared_ptr<ZQCIMMsgItem> message(const std::string& content, bool mine,
                                                 const std::string& msgType = "1",
                                                 int32_t status = ZQCIMMsgItem::kStatusDelivered) {
        // Shared by the tests of one process and raised before use, so the first message gets 101
        // and no two get the same id. The numbers depend on which tests ran earlier, so no check
        // should name one.
        static int record = 100;
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->recordId = std::to_string(++record);
        item->msgId = item->recordId;
        item->userId = mine ? kMe : kPeer;
        item->msgType = msgType;
        item->content = content;
        item->createTime = "1700000000";
        item->userInfo = std::make_shared<ZQCIMMsgUserItem>();
        item->userInfo->userId = item->userId;
        item->userInfo->userName = mine ? "我" : "吧友小明";
        item->userInfo->sex = mine ? "2" : "1";
        item->userInfo->portrait = std::string("p") + *item->userId;
        item->userInfo->userDistance = mine ? "" : "1.2km";
        // Must follow the lines above, because the preparation works from the content, the type
        // and the sender.
        ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromDB, 1, false);
        // Set after the preparation, so the state the test asked for is the one showRows() finds,
        // whatever the preparation left there.
        item->sendingStatus = status;
        return item;
    }

    // The rows one under the other, each with the marks of its sending state
    // as the chat screens set them.
    void showRows(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& items) {
        auto screen = ui::ViewController::create();
        push(screen);
        screen->view()->setBackgroundColor(ui::Color::rgba(0.93, 0.94, 0.95));
        // Rows are stacked by adding up their heights: after rows of 50 and 80 points the third
        // one starts at 64 + 50 + 80 = 194.
        double top = 64;
        for (const auto& item : items) {
            const int32_t style = item->style;
            // The identifier depends on canDisplayTime as well as on kind and style, so a test has
            // to set that flag before it calls showRows(). A combination without an identifier
            // falls back to an empty one.
            const auto identifier =
                ZQCGroupMessagesCell::identifierForKind(item->mediaType, style, item->canDisplayTime);
            auto cell = ZQCGroupMessagesCell::initWithBubbleHasTimestamp(item->canDisplayTime, identifier.value_or(""),
                                                                         item->mediaType);
            // Uses the same item and style as the cell, so the frame fits what the cell is about
            // to show.
            const double height = ZQCGroupMessagesCell::rowHeight(item.get(), style);
            cell->setFrame({0, top, 768, height});
            screen->view()->addSubview(cell);
            cell->layoutIfNeeded();
            if (item->canDisplayTime)
                cell->setTimestamp("今天 12:30");
            // Filled before the marks are set, so the calls in the switch have the last word on
            // the indicator and the resend button.
            cell->setData(item);
            switch (item->sendingStatus) {
            case ZQCIMMsgItem::kStatusDelivered:
                cell->hiddenIndicatorView();
                cell->hiddenResendButton();
                cell->showDelivery();
                break;
            case ZQCIMMsgItem::kStatusSending:
                cell->hiddenResendButton();
                cell->showIndicatorView();
                break;
            case ZQCIMMsgItem::kStatusRead:
                cell->hiddenIndicatorView();
                cell->hiddenResendButton();
                cell->showRead();
                break;
            // Takes the failed state and any state not named above; these rows offer the resend
            // button.
            default:
                cell->hiddenIndicatorView();
                cell->showResendButton();
                break;
            }
            // Cell i belongs to item i as long as a test calls showRows() once; a second call
            // would append after the first one's cells.
            cells_.push_back(cell);
            top += height;
        }
    }

    // The same id that message() gives to own messages, since rows are styled by comparing the
    // sender with the account.
    zqtest::TestLogin login_{kMe};
    std::vector<std::shared_ptr<ZQCGroupMessagesCell>> cells_;
};

TEST_F(ChatRowsSnapshotTest, IncomingRowsOfEveryKind) {
    const auto picture = cachedAddress("cat", 400, 300, 0x6fa8dc);
    auto text = message(
        R"x([{"type":"0","text":"大家好，今晚八点吧里见"},{"type":"2","c":"smile"},{"type":"1","link":"https://www.example.com/a","text":"活动链接"}])x",
        false);
    // This row alone shows a time, which is why only cells_[0] is asked for its timestamp.
    text->canDisplayTime = true;
    // "bsize" repeats the 400 by 300 of the cached picture. The share source is what the
    // shareBackGround check on cells_[1] relies on.
    auto image = message(R"([{"type":"3","src":")" + picture +
                             R"(","bsize":"400,300","shareSource":"吧里小游戏","shareSourceUrl":"pb:1"}])",
                         false);
    auto voice = message(R"([{"type":"10","voice_md5":"0123456789abcdef0123456789abcdef","during_time":"12"}])", false);
    voice->isRead = 1;
    auto tip = message(R"({"eventId":105,"userMsg":"小红加入了本群"})", false, "11");
    auto friendTip =
        message(R"({"eventId":406,"userMsg":"你们还不是好友","eventParam":{"button_type":"1"}})", false, "11");
    auto dice = message(
        R"([{"fun_type":"1","fun_value":"5","fun_show_anim":false,"size_width":160,"size_height":160}])", false, "4");
    auto share =
        message(R"(["分享一个帖子", 1, {"themeTitle":"今天的晚霞特别好看，大家来看看","themeContent":"一组照片",
                             "forumName":"摄影","shareSource":"摄影吧","button":""}])",
                false, "9");
    // The checks count on this order: text 0, image 1, voice 2, friendTip 4.
    showRows({text, image, voice, tip, friendTip, dice, share});
    shoot("chat-rows-incoming");

    EXPECT_EQ(cells_[0]->timestampLabel()->text(), "今天 12:30");
    EXPECT_FALSE(cells_[0]->bubbleView()->userName()->isHidden());
    EXPECT_EQ(cells_[1]->shareBackGround()->superview(), cells_[1]->contentView());
    EXPECT_FALSE(cells_[2]->bubbleView()->smallDots()->isHidden());
    EXPECT_FALSE(cells_[4]->bubbleView()->buttonForAddFriend()->isHidden());
}

TEST_F(ChatRowsSnapshotTest, OutgoingRowsInEachSendingState) {
    const auto picture = cachedAddress("sea", 300, 400, 0x93c47d);
    // The type "1" is the default but has to be spelled out to reach the status argument after it.
    auto sending = message(R"([{"type":"0","text":"正在发送的消息"}])", true, "1", ZQCIMMsgItem::kStatusSending);
    sending->canDisplayTime = true;
    auto failed = message(R"([{"type":"0","text":"发送失败了，点一下重发"}])", true, "1", ZQCIMMsgItem::kStatusFailed);
    auto delivered = message(R"([{"type":"0","text":"已经送达"}])", true);
    auto read = message(R"([{"type":"0","text":"对方已读"}])", true, "1", ZQCIMMsgItem::kStatusRead);
    auto uploading = message(R"([{"type":"3","src":")" + picture + R"(","bsize":"300,400"}])", true, "1",
                             ZQCIMMsgItem::kStatusSending);
    // With the sending state this must appear on the picture row as "42%".
    uploading->nProgress = 42;
    auto voice = message(R"([{"type":"10","voice_md5":"0123456789abcdef0123456789abcdef","during_time":"4"}])", true);
    auto morra =
        message(R"([{"fun_type":"0","fun_value":"1","fun_show_anim":false,"size_width":160,"size_height":160}])", true,
                "4", ZQCIMMsgItem::kStatusFailed);
    // Failed is at 1, delivered at 2, read at 3 and uploading at 4 in the checks below.
    showRows({sending, failed, delivered, read, uploading, voice, morra});
    shoot("chat-rows-outgoing");

    EXPECT_FALSE(cells_[1]->bubbleView()->reSendButton()->isHidden());
    EXPECT_EQ(cells_[2]->bubbleView()->msgStatusLabel()->text(), "送达");
    EXPECT_EQ(cells_[3]->bubbleView()->msgStatusLabel()->text(), "已读");
    EXPECT_EQ(cells_[4]->bubbleView()->label()->text(), "42%");
}

TEST_F(ChatRowsSnapshotTest, DigestRow) {
    auto digest = message(
        R"([{"type":"1","content":"我也觉得这个观点很有意思，不过还可以再补充一些例子。","quote_content":"大家怎么看这个问题？",
                             "title":"讨论帖","fname":"哲学","replyer":{"id":"2002"}}])",
        false, "23");
    showRows({digest});
    shoot("chat-rows-digest");
    // An assertion on the view itself: a message of type 23 must have been prepared as a digest
    // for the bubble to have one.
    ASSERT_TRUE(cells_[0]->bubbleView()->digestView());
}

} // namespace
