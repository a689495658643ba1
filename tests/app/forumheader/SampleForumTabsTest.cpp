// The forum page's tabs and sub-pages against the peer's sample forum: what
// each model takes from the service's answers.
#include "app/request/ModelTestSupport.h"

#include "app/forumheader/ZQCBarOrgManagerDataSource.h"
#include "app/forumheader/ZQCBarOrgManagerItems.h"
#include "app/forumheader/ZQCBarOrgManagerModel.h"
#include "app/forumheader/ZQCBarOrgMemberModel.h"
#include "app/forumheader/ZQCBarOrgTitleDataSource.h"
#include "app/forumheader/ZQCBarOrgTitleModel.h"
#include "app/forumheader/ZQCHotThreadModel.h"

#include "app/items/ZQCBarOrgManagerListItem.h"
#include "app/items/ZQCBarOrgMemberGroupItem.h"
#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/items/ZQCBarOrgTitleItem.h"
#include "app/items/ZQCBarOrgTitleListItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCSearchPostIDL.h"
#include "app/search/ZQCSearchPostModel.h"
#include "app/support/TestLogin.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"

#include <gtest/gtest.h>

namespace {

using peer::SampleForum;

// The models take the forum id as text, while the sample forum holds it as a number.
const std::string kForumId = std::to_string(SampleForum::kForumId);

// Collects one field from each entry of a list in the service's answer, as text and in list order.
// Data without the list gives an empty result. Each entry adds exactly one element, so the
// result's size is also the number of entries.
std::vector<std::string> idsOf(const base::Value& data, std::string_view list, std::string_view key) {
    std::vector<std::string> ids;
    auto dictionary = data.dictionary();
    auto array = dictionary ? dictionary->lookup(list).array() : nullptr;
    if (!array)
        return ids;
    for (const auto& entry : *array) {
        auto one = entry.dictionary();
        const auto value = one ? one->get(key) : base::Value();
        // Ids come as strings in some answers and as numbers in others; both become text here to
        // match the strings the models keep.
        ids.push_back(value.isString() ? value.stringOr() : std::to_string(value.int64Value()));
    }
    return ids;
}

class SampleForumTabsTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        // The forum is given the picture host and the media store by dereferencing them, so both
        // have to be installed first.
        forum_ = SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
    }

    std::string pictureBase() const { return server_.baseUrl() + peer::PictureHost::kPrefix; }

    // Runs one request to its end and returns false if the completion does not come in time. The
    // block is set before send(), so a completion that comes at once is not missed. True means
    // only that the request ended, not that it succeeded, so callers check the result themselves.
    template <class Model> bool load(Model& model, const std::function<void()>& send) {
        bool done = false;
        model.setCompletionBlock([&] { done = true; });
        send();
        const bool finished = zqtest::runUntil([&] { return done; });
        // The block refers to the local flag, so it has to be taken off before returning; a late
        // completion would otherwise write to a variable that no longer exists.
        model.setCompletionBlock(nullptr);
        return finished;
    }

    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<SampleForum> forum_;
    zqtest::TestLogin login_{"345"};
};

// Loads page after page until the model says there is no more, gathering what the service holds
// for the same pages. The model's list is read only once, after the loop, because it has to have
// grown by each page in order.
TEST_F(SampleForumTabsTest, TheHotTabPagesThroughTheMostAnsweredThreads) {
    auto forum = std::make_shared<ZQCFrsDataListItem>();
    forum->barInfo = std::make_shared<ZQCFrsBarInfo>();
    forum->barInfo->barId = kForumId;
    auto model = ZQCHotThreadModel::create();
    model->setBaName(SampleForum::kForumName);
    // The page size is read from the model's own request, so the expected pages are cut exactly
    // like the loaded ones. The parameter may be text or a number.
    const auto rnValue = model->getRequestParams(1, 1, forum)->get("rn");
    const int rn = static_cast<int>(rnValue.isString() ? std::stoll(rnValue.stringOr("0")) : rnValue.int64Value());
    ASSERT_GT(rn, 0);
    std::vector<std::string> expected;
    std::vector<std::string> shown;
    for (int pn = 1;; ++pn) {
        SCOPED_TRACE(pn);
        const auto page = idsOf(forum_->hotThreadData(pn, rn, pictureBase()), "thread_list", "id");
        expected.insert(expected.end(), page.begin(), page.end());
        ASSERT_TRUE(load(*model, [&] { model->loadHotThread(1, forum, pn); }));
        EXPECT_TRUE(model->isNetworkRequestSuccessful());
        EXPECT_EQ(model->currentPage(), pn);
        if (!model->hasMore())
            break;
        // The loop has no end of its own. This stops it when the model still promises more after
        // page 10.
        ASSERT_LT(pn, 10) << "the tab ends";
    }
    ASSERT_TRUE(model->hotThreadList());
    for (const auto& value : *model->hotThreadList())
        shown.push_back(value.objectAs<ZQCFrsDataItem>()->tID.value_or(""));
    EXPECT_EQ(shown, expected);
    // Comparing with the known total catches the case where both lists agree but are too short.
    EXPECT_EQ(shown.size(), static_cast<size_t>(SampleForum::kHotThreadCount));
    EXPECT_TRUE(model->hasHotThreadData());
}

// The service sends the standing as numbers and the model keeps text, so the expected values are
// converted before they are compared.
TEST_F(SampleForumTabsTest, TheMemberTabShowsTheTeamTheActiveMembersAndTheReadersStanding) {
    auto model = ZQCBarOrgMemberModel::create();
    model->setForumID(kForumId);
    ASSERT_TRUE(load(*model, [&] { model->getBarOrgMemberData(); }));
    const auto& item = model->orgMemberItem();
    ASSERT_TRUE(item && item->currentStatus && item->barOrgSectionArr);
    const auto data = forum_->memberData();
    const auto standing = data.dictionary()->lookup("forum_member_info").dictionary();
    EXPECT_EQ(item->currentStatus->isLike, "1");
    EXPECT_EQ(item->currentStatus->userLevel, std::to_string(standing->get("user_level").int64Value()));
    EXPECT_EQ(item->currentStatus->curScore, std::to_string(standing->get("cur_score").int64Value()));
    EXPECT_EQ(item->currentStatus->levelUpScore, std::to_string(standing->get("levelup_score").int64Value()));
    EXPECT_EQ(item->currentStatus->levelName, standing->get("level_name").stringOr());
    ASSERT_EQ(item->barOrgSectionArr->count(), 2u);
    auto team = (*item->barOrgSectionArr)[0].objectAs<ZQCBarOrgMemberGroupItem>();
    auto active = (*item->barOrgSectionArr)[1].objectAs<ZQCBarOrgMemberGroupItem>();
    ASSERT_TRUE(team && active);
    // The type joins the group's key and its title with an underscore: "bawu" and 吧务团队 become
    // "bawu_吧务团队".
    EXPECT_EQ(team->memberGroupType, "bawu_吧务团队");
    // The number is text taken beside the list, so it is checked apart from the count. Five
    // matches the manager page: one owner, two assistants and two picture editors.
    EXPECT_EQ(team->memberGroupNum, "5");
    EXPECT_EQ(team->memberGroupList->count(), 5u);
    EXPECT_EQ(active->memberGroupType, "active_活跃吧友");
    EXPECT_EQ(active->memberGroupList->count(), 4u);
}

TEST_F(SampleForumTabsTest, TheLevelPageListsTheEighteenLevels) {
    auto model = ZQCBarOrgTitleModel::create();
    model->setBarID(kForumId);
    ASSERT_TRUE(load(*model, [&] { model->getBarOrgManagerData(); }));
    const auto& list = model->barOrgTitleListItem();
    ASSERT_TRUE(list && list->levelInfo);
    EXPECT_EQ(list->isLike, "1");
    EXPECT_EQ(list->userLevel, "7");
    // The service's "score" is what the model's items call experience.
    const auto expected = idsOf(forum_->levelData(), "level_info", "score");
    std::vector<std::string> scores;
    for (const auto& value : *list->levelInfo)
        scores.push_back(value.objectAs<ZQCBarOrgTitleItem>()->experience.value_or(""));
    EXPECT_EQ(scores, expected);
    // The filter changes the list in place, so the count afterwards shows whether it dropped a
    // level.
    ZQCBarOrgTitleDataSource::filterTheData(*list);
    EXPECT_EQ(list->levelInfo->count(), 18u) << "every level is on the scale";
}

TEST_F(SampleForumTabsTest, TheManagerListShowsTheOwnerAssistantsAndPictureEditors) {
    auto model = ZQCBarOrgManagerModel::create();
    model->setForumID(kForumId);
    ASSERT_TRUE(load(*model, [&] { model->getBarOrgManagerData(); }));
    ASSERT_TRUE(model->barOrgListData());
    auto source = ZQCBarOrgManagerDataSource::create();
    source->setModeWithItem(model->barOrgListData());
    std::vector<std::pair<std::string, std::string>> roles;
    for (const auto& section : source->sections()) {
        // Each section begins with its header item, which carries the role's title and the number
        // of members as text.
        auto header = std::dynamic_pointer_cast<ZQCBarOrgManagerHeaderItem>(section->items().front());
        ASSERT_TRUE(header);
        roles.emplace_back(header->sectionTitle.value_or(""), header->sectionMemberNum.value_or(""));
    }
    EXPECT_EQ(roles, (std::vector<std::pair<std::string, std::string>>{{"吧主", "1"}, {"小吧主", "2"}, {"图片小编", "2"}}));
}

// Walks all result pages in the first sort mode, then loads page one in modes 3 and 2, and last
// tries calls the model has to turn down. The modes pair with the two flags of searchData(): 1
// with false and false, 3 with only the second set, 2 with only the first.
TEST_F(SampleForumTabsTest, TheSearchPagesThroughTheHitsAndRefusesNothingItSends) {
    auto model = ZQCSearchPostModel::create();
    const auto expected = forum_->searchData("湖", 1, false, false);
    const int pages = std::stoi(expected.dictionary()->lookup("page").dictionary()->get("total_page").stringOr("0"));
    // At least two pages are needed, or hasMore would never be seen as "1".
    ASSERT_GT(pages, 1);
    size_t hits = 0;
    for (int pn = 1; pn <= pages; ++pn) {
        SCOPED_TRACE(pn);
        ASSERT_TRUE(load(*model, [&] { model->searchKey("湖", static_cast<uint32_t>(pn), SampleForum::kForumName, 1); }));
        ASSERT_TRUE(model->isNetworkRequestSuccessful());
        const auto& answer = model->searchPostIDL();
        ASSERT_TRUE(answer && answer->searchPostArr);
        EXPECT_EQ(answer->pageNumber, std::to_string(pn));
        EXPECT_EQ(answer->hasMore, pn < pages ? "1" : "0");
        std::vector<std::string> tids;
        for (const auto& value : *answer->searchPostArr) {
            auto hit = value.objectAs<ZQCSearchPostItem>();
            // Kept per page, so a page repeated or skipped by the model fails at its own number.
            tids.push_back(hit->tid.value_or(""));
            // The marks became styling; the shown text has none.
            const std::string shown = hit->hilightedContent.text() + hit->hilightedTitle.text();
            EXPECT_EQ(shown.find("<em>"), std::string::npos) << shown;
            EXPECT_NE(shown.find("湖"), std::string::npos) << shown;
        }
        EXPECT_EQ(tids, idsOf(forum_->searchData("湖", pn, false, false), "post_list", "tid"));
        // Summed over the pages, the hits have to reach the total that the service gave with page
        // one.
        hits += tids.size();
    }
    EXPECT_EQ(hits, static_cast<size_t>(std::stoi(expected.dictionary()->lookup("page").dictionary()->get("total_count").stringOr("0"))));

    // By relevance and threads only the service's own order comes back.
    ASSERT_TRUE(load(*model, [&] { model->searchKey("湖", 1, SampleForum::kForumName, 3); }));
    std::vector<std::string> floors;
    for (const auto& value : *model->searchPostIDL()->searchPostArr)
        floors.push_back(value.objectAs<ZQCSearchPostItem>()->pid.value_or(""));
    EXPECT_EQ(floors, idsOf(forum_->searchData("湖", 1, false, true), "post_list", "pid"));
    ASSERT_TRUE(load(*model, [&] { model->searchKey("湖", 1, SampleForum::kForumName, 2); }));
    // The vector is reused, so the ids of mode 3 must go before those of mode 2 are gathered.
    floors.clear();
    for (const auto& value : *model->searchPostIDL()->searchPostArr)
        floors.push_back(value.objectAs<ZQCSearchPostItem>()->pid.value_or(""));
    EXPECT_EQ(floors, idsOf(forum_->searchData("湖", 1, true, false), "post_list", "pid"));

    // What the model refuses never reaches the service.
    const size_t sent = server_.requestsTo(SampleForum::kSearchPath).size();
    // Refused in turn: an empty key, page 0 (pages count from 1), a mode beyond 3, and a missing
    // key through the short call.
    model->searchKey("", 1, SampleForum::kForumName, 1);
    model->searchKey("湖", 0, SampleForum::kForumName, 1);
    model->searchKey("湖", 1, SampleForum::kForumName, 4);
    model->searchKey(std::nullopt, SampleForum::kForumName);
    // Lets work already queued on the main loop run, so that a request sent by mistake has a
    // chance to be counted.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(server_.requestsTo(SampleForum::kSearchPath).size(), sent);
}

} // namespace
