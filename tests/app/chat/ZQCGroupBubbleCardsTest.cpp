/*
 * Binds chat items of the card kinds to a group bubble and checks what it shows, where its views
 * lie and what a tap sets off. bubbleFor makes the bubble, shows it and binds the item; the tests
 * then read its subviews, and several bind again to see that cards do not pile up. A tap leaves
 * the bubble through an opener set in ZQCIMChatOpeners, a notification or a command, and the
 * recorder for it has to be in place before the tap. The last test needs no bubble: it turns a
 * finished upload into a part of a message's content.
 */
#include "app/chat/ChatBubbleFixture.h"

#include "app/chat/ZQCDigestMessageView.h"
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCIMChatNotifications.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/media/ZQCImageUploadModel.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/sharescreens/ZQCForumShareView.h"
#include "support/NotificationRecorder.h"

#include "platform/base/Json.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using zqtest::ChatBubbleTest;

class GroupBubbleCardsTest : public ChatBubbleTest {
protected:
    // The openers are static, and the tests set lambdas that hold references to their own locals.
    // Left in place, they could be called during a later test, when those locals are gone.
    ~GroupBubbleCardsTest() override {
        ZQCIMChatOpeners::setActivityOpener(nullptr);
        ZQCIMChatOpeners::setInviteCardFactory(nullptr);
    }

    std::shared_ptr<ZQCGroupBubbleView> bubbleFor(const std::shared_ptr<ZQCIMMsgItem>& item) {
        auto bubble = ZQCGroupBubbleView::create({0, 0, 768, 300}, item->mediaType);
        show(bubble);
        bubble->setData(item);
        return bubble;
    }
};

TEST_F(GroupBubbleCardsTest, RoomTopicLeavesTheTagItsPlace) {
    auto topic = raw(ZQCIMMsgItem::kMediaRoomTopic, "{}");
    topic->chatTopicTitle = "今天聊什么";
    topic->chatTopicContent = "随便聊聊";
    auto bubble = bubbleFor(topic);
    EXPECT_EQ(bubble->photoView()->superview(), nullptr) << "a full-width card keeps no avatar";
    EXPECT_EQ(bubble->roomChatTopicTitle()->text(), std::string(14, ' ') + "今天聊什么");
    EXPECT_EQ(zqtest::roundedRect(bubble->roomChatTopicTitle()->frame()), ui::Rect(6, 8, 268, 14));
    EXPECT_EQ(zqtest::roundedRect(bubble->roomChatTopicContent()->frame()), ui::Rect(6, 26, 268, 12));
    // The card is centred, so x is 244, and it is 44 high: 8 above the title, 14 of title, a gap
    // of 4, 12 of content and 6 below.
    EXPECT_EQ(zqtest::roundedRect(bubble->roomChatTopicBg()->frame()),
              ui::Rect((768 - 280) / 2.0, 0, 280, 14 + 12 + 18));
}

TEST_F(GroupBubbleCardsTest, GroupActivityShowsItsPlaceOnlyWhenItHasOne) {
    std::vector<std::pair<std::string, int32_t>> opened;
    ZQCIMChatOpeners::setActivityOpener([&](const std::string& id, int32_t source) { opened.push_back({id, source}); });
    auto item = raw(ZQCIMMsgItem::kMediaGroupActivity, "{}");
    item->createGroupActivitiesItem = std::make_shared<ZQCCreateActivitiesItem>();
    item->createGroupActivitiesItem->gActivityTitle = "周末爬山";
    item->createGroupActivitiesItem->gActivityTime = "1700000000";
    item->createGroupActivitiesItem->activityId = "88";
    auto bubble = bubbleFor(item);
    EXPECT_EQ(bubble->roomChatTopicBg()->frame().height(), 60);
    EXPECT_TRUE(bubble->locationImageView()->isHidden());
    EXPECT_EQ(bubble->activitiesTitleLable()->text(), "周末爬山");
    // 2023-11-15 06:13:20 in Shanghai was a Wednesday morning.
    EXPECT_EQ(bubble->activitiesTimeLable()->text(), "2023-11-15 周三 上午 06:13");

    // The item is changed in place and bound again, so the card has to be worked out anew: the
    // place adds 18 points, from 60 to 78.
    item->createGroupActivitiesItem->gActivityArea = "香山";
    bubble->setData(item);
    EXPECT_EQ(bubble->roomChatTopicBg()->frame().height(), 78);
    EXPECT_FALSE(bubble->locationImageView()->isHidden());
    EXPECT_EQ(bubble->activitiesLocalLable()->text(), "香山");

    bubble->invititiesButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The id changes after the last binding and nothing is bound again, so the second tap is
    // refused only if the id is read at the time of the tap. With an id kept from the binding,
    // "88" would be opened twice.
    item->createGroupActivitiesItem->activityId = "../8";
    bubble->invititiesButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    const std::vector<std::pair<std::string, int32_t>> expected = {{"88", 2}};
    EXPECT_EQ(opened, expected) << "only a decimal activity id opens";
}

TEST_F(GroupBubbleCardsTest, ShareCardShowsTheRecordAndItsTapPostsIt) {
    zqtest::NotificationRecorder posts({ZQCIMChatNotifications::kForumSharePress});
    auto item = raw(ZQCIMMsgItem::kMediaShare,
                    R"(["看看", 1, {"themeID":"5","themeTitle":"标题","themeImageUrl":"file:///etc/passwd",
                        "button":"去看看","shareSource":"来源"}])");
    auto bubble = bubbleFor(item);
    ASSERT_TRUE(bubble->forumShareView());
    EXPECT_EQ(bubble->forumShareView()->superview(), bubble->bubbleImageView());
    EXPECT_EQ(bubble->forumShareView()->frame().x(), 8) << "inset on another's bubble";
    // 16 + 87 is the card without its button, and the button adds 40. With an empty button text
    // the 40 is left out, as the row height test expects.
    EXPECT_EQ(bubble->forumShareView()->frame().height(), 16 + 87 + 40);
    EXPECT_EQ(bubble->forumShareView()->titleLabel()->text(), "标题");
    EXPECT_TRUE(bubble->forumShareView()->imageView()->isHidden()) << "only web pictures load";

    // With the binding in bubbleFor this makes four, so a card added at each binding would be
    // counted four times.
    for (int i = 0; i < 3; ++i)
        bubble->setData(item);
    size_t cards = 0;
    for (const auto& view : bubble->bubbleImageView()->subviews())
        cards += std::dynamic_pointer_cast<ZQCForumShareView>(view) ? 1 : 0;
    EXPECT_EQ(cards, 1u) << "made once, resized at every binding";

    touches_.tap(bubble->forumShareView()->convertPointToView({20, 20}, nullptr));
    ASSERT_EQ(posts.count(ZQCIMChatNotifications::kForumSharePress), 1u);
    const auto share = posts.posts()[0].objectAs<ZQCForumShareContent>();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->themeID, "5");
    EXPECT_EQ(share->button, "去看看");
}

TEST_F(GroupBubbleCardsTest, InvitationBecomesACardOnlyFromItsSenderAboutARealGroup) {
    int made = 0;
    ZQCIMChatOpeners::setInviteCardFactory([&](const ui::Rect& frame, const std::shared_ptr<base::Dictionary>&) {
        ++made;
        return ui::View::create(frame);
    });
    // The cases take 2002 as the sender, so an invitation that names 3003 is shown as text. Ids
    // may be numbers or strings, and a title is not needed. A group id that is absent, zero or not
    // a plain number is refused.
    const std::pair<const char*, bool> kCases[] = {
        {R"({"fromUid":"2002","groupId":"123","title":"来我们群"})", true},
        {R"({"fromUid":2002,"groupId":123})", true},
        {R"({"fromUid":"3003","groupId":"123","title":"冒充的邀请"})", false},
        {R"({"fromUid":"2002","groupId":"12a"})", false},
        {R"({"fromUid":"2002","groupId":"0"})", false},
        {R"({"fromUid":"2002"})", false},
    };
    for (const auto& [content, card] : kCases) {
        made = 0;
        auto item = raw(ZQCIMMsgItem::kMediaGroupInvitation, content);
        auto bubble = bubbleFor(item);
        bubble->setData(item);
        size_t tagged = 0;
        for (const auto& view : bubble->subviews())
            tagged += view->tag() == ZQCGroupBubbleView::kInviteCardTag ? 1 : 0;
        EXPECT_EQ(tagged, 1u) << content << ": one card after a rebinding";
        // Two bindings call the factory twice, and yet one tagged view is left: the old card is
        // replaced, not reused. A refused invitation does not reach the factory.
        EXPECT_EQ(made, card ? 2 : 0) << content;
        // The text shown for a refused invitation carries the same tag as a card, so only the type
        // of the view tells them apart.
        const bool text =
            std::dynamic_pointer_cast<ui::Label>(bubble->viewWithTag(ZQCGroupBubbleView::kInviteCardTag)) != nullptr;
        EXPECT_EQ(text, !card) << content;
    }
}

TEST_F(GroupBubbleCardsTest, DigestCardNamesWhoRepliedAndOpensTheThread) {
    recordCommand(ZQCPbMessageDataConfig::kOpenCommand);
    // Type "1" answers a comment and quotes quote_content; type "2", further down, answers a
    // thread and quotes its title. The replyer's id decides who is named first: 1001 gives 你, 2002
    // gives 他.
    auto item = raw(ZQCIMMsgItem::kMediaChatTipCard,
                    R"([{"type":"1","content":"说得好","quote_content":"原评论","title":"主题","fname":"测试",
                         "thread_id":"77","post_id":"78","replyer":{"id":"1001"}}])");
    auto bubble = bubbleFor(item);
    const auto& digest = bubble->digestView();
    ASSERT_TRUE(digest);
    EXPECT_EQ(bubble->photoView()->superview(), nullptr);
    EXPECT_EQ(digest->frame(), ui::Rect(14, 0, 768 - 28, 110 + 14));
    EXPECT_EQ(digest->titleLabel()->text(), "你在评论中回复了他");
    EXPECT_EQ(digest->quoteLabel()->text(), "我回复的评论：原评论");
    EXPECT_EQ(digest->forumLabel()->text(), "测试吧");
    EXPECT_EQ(digest->forumLabel()->frame().maxY(), 124 - 14);

    touches_.tap(digest->convertPointToView({30, 30}, nullptr));
    ASSERT_EQ(sent_.size(), 1u);
    const auto config = std::dynamic_pointer_cast<ZQCPbMessageDataConfig>(sent_[0].config);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->themeID, "77");
    EXPECT_EQ(config->postID, "78");

    auto theirs = raw(ZQCIMMsgItem::kMediaChatTipCard,
                      R"([{"type":"2","content":"说得好","title":"主题","fname":"测试","replyer":{"id":"2002"}}])");
    auto other = bubbleFor(theirs);
    EXPECT_EQ(other->digestView()->titleLabel()->text(), "他在主题贴中回复了你");
    EXPECT_EQ(other->digestView()->quoteLabel()->text(), "回复我的主题：主题");
    const std::string before = other->digestView()->titleLabel()->text();
    other->digestView()->bindData(nullptr);
    EXPECT_EQ(other->digestView()->titleLabel()->text(), before) << "anything but a reply leaves it";
}

TEST_F(GroupBubbleCardsTest, UploadedPictureBecomesAContentPartKeepingItsShareSource) {
    auto upload = ZQCImageUploadModel::create();
    upload->smlPicURL = "https://pic.example.com/s.jpg";
    upload->smlPicWidth = "200";
    upload->smlPicHeight = "150";
    upload->bigPicURL = "https://pic.example.com/b.jpg";
    upload->bigPicWidth = "800";
    upload->bigPicHeight = "600";
    auto parts = base::Array::create();
    // Only the three share fields are taken over from this message; the addresses and sizes of the
    // picture come from the upload.
    auto sent = raw(
        ZQCIMMsgItem::kMediaPicture,
        R"([{"type":"3","shareSource":"小游戏","shareSourceIcon":"https://i.example.com/i.png","shareSourceUrl":"pb:3"}])");
    ZQCGroupBubbleView::parserSendImage(*upload, *parts, sent.get());
    ZQCGroupBubbleView::parserSendImage(*upload, *parts, nullptr);
    ASSERT_EQ(parts->count(), 2u);
    // The written text is compared, so the order of the keys is fixed too, along with width and
    // height joined by a comma.
    EXPECT_EQ(
        base::Json::write((*parts)[0]).value_or(""),
        R"({"type":"3","src":"https://pic.example.com/s.jpg","bsize":"200,150","big_src":"https://pic.example.com/b.jpg",)"
        R"("big_size":"800,600","shareSource":"小游戏","shareSourceIcon":"https://i.example.com/i.png","shareSourceUrl":"pb:3"})");
    EXPECT_EQ((*parts)[1].dictionaryView()->lookup("shareSource").isNothing(), true);
}

} // namespace
