/*
 * Pages through one floor's replies served by a sample forum and checks that each reply arrives
 * once and in order, first through the model alone and then through the scrolling page. SetUp
 * builds the forum on the fixture's server, busyFloor picks a floor from that forum's own data,
 * and the expected ids are computed from that floor. Loads finish later, so a test starts one and
 * waits in runUntil for a completion count or a longer list before it checks anything. The last
 * test asks for a floor that is missing and expects an error and no list.
 */
#include "app/request/ModelTestSupport.h"

#include "app/thread/FloorViewController.h"
#include "app/thread/ZQCFloorModel.h"

#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/request/ZQCModelErrors.h"
#include "app/support/TestLogin.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/SampleForumContent.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;

// The floor page's paging against the sample forum: protobuf over HTTP,
// read by the command's transform.
class FloorPagingOverPeerTest : public zqtest::ForumPeerFixture {
protected:
    // The zeros stand for "no floor found"; the tests that depend on the count assert on replies
    // before going on.
    struct BusyFloor {
        int64_t thread = 0;
        int64_t post = 0;
        int replies = 0;
    };

    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        // The forum takes both hosts by dereference, so they must be installed before it.
        forum_ = SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
    }
    void TearDown() override {
        // The progress display is reached through static calls, so without the reset a message
        // from one test could be seen by the next.
        ZQCProgressHUD::resetForTesting();
        zqtest::ForumPeerFixture::TearDown();
    }

    // A floor with replies over more than two pages, from the forum's data.
    BusyFloor busyFloor() const {
        // Reads the forum's data directly, without a request, and stops at the first match within
        // the first three pages of each thread.
        for (int64_t id : forum_->threadIds()) {
            for (int pn = 1; pn <= 3; ++pn) {
                SampleForum::ThreadPageAsk ask;
                ask.threadId = id;
                ask.pn = pn;
                const auto data = forum_->threadPageData(ask, "", "http://127.0.0.1/pic/");
                const auto root = data.dictionary();
                const auto posts = root ? root->lookup("post_list").array() : nullptr;
                // A page without post_list counts as a page with no posts, and the search goes on.
                for (const auto& post : posts ? posts->items() : std::vector<base::Value>{}) {
                    const auto record = post.dictionary();
                    const int replies = static_cast<int>(number(record->lookup("sub_post_number")));
                    // Strictly more than two pages: at ten replies a page, 21 is the least that
                    // fits, which leaves a page on either side of the second.
                    if (replies > 2 * SampleForum::kRepliesPerFloorPage)
                        return {id, number(record->lookup("id")), replies};
                }
            }
        }
        return {};
    }

    // A record's number, sent as a number or as decimal text.
    static int64_t number(const base::Value& value) {
        return value.string() ? base::longLongValue(*value.string()) : value.int64Value();
    }

    static std::vector<std::string> heldIds(const ZQCFloorModel& model) {
        std::vector<std::string> ids;
        if (model.itemlist() && model.itemlist()->subpostArray)
            for (const auto& value : *model.itemlist()->subpostArray)
                ids.push_back(value.objectAs<ZQCFloorItem>()->iFloorId.value_or("?"));
        return ids;
    }

    // Both ends are included and replies count from 1, so 11 to 20 gives the ten ids of the second
    // page.
    static std::vector<std::string> expectedIds(const BusyFloor& floor, int from, int to) {
        std::vector<std::string> ids;
        for (int i = from; i <= to; ++i)
            ids.push_back(std::to_string(peer::SampleForumContent::replyPostId(floor.post, i)));
        return ids;
    }

    zqtest::TestLogin login_{"300"};
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<SampleForum> forum_;
};

TEST_F(FloorPagingOverPeerTest, AFloorOpenedAtAReplyPagesBackToTheFirstAndOnToTheLast) {
    const auto floor = busyFloor();
    ASSERT_GT(floor.replies, 2 * SampleForum::kRepliesPerFloorPage);
    auto model = ZQCFloorModel::create();
    int completions = 0;
    model->setCompletionBlock([&] { ++completions; });
    const auto eleventh = expectedIds(floor, 11, 11)[0];

    // Only the reply's id is given, not a page; the page number has to come back with the answer.
    // Reply 11 is the first on page 2.
    model->loadFloorData(std::to_string(floor.thread), eleventh);
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    ASSERT_TRUE(model->isNetworkRequestSuccessful());
    EXPECT_EQ(model->currentPage(), 2) << "the page that holds the reply";
    EXPECT_EQ(model->totalCount(), floor.replies);
    EXPECT_TRUE(model->hasPrev());
    EXPECT_EQ(heldIds(*model), expectedIds(floor, 11, 20));
    ASSERT_TRUE(model->itemlist()->pbItem);
    // The floor is asked for by a reply's id, yet the item held is the floor's own post.
    EXPECT_EQ(model->itemlist()->pbItem->iPostID, std::to_string(floor.post));

    model->loadPrevPage();
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));
    EXPECT_FALSE(model->hasPrev());
    // The earlier page goes in front of the held one: 1 to 10, then the 11 to 20 already there.
    EXPECT_EQ(heldIds(*model), expectedIds(floor, 1, 20));

    while (model->hasMore()) {
        // Copied because the completion block changes the counter while runUntil waits.
        const int before = completions;
        model->loadNextPage();
        ASSERT_TRUE(runUntil([&] { return completions == before + 1; }));
        ASSERT_TRUE(model->isNetworkRequestSuccessful());
    }
    EXPECT_EQ(heldIds(*model), expectedIds(floor, 1, floor.replies)) << "every reply once, in order";
    // At the end nextPage rests on the last page, not one past it.
    EXPECT_EQ(model->nextPage(), model->totalPage());
}

TEST_F(FloorPagingOverPeerTest, TheFloorPageScrollsThroughEveryReplyOfTheFloor) {
    const auto floor = busyFloor();
    ASSERT_GT(floor.replies, 0);
    auto window = ui::Window::create();
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto page = FloorViewController::create(std::to_string(floor.thread), std::to_string(floor.post), std::nullopt,
                                            std::nullopt);
    navigation->pushViewController(page, false);
    page->view();
    ASSERT_TRUE(runUntil([&] { return !page->floorDataSource().empty(); }));
    EXPECT_EQ(page->floorDataSource().size(), static_cast<size_t>(SampleForum::kRepliesPerFloorPage));

    auto& table = *page->theTableView();
    // The step limit ends the loop even if replies stop coming; ten steps after the first page
    // reach 110 replies at ten a page.
    for (int step = 0; step < 10 && page->floorDataSource().size() < static_cast<size_t>(floor.replies); ++step) {
        const size_t held = page->floorDataSource().size();
        // Layout runs first so that contentSize takes in the rows of the page that has just
        // arrived.
        table.layoutIfNeeded();
        // The offset that shows the very end of the list; max keeps it from going negative when
        // the content is shorter than the table.
        table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
        page->didScroll(table);
        ASSERT_TRUE(runUntil([&] { return page->floorDataSource().size() > held; }));
    }
    EXPECT_EQ(page->floorDataSource().size(), static_cast<size_t>(floor.replies));
    EXPECT_FALSE(page->floorModel()->hasMore());
    EXPECT_EQ(page->floorDataSource().back()->iFloorId, expectedIds(floor, floor.replies, floor.replies)[0]);
    navigation.reset();
}

TEST_F(FloorPagingOverPeerTest, AMissingFloorFailsWithErrorFourAndGivesNoStepAway) {
    auto model = ZQCFloorModel::create();
    model->setShowToastOnError(false);
    int completions = 0;
    model->setCompletionBlock([&] { ++completions; });
    model->loadFloorDataPostId(std::to_string(busyFloor().thread), "1", 1);
    // The completion block runs for a failed load too, so the same counter serves here.
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    ASSERT_TRUE(model->error());
    EXPECT_EQ(errorNumberOf(model->error()), SampleForum::kPostMissingCode);
    EXPECT_FALSE(model->itemlist());
    // A failure must also clear the loading state, not just set the error.
    EXPECT_FALSE(model->isLoadingMore());
}

} // namespace
