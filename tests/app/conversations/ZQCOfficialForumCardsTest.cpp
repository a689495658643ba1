// The conversations area's cards in chat bubbles: the official forum's
// message card of every kind and the robot's recommended person, sized and
// bound through the bubble on a 768-point pad, and their taps.
#include "app/chat/ChatBubbleFixture.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/conversations/ZQCOfficialForumItemView.h"
#include "app/conversations/ZQCOfficialForumSmallItemView.h"
#include "app/conversations/ZQCRobotRecommandView.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "support/NotificationRecorder.h"

#include "platform/base/Json.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zqtest::ChatBubbleTest;

std::shared_ptr<base::Array> cardJsonArray(std::string_view text) {
    const base::Value parsed = base::Json::parse(text);
    return parsed.array();
}
std::shared_ptr<base::Dictionary> cardJsonDictionary(std::string_view text) {
    const base::Value parsed = base::Json::parse(text);
    return parsed.dictionary();
}
using OfficialCard = ZQCOfficialForumItemView;

class OfficialForumCardsTest : public ChatBubbleTest {
protected:
    // The cards' makers are the start-up root's, as in the program.
    OfficialForumCardsTest() { ZQCNewStatisticLogService::sharedInstance()->resetForTesting(); }
    // The robot test sets an opener that refers to its own local list. Clearing it here keeps
    // later code from calling into a list that no longer exists.
    ~OfficialForumCardsTest() override {
        ZQCIMChatOpeners::setFriendApplyOpener(nullptr);
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }

    // A broadcast of the forum account as the chat shows it.
    static std::shared_ptr<ZQCIMMsgItem> broadcast(int32_t type, const std::string& content = {},
                                                   const char* articles = nullptr, const char* dictionary = nullptr) {
        // Articles go into contentArr and a picture's data into contentDic. An argument left null
        // leaves that field as raw() made it, so a case carries just what its kind needs.
        auto item = raw(ZQCIMMsgItem::kMediaOfficialForumCard, content);
        item->officialForumMsgType = type;
        // This moment is still 14 November in UTC but already 06:13 on the 15th in Shanghai, so
        // the date line also shows which time zone is used.
        item->createTime = "1700000000";
        if (articles)
            item->contentArr = cardJsonArray(articles);
        if (dictionary)
            item->contentDic = cardJsonDictionary(dictionary);
        return item;
    }
    // The bubble is shown before it gets its data. The starting height of 400 is a placeholder:
    // binding replaces it with the card's own height.
    std::shared_ptr<ZQCGroupBubbleView> bubbleFor(const std::shared_ptr<ZQCIMMsgItem>& item) {
        auto bubble = ZQCGroupBubbleView::create({0, 0, 768, 400}, item->mediaType);
        show(bubble);
        bubble->setData(item);
        return bubble;
    }
    // Gives null when the bubble has no forum face or when the face holds another kind of card.
    static std::shared_ptr<OfficialCard> cardOf(const ZQCGroupBubbleView& bubble) {
        auto face = bubble.officialForumItemViewItemView();
        return face ? std::dynamic_pointer_cast<OfficialCard>(face->cardView()) : nullptr;
    }
    // Returns the rows in subview order, which the tests rely on: index 0 is the lead article.
    static std::vector<std::shared_ptr<ZQCOfficialForumSmallItemView>> rowsOf(const OfficialCard& card) {
        std::vector<std::shared_ptr<ZQCOfficialForumSmallItemView>> rows;
        for (const auto& view : card.subviews())
            if (auto row = std::dynamic_pointer_cast<ZQCOfficialForumSmallItemView>(view))
                rows.push_back(row);
        return rows;
    }
};

// Has every part of a single article but "zan", so that the like icon has a reason to stay hidden.
constexpr const char* kFullArticle =
    R"([{"title":"标题","src":"https://pic.example.com/s.jpg","text":"摘要","pv":"5","pv_pre":"阅读","pv_suf":"次",
         "url":"https://www.example.com/a/1"}])";
constexpr const char* kThreeArticles =
    R"([{"title":"头条","src":"https://pic.example.com/s.jpg"},{"title":"第二篇"},{"title":"第三篇"}])";
// Likes on one article are enough to give the whole card its like strip.
constexpr const char* kThreeArticlesLiked = R"([{"title":"头条"},{"title":"第二篇","zan":"3"},{"title":"第三篇"}])";

TEST_F(OfficialForumCardsTest, EveryKindTakesItsHeightAndShowsItsTexts) {
    // One pixel is half a point on the pad; m = t = 10 in a chat.
    const double picture = ZQCGroupBubbleView::scaleToSize(200, 100).height;
    struct Case {
        const char* name;
        std::shared_ptr<ZQCIMMsgItem> item;
        double height;
        std::optional<std::string> text;  // the text label's, when shown
        std::optional<std::string> views; // the view counter's, when shown
        size_t rows;
    };
    // Heights are written as sums to show their parts. A part without content takes its gap with
    // it: the full article comes to 238.5 and the bare one to 174.5, the difference being the
    // title's 16 + 8, the summary's 14 + 8 and the counters' 18. A list is a lead of 160 and two
    // rows of 60, 290 with the top margin, and 30 more when there are likes.
    const Case cases[] = {
        {"text", broadcast(1, "你好"), 10 + 16 + 12, "你好", std::nullopt, 0},
        {"empty text", broadcast(1, ""), 10 + 12, std::nullopt, std::nullopt, 0},
        {"picture", broadcast(2, {}, nullptr, R"({"src":"https://pic.example.com/s.jpg","bsize":"200,100"})"),
         10 + picture + 12, std::nullopt, std::nullopt, 0},
        {"picture without a size", broadcast(2, {}, nullptr, R"({"src":"https://pic.example.com/s.jpg"})"), 10 + 12,
         std::nullopt, std::nullopt, 0},
        // Title 16, cover 120, summary 14, 8 between each, the counters' 18
        // above the divider, 36 below it.
        {"one article", broadcast(7, {}, kFullArticle), 10 + 16 + 8 + 120 + 8 + 14 + 8 + 18 + 0.5 + 36, "摘要",
         "阅读5次", 0},
        {"a bare article", broadcast(7, {}, "[{}]"), 10 + 120 + 8 + 0.5 + 36, std::nullopt, std::nullopt, 0},
        {"three articles", broadcast(7, {}, kThreeArticles), 10 + 160 + 120, std::nullopt, std::nullopt, 3},
        {"three articles with likes", broadcast(7, {}, kThreeArticlesLiked), 10 + 160 + 120 + 30, std::nullopt,
         std::nullopt, 3},
        {"closing row", broadcast(99), 30, OfficialCard::kNoMoreHistoryText, std::nullopt, 0},
        {"unknown kind", broadcast(5), 86, std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bubble = bubbleFor(c.item);
        auto card = cardOf(*bubble);
        ASSERT_TRUE(card);
        EXPECT_EQ(bubble->photoView()->superview(), nullptr) << "a card keeps no avatar";
        EXPECT_DOUBLE_EQ(card->frame().height(), c.height);
        // 15 points stay free on either side, which is why the background below starts at x = 15.
        EXPECT_EQ(card->frame().width(), 768 - 30);
        EXPECT_EQ(bubble->officialForumBackground()->frame(), ui::Rect(15, 0, 768 - 30, c.height + 5))
            << "the background and the bubble are 5 taller in a chat";
        EXPECT_DOUBLE_EQ(bubble->frame().height(), c.height + 5);
        // Kind 5 is left out of the check for a hidden label, so for an unknown kind the state of
        // the text label is not laid down.
        if (c.text) {
            EXPECT_FALSE(card->textLabel()->isHidden());
            EXPECT_EQ(card->textLabel()->text(), *c.text);
        } else if (c.item->officialForumMsgType != 5) {
            EXPECT_TRUE(card->textLabel()->isHidden());
        }
        EXPECT_EQ(card->pvLabel()->isHidden(), !c.views.has_value());
        if (c.views) {
            EXPECT_EQ(card->pvLabel()->text(), *c.views);
        }
        EXPECT_TRUE(card->timeLabel()->isHidden()) << "no date line in a chat";
        EXPECT_EQ(rowsOf(*card).size(), c.rows);
    }
}

TEST_F(OfficialForumCardsTest, AnArticleCardShowsItsPartsInOrder) {
    auto bubble = bubbleFor(broadcast(7, {}, kFullArticle));
    auto card = cardOf(*bubble);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->titleLabel()->text(), "标题");
    // The card is 738 wide and its content keeps 10 from either edge, hence 768 - 50.
    EXPECT_EQ(card->titleLabel()->frame(), ui::Rect(10, 10, 768 - 50, 16));
    // 34 is the title's top of 10, its height of 16 and a gap of 8.
    EXPECT_EQ(card->coverImageView()->frame(), ui::Rect(10, 34, 768 - 50, 120));
    // The cover ends at 154, the summary runs from 162 to 176, and a gap of 8 gives 184, where the
    // counters' strip of 18 begins.
    EXPECT_EQ(card->pvLabel()->frame().y(), 184 - 2) << "the counters sit above the divider";
    EXPECT_EQ(card->lineView()->frame().y(), 184 + 18);
    EXPECT_EQ(card->fullContentLabel()->text(), OfficialCard::kFullContentText);
    // Same top as the divider, since 184 + 18 is 202. With the divider's 0.5 and the 36 below it
    // this reaches the card's full 238.5.
    EXPECT_EQ(card->fullContentLabel()->frame().y(), 202);
    // In the card's coordinates: 738 - 25 leaves the arrow, 15 wide, 10 from the right edge.
    EXPECT_EQ(card->arrowImageView()->frame(), ui::Rect(768 - 30 - 25, 212, 15, 15));
    EXPECT_TRUE(card->zanIcon()->isHidden()) << "no likes, no like icon";

    // The list card: a lead with its title over the cover, rows below.
    auto list = bubbleFor(broadcast(7, {}, kThreeArticlesLiked));
    auto listCard = cardOf(*list);
    const auto rows = rowsOf(*listCard);
    ASSERT_EQ(rows.size(), 3u);
    // Rows are stacked without gaps: the lead from 10 to 170, then 60 each, ending at 290, where
    // the like strip begins.
    EXPECT_EQ(rows[0]->frame(), ui::Rect(0, 10, 768 - 30, 160));
    EXPECT_EQ(rows[1]->frame(), ui::Rect(0, 170, 768 - 30, 60));
    EXPECT_EQ(rows[2]->frame(), ui::Rect(0, 230, 768 - 30, 60));
    EXPECT_EQ(rows[0]->smallTitleLabel()->text(), "头条");
    // The lead shows the card's cover, so its own small picture is not used.
    EXPECT_TRUE(rows[0]->smallImageView()->isHidden());
    EXPECT_EQ(rows[2]->smallTitleLabel()->text(), "第三篇");
    EXPECT_TRUE(rows[2]->smallLineView()->isHidden()) << "no divider under the last";
    EXPECT_FALSE(rows[1]->smallLineView()->isHidden());
    // The number comes from the second article, though the label belongs to the card.
    EXPECT_EQ(listCard->zanLabel()->text(), "3");
    EXPECT_FALSE(listCard->hotLine()->isHidden());
    EXPECT_EQ(listCard->hotLine()->frame().y(), 290);
    EXPECT_EQ(listCard->zanLabel()->frame().maxX(), 768 - 40);
}

TEST_F(OfficialForumCardsTest, TheHistoryFormHasWiderMarginsAndADateLine) {
    struct Case {
        const char* articles;
        double height;
    };
    // The top margin is 30 here and not 10, so the same two lists come to 310 and 340 instead of
    // 290 and 320.
    for (const Case& c : {Case{kThreeArticles, 30 + 160 + 120}, Case{kThreeArticlesLiked, 30 + 160 + 120 + 30}}) {
        auto item = broadcast(7, {}, c.articles);
        // Has to be set before the item is bound, because binding fixes the sizes and margins.
        item->isInChat = false;
        auto bubble = bubbleFor(item);
        auto card = cardOf(*bubble);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->frame().height(), c.height);
        EXPECT_EQ(card->frame().width(), 768 - 12);
        // 6 points on either side instead of 15, and as high as the card itself.
        EXPECT_EQ(bubble->officialForumBackground()->frame(), ui::Rect(6, 0, 768 - 12, c.height))
            << "no growth outside a chat";
        EXPECT_FALSE(card->timeLabel()->isHidden());
        // 2023-11-15 in Shanghai.
        EXPECT_EQ(card->timeLabel()->text(), "11月15日");
        // The small picture is placed from the right edge, so it moves with the wider card: 756 -
        // 69 is 687.
        EXPECT_EQ(rowsOf(*card)[1]->smallImageView()->frame().x(), 768 - 12 - 69);
    }
}

TEST_F(OfficialForumCardsTest, TapsPostTheMessageOnce) {
    const char* kEnter = OfficialCard::kEnterOfficialForumMsgNotification;
    const char* kPhoto = OfficialCard::kEnterOfficialForumMsgPhotoNotification;
    zqtest::NotificationRecorder posts({kEnter, kPhoto});

    // A single article: bound three times, tapped once, one post.
    auto article = broadcast(7, {}, kFullArticle);
    auto bubble = bubbleFor(article);
    // A bubble can be bound more than once. If binding added a tap handler each time, the single
    // tap below would post three times.
    bubble->setData(article);
    bubble->setData(article);
    auto card = cardOf(*bubble);
    // The point is given in the card's coordinates and turned into window coordinates for the
    // touch. At y = 100 it falls on the cover, which spans 34 to 154.
    touches_.tap(card->convertPointToView({100, 100}, nullptr));
    ASSERT_EQ(posts.count(kEnter), 1u);
    // The post carries the very item that was bound, and no user info, as a single article needs
    // no index.
    EXPECT_EQ(posts.posts()[0].objectAs<ZQCIMMsgItem>(), article);
    EXPECT_EQ(posts.posts()[0].userInfo(), nullptr);

    // A picture posts its photo only with a big picture.
    auto picture = broadcast(2, {}, nullptr,
                             R"({"src":"https://pic.example.com/s.jpg","big_src":"https://pic.example.com/b.jpg",
                                 "bsize":"200,100"})");
    auto pictureBubble = bubbleFor(picture);
    touches_.tap(cardOf(*pictureBubble)->convertPointToView({20, 20}, nullptr));
    EXPECT_EQ(posts.count(kPhoto), 1u);
    // Same picture without "big_src". The tap adds nothing, so the count stays at one.
    auto small = broadcast(2, {}, nullptr, R"({"src":"https://pic.example.com/s.jpg","bsize":"200,100"})");
    auto smallBubble = bubbleFor(small);
    touches_.tap(cardOf(*smallBubble)->convertPointToView({20, 20}, nullptr));
    EXPECT_EQ(posts.count(kPhoto), 1u);

    // A list card: the third article names its index; the card around the
    // rows posts nothing.
    posts.clear();
    auto list = broadcast(7, {}, kThreeArticlesLiked);
    auto listBubble = bubbleFor(list);
    auto listCard = cardOf(*listBubble);
    const auto rows = rowsOf(*listCard);
    ASSERT_EQ(rows.size(), 3u);
    // The point is in the row's own coordinates, halfway down its 60.
    touches_.tap(rows[2]->convertPointToView({40, 30}, nullptr));
    ASSERT_EQ(posts.count(kEnter), 1u);
    // The index counts from zero and travels as a string, so the third article is "2".
    EXPECT_EQ(posts.posts()[0].userInfoValue("itemIndex").stringOr(), "2");
    EXPECT_TRUE(posts.posts()[0].userInfoValue("isFromChatVC").boolValue());
    // y = 300 lies in the like strip, below the rows that end at 290. For a list the card itself
    // doesn't answer a tap.
    touches_.tap(listCard->convertPointToView({40, 300}, nullptr));
    EXPECT_EQ(posts.count(kEnter), 1u);
}

TEST_F(OfficialForumCardsTest, PicturesLoadOnlyFromTheWeb) {
    // The address comes from message content, so a local file must not be loaded through it. The
    // size is given, so the missing address isn't due to a card without a picture.
    auto item = broadcast(2, {}, nullptr, R"({"src":"file:///etc/passwd","bsize":"200,100"})");
    auto bubble = bubbleFor(item);
    EXPECT_EQ(cardOf(*bubble)->coverImageView()->currentURL(), std::nullopt);
    // The same rule for the cover of an article, which is read from contentArr and not contentDic,
    // here with ftp.
    auto article = broadcast(7, {}, R"([{"title":"标题","src":"ftp://pic.example.com/a.jpg"}])");
    EXPECT_EQ(cardOf(*bubbleFor(article))->coverImageView()->currentURL(), std::nullopt);
}

TEST_F(OfficialForumCardsTest, RobotCardShowsThePersonAndAsksThroughItsBlocks) {
    constexpr const char* kWithForums = R"({"robotMessage":"为你推荐","portrait":"p501","userName":"阿明",
        "userGender":"1","forumIds":"3","userId":"501","forumName":"摄影"})";
    constexpr const char* kWithoutForums = R"({"robotMessage":"为你推荐","userName":"阿明","userGender":"2",
        "userId":"501","forumName":"摄影"})";
    struct Case {
        const char* content;
        bool forums;
    };
    for (const Case& c : {Case{kWithForums, true}, Case{kWithoutForums, false}}) {
        SCOPED_TRACE(c.content);
        auto item = raw(ZQCIMMsgItem::kMediaRobotCard, "{}");
        // Kind 21 is the one the card fills itself from; kind 3 further down is not.
        item->robotMsgType = 21;
        item->contentDic = cardJsonDictionary(c.content);
        auto bubble = bubbleFor(item);
        auto face = bubble->robotRecommandView();
        ASSERT_TRUE(face);
        auto card = std::dynamic_pointer_cast<ZQCRobotRecommandView>(face->cardView());
        ASSERT_TRUE(card);
        // The bubble's size: the text's 16 and 72.
        const auto frame = bubble->bubbleImageView()->frame();
        EXPECT_EQ(card->frame(), ui::Rect(frame.x(), frame.y(), 235, 16 + 72));
        EXPECT_EQ(card->robotMsgLabel()->text(), "为你推荐");
        // 20 from the left and 12 from the right, which leaves 203 for the text.
        EXPECT_EQ(card->robotMsgLabel()->frame(), ui::Rect(20, 10, 235 - 32, 16));
        EXPECT_EQ(card->userNameLabel()->text(), "阿明");
        EXPECT_EQ(card->userImageView()->frame(), ui::Rect(20, 41, 30, 30));
        EXPECT_EQ(card->userNameLabel()->frame().y(), c.forums ? 41 : 48) << "7 lower without the forums line";
        // The icon follows the end of the name, so its place depends on how wide the name turns
        // out.
        EXPECT_EQ(card->userGenderIcon()->frame().x(), card->userNameLabel()->frame().maxX() + 2);
        EXPECT_TRUE(card->userGenderIcon()->image());
        EXPECT_EQ(card->userForumsLabel()->isHidden(), !c.forums);
        if (c.forums) {
            // The 3 is the value of "forumIds", set into the sentence.
            EXPECT_EQ(card->userForumsLabel()->text(), "共同关注3个吧");
        }
        // Placed from the right: 235 - 12 - 60 puts the button at x = 163.
        EXPECT_EQ(card->addFriendButton()->frame(), ui::Rect(235 - 12 - 60, 41, 60, 30));
    }

    // A robot message of another kind leaves the card unfilled.
    auto other = raw(ZQCIMMsgItem::kMediaRobotCard, "{}");
    // The content is the complete one from above, so it is the message kind alone that leaves the
    // card empty.
    other->robotMsgType = 3;
    other->contentDic = cardJsonDictionary(kWithForums);
    auto otherCard =
        std::dynamic_pointer_cast<ZQCRobotRecommandView>(bubbleFor(other)->robotRecommandView()->cardView());
    EXPECT_EQ(otherCard->contentDic(), nullptr);

    // "加好友" asks for a friend request with the forum's name; the card
    // opens the person's page.
    std::vector<std::tuple<std::string, int32_t, std::optional<std::string>>> asked;
    // The opener stands in for the friend request screen and notes what it was asked for. It holds
    // asked by reference, so it must not be called once this test has returned.
    ZQCIMChatOpeners::setFriendApplyOpener(
        [&](const std::string& uid, int32_t source, const std::optional<std::string>& message) {
            asked.emplace_back(uid, source, message);
        });
    // Has to be in place before the taps, because sent_ is read for this command afterwards.
    recordCommand(ZQCPersonalMessageDataConfig::kOpenCommand);
    auto item = raw(ZQCIMMsgItem::kMediaRobotCard, "{}");
    item->robotMsgType = 21;
    item->contentDic = cardJsonDictionary(kWithForums);
    auto bubble = bubbleFor(item);
    auto card = std::dynamic_pointer_cast<ZQCRobotRecommandView>(bubble->robotRecommandView()->cardView());
    // The middle of the button, which is 60 by 30.
    touches_.tap(card->addFriendButton()->convertPointToView({30, 15}, nullptr));
    ASSERT_EQ(asked.size(), 1u);
    // The person's id and the forum's name come from the message content; the name is passed on as
    // the request's message.
    EXPECT_EQ(asked[0], std::make_tuple(std::string("501"), 17, std::optional<std::string>("摄影")));
    const auto& records = ZQCNewStatisticLogService::sharedInstance()->records();
    ASSERT_FALSE(records.empty());
    // The fixture's constructor emptied the log, and the tap's entry is the latest in it.
    EXPECT_EQ(records.back().text, "rbt_btn_addFd");
    // This point is on the message text, above the button that starts at y = 41, so the tap
    // belongs to the card.
    touches_.tap(card->convertPointToView({100, 12}, nullptr));
    // Still one command after both taps, so the button's tap did not open the person's page as
    // well.
    ASSERT_EQ(sent_.size(), 1u);
    const auto config = std::dynamic_pointer_cast<ZQCPersonalMessageDataConfig>(sent_[0].config);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->userID, "501");
    EXPECT_EQ(config->personalSourceType, 9);
    EXPECT_EQ(asked.size(), 1u) << "the card's tap is not the button's";
}

} // namespace
