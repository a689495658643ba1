/*
 * Loads thread and floor pages from a sample forum on a local test server and checks the items
 * that come out of the app's own request models. The fixture installs the forum on the server, and
 * its helpers build parameters, run a recording model until it reports, and hand back the parsed
 * page. The tests then walk the pages in both directions, open them at a given post, look through
 * the kinds of content, and check errors and viewer rights. Expected ids and limits come from the
 * sample forum itself, so checks follow its content.
 */
#include "app/request/ModelTestSupport.h"

#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/support/TestLogin.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "peer/ForumRights.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/SampleForumContent.h"
#include "peer/ShellCommands.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;
using zqtest::RecordingModel;

// The sample forum's thread and floor pages as the thread page and the floor
// page ask for them: protobuf over HTTP, read by the commands' transforms.
class ThreadPageOverPeerTest : public zqtest::ForumPeerFixture {
protected:
    // The order matters: the base fixture comes first because the installs use its server, the
    // command transforms are registered before a page is loaded, and the picture host and uploads
    // must exist before the forum that is given both.
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        forum_ = SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
    }

    // Runs one request to its end and returns the model with what it recorded. The wait stops as
    // soon as one event is there, yet callers compare the full list, so they count on the result
    // and "completion" both being recorded by then.
    std::shared_ptr<RecordingModel> load(const char* path, int32_t cmd, std::shared_ptr<base::Dictionary> params) {
        auto model = RecordingModel::create();
        model->setAddress(path);
        model->setParams(std::move(params));
        model->setRequestCMD(cmd);
        model->loadWithLongConnection(ZQCBaseModel::kLongThenHttp);
        EXPECT_TRUE(runUntil([&] { return !model->events.empty(); }));
        return model;
    }

    // One page of floors; `extra` adds or overrides the thread page's usual
    // parameters.
    std::shared_ptr<ZQCPBListItem> threadPage(int64_t thread, std::initializer_list<base::Dictionary::Entry> extra) {
        // The usual first-page request: oldest floor first, 20 floors to a page. Entries in
        // `extra` are set afterwards under the same keys, so {"r", "1"} replaces the "0" given
        // here.
        auto params = zqtest::dict({{"kz", std::to_string(thread)}, {"r", "0"}, {"with_floor", "1"}, {"rn", "20"}});
        for (const auto& [key, value] : std::vector<base::Dictionary::Entry>(extra))
            params->set(key, value);
        auto model = load(SampleForum::kThreadPagePath, SampleForum::kThreadPageCommand, params);
        EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));
        // Gives null if the parsed object is of another class, which is why tests assert the page
        // before using it.
        return std::dynamic_pointer_cast<ZQCPBListItem>(model->parsed);
    }

    // Sets neither a post nor a page number, since a floor page can be asked for by "pid" or by
    // "spid" alone. The screen size goes in as numbers, unlike the thread page's text parameters.
    std::shared_ptr<ZQCFloorListItem> floorPage(int64_t thread, std::initializer_list<base::Dictionary::Entry> extra) {
        auto params = zqtest::dict({{"kz", std::to_string(thread)}, {"scr_w", 640}, {"scr_h", 960}});
        for (const auto& [key, value] : std::vector<base::Dictionary::Entry>(extra))
            params->set(key, value);
        auto model = load(SampleForum::kFloorPagePath, SampleForum::kFloorPageCommand, params);
        EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));
        return std::dynamic_pointer_cast<ZQCFloorListItem>(model->parsed);
    }

    // The sample thread with the most floors.
    int64_t longestThread() const {
        // Asks the forum object directly instead of going through the server, so finding the
        // thread does not depend on the code under test. On a tie the earlier thread stays, and 0
        // comes back if no thread has a floor.
        int64_t longest = 0;
        int most = 0;
        for (int64_t id : forum_->threadIds()) {
            SampleForum::ThreadPageAsk ask;
            ask.threadId = id;
            auto data = forum_->threadPageData(ask, "", "http://127.0.0.1/pic/");
            auto page = data.dictionary()->lookup("page").dictionary();
            const int count = static_cast<int>(page->lookup("total_count").int64Value());
            if (count > most) {
                most = count;
                longest = id;
            }
        }
        return longest;
    }

    // Declared ahead of forum_, which was built from both this and media_; members are destroyed
    // in reverse order, so the fixture lets go of the forum first.
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<SampleForum> forum_;
};

// A page without an item list counts as an empty one. A floor without a number becomes 0, which
// the numbering checks then reject, as floors start at 1.
std::vector<int> floorNumbers(const ZQCPBListItem& page) {
    std::vector<int> numbers;
    if (page.items) {
        for (const auto& value : *page.items)
            numbers.push_back(std::stoi(value.objectAs<ZQCPBCellItem>()->iFloorNum.value_or("0")));
    }
    return numbers;
}

TEST_F(ThreadPageOverPeerTest, FloorsPageForwardAndBackwardWithoutGapsOrRepeats) {
    const int64_t thread = longestThread();
    auto first = threadPage(thread, {{"pn", "1"}});
    ASSERT_TRUE(first);
    const int pages = std::stoi(first->totalPage.value_or("0"));
    // The anchor check further down needs floor 45, which lies on the third page at 20 floors to a
    // page.
    ASSERT_GE(pages, 3) << "the longest thread spans several pages";
    EXPECT_EQ(first->isHasPrev, "0");
    EXPECT_EQ(first->isHasNext, "1");
    EXPECT_EQ(first->threadId, std::to_string(thread));

    // Forward, page after page: 1, 2, ... each floor once.
    std::vector<int> forward;
    for (int pn = 1; pn <= pages; ++pn) {
        auto page = threadPage(thread, {{"pn", std::to_string(pn)}});
        ASSERT_TRUE(page);
        EXPECT_EQ(page->currentPage, std::to_string(pn));
        EXPECT_EQ(page->isHasNext, pn < pages ? "1" : "0");
        EXPECT_EQ(page->isHasPrev, pn > 1 ? "1" : "0");
        for (int number : floorNumbers(*page))
            forward.push_back(number);
    }
    // Comparing position with number finds both faults at once: a gap or a repeat shifts the
    // numbers from that place on. Being fatal, it reports the first wrong floor and stops.
    for (size_t i = 0; i < forward.size(); ++i)
        ASSERT_EQ(forward[i], static_cast<int>(i) + 1);

    // Reversed: pages keep their numbers, each newest floor first; from the
    // last page down, the newest floor first down to the opening post.
    std::vector<int> backward;
    // Reversing changes the order inside a page but not which floors are on it. With 50 floors,
    // page 3 would give 50 down to 41 and page 2 then 40 down to 21, so going from the last page
    // to the first joins up.
    for (int pn = pages; pn >= 1; --pn) {
        auto page = threadPage(thread, {{"pn", std::to_string(pn)}, {"r", "1"}});
        ASSERT_TRUE(page);
        for (int number : floorNumbers(*page))
            backward.push_back(number);
    }
    // Has to come before std::equal, which takes its length from `backward` alone and would read
    // past the start of `forward` if that were shorter.
    ASSERT_EQ(backward.size(), forward.size());
    EXPECT_TRUE(std::equal(backward.begin(), backward.end(), forward.rbegin()));

    // Opened at a floor: its page; from there up and down to the neighbours.
    const int anchorFloor = 45;
    // The post id is worked out from the thread and the floor number, so the page that holds it
    // need not be loaded first. Floor 45 is on page (45 - 1) / 20 + 1 = 3, which starts at floor
    // 41; page 2 ends at 40.
    const auto anchorId = std::to_string(peer::SampleForumContent::floorPostId(thread, anchorFloor));
    auto around = threadPage(thread, {{"pid", anchorId}, {"back", "0"}, {"arround", "20"}, {"mark", "1"}});
    ASSERT_TRUE(around);
    EXPECT_EQ(around->currentPage, "3");
    EXPECT_EQ(floorNumbers(*around).front(), 41);
    auto above = threadPage(thread, {{"pn", "2"}});
    EXPECT_EQ(floorNumbers(*above).back(), 40);
    // With "back" set to 1 the same anchor gives the page before its own: 2 instead of 3.
    auto before = threadPage(thread, {{"pid", anchorId}, {"back", "1"}});
    EXPECT_EQ(before->currentPage, "2");
    auto last = threadPage(thread, {{"last", "1"}});
    EXPECT_EQ(last->currentPage, std::to_string(pages));
    EXPECT_EQ(floorNumbers(*last).back(), forward.back());
    // Past the end: an empty page that says there is no more.
    auto beyond = threadPage(thread, {{"pn", std::to_string(pages + 1)}});
    ASSERT_TRUE(beyond && beyond->items);
    EXPECT_EQ(beyond->items->count(), 0u);
    EXPECT_EQ(beyond->isHasNext, "0");

    // The starter's floors only.
    auto starter = threadPage(thread, {{"pn", "1"}, {"lz", "1"}});
    // The count must be above zero, or the loop below would pass without having compared a single
    // author.
    ASSERT_TRUE(starter && starter->items && starter->items->count() > 0);
    for (const auto& value : *starter->items)
        EXPECT_EQ(value.objectAs<ZQCPBCellItem>()->uIdAuthor, starter->floorOwnerId);
}

TEST_F(ThreadPageOverPeerTest, FloorsCarryEveryKindOfContentRepliesAndAppendedPosts) {
    std::set<std::string> kinds;
    bool sawReplies = false;
    bool sawMoreReplies = false;
    bool sawAppended = false;
    for (int64_t thread : forum_->threadIds()) {
        // Two pages of each thread are enough for the sample content. A thread with a single page
        // answers the second request with an empty list, not a missing one, so the assertion still
        // holds.
        for (int pn = 1; pn <= 2; ++pn) {
            auto page = threadPage(thread, {{"pn", std::to_string(pn)}});
            ASSERT_TRUE(page && page->items);
            for (const auto& value : *page->items) {
                auto floor = value.objectAs<ZQCPBCellItem>();
                for (const auto& element : *floor->contentArray)
                    kinds.insert(element.dictionary()->lookup("type").stringOr());
                const size_t shown = floor->replyFloorArray ? floor->replyFloorArray->count() : 0;
                sawReplies |= shown > 0;
                EXPECT_LE(shown, static_cast<size_t>(SampleForum::kRepliesInFloor));
                // iReplayNum is the floor's full number of replies, while the thread page carries
                // at most kRepliesInFloor of them; a larger total means that the rest has to be
                // fetched from the floor page.
                sawMoreReplies |= std::stoi(floor->iReplayNum.value_or("0")) > static_cast<int>(shown);
                sawAppended |= floor->addPostList && floor->addPostList->count() > 0;
            }
        }
        // Saves requests once the content looked for has turned up. The test for six or more kinds
        // is just a stopping rule; the exact set is compared after the loop, so an unexpected kind
        // still fails.
        if (kinds.size() >= 6 && sawMoreReplies && sawAppended)
            break;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"0", "1", "2", "3", "4", "10"}));
    EXPECT_TRUE(sawReplies);
    EXPECT_TRUE(sawMoreReplies);
    EXPECT_TRUE(sawAppended);
}

TEST_F(ThreadPageOverPeerTest, AFloorsRepliesPageBothWaysAndOpenAtAReply) {
    // A floor of the longest thread with more than two pages of replies.
    const int64_t thread = longestThread();
    std::shared_ptr<ZQCPBCellItem> busy;
    // Looks through at most five pages. The inner break leaves the floors of one page, and the
    // !busy condition then ends the outer loop.
    for (int pn = 1; !busy && pn <= 5; ++pn) {
        auto page = threadPage(thread, {{"pn", std::to_string(pn)}});
        for (const auto& value : *page->items) {
            auto floor = value.objectAs<ZQCPBCellItem>();
            if (std::stoi(floor->iReplayNum.value_or("0")) > 2 * SampleForum::kRepliesPerFloorPage) {
                busy = floor;
                break;
            }
        }
    }
    ASSERT_TRUE(busy);
    const int replies = std::stoi(*busy->iReplayNum);
    std::vector<std::string> ids;
    auto first = floorPage(thread, {{"pid", *busy->iPostID}, {"pn", "1"}});
    ASSERT_TRUE(first && first->pbItem);
    EXPECT_EQ(first->pbItem->iPostID, busy->iPostID);
    const int pages = std::stoi(first->total_page.value_or("0"));
    // Division rounded up: with 10 replies to a page, 23 replies would give (23 + 9) / 10 = 3
    // pages. As the floor has more than two full pages, there are at least three.
    EXPECT_EQ(pages, (replies + SampleForum::kRepliesPerFloorPage - 1) / SampleForum::kRepliesPerFloorPage);
    for (int pn = pages; pn >= 1; --pn) {
        auto page = floorPage(thread, {{"pid", *busy->iPostID}, {"pn", std::to_string(pn)}});
        ASSERT_TRUE(page && page->subpostArray);
        EXPECT_EQ(page->current_page, std::to_string(pn));
        std::vector<std::string> these;
        for (const auto& value : *page->subpostArray)
            these.push_back(*value.objectAs<ZQCFloorItem>()->iFloorId);
        // Pages are fetched from the last to the first, so putting each one in front leaves the
        // ids in ascending reply order, whatever order they were requested in.
        ids.insert(ids.begin(), these.begin(), these.end());
    }
    // Guards the indexing below and also shows that no reply was lost or sent twice across the
    // pages. Reply numbers start at 1, hence i + 1 for index i.
    ASSERT_EQ(static_cast<int>(ids.size()), replies);
    for (int i = 0; i < replies; ++i) {
        EXPECT_EQ(ids[static_cast<size_t>(i)],
                  std::to_string(peer::SampleForumContent::replyPostId(std::stoll(*busy->iPostID), i + 1)));
    }

    // Opened at the eleventh reply, without a page: its page, the second.
    auto atReply = floorPage(thread, {{"spid", ids[10]}});
    ASSERT_TRUE(atReply && atReply->pbItem);
    EXPECT_EQ(atReply->current_page, "2");
    EXPECT_EQ(atReply->pbItem->iPostID, busy->iPostID);
}

TEST_F(ThreadPageOverPeerTest, MissingThreadsAndFloorsFailWithTheServicesError) {
    for (const char* path : {SampleForum::kThreadPagePath, SampleForum::kFloorPagePath}) {
        SCOPED_TRACE(path);
        // Wrapped in std::string so that the text is compared and not the addresses of two
        // character arrays.
        const int32_t cmd = std::string(path) == SampleForum::kThreadPagePath ? SampleForum::kThreadPageCommand
                                                                              : SampleForum::kFloorPageCommand;
        auto model = load(path, cmd, zqtest::dict({{"kz", "1"}, {"pid", "2"}, {"pn", "1"}}));
        // A service error takes the place of "parsed", but "completion" still follows, so code
        // waiting for the end of a request is told in both cases.
        EXPECT_EQ(model->events, (std::vector<std::string>{"error", "completion"}));
        ASSERT_TRUE(model->error());
        EXPECT_EQ(model->error()->userInfo()->get("errno").int64Value(), SampleForum::kPostMissingCode);
    }
}

TEST_F(ThreadPageOverPeerTest, TheViewersRightsAndTokenComeWithThePage) {
    // The same ticket is used for the login and for working out the user id that gets the rights;
    // with two different ones the grants would go to another user.
    constexpr const char* kTicket = "thread-page-manager-ticket";
    const int64_t thread = forum_->threadIds().front();
    auto visitor = threadPage(thread, {{"pn", "1"}});
    ASSERT_TRUE(visitor);
    // A visitor gets no user block: no rights, and no token.
    EXPECT_EQ(visitor->forumOwnerType, std::nullopt);
    EXPECT_EQ(visitor->zqs, "");

    // Created after the visitor's page was loaded, because it holds the login until the end of the
    // test and requests from here on count as this user's.
    zqtest::TestLogin login("70000002", kTicket);
    auto reader = threadPage(thread, {{"pn", "1"}});
    EXPECT_EQ(reader->forumOwnerType, "0");
    EXPECT_FALSE(reader->zqs.value_or("").empty());
    // The rights are changed on the running forum and the page is loaded again each time: a reader
    // without rights gets "0", "assist" gives "2", and the later grant of "manager" takes over
    // with "1".
    forum_->rights()->grant(SampleForum::kForumId, peer::ShellCommands::uidOfTicket(kTicket), "assist");
    EXPECT_EQ(threadPage(thread, {{"pn", "1"}})->forumOwnerType, "2");
    forum_->rights()->grant(SampleForum::kForumId, peer::ShellCommands::uidOfTicket(kTicket), "manager");
    EXPECT_EQ(threadPage(thread, {{"pn", "1"}})->forumOwnerType, "1");
}

} // namespace
