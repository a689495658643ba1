/*
 * Checks how recommended forums are shown and liked, in a feed block's strip and on the list page.
 * Two helpers build forum items and blocks; the fixture binds a forum to a content view and
 * presses its like button. A press sends one request, the answer is written into the shared forum
 * item, and a notification carries the new like onward. Statistics are read back from the shared
 * log service. Replies and notification recorders have to be in place before the press they belong
 * to.
 */
#include "app/models/UserModelFixture.h"

#include "app/forum/ZQCFeedForumCell.h"
#include "app/forum/ZQCFeedForumContentView.h"
#include "app/forum/ZQCFeedForumsDataSource.h"
#include "app/forum/ZQCFrsFeedForumsCell.h"

#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/themes/ZQCResColor.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using zqtest::NotificationRecorder;

constexpr const char* kLikePath = "/c/c/forum/like";

// The default isLike of "0" gives a forum that can still be followed. The two counts lie on either
// side of the shortening limit: 123456 members are shown as 12w, while 9999 posts are shown in
// full.
std::shared_ptr<ZQCFrsFeedForumItem> feedForum(const char* id, const char* name, const char* isLike = "0") {
    auto forum = std::make_shared<ZQCFrsFeedForumItem>();
    forum->forumId = id;
    forum->forumName = name;
    forum->isLike = isLike;
    forum->memberCount = "123456";
    forum->postCount = "9999";
    forum->reason = "你关注的人也在这里";
    forum->avatar = "https://pic.example.com/f.png";
    return forum;
}

// Keeps the order of the list, which the strip and the list page both follow. An empty list still
// gives a real, empty array rather than a null one, which is how the tests below make an empty
// block.
std::shared_ptr<ZQCFrsFeedInfo> feedOf(std::initializer_list<std::shared_ptr<ZQCFrsFeedForumItem>> forums) {
    auto info = std::make_shared<ZQCFrsFeedInfo>();
    info->forums = base::Array::create();
    for (const auto& forum : forums)
        info->forums->add(base::Value(forum));
    return info;
}

class ZQCFeedForumsTest : public zqtest::UserModelFixture {
protected:
    // The tag says where the view stands and decides which statistic a press logs: c10040 in the
    // strip, c10048 in the list. A test may change the tag after binding, as long as it does so
    // before the press.
    std::shared_ptr<ZQCFeedForumContentView> stripView(const std::shared_ptr<ZQCFrsFeedForumItem>& forum) {
        auto view = ZQCFeedForumContentView::create(ZQCFeedForumContentView::kStripType);
        view->setTag(ZQCFeedForumContentView::kStripTag);
        view->setFrame({12, 0, 300, 50});
        view->bindData(forum);
        return view;
    }
    // Sends the touch through the button instead of calling a handler, so the view's wiring to its
    // button is tested too.
    static void press(const ZQCFeedForumContentView& view) {
        view.likeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    // Gives the texts of the plain statistics in the order they were logged. Records of other
    // kinds are passed over; the events with parameters are read separately through events().
    static std::vector<std::string> statKeys() {
        std::vector<std::string> keys;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records()) {
            if (record.kind == ZQCNewStatisticLogService::Kind::Stat)
                keys.push_back(record.text);
        }
        return keys;
    }
};

TEST_F(ZQCFeedForumsTest, CountsAsShortTextsNeverBelowZero) {
    // Below 10000 the number stands as it is. From there it is counted in w, units of 10000, with
    // the rest cut off: 123456 gives 12w. Larger counts use kw, units of ten million, so 25000000
    // gives 2kw and not 3kw. Negative, missing and non-numeric counts all become 0.
    const std::pair<std::optional<std::string>, const char*> kCases[] = {
        {"9999", "关注 9999"}, {"10000", "关注 1w"},     {"123456", "关注 12w"}, {"25000000", "关注 2kw"},
        {"-5", "关注 0"},      {std::nullopt, "关注 0"}, {"abc", "关注 0"},
    };
    for (const auto& [count, expected] : kCases) {
        SCOPED_TRACE(count.value_or("(none)"));
        EXPECT_EQ(ZQCFeedForumContentView::countText("关注", count), expected);
    }
}

TEST_F(ZQCFeedForumsTest, FollowButtonShowsTheFollowState) {
    // Starts with a followed forum so that the disabled button, its title, its missing background
    // and its colour all have to be undone by the second bindData.
    auto view = stripView(feedForum("99", "摄影", "1"));
    EXPECT_FALSE(view->likeButton()->isEnabled());
    EXPECT_EQ(view->likeButton()->currentTitle(), "已关注");
    EXPECT_FALSE(view->likeButton()->backgroundImageForState(ui::ControlState::Normal));
    EXPECT_EQ(view->likeButton()->currentTitleColor(), ZQCResColor::contColorForKey("D"));
    EXPECT_EQ(view->likeLabel()->text(), "关注 12w");
    EXPECT_EQ(view->tieLabel()->text(), "贴子 9999");

    // The same view bound to another forum shows that forum only.
    auto other = feedForum("100", "旅行");
    // Reason and member count are removed on purpose: a view that skipped missing values would
    // keep the earlier forum's texts. They have to turn into an empty reason and a count of 0.
    other->reason = std::nullopt;
    other->memberCount = std::nullopt;
    view->bindData(other);
    EXPECT_TRUE(view->likeButton()->isEnabled());
    EXPECT_EQ(view->likeButton()->currentTitle(), "关注");
    EXPECT_TRUE(view->likeButton()->backgroundImageForState(ui::ControlState::Normal));
    EXPECT_EQ(view->likeButton()->currentTitleColor(), ZQCResColor::contColorForKey("I"));
    EXPECT_EQ(view->forumNameLabel()->text(), "旅行");
    EXPECT_EQ(view->reasonLabel()->text(), "");
    EXPECT_EQ(view->likeLabel()->text(), "关注 0");
}

TEST_F(ZQCFeedForumsTest, APressLikesTheShownForumOnce) {
    login();
    replyJson(kLikePath, R"({"error_code": "0", "info": {"level_id": "3", "level_name": "初级"}})");
    // Recording begins before the press, since the notification is posted once, when the answer
    // arrives.
    NotificationRecorder liked({ZQCFollowModel::kLikeForumsInfoUpdateNotification});
    auto forum = feedForum("99", "摄影");
    auto view = stripView(forum);
    press(*view);
    // The second press comes while the first like is still waiting for its answer. It must add
    // neither a request nor a statistic, which the count of requests and the single c10040 below
    // confirm.
    press(*view);
    // Checked before the answer is awaited: the button is disabled by the press itself, not by the
    // success.
    EXPECT_FALSE(view->likeButton()->isEnabled());
    auto request = requestTo(kLikePath);
    expectForm(request, {{"fid", "99"}, {"kw", "摄影"}, {"zqs", kToken}, {"st_type", "recom_flist_like_frs"}});
    // Must be an ASSERT, because posts()[0] is read further down and would not exist if the wait
    // ran out.
    ASSERT_TRUE(zqtest::runUntil([&] { return !liked.posts().empty(); }));
    EXPECT_EQ(server_.requestsTo(kLikePath).size(), 1u) << "one request per press";

    // The view writes the result into the item it was bound to, so whoever else holds this item
    // sees the new state.
    EXPECT_EQ(forum->isLike, "1");
    EXPECT_EQ(view->likeButton()->currentTitle(), "已关注");
    ASSERT_EQ(liked.posts().size(), 1u);
    auto likedForum = liked.posts()[0].objectAs<ZQCLikeForumItem>();
    ASSERT_TRUE(likedForum);
    EXPECT_EQ(likedForum->forumId, "99");
    EXPECT_EQ(likedForum->forumName, "摄影");
    EXPECT_EQ(likedForum->levelId, "3");
    ASSERT_TRUE(liked.posts()[0].userInfo());
    EXPECT_EQ(liked.posts()[0].userInfo()->get(ZQCFeedForumContentView::kLikeTypeKey),
              base::Value(ZQCFeedForumContentView::kLikeTypeValue));
    EXPECT_EQ(statKeys(), (std::vector<std::string>{"c10040"}));
    const auto& events = ZQCNewStatisticLogService::sharedInstance()->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, "c10048");
    EXPECT_EQ(events[0].extraParams, (std::vector<std::pair<std::string, std::string>>{{"fid", "99"}}));
}

TEST_F(ZQCFeedForumsTest, AFailedOrUnsentLikeGivesTheButtonBack) {
    login();
    replyJson(kLikePath, R"({"error_code": "3", "error_msg": "失败"})");
    auto forum = feedForum("99", "摄影");
    auto view = stripView(forum);
    // Tagged as a list row after binding, yet the press logs c10048 instead of the strip's c10040.
    view->setTag(ZQCFeedForumContentView::kListTag);
    press(*view);
    ASSERT_TRUE(zqtest::runUntil([&] { return view->likeButton()->isEnabled(); }));
    EXPECT_EQ(forum->isLike, "0");
    EXPECT_EQ(view->likeButton()->currentTitle(), "关注");
    EXPECT_EQ(statKeys(), (std::vector<std::string>{"c10048"}));

    // Given another forum while a like is under way: the like is dropped, so
    // its answer can mark neither forum.
    press(*view);
    // Makes sure the like is really under way; otherwise the rebinding below would have nothing to
    // drop and the test would prove nothing.
    ASSERT_TRUE(view->commitModel() && view->commitModel()->isLoading());
    auto other = feedForum("100", "旅行");
    view->bindData(other);
    EXPECT_FALSE(view->commitModel());
    EXPECT_EQ(forum->isLike, "0");
    EXPECT_TRUE(view->likeButton()->isEnabled());

    // A visitor has no token: nothing is sent and the button comes back.
    logout();
    server_.clearRecords();
    press(*view);
    EXPECT_TRUE(view->likeButton()->isEnabled());
    EXPECT_EQ(forum->isLike, "0");
    // The press has created a commit model again after bindData dropped the last one, but without
    // a token it never starts loading.
    EXPECT_FALSE(view->commitModel()->isLoading());
}

TEST_F(ZQCFeedForumsTest, StripShowsOneOrTwoForumsAndAnnouncesMore) {
    auto cell = std::static_pointer_cast<ZQCFrsFeedForumsCell>(
        ZQCFrsFeedForumsCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "strip")));
    struct Case {
        std::shared_ptr<ZQCFrsFeedInfo> info;
        bool second;
        bool more;
    };
    // One cell takes all the cases, with growing blocks, so the missing second view is checked
    // before a block of two has been set. With three forums the strip still shows two and the more
    // button appears for the rest.
    const Case kCases[] = {
        {feedOf({feedForum("1", "一")}), false, false},
        {feedOf({feedForum("1", "一"), feedForum("2", "二")}), true, false},
        {feedOf({feedForum("1", "一"), feedForum("2", "二"), feedForum("3", "三")}), true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.info->forums->count());
        cell->setObject(c.info);
        ASSERT_TRUE(cell->feedForumView1());
        EXPECT_EQ(cell->feedForumView1()->forumNameLabel()->text(), "一");
        EXPECT_EQ(cell->feedForumView1()->tag(), ZQCFeedForumContentView::kStripTag);
        EXPECT_EQ(cell->feedForumView1()->frame().y(), cell->titleLabel()->frame().maxY() + 15);
        EXPECT_EQ(bool(cell->feedForumView2()), c.second);
        EXPECT_EQ(cell->moreButton()->isHidden(), !c.more);
    }
    auto shown = cell->feedForumView1();
    cell->setObject(feedOf({}));
    EXPECT_EQ(cell->feedForumView1(), shown) << "an empty block keeps the forums shown";

    NotificationRecorder announced(
        {ZQCFrsFeedForumsCell::kMoreFeedForumsNotification, ZQCFeedForumContentView::kFeedForumTapNotification});
    // The order matters: the more button comes first and the tap second, and both the posts and
    // the statistics are compared by position.
    cell->handleMoreButtonClick();
    cell->feedForumView1()->onTap();
    ASSERT_EQ(announced.posts().size(), 2u);
    EXPECT_EQ(announced.posts()[0].objectAs<ZQCFrsFeedInfo>(), cell->feedInfo());
    EXPECT_EQ(announced.posts()[1].objectAs<ZQCFrsFeedForumItem>(), cell->feedForumView1()->forumItem());
    EXPECT_EQ(statKeys(), (std::vector<std::string>{"c10046", "c10042"}));
}

TEST_F(ZQCFeedForumsTest, ListPageRowsShareTheBlocksForums) {
    auto info = feedOf({feedForum("1", "一"), feedForum("2", "二")});
    auto dataSource = ZQCFeedForumsDataSource::create();
    dataSource->bindData(feedOf({}));
    EXPECT_TRUE(dataSource->sections().empty());
    dataSource->bindData(info);
    auto items = dataSource->firstSectionItems();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    // The row is the block's own item, not a copy. A like writes isLike into that item, so strip
    // and list page agree without being synchronised.
    EXPECT_EQ((*items)[1], (*info->forums)[1].objectAs<base::Object>());
    auto table = ui::TableView::create({0, 0, 768, 500});
    EXPECT_EQ(&dataSource->cellClassForObject(*table, (*items)[0].get()), &ZQCFeedForumCell::cellClass());
}

} // namespace
