/*
 * Drives request models against a test server that carries a sample forum, and checks the items
 * parsed from its replies. The fixture puts picture, media and forum handlers on one server; the
 * tests then share a loader that picks the channel from the command number, waits for the model's
 * events and casts the result. The first test covers both channels, while the rest pass nonzero
 * commands and so use the long connection. Ids and addresses found in one reply feed later
 * requests, which checks that the replies agree.
 */
#include "app/request/ModelTestSupport.h"

#include "app/items/Content.h"
#include "app/items/ZQCBarOrgManagerListItem.h"
#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCHotThreadIDL.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "platform/net/HttpRequest.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageDecoder.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;
using zqtest::RecordingModel;

// Both must stay nonzero, because the loader takes zero as the request for a plain form post.
constexpr int32_t kSamplePage = 301001;
constexpr int32_t kSampleThreadList = 301002;

// The sample forum as `zequa-peer` serves it, reached through the request
// models over both channels.
class SampleForumOverPeerTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        // Comes last because it dereferences the two hosts assigned just above; moved up, it would
        // go through null pointers.
        SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
    }

    // cmd 0: a form post answered with JSON, mapped onto `itemClass`.
    template <class Item>
    std::shared_ptr<Item> load(const std::string& path, int32_t cmd, std::shared_ptr<base::Dictionary> params) {
        auto model = RecordingModel::create();
        model->setAddress(path);
        model->setParams(std::move(params));
        model->setParseDataClassType(&Item::staticClassInfo());
        if (cmd != 0) {
            model->setRequestCMD(cmd);
            model->loadWithLongConnection(ZQCBaseModel::kLongThenHttp);
        } else {
            model->loadInner();
        }
        // The wait ends at the first event, while the next line wants exactly two in this order,
        // so completion must already be recorded by then. These are EXPECTs because a gtest ASSERT
        // can't be used in a function that returns a value.
        EXPECT_TRUE(runUntil([&] { return !model->events.empty(); }));
        EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"})) << path;
        // Null when nothing was parsed or the object is of another class, so callers assert the
        // result before using it.
        return std::dynamic_pointer_cast<Item>(model->parsed);
    }

    // With rnNeed at 30 a page brings its threads in full; at 10 it brings ten, and the other
    // twenty as ids only.
    std::shared_ptr<ZQCFrsDataListItem> page(int32_t cmd, int pn, int rnNeed = 30) {
        return load<ZQCFrsDataListItem>(
            SampleForum::kPagePath, cmd,
            zqtest::dict(
                {{"kw", "摄影"}, {"pn", std::to_string(pn)}, {"rn", "60"}, {"rn_need", std::to_string(rnNeed)}}));
    }

    // A failed fetch fails the test but still returns, with empty data when there is no reply, so
    // the caller's own checks go on.
    base::Data fetch(const std::string& url) {
        net::HttpRequest request;
        request.url = url;
        request.allowsPlainHttp = true;
        auto reply = client_->startSynchronous(request);
        EXPECT_TRUE(reply.ok() && reply.value().head.statusCode == 200) << url;
        return reply.ok() ? reply.value().body : base::Data();
    }

    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
};

// Gives one entry per list value, in list order and unfiltered, so sizes and positions match the
// reply. An absent list gives an empty vector, so a page past the end may leave its list out.
std::vector<std::shared_ptr<ZQCFrsDataItem>> threadsOf(const ZQCFrsDataListItem& list) {
    std::vector<std::shared_ptr<ZQCFrsDataItem>> threads;
    if (list.threadList) {
        for (const auto& value : *list.threadList)
            threads.push_back(value.objectAs<ZQCFrsDataItem>());
    }
    return threads;
}

TEST_F(SampleForumOverPeerTest, ThreePagesOfThirtyWithTheirAuthorsOverBothChannelsThenNoMore) {
    for (int32_t cmd : {kSamplePage, 0}) {
        SCOPED_TRACE(cmd ? "protobuf" : "json");
        // Starts empty for each channel. The 90 expected at the end is three pages of thirty
        // distinct ids; a thread repeated across pages would make it smaller.
        std::set<std::string> ids;
        // Page 4 lies one past the end: pages 1 and 2 report more, 3 and 4 don't, and the fourth
        // must still carry page and forum info.
        for (int pn = 1; pn <= 4; ++pn) {
            SCOPED_TRACE(pn);
            auto list = page(cmd, pn);
            ASSERT_TRUE(list && list->page && list->barInfo);
            EXPECT_EQ(list->barInfo->barName, SampleForum::kForumName);
            EXPECT_EQ(list->barInfo->barId, std::to_string(SampleForum::kForumId));
            EXPECT_EQ(list->page->currentPage, std::to_string(pn));
            EXPECT_EQ(list->page->hasMore, pn < 3 ? "1" : "0");
            const auto threads = threadsOf(*list);
            EXPECT_EQ(threads.size(), pn <= 3 ? 30u : 0u);
            for (const auto& thread : threads) {
                ASSERT_TRUE(thread && thread->tID);
                ids.insert(*thread->tID);
                ASSERT_TRUE(thread->authorInfo) << *thread->tID;
                EXPECT_FALSE(thread->authorInfo->uNameShow.value_or("").empty());
                EXPECT_TRUE(thread->pContentArray && !thread->pContentArray->empty());
            }
            if (pn == 1) {
                EXPECT_TRUE(threads[0]->tIsTop && threads[0]->tIsTop->boolValue());
                EXPECT_TRUE(threads[1]->tIsTop && threads[1]->tIsTop->boolValue());
                // An absent flag counts as not top, so the third thread may leave it out.
                EXPECT_FALSE(threads[2]->tIsTop && threads[2]->tIsTop->boolValue());
            }
        }
        EXPECT_EQ(ids.size(), 90u);
    }
}

TEST_F(SampleForumOverPeerTest, ThreadsListedByIdComeThroughTheThreadListCommand) {
    auto list = page(kSamplePage, 2, 10);
    ASSERT_TRUE(list && list->threadIdList);
    EXPECT_EQ(threadsOf(*list).size(), 10u);
    ASSERT_EQ(list->threadIdList->count(), 20u);
    std::vector<std::string> listed;
    std::string joined;
    for (const auto& id : *list->threadIdList) {
        listed.push_back(id.stringOr());
        // No comma goes before the first id: 7 and then 9 give "7", then "7,9".
        joined += (joined.empty() ? "" : ",") + id.stringOr();
    }
    auto rest = load<ZQCFrsDataListItem>(SampleForum::kThreadListPath, kSampleThreadList,
                                         zqtest::dict({{"thread_ids", joined}, {"forum_id", *list->barInfo->barId}}));
    ASSERT_TRUE(rest);
    std::vector<std::string> fetched;
    for (const auto& thread : threadsOf(*rest)) {
        fetched.push_back(thread->tID.value_or(""));
        EXPECT_TRUE(thread->authorInfo) << fetched.back();
    }
    // Comparing whole vectors shows that the reply keeps the requested order and neither drops nor
    // adds a thread.
    EXPECT_EQ(fetched, listed);
    EXPECT_FALSE(rest->page);
}

TEST_F(SampleForumOverPeerTest, ThePicturesAndVoiceClipsTheFirstPageNamesAreServedAndDecode) {
    auto list = page(kSamplePage, 1);
    ASSERT_TRUE(list && list->barInfo && list->barInfo->bannerItem && list->activityHeadInfo);
    // A missing address goes in as an empty string instead of being skipped, so it fails the
    // prefix check in the last loop.
    std::vector<std::string> urls = {list->barInfo->avatar.value_or(""),
                                     list->barInfo->bannerItem->bannerUrl.value_or("")};
    for (const auto& head : *list->activityHeadInfo->headImgs)
        urls.push_back(head.objectAs<ZQCActivityHeadImgItem>()->imgUrl.value_or(""));
    int voices = 0;
    for (const auto& thread : threadsOf(*list)) {
        if (thread->pMediaArray) {
            for (const auto& value : *thread->pMediaArray) {
                auto content = value.objectAs<Content>();
                // A picture's small and big forms; a clip's cover.
                urls.push_back(content->src.value_or(""));
                if (content->type != 5)
                    urls.push_back(content->bigImageUrl.value_or(""));
            }
        }
        if (thread->voiceInfo) {
            for (const auto& value : *thread->voiceInfo) {
                const auto md5 = value.objectAs<ZQCFrsVoiceInfo>()->voiceMd5.value_or("");
                const auto clip = fetch(server_.baseUrl() + peer::MediaUploads::kVoicePath + "?voice_md5=" + md5);
                // An AMR file starts with these six bytes. The min keeps the range inside a
                // shorter clip, so an empty one compares unequal instead of being read past its
                // end.
                EXPECT_EQ(std::string(clip.begin(), clip.begin() + std::min<size_t>(6, clip.size())), "#!AMR\n");
                ++voices;
            }
        }
    }
    // Without these lower bounds the loops could pass by having nothing to check.
    EXPECT_GT(urls.size(), 20u);
    EXPECT_GT(voices, 0);
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        // A picture address that points to another server or path fails here even if it loads.
        EXPECT_TRUE(url.starts_with(server_.baseUrl() + peer::PictureHost::kPrefix));
        const auto bytes = fetch(url);
        auto image = ui::ImageDecoder::decode(bytes);
        ASSERT_TRUE(image);
        EXPECT_GT(image->size().width, 0);
    }
}

TEST_F(SampleForumOverPeerTest, HotThreadsManagersAndMembersOfTheForum) {
    auto hot = load<ZQCHotThreadIDL>(
        SampleForum::kHotThreadPath, 301003,
        zqtest::dict(
            {{"forum_id", std::to_string(SampleForum::kForumId)}, {"order_type", "1"}, {"pn", "1"}, {"rn", "30"}}));
    ASSERT_TRUE(hot && hot->threadList && hot->page);
    EXPECT_EQ(hot->threadList->count(), 30u);
    EXPECT_EQ(hot->page->hasMore, "1");
    for (const auto& value : *hot->threadList)
        EXPECT_TRUE(value.objectAs<ZQCFrsDataItem>()->authorInfo);

    // Managers and members are asked for by forum id alone. The counts and the level expected
    // below belong to the sample forum's data and must change with it.
    auto managers = load<ZQCBarOrgManagerListItem>(SampleForum::kManagerPath, 301007,
                                                   zqtest::dict({{"forum_id", std::to_string(SampleForum::kForumId)}}));
    ASSERT_TRUE(managers && managers->bawuTeamInfo);
    EXPECT_EQ(managers->bawuTeamInfo->count(), 3u);

    auto members = load<ZQCBarOrgMemberItem>(SampleForum::kMemberPath, 301004,
                                             zqtest::dict({{"forum_id", std::to_string(SampleForum::kForumId)}}));
    ASSERT_TRUE(members && members->currentStatus && members->barOrgSectionArr);
    EXPECT_EQ(members->currentStatus->userLevel, "7");
    EXPECT_EQ(members->barOrgSectionArr->count(), 2u);
}

} // namespace
