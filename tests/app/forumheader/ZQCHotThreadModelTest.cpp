/*
 * Runs the hot thread model against a scripted peer and checks paging, caching and the guard
 * against parallel loads. Tests script a reply, start a load, then wait until the completion count
 * reaches a given total. Cached lists are checked by finishing the cache writes and reading them
 * back through a new model, so nothing held in the first model can help. The logged-in user is
 * part of what keeps lists apart, and several tests switch it midway. The last two tests need no
 * peer and look at the cache keys and the expiry time directly.
 */
#include "app/forumheader/ForumHeaderPeerFixture.h"

#include "app/forumheader/ZQCHotThreadModel.h"

#include "app/items/ItemTestSupport.h"
#include "app/wire/ItemTreeMatch.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCHotThreadIDL.h"
#include "app/database/NoticeConfig.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/TestLogin.h"

#include "mxp/core/storage/MXPCache.h"

#include "peer/Gate.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHotPath = "/c/f/frs/getHotThread";

// The forum id travels inside barInfo; a list item without barInfo yields a request with no
// forum_id.
std::shared_ptr<ZQCFrsDataListItem> hotForum(const char* id = "81570") {
    auto forum = std::make_shared<ZQCFrsDataListItem>();
    forum->barInfo = std::make_shared<ZQCFrsBarInfo>();
    forum->barInfo->barId = id;
    return forum;
}

// Builds the JSON of one reply. Thread ids are 9000 + page * 100 + index, so page 2 gives 9200,
// 9201 and so on, and pages never share an id at the small sizes used here. All threads have
// author 7, and withUsers decides whether that author is in user_list. The reply says has_more
// whatever the page.
std::string hotPage(int page, int threads, bool withUsers = true) {
    std::string list;
    for (int i = 0; i < threads; ++i)
        list += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(9000 + page * 100 + i) + R"(, "author_id": 7})";
    return std::string(R"({"error": {"errorno": 0}, "data": {)") +
           (withUsers ? R"("user_list": [{"id": 7, "name_show": "甲"}], )" : "") + R"("thread_list": [)" + list +
           R"(], "page": {"current_page": )" + std::to_string(page) + R"(, "has_more": 1}}})";
}

class ZQCHotThreadModelTest : public zqtest::ForumHeaderPeerFixture {
protected:
    std::shared_ptr<ZQCHotThreadModel> makeModel(const char* forumName = "天气") {
        auto model = ZQCHotThreadModel::create();
        model->setBaName(forumName);
        watch(*model);
        return model;
    }
    void watch(ZQCHotThreadModel& model) {
        // The block holds the bare fixture pointer and all watched models add to the same counter.
        model.setCompletionBlock([this] { ++completions_; });
    }
    // Takes the total since the start of the test, not the number of new completions: a second
    // load waits for 2, even when another model made the first one.
    bool waitForCompletion(int count) {
        return runUntil([&] { return completions_ >= count; });
    }

    int completions_ = 0;
    zqtest::TestLogin login_{"345"};
};

TEST_F(ZQCHotThreadModelTest, TheFirstPageFromThePeerIsShownAndCachedForThisForumAndUser) {
    auto model = makeModel();
    model->loadHotThread(1, hotForum());
    ASSERT_TRUE(waitForCompletion(1));
    EXPECT_TRUE(model->isNetworkRequestSuccessful());
    ASSERT_TRUE(model->hotThreadList());
    EXPECT_EQ(model->hotThreadList()->count(), 1u);
    EXPECT_EQ(model->currentPage(), 1);
    EXPECT_TRUE(model->hasMore());
    EXPECT_TRUE(model->hasHotThreadData());
    EXPECT_FALSE(model->isShowingCache());
    auto thread = (*model->hotThreadList())[0].objectAs<ZQCFrsDataItem>();
    ASSERT_TRUE(thread);
    EXPECT_TRUE(thread->isHotThread);

    // The last request the peer received is the one from the load above. It is decoded to check
    // that the forum id is sent as a string and the page and order type as numbers.
    auto requests = server_.requests();
    ASSERT_FALSE(requests.empty());
    auto decoded = peer::ProtobufCommands::decode(requests.back());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->cmd, 301003);
    wiretest::expectHolds(zqtest::json(decoded->json),
                          zqtest::json(R"({"data": {"forum_id": "81570", "order_type": 1, "pn": 1}})"),
                          "request");

    // The write has to be finished before another model looks for it, or the read below could miss
    // the list.
    finishCacheWrites();
    auto again = makeModel();
    EXPECT_TRUE(again->getFromCache());
    EXPECT_TRUE(again->hasLoadCache());
    EXPECT_TRUE(again->isShowingCache());
    EXPECT_TRUE(again->hasHotThreadData()) << "a cached list counts as data";
    EXPECT_EQ(again->hotThreadList()->count(), 1u);

    // The same user with another forum finds nothing, yet hasLoadCache turns true: it records that
    // the cache was tried, not that it held a list.
    auto otherForum = makeModel("雨天");
    EXPECT_FALSE(otherForum->getFromCache());
    EXPECT_TRUE(otherForum->hasLoadCache());
    login_.logInAs(std::nullopt);
    EXPECT_FALSE(makeModel()->getFromCache()) << "a visitor never reads a user's list";
}

TEST_F(ZQCHotThreadModelTest, LaterPagesAppendAndAreNotCachedAndTheNetworkReplacesTheCachedList) {
    scriptReply(kHotPath, 301003, hotPage(1, 2));
    auto first = makeModel();
    first->loadHotThread(1, hotForum());
    ASSERT_TRUE(waitForCompletion(1));
    finishCacheWrites();

    auto model = makeModel();
    ASSERT_TRUE(model->getFromCache());
    EXPECT_EQ(model->hotThreadList()->count(), 2u);
    scriptReply(kHotPath, 301003, hotPage(1, 3));
    model->loadHotThread(1, hotForum());
    // The first model's load counted 1, so this model's first load brings the total to 2.
    ASSERT_TRUE(waitForCompletion(2));
    EXPECT_FALSE(model->isShowingCache());
    EXPECT_EQ(model->hotThreadList()->count(), 3u) << "the cached threads give way";

    scriptReply(kHotPath, 301003, hotPage(2, 4));
    model->loadHotThread(1, hotForum(), model->currentPage() + 1);
    ASSERT_TRUE(waitForCompletion(3));
    // The second page is added to the first: 3 + 4 = 7 threads.
    EXPECT_EQ(model->hotThreadList()->count(), 7u);
    EXPECT_EQ(model->currentPage(), 2);
    finishCacheWrites();
    auto reader = makeModel();
    ASSERT_TRUE(reader->getFromCache());
    // A new model reads 3, the size of the last first page, and not the 7 that the running model
    // holds.
    EXPECT_EQ(reader->hotThreadList()->count(), 3u) << "only a first page is cached";

    scriptReply(kHotPath, 301003, hotPage(1, 1));
    model->triggerRefresh(hotForum());
    // Checked before any waiting, so the emptying is done by the call itself and not by the reply.
    EXPECT_TRUE(model->hotThreadList()->empty()) << "a refresh empties the list at once";
    ASSERT_TRUE(waitForCompletion(4));
    EXPECT_EQ(model->hotThreadList()->count(), 1u);
}

TEST_F(ZQCHotThreadModelTest, ThePageSizeFollowsTheAbstractMode) {
    auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    // The settings object is shared and may have no notice config yet, so one is made before the
    // mode is written to it.
    if (!notice)
        notice = std::make_shared<NoticeConfig>();
    auto model = makeModel();
    // Just mode 2 of the three asks for the larger page; the numbers are compared as strings, as
    // the parameters give them.
    for (auto [mode, size] : {std::pair{0, "60"}, std::pair{1, "60"}, std::pair{2, "90"}}) {
        notice->abstractOnStatus = mode;
        auto params = model->getRequestParams(3, 1, hotForum());
        EXPECT_EQ(params->get("rn").stringOr(), size) << mode;
        EXPECT_EQ(params->get("pn").stringOr(), "3");
        EXPECT_EQ(params->get("forum_id").stringOr(), "81570");
    }
    // Without a forum id the key is left out altogether instead of being sent empty.
    EXPECT_FALSE(model->getRequestParams(1, 1, std::make_shared<ZQCFrsDataListItem>())->contains("forum_id"));
}

TEST_F(ZQCHotThreadModelTest, ThreadsWithoutUsersAreListedButAreNoDataToShow) {
    scriptReply(kHotPath, 301003, hotPage(1, 2, false));
    auto model = makeModel();
    model->loadHotThread(1, hotForum());
    ASSERT_TRUE(waitForCompletion(1));
    EXPECT_EQ(model->hotThreadList()->count(), 2u);
    // The list alone is not enough: the same two threads count as data only when the reply also
    // names users.
    EXPECT_FALSE(model->hasHotThreadData());
}

TEST_F(ZQCHotThreadModelTest, TheLoadGuardIsReleasedByEveryEnd) {
    auto model = makeModel();
    // Returns without taking the guard. If it stayed set, the loads that follow would be dropped
    // and the waits would fail.
    model->loadHotThread(1, nullptr);
    EXPECT_FALSE(model->isLoading()) << "no forum, no load";

    // A server error and a broken connection each end the load.
    server_.script(kHotPath, 301003, peer::ScriptedReply::reply(peer::ProtobufCommands::errorReply(301003, 4, "忙")));
    model->loadHotThread(1, hotForum());
    ASSERT_TRUE(waitForCompletion(1));
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->isNetworkRequestSuccessful());
    EXPECT_FALSE(model->hotThreadList() && !model->hotThreadList()->empty()) << "a failure adds nothing";

    server_.script(kHotPath, 301003, peer::ScriptedReply::dropped());
    model->loadHotThread(1, hotForum());
    ASSERT_TRUE(waitForCompletion(2));
    EXPECT_FALSE(model->isLoading());

    // A load while one runs is dropped; a cancel ends the running one.
    auto gate = std::make_shared<peer::Gate>();
    // The gate holds the reply back, which keeps the load running for as long as the test needs
    // it.
    scriptReply(kHotPath, 301003, hotPage(1, 2), gate);
    model->loadHotThread(1, hotForum());
    EXPECT_TRUE(model->isLoading());
    // Asks for page 2 while page 1 is still held; the hold check below then waits for the one
    // request that got through.
    model->loadHotThread(1, hotForum(), 2);
    ASSERT_TRUE(runUntil([&] { return gate->waitUntilHeld(1, std::chrono::milliseconds(0)); }));
    model->cancel();
    EXPECT_FALSE(model->isLoading());
    // Released after the cancel, so the late reply with two threads meets a model that has already
    // given up on it.
    gate->release();

    // Sets the block again for the load after the cancel, whose completion is the third after the
    // two failures.
    watch(*model);
    model->loadHotThread(1, hotForum());
    ASSERT_TRUE(waitForCompletion(3));
    EXPECT_EQ(model->hotThreadList()->count(), 1u) << "the fixture's page, not the cancelled one";
}

TEST_F(ZQCHotThreadModelTest, AnAnswerIsCachedForTheUserItWasAskedFor) {
    auto gate = std::make_shared<peer::Gate>();
    scriptReply(kHotPath, 301003, hotPage(1, 2), gate);
    auto model = makeModel();
    model->loadHotThread(1, hotForum());
    ASSERT_TRUE(runUntil([&] { return gate->waitUntilHeld(1, std::chrono::milliseconds(0)); }));
    // The user changes while the reply is held, so the model must use the user from the start of
    // the load as the owner of the list, not the one logged in when the answer comes.
    login_.logInAs("678");
    gate->release();
    ASSERT_TRUE(waitForCompletion(1));
    finishCacheWrites();
    EXPECT_FALSE(makeModel()->getFromCache()) << "user 678 never sees 345's list";
    login_.logInAs("345");
    EXPECT_TRUE(makeModel()->getFromCache());
}

TEST(ZQCHotThreadModelKeys, KeysKeepForumAndUserApart) {
    zqtest::AppTestHome home;
    zqtest::TestLogin login;
    // Logs in as the given user, or as a visitor for nullopt, before asking for the key, since the
    // key depends on who is logged in at that moment.
    auto keyOf = [&](const char* forum, std::optional<std::string> uid) {
        login.logInAs(std::move(uid));
        auto model = ZQCHotThreadModel::create();
        model->setBaName(forum);
        return model->cacheKey();
    };
    // These names are picked to clash if the parts were simply joined: "ab1" for a visitor against
    // "ab" with user "1", and "abhotThread1" against "ab", "hotThread" and "1" in a row.
    const std::string visitor = keyOf("ab1", std::nullopt);
    const std::string user = keyOf("ab", "1");
    const std::string longer = keyOf("abhotThread1", std::nullopt);
    EXPECT_NE(visitor, user);
    EXPECT_NE(user, longer);
    // The same trap between two users: "a" with "12" and "a1" with "2" both join to "a12".
    EXPECT_NE(keyOf("a", "12"), keyOf("a1", "2"));
    EXPECT_EQ(keyOf("天气", "345"), keyOf("天气", "345"));
    auto model = ZQCHotThreadModel::create();
    EXPECT_EQ(model->mxpCache().nameSpace(), "ZQCHotThreadModel_v1");
}

TEST(ZQCHotThreadModelCache, TheNamespaceForgetsAListUnusedForAnHour) {
    zqtest::AppTestHome home;
    zqtest::VirtualTime time;
    zqtest::TestLogin login("345");
    auto writer = ZQCHotThreadModel::create();
    writer->setBaName("天气");
    auto page = std::make_shared<ZQCHotThreadIDL>();
    page->threadList = base::Array::create({base::Value(std::make_shared<ZQCFrsDataItem>())});
    writer->setCacheItems(base::Value(page), writer->cacheKey());
    // Lets the write reach the cache under virtual time before the clock is moved.
    time.runUntilIdle();
    EXPECT_EQ(writer->mxpCache().getDiskExpiredTime(), 3600u);

    // One second short of the 3600 limit, so the sweep must keep the list.
    time.advance(3599);
    MXPCache::cleanFileCache();
    time.runUntilIdle();
    auto reader = ZQCHotThreadModel::create();
    reader->setBaName("天气");
    EXPECT_TRUE(reader->getFromCache());

    // Another 3601 seconds go by without a read, which is past the limit whether it is counted
    // from the write or from the read just made, so the sweep removes the list.
    time.advance(3601);
    MXPCache::cleanFileCache();
    time.runUntilIdle();
    auto late = ZQCHotThreadModel::create();
    late->setBaName("天气");
    EXPECT_FALSE(late->getFromCache());
}

} // namespace
