/*
 * Fixes the numbers behind the group chat's rows: the size of the bubbles, the height of their
 * content and the height of the whole row. No view is made here; the figures come from the item
 * and, for emoticons, also from the screen. They build on each other: ZQCGroupBubbleView gives the
 * content's height by kind, and ZQCGroupMessagesCell::rowHeight adds what the kind, the tail and
 * the time stamp need. Where a sum is written out, its terms help to tell which part has changed
 * when a test fails.
 */
#include "app/chat/ChatBubbleFixture.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/items/ZQCCreateActivitiesItem.h"

#include "platform/ui/text/Font.h"

#include <gtest/gtest.h>

namespace {

using zqtest::ChatBubbleTest;
using Bubble = ZQCGroupBubbleView;

class GroupBubbleSizesTest : public ChatBubbleTest {};

TEST_F(GroupBubbleSizesTest, PicturesScaleIntoTheHundredPointBoxAndMissingSidesFallBack) {
    struct Case {
        const char* content;
        ui::Size shown;
    };
    // The longer side becomes 100 and the other follows, but not below 60: 800 × 600 gives 100 ×
    // 75, while 1000 × 100 would give 10 and is raised to 60. Small pictures are enlarged, 50 × 50
    // to 100 × 100. An array without a usable size falls back to 100 × 60; content that is no
    // array gives an empty size.
    const Case kCases[] = {
        {R"([{"type":"3","bsize":"800,600"}])", {100, 75}},
        {R"([{"type":"3","bsize":"1000,100"}])", {100, 60}},
        {R"([{"type":"3","bsize":"100,1000"}])", {60, 100}},
        {R"([{"type":"3","bsize":"50,50"}])", {100, 100}},
        // What the sender left out never divides by zero.
        {R"([{"type":"3","bsize":"0,600"}])", {100, 60}},
        {R"([{"type":"3","bsize":"800,"}])", {100, 60}},
        {R"([{"type":"3","bsize":"-4,-3"}])", {100, 60}},
        {R"([{"type":"3","bsize":"1e400,5"}])", {100, 60}},
        {R"([{"type":"3"}])", {100, 60}},
        {R"(["text"])", {100, 60}},
        {R"({"bsize":"800,600"})", {0, 0}},
        {"not json", {0, 0}},
    };
    for (const auto& c : kCases) {
        auto item = raw(ZQCIMMsgItem::kMediaPicture, c.content);
        EXPECT_EQ(Bubble::imageShowSize(item.get()), c.shown) << c.content;
        EXPECT_EQ(Bubble::bubbleSizeForImage(item.get()), c.shown) << c.content;
    }
    EXPECT_EQ(Bubble::imageShowSize(nullptr), ui::Size());
}

TEST_F(GroupBubbleSizesTest, VoiceBubbleWidthGrowsWithTheSeconds) {
    // Up to ten seconds each further second adds 8 points, then 2 up to thirty, where the growth
    // stops: 9 gives 80 + 8 × 8 = 144, and 29 gives 152 + 19 × 2 = 190. Zero, negative and
    // unreadable texts count like one second.
    const std::pair<std::optional<std::string>, double> kCases[] = {
        {"1", 80}, {"9", 144}, {"10", 152}, {"29", 190}, {"30", 192}, {"45", 192}, {"0", 80}, {"-3", 80}, {"x", 80},
    };
    for (const auto& [duration, width] : kCases) {
        auto item = raw(ZQCIMMsgItem::kMediaVoice, "[]");
        item->duration = duration;
        EXPECT_EQ(Bubble::bubbleSizeForVoice(item.get()), ui::Size(width, 40)) << *duration;
    }
    // A missing or empty duration is told apart from an unreadable one: the first two give an
    // empty size, while "x" still gives 80 points.
    auto none = raw(ZQCIMMsgItem::kMediaVoice, "[]");
    EXPECT_EQ(Bubble::bubbleSizeForVoice(none.get()), ui::Size()) << "no duration text";
    none->duration = "";
    EXPECT_EQ(Bubble::bubbleSizeForVoice(none.get()), ui::Size());
    // 56 is the bubble's 40 and 16 more. Style 0 is 18 taller, the same step as between the text
    // rows of 78 and 96.
    EXPECT_EQ(Bubble::cellHeightForVoiceWithbubbleMessageStyle(1), 56);
    EXPECT_EQ(Bubble::cellHeightForVoiceWithbubbleMessageStyle(0), 74);
}

TEST_F(GroupBubbleSizesTest, TextBubbleAndRowFollowTheLaidOutText) {
    auto item = raw(ZQCIMMsgItem::kMediaText, R"([{"type":"0","text":"a"}])");
    // The padding is 30 wide and 24 high: 7 × 14 would give 37 × 38, and the width is raised to
    // 45.
    item->iRichTextVO = measured(7, 14);
    EXPECT_EQ(Bubble::bubbleSizeForText(item.get()), ui::Size(45, 38)) << "never narrower than 45";
    item->iRichTextVO = measured(200, 42);
    EXPECT_EQ(Bubble::bubbleSizeForText(item.get()), ui::Size(230, 66));
    // 42 + 36, plus the name line for another's message.
    EXPECT_EQ(Bubble::cellHeightForItem(item.get(), 0), 96);
    EXPECT_EQ(Bubble::cellHeightForItem(item.get(), 1), 78);
    item->msgUserType = 3;
    EXPECT_EQ(Bubble::cellHeightForItem(item.get(), 0), 78) << "official senders have no name line";
    item->iRichTextVO = measured(10, 10);
    item->msgUserType = 0;
    EXPECT_EQ(Bubble::cellHeightForItem(item.get(), 1), 55) << "at least 55";

    auto picture = raw(ZQCIMMsgItem::kMediaPicture, R"([{"type":"3","bsize":"800,600"}])");
    EXPECT_EQ(Bubble::cellHeightForItem(picture.get(), 1), 75 + 24);
    // This function has no figure for voice; rowHeight starts from the 74 of
    // cellHeightForVoiceWithbubbleMessageStyle instead, as the row height test shows.
    EXPECT_EQ(Bubble::cellHeightForItem(raw(ZQCIMMsgItem::kMediaVoice, "[]").get(), 1), 55)
        << "other kinds: 0, then 55";
}

TEST_F(GroupBubbleSizesTest, TextMeasureStopsAtTheLineLimit) {
    const ui::Font font = ui::Font::systemFont(16);
    // Ten CJK characters at 16 points in 32 points: five lines of 16.
    const std::string text = "一二三四五六七八九十";
    // Two characters fit in a line, so a limit of 2 gives 2 × 16 = 32. A limit of 0 means no
    // limit.
    EXPECT_EQ(Bubble::calculateSizeForText(text, font, 32, 2).height, 32);
    EXPECT_EQ(Bubble::calculateSizeForText(text, font, 32, 0).height, 80);
    EXPECT_EQ(Bubble::calculateSizeForText(text, font, 32, 9).height, 80) << "a limit it does not reach";
    EXPECT_EQ(Bubble::calculateSizeForText(std::string_view(""), font, 32, 2), ui::Size());
}

TEST_F(GroupBubbleSizesTest, TipHeightsAndBubbles) {
    auto tip = raw(ZQCIMMsgItem::kMediaSystem, "你已加入本群");
    // Six characters at 12 points: one line of 12.
    EXPECT_EQ(Bubble::cellHeightForMessage(tip.get()), 12 + 28);
    tip->msgAddFriendButtonType = "1";
    EXPECT_EQ(Bubble::cellHeightForMessage(tip.get()), 66);
    // Empty and absent content both give 50, more than the 40 of a one-line tip, so this height is
    // not measured from the empty text.
    EXPECT_EQ(Bubble::cellHeightForMessage(raw(ZQCIMMsgItem::kMediaSystem, "").get()), 50);
    EXPECT_EQ(Bubble::cellHeightForMessage(raw(ZQCIMMsgItem::kMediaSystem, std::nullopt).get()), 50);
    EXPECT_EQ(Bubble::bubbleSizeForGroupNotFriendMessage(std::string("加个好友")), ui::Size(56 + 96, 46));
    EXPECT_EQ(Bubble::bubbleSizeforMessage(std::string("你好")), ui::Size(28, 14));
}

TEST_F(GroupBubbleSizesTest, CardHeights) {
    EXPECT_EQ(Bubble::cellHeightForGroupInvite(), 176);
    EXPECT_EQ(Bubble::bubbleSizeForGroupInvite(), ui::Size(232, 131)) << "a pad";

    auto activity = raw(ZQCIMMsgItem::kMediaGroupActivity, "{}");
    activity->createGroupActivitiesItem = std::make_shared<ZQCCreateActivitiesItem>();
    // The place adds 18 points to the row as it does to the card itself, whose heights are 60 and
    // 78. The row is 15 more than the card in both cases.
    EXPECT_EQ(Bubble::cellHeightForGroupActivities(activity.get()), 75);
    activity->createGroupActivitiesItem->gActivityArea = "公园";
    EXPECT_EQ(Bubble::cellHeightForGroupActivities(activity.get()), 93);

    auto topic = raw(ZQCIMMsgItem::kMediaRoomTopic, "{}");
    topic->chatTopicTitle = "话题";
    topic->chatTopicContent = "内容";
    // 14 spaces and two characters fit one 14-point line; one 12-point line.
    EXPECT_EQ(Bubble::cellHeightForChatRoomTopic(topic.get()), 14 + 12 + 30);

    for (bool inChat : {true, false}) {
        auto card = raw(ZQCIMMsgItem::kMediaOfficialForumCard, "[]");
        card->isInChat = inChat;
        // Type 99 gets 30 whether in a chat or not, while types 5 and 7 start from 10 in a chat
        // and from 30 elsewhere.
        card->officialForumMsgType = 99;
        EXPECT_EQ(Bubble::cellHeightForOfficialForum(card.get()), 30) << inChat;
        card->officialForumMsgType = 5;
        EXPECT_EQ(Bubble::cellHeightForOfficialForum(card.get()), inChat ? 10 : 30);
        card->officialForumMsgType = 7;
        card->contentArr = base::Array::create({base::Dictionary::create({{"pv", 2}}), base::Dictionary::create()});
        EXPECT_EQ(Bubble::cellHeightForOfficialForum(card.get()), (inChat ? 10 : 30) + 120 + 100 + 30);
    }

    // Without contentDic the bubble has no height and the row keeps 20. With a message both grow,
    // and the row stays 20 above the bubble: 108 against 88.
    auto robot = raw(ZQCIMMsgItem::kMediaRobotCard, "{}");
    EXPECT_EQ(Bubble::cellHeightForRobot(robot.get()), 20);
    EXPECT_EQ(Bubble::bubbleSizeForRobot(robot.get()), ui::Size(235, 0));
    robot->contentDic = base::Dictionary::create({{"robotMessage", "你好"}});
    EXPECT_EQ(Bubble::cellHeightForRobot(robot.get()), 16 + 92);
    EXPECT_EQ(Bubble::bubbleSizeForRobot(robot.get()), ui::Size(235, 16 + 72));
}

TEST_F(GroupBubbleSizesTest, BigEmoticonsStayWithinTheDefaultSideAndTheirRowFits) {
    // D is 240 pixels on a scale-2 screen: 120 points.
    EXPECT_EQ(Bubble::bigEmojiDefaultSide(), 120);
    struct Case {
        const char* content;
        ui::Size shown;
        double row;
        ui::Size bubble;
    };
    // The sizes in the content are pixels, halved on this screen: 200 × 160 shows as 100 × 80. In
    // these cases the row is 45 above the shown height, so 80 gives 125 and 120 gives 165. The
    // larger bubble of 168 × 172 is for a fun_type that is the string "1"; "-1" and the number 1
    // get the ordinary one.
    const Case kCases[] = {
        {R"({"size_width":200,"size_height":160})", {100, 80}, 125, {138, 132}},
        {R"([{"size_width":"200","size_height":"160"}])", {100, 80}, 125, {138, 132}},
        // A 0 × 0 emoticon shows at the default side, in a row that holds it.
        {R"({"size_width":0,"size_height":0})", {120, 120}, 165, {0, 0}},
        {R"({"size_width":90000,"size_height":90000})", {120, 120}, 165, {138, 132}},
        {R"({"fun_type":"1","fun_value":"3","size_width":160,"size_height":160})", {80, 80}, 125, {168, 172}},
        {R"({"fun_type":"-1","size_width":160,"size_height":160})", {80, 80}, 125, {138, 132}},
        {R"({"fun_type":1,"size_width":160,"size_height":160})", {80, 80}, 125, {138, 132}},
    };
    for (const auto& c : kCases) {
        auto item = raw(ZQCIMMsgItem::kMediaBigEmoticon, c.content);
        EXPECT_EQ(Bubble::bigEmojiSizes(item.get()).shown, c.shown) << c.content;
        EXPECT_EQ(Bubble::cellHeightForBigEmoji(item.get()), c.row) << c.content;
        EXPECT_EQ(Bubble::bubbleSizeForBigEmoji(item.get()), c.bubble) << c.content;
    }
    EXPECT_EQ(Bubble::cellHeightForBigEmoji(nullptr), 90);

    // A screen of scale 1 takes half the layout width.
    ui::Screen::setMainProfile({"pad", {768, 1024}, 1, ui::UserInterfaceIdiom::Pad});
    // The reset comes after the new profile, so that the sides are worked out again for the new
    // screen. An emoticon of size 0 × 0 then takes the default side, 768 / 2 = 384.
    Resolutions::resetForTesting();
    auto item = raw(ZQCIMMsgItem::kMediaBigEmoticon, R"({"size_width":0,"size_height":0})");
    EXPECT_EQ(Bubble::bigEmojiSizes(item.get()).shown, ui::Size(384, 384));
}

TEST_F(GroupBubbleSizesTest, DigestRowHoldsAtMostThreeLinesOfReply) {
    auto digest = [](const std::string& text) {
        return raw(ZQCIMMsgItem::kMediaChatTipCard,
                   R"([{"type":"2","content":")" + text + R"(","title":"主题","fname":"测试"}])");
    };
    // 510 characters are far more than three lines hold, so the height of the text stops at 51 and
    // the row at 181.
    std::string tenLines;
    for (int i = 0; i < 10 * 51; ++i)
        tenLines += "回";
    EXPECT_EQ(Bubble::cellHeightForDigest(digest(tenLines).get()), 110 + 51 + 20);
    // One line of 14 points.
    EXPECT_EQ(Bubble::cellHeightForDigest(digest("回复").get()), 110 + 14 + 20);
    EXPECT_EQ(Bubble::cellHeightForDigest(nullptr), 0);
}

TEST_F(GroupBubbleSizesTest, ReuseIdentifiersSeparateKindStyleAndTimeStamp) {
    struct Case {
        int32_t kind;
        int32_t style;
        bool time;
        std::optional<std::string> identifier;
    };
    // The two numbers at the end are the style and the time stamp. Kind 8 leaves the style out, so
    // its rows share an identifier across styles; kinds 11, 13 and -1 have none.
    const Case kCases[] = {
        {0, 1, true, "TextCell_1_1"},
        {0, 0, false, "TextCell_0_0"},
        {1, 0, true, "ImageCell_0_1"},
        {2, 1, false, "VoiceCell_1_0"},
        {3, 0, false, "MessageCell_0_0"},
        {4, 1, true, "BigEmojiCell_1_1"},
        {5, 0, false, "GroupInviteCell_0_0"},
        {6, 0, true, "RoomChatTopic_0_1"},
        {7, 0, true, "GroupActivitiesCell_0_1"},
        {8, 0, true, "ForumAbstractCell_1"},
        {8, 1, false, "ForumAbstractCell_0"},
        {9, 1, false, "MediatypeForumShareCell_1_0"},
        {10, 0, false, "RobotRecommandCell_0_0"},
        {12, 1, true, "MediatypeDigestCell_1_1"},
        {11, 0, false, std::nullopt},
        {13, 0, false, std::nullopt},
        {-1, 0, false, std::nullopt},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ZQCGroupMessagesCell::identifierForKind(c.kind, c.style, c.time), c.identifier) << c.kind;
}

TEST_F(GroupBubbleSizesTest, RowHeightsAddTimeStampTailAndKindAmounts) {
    auto text = raw(ZQCIMMsgItem::kMediaText, R"([{"type":"0","text":"a"}])");
    text->iRichTextVO = measured(100, 42);
    // The row is the 96 of the text test plus 5. Further down, pictures and voice get 7, a tip
    // gets 2 and an invitation nothing.
    const double plain = ZQCGroupMessagesCell::rowHeight(text.get(), 0);
    EXPECT_EQ(plain, 96 + 5);
    text->canDisplayTime = true;
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(text.get(), 0), plain + 38);

    auto picture = raw(ZQCIMMsgItem::kMediaPicture, R"([{"type":"3","bsize":"800,600"}])");
    const double bare = ZQCGroupMessagesCell::rowHeight(picture.get(), 1);
    EXPECT_EQ(bare, 99 + 7);
    // The content is replaced on an item already measured, so the height must follow the content
    // at each call and not be kept from the first.
    picture->content = R"([{"type":"3","bsize":"800,600","shareSource":"游戏","shareSourceUrl":"pb:1"}])";
    EXPECT_EQ(ZQCGroupMessagesCell::tailHeight(picture.get()), 30);
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(picture.get(), 1), bare + 30);

    auto share =
        raw(ZQCIMMsgItem::kMediaShare, R"(["看看", 1, {"themeTitle":"标题","button":"","shareSource":"来源"}])");
    const double mine = ZQCGroupMessagesCell::rowHeight(share.get(), 1);
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(share.get(), 0), mine + 20) << "another's share is 20 taller";
    EXPECT_EQ(ZQCGroupMessagesCell::tailHeight(share.get()), 30);
    EXPECT_EQ(Bubble::cellHeightForShare(share.get()), 16 + 87) << "an empty button adds nothing";

    auto voice = raw(ZQCIMMsgItem::kMediaVoice, "[]");
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(voice.get(), 0), 74 + 7);
    auto tip = raw(ZQCIMMsgItem::kMediaSystem, "");
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(tip.get(), 0), 50 + 2);
    auto invite = raw(ZQCIMMsgItem::kMediaGroupInvitation, "{}");
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(invite.get(), 0), 176);
    auto card = raw(ZQCIMMsgItem::kMediaOfficialForumCard, "[]");
    card->officialForumMsgType = 99;
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(card.get(), 0), 50);
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(raw(ZQCIMMsgItem::kMediaRobotCard, "{}").get(), 0), 40);
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(raw(ZQCIMMsgItem::kMediaQRCodeShare, "[]").get(), 0), 0);
    EXPECT_EQ(ZQCGroupMessagesCell::rowHeight(nullptr, 0), 0);
}

} // namespace
