/*
 * Exercises the group chat bubble by binding messages to it and reading back frames, visibility,
 * pictures and posted notifications. Messages come from the fixture's helpers; each is bound with
 * setData, and the bubble's views are then compared with literal geometry or with sizes taken from
 * the message's own layout object. Taps are driven through the bubble's handlers or its buttons,
 * and their effect is seen through a NotificationRecorder or a stubbed opener. Many tests bind one
 * bubble again, so they also check that nothing from the previous message survives.
 */
#include "app/chat/ChatBubbleFixture.h"

#include "app/cells/ZQCZShowIcon.h"
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCIMChatNotifications.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/media/ZQChatNetImageView.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQNetImageView.h"
#include "support/NotificationRecorder.h"

#include "platform/base/Json.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using zqtest::ChatBubbleTest;
namespace notes = ZQCIMChatNotifications;

// Adds builders for bound bubbles and voice messages to the shared chat fixture, and undoes the
// one global hook these tests install.
class GroupBubbleViewTest : public ChatBubbleTest {
protected:
    // The opener is registered through a static setter and outlives the test, while the lambda
    // installed below captures a local vector by reference. Clearing it here keeps a later tap
    // from writing to a vector that is gone.
    ~GroupBubbleViewTest() override { ZQCIMChatOpeners::setFriendApplyOpener(nullptr); }

    // The bubble is created for the item's own media type and shown before it is bound. Changes a
    // test makes to the item must therefore come before this call, or be followed by another
    // setData.
    std::shared_ptr<ZQCGroupBubbleView> bubbleFor(const std::shared_ptr<ZQCIMMsgItem>& item) {
        auto bubble = ZQCGroupBubbleView::create({0, 38, width(), 200}, item->mediaType);
        show(bubble);
        bubble->setData(item);
        return bubble;
    }

    static double width() { return ZQCGroupBubbleView::layoutWidth(); }

    // The seconds are spliced into the JSON unescaped, so pass plain number text such as 2.5. The
    // length travels as a string, not as a JSON number.
    static std::shared_ptr<ZQCIMMsgItem> voice(const std::string& sender, const std::string& seconds) {
        return prepared(R"([{"type":"10","voice_md5":"0123456789abcdef0123456789abcdef","during_time":")" + seconds +
                            R"("}])",
                        sender);
    }
};

TEST_F(GroupBubbleViewTest, IncomingTextSitsBelowTheNameLineAndOutgoingLevelWithTheAvatar) {
    auto item = prepared(R"([{"type":"0","text":"你好世界"}])");
    ASSERT_EQ(item->mediaType, ZQCIMMsgItem::kMediaText);
    ASSERT_EQ(item->style, 0);
    auto bubble = bubbleFor(item);
    // Expected sizes come from the message's own layout object and from bubbleSizeForText, so the
    // checks below pin offsets and margins and leave the text measurement itself open.
    const auto& vo = *item->iRichTextVO;
    const ui::Size size = ZQCGroupBubbleView::bubbleSizeForText(item.get());

    EXPECT_EQ(bubble->photoView()->frame(), ui::Rect(10, 0, 40, 40));
    // A sender without a portrait still shows the avatar's placeholder.
    item->userInfo->portrait.reset();
    // A second bubble is bound to the changed item. The first is not bound again, so the checks
    // that follow still describe the state with the original sender data.
    auto faceless = bubbleFor(item);
    EXPECT_TRUE(faceless->photoView()->image()) << "the first bind gives the avatar its placeholder";
    EXPECT_FALSE(bubble->userName()->isHidden());
    EXPECT_EQ(bubble->userName()->text(), "小明");
    // Two CJK characters at 12 points, after the avatar and an empty icon row.
    EXPECT_EQ(bubble->userName()->frame(), ui::Rect(62, 0, 24, 14));
    // The icon follows the name with a gap of 4, 62 + 24 + 4 = 90, and is centred on the 14 point
    // line: (14 - 11) / 2 = 1.5.
    EXPECT_EQ(bubble->userSex()->frame(), ui::Rect(90, 1.5, 11, 11));
    EXPECT_EQ(bubble->bubbleImageView()->frame(), ui::Rect(58, 18, size.width, size.height - 5));
    ASSERT_TRUE(bubble->richTextView());
    // The text is inset 14 from the bubble's left edge (58 + 14 = 72) and 10 from its top (18 + 10
    // = 28). An own bubble insets it by only 9 on the left.
    EXPECT_EQ(bubble->richTextView()->frame(), ui::Rect(72, 28, vo.richRealWidth, vo.richTextHight));
    EXPECT_EQ(bubble->richTextView()->superview().get(), bubble.get());

    auto mine = prepared(R"([{"type":"0","text":"你好世界"}])", zqtest::kBubbleMe);
    ASSERT_EQ(mine->style, 1);
    auto outgoing = bubbleFor(mine);
    EXPECT_EQ(outgoing->photoView()->frame(), ui::Rect(width() - 50, 0, 40, 40));
    EXPECT_TRUE(outgoing->userName()->isHidden()) << "no name line for the user's own message";
    const ui::Rect frame = outgoing->bubbleImageView()->frame();
    // The size measured for the incoming message is reused because the text is the same. The gap
    // of 58 that an incoming bubble leaves on the left appears here on the right.
    EXPECT_EQ(frame.x(), width() - size.width - 58);
    EXPECT_EQ(frame.y(), 0);
    EXPECT_EQ(outgoing->richTextView()->frame().x(), frame.x() + 5 + 4);
    // The sending marks stand left of an own bubble.
    EXPECT_EQ(outgoing->indicatorView()->frame(), ui::Rect(frame.x() - 25, frame.midY() - 9, 19, 19));
    // The button is 41 wide and starts 36 left of the bubble, so it reaches 5 points over the
    // bubble's edge. The 19 point spinner ends 6 points short of it.
    EXPECT_EQ(outgoing->reSendButton()->frame(), ui::Rect(frame.x() - 36, frame.midY() - 20, 41, 41));
    EXPECT_TRUE(outgoing->reSendButton()->isHidden());
}

TEST_F(GroupBubbleViewTest, SendersWithoutNameLine) {
    auto item = prepared(R"([{"type":"0","text":"公告"}])");
    // The sender type is read when the item is bound, so it has to be set before bubbleFor.
    item->msgUserType = 4;
    auto bubble = bubbleFor(item);
    EXPECT_TRUE(bubble->userName()->isHidden());
    EXPECT_TRUE(bubble->zshowIcon()->isHidden());
    EXPECT_EQ(bubble->bubbleImageView()->frame().y(), 18) << "type 4 still starts below where the name would be";

    item->msgUserType = 3;
    item->userInfo->portrait = "https://pic.example.com/official.png";
    // Content and record id are the same as in the first bind, yet the frame has to move from 18
    // to 0. Keeping the drawn text must not skip the layout or the portrait.
    bubble->setData(item);
    EXPECT_EQ(bubble->bubbleImageView()->frame().y(), 0) << "types 1 and 3 start level with the avatar";
    EXPECT_EQ(bubble->currentPortrait(), "https://pic.example.com/official.png");
}

TEST_F(GroupBubbleViewTest, RebindingTheSameMessageKeepsTheDrawnTextAndAChangeRedraws) {
    auto item = prepared(R"([{"type":"0","text":"你好"}])");
    auto bubble = bubbleFor(item);
    // The view is remembered to compare identity: a redraw of the same text would look alike, and
    // only a different view object reveals it.
    const auto drawn = bubble->richTextView();
    const std::string key = bubble->contentMD5();
    EXPECT_FALSE(key.empty());

    bubble->setData(item);
    EXPECT_EQ(bubble->richTextView(), drawn) << "same content and record id";
    EXPECT_EQ(bubble->contentMD5(), key);

    // The text stays the same and only the record id changes to 200, so a redraw here can only
    // come from the id.
    auto next = prepared(R"([{"type":"0","text":"你好"}])", zqtest::kBubblePeer, "1", "200");
    bubble->setData(next);
    EXPECT_NE(bubble->richTextView(), drawn) << "another record id";
    EXPECT_EQ(drawn->superview(), nullptr) << "the old view leaves the bubble";

    // Now the record id stays at 200 and the text differs, which checks the other half of the
    // comparison.
    auto other = prepared(R"([{"type":"0","text":"再见"}])", zqtest::kBubblePeer, "1", "200");
    const auto second = bubble->richTextView();
    bubble->setData(other);
    EXPECT_NE(bubble->richTextView(), second) << "other content";
}

TEST_F(GroupBubbleViewTest, SendingMarksAndReadLabels) {
    auto mine = bubbleFor(prepared(R"([{"type":"0","text":"你好"}])", zqtest::kBubbleMe));
    mine->showIndicatorView();
    EXPECT_TRUE(mine->indicatorView()->isAnimating());
    mine->hiddenIndicatorView();
    EXPECT_FALSE(mine->indicatorView()->isAnimating());
    // The spinner and the resend button are switched separately; showing one is not expected to
    // change the other here.
    mine->showResendButton();
    EXPECT_FALSE(mine->reSendButton()->isHidden());
    mine->hiddenResendButton();
    EXPECT_TRUE(mine->reSendButton()->isHidden());
    mine->showDelivery();
    EXPECT_FALSE(mine->msgStatusLabel()->isHidden());
    EXPECT_EQ(mine->msgStatusLabel()->text(), "送达");
    mine->showRead();
    EXPECT_EQ(mine->msgStatusLabel()->text(), "已读");

    // Both calls are made on an incoming bubble and must leave the label hidden and its text
    // empty, so callers need not check the direction first.
    auto theirs = bubbleFor(prepared(R"([{"type":"0","text":"你好"}])"));
    theirs->showDelivery();
    theirs->showRead();
    EXPECT_TRUE(theirs->msgStatusLabel()->isHidden()) << "an incoming bubble never shows them";
    EXPECT_EQ(theirs->msgStatusLabel()->text(), "");
}

TEST_F(GroupBubbleViewTest, VoiceClipsShowTheirLengthAndReportTheFirstPlayOnce) {
    zqtest::NotificationRecorder posts({notes::kVoiceViewTap});
    auto item = voice(zqtest::kBubblePeer, "2.5");
    ASSERT_EQ(item->mediaType, ZQCIMMsgItem::kMediaVoice);
    // In these checks 1 stands for a clip not yet played, which shows the dot, and 2 for a played
    // one, which does not.
    item->isRead = 1;
    auto bubble = bubbleFor(item);
    EXPECT_EQ(bubble->voiceLength()->text(), "3\"") << "whole seconds, rounded up";
    const ui::Rect frame = bubble->bubbleImageView()->frame();
    EXPECT_EQ(bubble->voiceLength()->frame().x(), frame.maxX() + 8);
    EXPECT_FALSE(bubble->smallDots()->isHidden());

    // The empty identifier must be ignored without using up the first play: the next click still
    // has to produce the one post.
    bubble->clickIMVoiceView("");
    EXPECT_EQ(posts.count(notes::kVoiceViewTap), 0u) << "an empty identifier";
    bubble->clickIMVoiceView(bubble->richTextView()->identifier());
    // The second click on the same clip adds no post, so the first one must have changed the state
    // that allows reporting.
    bubble->clickIMVoiceView(bubble->richTextView()->identifier());
    ASSERT_EQ(posts.count(notes::kVoiceViewTap), 1u);
    EXPECT_EQ(posts.posts()[0].objectAs<ZQCIMMsgItem>(), item);
    EXPECT_TRUE(bubble->smallDots()->isHidden());
    // The identifier ends in the user's own id although the clip comes from the peer, so it does
    // not name the sender.
    EXPECT_EQ(bubble->richTextView()->identifier(), std::string("100") + zqtest::kBubbleMe);

    auto played = voice(zqtest::kBubblePeer, "4");
    played->isRead = 2;
    auto quiet = bubbleFor(played);
    EXPECT_TRUE(quiet->smallDots()->isHidden());
    // The identifier is not empty, so it is the played state that stops the post and not the check
    // for an empty identifier.
    quiet->clickIMVoiceView("x");
    EXPECT_EQ(posts.count(notes::kVoiceViewTap), 1u) << "a played clip reports nothing";

    auto mine = bubbleFor(voice(zqtest::kBubbleMe, "4"));
    EXPECT_TRUE(mine->smallDots()->isHidden()) << "an own clip never shows the dot";
    // The length label moves to the other side for an own clip, starting 55 points left of the
    // bubble instead of 8 points right of it.
    EXPECT_EQ(mine->voiceLength()->frame().x(), mine->bubbleImageView()->frame().x() - 55);
}

TEST_F(GroupBubbleViewTest, TipsAreCentredAndGrowWhenTheyWrap) {
    const double appWidth = 768;
    auto one = raw(ZQCIMMsgItem::kMediaSystem, "你已加入本群");
    auto bubble = bubbleFor(one);
    EXPECT_TRUE(bubble->photoView() == nullptr || bubble->photoView()->superview() == nullptr) << "no avatar";
    // Six characters at 12 points: 72 × 12.
    const ui::Rect box{(appWidth - 92) / 2, 5, 92, 20};
    // The box adds 20 to the text width and 8 to its height: 72 + 20 = 92 and 12 + 8 = 20. Centred
    // in 768 that puts x at 338. Label and background share this frame while the tip fits on one
    // line.
    EXPECT_EQ(bubble->label()->frame(), box);
    EXPECT_EQ(bubble->mediaMessageBgView()->frame(), box);
    EXPECT_EQ(bubble->label()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_TRUE(bubble->buttonForAddFriend()->isHidden());

    // Thirty characters need two lines of 250 points (20 a line).
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "字";
    auto two = raw(ZQCIMMsgItem::kMediaSystem, thirty);
    // The same bubble goes from a short tip to a wrapping one, so frames and alignment must both
    // be worked out afresh on each bind.
    bubble->setData(two);
    const ui::Rect label = bubble->label()->frame();
    // Thirty characters take 360 points, more than the 250 allowed, so the label is 250 + 10 wide
    // and two lines plus 8 high, 24 + 8 = 32. It starts at (768 - 260) / 2 = 254.
    EXPECT_EQ(label, ui::Rect((appWidth - 260) / 2, 5, 260, 32));
    EXPECT_EQ(bubble->label()->textAlignment(), ui::TextAlignment::Left);
    // Once the tip wraps, the background no longer equals the label: it extends 10 points on
    // either side, from 244 and 280 wide.
    EXPECT_EQ(bubble->mediaMessageBgView()->frame(), ui::Rect(label.x() - 10, 5, 280, 32));
}

TEST_F(GroupBubbleViewTest, AddFriendTipOpensTheRequestForTheOtherUser) {
    std::vector<std::pair<std::string, int32_t>> opened;
    ZQCIMChatOpeners::setFriendApplyOpener(
        [&](const std::string& uid, int32_t source, const std::optional<std::string>&) {
            opened.push_back({uid, source});
        });
    auto tip = raw(ZQCIMMsgItem::kMediaSystem, "加个好友吧");
    // The button appears only if this is set before the bind; the plain tips above leave it
    // hidden.
    tip->msgAddFriendButtonType = "1";
    auto bubble = bubbleFor(tip);
    ASSERT_FALSE(bubble->buttonForAddFriend()->isHidden());
    const ui::Rect box = bubble->mediaMessageBgView()->frame();
    EXPECT_EQ(box, ui::Rect((768 - (65 + 96)) / 2.0, 5, 65 + 96, 46));
    // The button is centred in the taller box: 5 + (46 - 30) / 2 = 13.
    EXPECT_EQ(bubble->buttonForAddFriend()->frame(), ui::Rect(bubble->label()->frame().maxX() + 8, 13, 70, 30));

    bubble->buttonForAddFriend()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The item is changed without a new bind, so the tap must read the ids at the moment it
    // happens. With the user as sender, the request goes to toUid instead.
    tip->userId = zqtest::kBubbleMe;
    tip->toUid = "3003";
    bubble->buttonForAddFriend()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Sender and receiver are now both the user, which leaves nobody to befriend. The list below
    // therefore holds two entries after three taps.
    tip->toUid = zqtest::kBubbleMe;
    bubble->buttonForAddFriend()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    const std::vector<std::pair<std::string, int32_t>> expected = {{zqtest::kBubblePeer, 0}, {"3003", 0}};
    EXPECT_EQ(opened, expected) << "never the user themself";
}

TEST_F(GroupBubbleViewTest, TapsArePostedWithTheMessage) {
    // The recorder also listens for kTranslateOrShowBigView, which no step here should post; a
    // stray one would break the exact comparison of names.
    zqtest::NotificationRecorder posts({notes::kPhotoViewTap, notes::kResendButtonClick, notes::kWebUrlTap,
                                        notes::kEnterPhotoView, notes::kTranslateOrShowBigView});
    auto item =
        prepared(R"([{"type":"3","src":"https://pic.example.com/s.jpg","bsize":"800,600"}])", zqtest::kBubbleMe);
    ASSERT_EQ(item->mediaType, ZQCIMMsgItem::kMediaPicture);
    auto bubble = bubbleFor(item);
    const ui::Rect picture = bubble->imageView()->frame();
    // The stated 800 by 600 is scaled by one eighth to 100 by 75, which keeps the proportions. The
    // click button and the cover must lie exactly on the picture.
    EXPECT_EQ(picture.size, ui::Size(100, 75));
    EXPECT_EQ(picture.y(), -6);
    EXPECT_EQ(bubble->buttonForClick()->frame(), picture);
    EXPECT_EQ(bubble->coverView()->frame(), picture);
    EXPECT_TRUE(bubble->bubbleImageView()->isHidden()) << "a picture is its own bubble";
    EXPECT_FALSE(bubble->imageView()->isLeft());

    bubble->handleClickImageView(*bubble->photoView());
    bubble->reSendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    bubble->buttonForClick()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // An empty address posts nothing, so five actions give four names. The web address post
    // carries the string itself, while the other three carry the message.
    bubble->clickUrl("", nullptr);
    bubble->clickUrl("https://www.example.com/a", nullptr);
    const std::vector<std::string> expected = {notes::kPhotoViewTap, notes::kResendButtonClick, notes::kEnterPhotoView,
                                               notes::kWebUrlTap};
    ASSERT_EQ(posts.names(), expected);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(posts.posts()[i].objectAs<ZQCIMMsgItem>(), item) << i;
    EXPECT_EQ(*posts.posts()[3].objectAs<std::string>(), "https://www.example.com/a");
    EXPECT_EQ(item->imageViewForAnimation, bubble->imageView()) << "the photo browser opens from the picture";

    bubble->showIndicatorView();
    EXPECT_EQ(bubble->label()->text(), "0%");
    // The progress is changed on the message and reaches the label only through the next
    // prepareMediaImageIndicatorView call.
    item->nProgress = 42;
    bubble->prepareMediaImageIndicatorView();
    EXPECT_EQ(bubble->label()->text(), "42%");
    EXPECT_TRUE(bubble->imageView()->isCoverView());
}

TEST_F(GroupBubbleViewTest, PictureAddressesFromMessagesLoadOnlyOverTheWeb) {
    auto item = prepared(R"([{"type":"3","src":"file:///etc/passwd","bsize":"800,600"}])");
    auto bubble = bubbleFor(item);
    EXPECT_EQ(bubble->imageView()->image(), nullptr);
    auto web = prepared(R"([{"type":"3","src":"https://pic.example.com/cached.jpg","bsize":"800,600"}])");
    // The picture is put in place before the bind that asks for it, and runUntilIdle lets pending
    // work finish before the image is read.
    const auto cached = cachedPicture("https://pic.example.com/cached.jpg");
    bubble->setData(web);
    time_.runUntilIdle();
    EXPECT_NE(bubble->imageView()->image(), nullptr);
}

TEST_F(GroupBubbleViewTest, SendTextJoinsTextEmoticonCodesAndLinks) {
    // The type may be a string or a number, and entries that are not objects, lack a type or have
    // an unknown one are skipped while the rest still count. Broken JSON or a top level that is
    // not an array gives an empty text.
    const std::pair<const char*, const char*> kCases[] = {
        {R"([{"type":"0","text":"你好"},{"type":2,"c":"smile"},{"type":"1","link":"https://e.example.com"},{"x":1}])",
         "你好#(smile)https://e.example.com"},
        {R"([{"type":"9","text":"skip"},"plain",{"type":"0","text":"!"}])", "!"},
        {R"({"type":"0","text":"not an array"})", ""},
        {"[", ""},
    };
    for (const auto& [content, text] : kCases) {
        // An empty frame and no window are enough here, since the text comes from the bound
        // content and not from the layout.
        auto bubble = ZQCGroupBubbleView::create({}, 0);
        auto item = raw(ZQCIMMsgItem::kMediaText, content);
        bubble->setData(item);
        EXPECT_EQ(bubble->getSendText(), text) << content;
    }
}

TEST_F(GroupBubbleViewTest, BigEmoticonRebindsKeepOneViewAndOneButton) {
    auto item = raw(
        ZQCIMMsgItem::kMediaBigEmoticon,
        R"({"url_s":"https://e.example.com/s.png","url_d":"/etc/passwd","pid":"12","size_width":200,"size_height":160})");
    auto bubble = ZQCGroupBubbleView::create({0, 0, width(), 200}, ZQCIMMsgItem::kMediaBigEmoticon);
    show(bubble);
    // Repeated binds would add a view each time if the old one were neither reused nor removed, so
    // five binds make such a pile visible in the counts below.
    for (int i = 0; i < 5; ++i)
        bubble->setData(item);
    size_t emoticons = 0;
    size_t buttons = 0;
    for (const auto& view : bubble->subviews()) {
        emoticons += std::dynamic_pointer_cast<ZQNetImageView>(view) ? 1 : 0;
        // The resend button is a Button too and belongs to the bubble in any case, so it is left
        // out of the count.
        buttons += std::dynamic_pointer_cast<ui::Button>(view) && view != bubble->reSendButton() ? 1 : 0;
    }
    EXPECT_EQ(emoticons, 1u);
    EXPECT_EQ(buttons, 1u);
    // The emoticon is drawn at half its stated size: 200 by 160 becomes 100 by 80.
    EXPECT_EQ(bubble->bigEmojiView()->frame(), ui::Rect(60, 22, 100, 80));
    EXPECT_FALSE(bubble->buttonForClick()->isHidden());
    EXPECT_EQ(item->path, "/etc/passwd") << "kept as sent";
    EXPECT_EQ(item->pid, "12");
}

TEST_F(GroupBubbleViewTest, FunEmoticonsRollOnceThenShowTheirResult) {
    zqtest::NotificationRecorder posts({notes::kMsgItemUpdate});
    // The payload is an array around one object here, while the emoticon above and the results
    // below are bare objects. Both forms must bind.
    auto dice = raw(ZQCIMMsgItem::kMediaBigEmoticon,
                    R"([{"fun_type":"1","fun_value":"4","fun_show_anim":true,"size_width":160,"size_height":160}])");
    auto bubble = ZQCGroupBubbleView::create({0, 0, width(), 200}, ZQCIMMsgItem::kMediaBigEmoticon);
    show(bubble);
    bubble->setData(dice);
    ASSERT_TRUE(bubble->funResultView());
    EXPECT_TRUE(bubble->funResultView()->isAnimating()) << "rolling";
    EXPECT_TRUE(bubble->buttonForClick()->isHidden()) << "a fun emoticon does not open";
    EXPECT_EQ(posts.count(notes::kMsgItemUpdate), 1u);

    // Moves the test clock past the end of the roll. The view is then fetched from the bubble
    // again instead of being kept from before.
    time_.advance(3.5);
    ASSERT_TRUE(bubble->funResultView());
    EXPECT_FALSE(bubble->funResultView()->isAnimating());
    EXPECT_EQ(bubble->funResultView()->image(), ZQCSkinImage::imageForKey("img_dice4"));
    // The stored content has been rewritten: the array that was sent is now a bare object, with
    // the animation flag turned off so that the roll does not repeat.
    const base::Value stored = base::Json::parse(dice->content.value_or(""));
    ASSERT_TRUE(stored.isDictionary());
    EXPECT_FALSE(stored.dictionaryView()->lookup("fun_show_anim").boolValue());

    bubble->setData(dice);
    EXPECT_FALSE(bubble->funResultView()->isAnimating()) << "once played, the result shows at once";
    EXPECT_EQ(posts.count(notes::kMsgItemUpdate), 1u);

    // For fun_type 0 the value counts from zero, so 2 gives img_morra3; for fun_type 1 it counts
    // from one, so 6 gives img_dice6. Values outside the range or not numeric give no picture.
    const std::pair<const char*, const char*> kResults[] = {
        {R"({"fun_type":"0","fun_value":"2"})", "img_morra3"}, {R"({"fun_type":"0","fun_value":"0"})", "img_morra1"},
        {R"({"fun_type":"0","fun_value":"7"})", nullptr},      {R"({"fun_type":"0","fun_value":"-1"})", nullptr},
        {R"({"fun_type":"1","fun_value":"0"})", nullptr},      {R"({"fun_type":"1","fun_value":"6"})", "img_dice6"},
        {R"({"fun_type":"1","fun_value":"../x"})", nullptr},   {R"({"fun_type":"1","fun_value":"16"})", nullptr},
    };
    for (const auto& [content, key] : kResults) {
        // One bubble serves all cases, so a missing picture also proves that the last one was
        // cleared: 7 comes right after img_morra1, and ../x right after img_dice6.
        bubble->setData(raw(ZQCIMMsgItem::kMediaBigEmoticon, content));
        ASSERT_TRUE(bubble->funResultView()) << content;
        EXPECT_EQ(bubble->funResultView()->image(), key ? ZQCSkinImage::imageForKey(key) : nullptr) << content;
    }
}

} // namespace
