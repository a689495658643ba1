/*
 * Checks the rules that turn a thread's stored numbers and flags into what the user sees: marks,
 * titles, list order, activity texts, reply counts and reply targets. The rules are called as
 * static functions on plain values, so no fixture, window or server is needed and the tests can
 * run in any order. Where a rule has many inputs, a table holds one row per case and a loop feeds
 * the result of one rule into the next, as the pages would combine them. Absent texts are expected
 * as nullopt, not as empty strings.
 */
#include "app/items/ZQCThreadRules.h"

#include <gtest/gtest.h>

namespace {

using Pin = ZQCThreadRules::PinKind;
using Phase = ZQCThreadRules::ActivityPhase;

TEST(ZQCThreadRules, PinKindMarkAndThreadPageTitle) {
    struct Case {
        int64_t isTop, isMemberTop, isGood, isLivePost;
        bool notice;
        Pin kind;
        std::optional<std::string> mark;
        const char* title;
    };
    // Each row settles a precedence. A member pin wins over a plain pin, and any nonzero value
    // counts, as 3 and -1 show. Below the pins, a good thread comes before a notice, and a notice
    // before a live post. The notice flag changes only the title: the two live rows share
    // icon_live but read 公告贴 and 直播贴.
    const Case kCases[] = {
        {1, 1, 0, 0, false, Pin::MemberPin, "icon_top_vip", "置顶贴"},
        {0, 3, 1, 1, false, Pin::MemberPin, "icon_top_vip", "置顶贴"},
        {-1, 0, 1, 0, false, Pin::Pin, "icon_top", "置顶贴"},
        {0, 0, 1, 1, true, Pin::None, "icon_essence", "精华贴"},
        {0, 0, 0, 1, true, Pin::None, "icon_live", "公告贴"},
        {0, 0, 0, 1, false, Pin::None, "icon_live", "直播贴"},
        {0, 0, 0, 0, false, Pin::None, std::nullopt, "主题贴"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.title);
        const auto kind = ZQCThreadRules::pinKind(c.isTop, c.isMemberTop);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(ZQCThreadRules::titleMark(kind, c.isGood, c.isLivePost, false), c.mark);
        // The hot-thread list shows no mark at all.
        EXPECT_EQ(ZQCThreadRules::titleMark(kind, c.isGood, c.isLivePost, true), std::nullopt);
        // The notice flag goes before the live value here, the reverse of the order in Case.
        EXPECT_EQ(ZQCThreadRules::threadPageTitle(kind, c.isGood, c.notice, c.isLivePost), c.title);
    }
}

TEST(ZQCThreadRules, ForumPageListsMemberPinsThenPinsThenTheRestInReceivedOrder) {
    const std::vector<Pin> kinds = {Pin::None, Pin::Pin, Pin::MemberPin, Pin::None, Pin::Pin, Pin::MemberPin};
    // The result holds indexes into the input, not kinds. Member pins sit at 2 and 5, pins at 1
    // and 4, the rest at 0 and 3, and each group keeps its input order.
    EXPECT_EQ(ZQCThreadRules::forumPageOrder(kinds), (std::vector<size_t>{2, 5, 1, 4, 0, 3}));
    EXPECT_TRUE(ZQCThreadRules::forumPageOrder({}).empty());
}

TEST(ZQCThreadRules, ActivityPhaseTextsAndButtons) {
    struct Case {
        int64_t type, status, now;
        Phase phase;
        std::optional<std::string> text, button;
    };
    // begin_time 100, end_time 200.
    const Case kCases[] = {
        {1, 1, 99, Phase::NotStarted, "抽奖未开始", "立即抽奖"}, {1, 1, 100, Phase::Running, "抽奖进行中", "立即抽奖"},
        {2, 2, 199, Phase::Running, "晒图进行中", "我要晒图"},   {2, 1, 200, Phase::Ended, "晒图已结束", "查看结果"},
        {1, 3, 150, Phase::Closed, "活动已关闭", std::nullopt},  {1, 0, 50, Phase::Closed, "活动已关闭", std::nullopt},
        {3, 1, 150, Phase::Running, std::nullopt, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.status << " at " << c.now);
        // The start is inclusive and the end exclusive: 100 is Running, 199 still is, 200 is
        // Ended. Status is judged before time, so status 0 at 50 is Closed, not NotStarted.
        const auto phase = ZQCThreadRules::activityPhase(c.status, 100, 200, c.now);
        EXPECT_EQ(phase, c.phase);
        EXPECT_EQ(ZQCThreadRules::activityPhaseText(c.type, phase), c.text);
        // The begin time is not passed, so at 99 the button already reads 立即抽奖 while the phase
        // text says the draw has not started.
        EXPECT_EQ(ZQCThreadRules::threadPageActivityButton(c.type, c.status, 200, c.now), c.button);
    }
    // The forum page's cell names the activity and its button by type alone.
    EXPECT_EQ(ZQCThreadRules::activityName(1), "抽奖活动");
    EXPECT_EQ(ZQCThreadRules::activityName(2), "晒图活动");
    EXPECT_EQ(ZQCThreadRules::activityName(3), std::nullopt);
    EXPECT_EQ(ZQCThreadRules::forumPageActivityButton(2), "我要晒图");
    EXPECT_EQ(ZQCThreadRules::forumPageActivityButton(0), std::nullopt);
}

TEST(ZQCThreadRules, MoreRepliesLineUnderThePreviews) {
    struct Case {
        int64_t replyNum;
        size_t previews;
        std::optional<std::string> text;
    };
    // The count is replies minus previews, 10 - 3 = 7. The cap looks at the total instead: 100000
    // replies give 99999+ although 100000 - 3 is only 99997. Without previews there is no line at
    // all, even for 50 replies.
    const Case kCases[] = {
        {3, 3, std::nullopt},
        {4, 3, "更多1条回复..."},
        {10, 3, "更多7条回复..."},
        {99999, 3, "更多99996条回复..."},
        {100000, 3, "更多99999+条回复..."},
        {50, 0, std::nullopt},
        // More previews than replies: no negative or zero count.
        {4, 5, std::nullopt},
        {5, 5, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.replyNum << " with " << c.previews);
        EXPECT_EQ(ZQCThreadRules::moreRepliesText(c.replyNum, c.previews), c.text);
    }
}

TEST(ZQCThreadRules, StoredStateMediaAndVoice) {
    EXPECT_TRUE(ZQCThreadRules::isStored(1));
    EXPECT_TRUE(ZQCThreadRules::isStored(2));
    EXPECT_FALSE(ZQCThreadRules::isStored(3));
    EXPECT_FALSE(ZQCThreadRules::isStored(0));

    struct MediaCase {
        int64_t type;
        const char* source;
        bool shown;
    };
    // Type 3 is shown even without a source, while type 5 needs one and refuses the .swf address.
    const MediaCase kMedia[] = {
        {3, "", true},
        {6, "", false},
        {5, "", false},
        {5, "http://v.example.com/a.swf", false},
        {5, "http://v.example.com/a.mp4", true},
    };
    for (const auto& c : kMedia)
        EXPECT_EQ(ZQCThreadRules::showsMedia(c.type, c.source), c.shown) << c.type << " " << c.source;

    // Both arguments must qualify: 10 with 0 fails on the second, 9 with 5 on the first.
    EXPECT_TRUE(ZQCThreadRules::offersVoice(10, 1));
    EXPECT_FALSE(ZQCThreadRules::offersVoice(10, 0));
    EXPECT_FALSE(ZQCThreadRules::offersVoice(9, 5));
}

TEST(ZQCThreadRules, PreviewAndAbstractTexts) {
    EXPECT_EQ(ZQCThreadRules::previewText("小明", {"你好", "世界"}), "小明：你好世界");
    // Only elements of type 0 add their text, joined without a separator.
    EXPECT_EQ(ZQCThreadRules::textOfTextElements({{0, "a"}, {3, "pic"}, {0, "b"}, {1, "link"}}), "ab");
}

TEST(ZQCThreadRules, UserReplyTitlesAndTargets) {
    EXPECT_EQ(ZQCThreadRules::replyPageTitle("回复：天气"), "原贴：天气");
    // The prefix is replaced only at the very start of the title; further in it stays as it is.
    EXPECT_EQ(ZQCThreadRules::replyPageTitle("天气 回复：x"), "天气 回复：x");
    EXPECT_EQ(ZQCThreadRules::replyTarget(0), ZQCThreadRules::ReplyTarget::ThreadAtPost);
    EXPECT_EQ(ZQCThreadRules::replyTarget(1), ZQCThreadRules::ReplyTarget::FloorAtSubPost);
    EXPECT_EQ(ZQCThreadRules::replyTarget(2), ZQCThreadRules::ReplyTarget::None);
}

} // namespace
