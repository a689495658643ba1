/*
 * Runs ZQCFrsModel against a scripted peer server and checks what it sends, keeps and caches.
 * Helper functions build JSON replies, the fixture's routes serve them, and the model's completion
 * block counts finished requests in ends_, which the tests wait on before they look at the model.
 * A test therefore installs its replies first, then starts a request, then waits. The cache
 * fixture adds logins and waits for files on disk, and reads them back through a second model.
 */
#include "app/forum/ForumModelTestSupport.h"

#include "app/database/UserAccountData.h"
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/request/ModelTestSupport.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorageFileInner.h"

#include "platform/base/Date.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

#include "peer/ProtobufCommands.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// The same name is repeated as a literal in frsPageReply and, percent-encoded, in the expected kw
// below, so a change here needs both of those changed too.
constexpr const char* kFrsPeerForum = "天气";

// Threads first..last in the reply's JSON form.
std::string frsThreadsJson(int first, int last) {
    std::string out;
    // Both ends are included, and first > last gives "[]". The author id matches the one entry of
    // user_list in frsPageReply.
    for (int id = first; id <= last; ++id)
        out += (out.empty() ? "" : ", ") + std::string(R"({"id": )") + std::to_string(id) +
               R"(, "title": "t", "author_id": 7})";
    return "[" + out + "]";
}

// Also inclusive: (4, 5) gives "[4, 5]", while (0, -1) gives "[]", which is how a page with no
// waiting ids is written.
std::string frsIdsJson(int first, int last) {
    std::string out;
    for (int id = first; id <= last; ++id)
        out += (out.empty() ? "" : ", ") + std::to_string(id);
    return "[" + out + "]";
}

// A forum page answer: threads in full, the ids of the rest of the page.
std::string frsPageReply(int page, int firstThread, int lastThread, int firstId, int lastId,
                         const std::string& extra = "") {
    // extra is spliced in after the id list and before the closing braces, so a non-empty one has
    // to begin with a comma. The has_more and total_page values are the same whatever page is
    // asked for.
    return R"({"error": {"errorno": 0}, "data": {"forum": {"id": 81570, "name": "天气"},
        "user": {"id": 42, "is_manager": 1}, "anti": {"zqs": "page-token", "ifpost": 1},
        "page": {"current_page": )" +
           std::to_string(page) + R"(, "total_page": 2, "has_more": 1, "has_prev": 0},
        "user_list": [{"id": 7, "name_show": "甲"}],
        "thread_list": )" +
           frsThreadsJson(firstThread, lastThread) + R"(, "thread_id_list": )" + frsIdsJson(firstId, lastId) + extra +
           "}}";
}

// The request message the peer received, as JSON.
base::Value frsSentData(const peer::Request& request) {
    // A request that can't be decoded gives an empty value, which frsSentText turns into an empty
    // string, so the comparison fails instead of the test crashing.
    auto decoded = peer::ProtobufCommands::decode(request);
    return decoded ? zqtest::jsonDictionary(decoded->json)->get("data") : base::Value();
}

// Takes a field as either string or number, so a forum_id of 81570 and one of "81570" compare
// alike; other kinds read as empty.
std::string frsSentText(const base::Value& data, const char* key) {
    const auto dict = data.dictionary();
    const base::Value value = dict ? dict->get(key) : base::Value();
    return value.string() ? *value.string() : value.isNumber() ? std::to_string(value.int64Value()) : std::string();
}

class ZQCFrsModelPeerTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        model_ = makeModel();
    }

    // Each model made here counts into the same ends_. The block holds a plain pointer to the
    // fixture, so it must not run after the fixture is gone.
    std::shared_ptr<ZQCFrsModel> makeModel() {
        auto model = ZQCFrsModel::create();
        model->setBaName(kFrsPeerForum);
        model->setCompletionBlock([this] { ++ends_; });
        return model;
    }

    // The reply is chosen from the pn field of the decoded request, so a model that asks for the
    // wrong page gets the wrong threads. reply is a plain function pointer and can't carry
    // captured state.
    void servePages(std::string (*reply)(int page)) {
        server_.route(ZQCFrsModel::kPagePath, ZQCFrsModel::kPageCommand,
                      peer::ProtobufCommands::serve(kSignSuffix, [reply](const peer::ProtobufCommands::Decoded& d) {
                          const auto data = zqtest::jsonDictionary(d.json)->get("data");
                          return reply(static_cast<int>(data.dictionary()->get("pn").int64Value()));
                      }));
    }

    // Answers a thread-list request with the threads it asked for.
    void serveThreadLists() {
        server_.route(ZQCFrsModel::kThreadListPath, ZQCFrsModel::kThreadListCommand,
                      peer::ProtobufCommands::serve(kSignSuffix, [](const peer::ProtobufCommands::Decoded& d) {
                          const auto ids = frsSentText(zqtest::jsonDictionary(d.json)->get("data"), "thread_ids");
                          std::string threads;
                          size_t start = 0;
                          // For "31,32" the first round takes "31" and moves start to 3; the
                          // second finds no comma, takes "32" and moves start to 6, past the end.
                          while (start < ids.size()) {
                              size_t comma = ids.find(',', start);
                              // The last id has no comma after it. Without this step npos + 1
                              // would wrap to 0 and the loop would start over forever.
                              if (comma == std::string::npos)
                                  comma = ids.size();
                              threads += (threads.empty() ? "" : ", ") + std::string(R"({"id": )") +
                                         ids.substr(start, comma - start) + "}";
                              start = comma + 1;
                          }
                          // Carries threads but no forum, user or page, which is what lets a test
                          // see whether the model keeps those from the earlier page answer.
                          return R"({"error": {"errorno": 0}, "data": {"thread_list": [)" + threads + "]}}";
                      }));
    }

    // count is the total since ends_ was last zeroed, not the number of new ends, so successive
    // waits in one test pass 1, 2, 3.
    bool waitForEnds(int count) {
        return runUntil([&] { return ends_ >= count; });
    }

    // There is no list before the first good answer; that counts as 0.
    size_t threadCount() const { return model_->frsList() ? model_->frsList()->count() : 0; }

    std::shared_ptr<ZQCFrsModel> model_;
    std::atomic<int> ends_{0};
};

// Page 1 shows threads 1 to 30 and leaves ids 31 to 75 waiting: 45 ids, enough for one full batch
// of 30 and a short one of 15. Page 2 leaves none.
std::string frsFirstPageWith45Waiting(int page) {
    return page == 1 ? frsPageReply(1, 1, 30, 31, 75) : frsPageReply(2, 101, 130, 0, -1);
}

// The list grows 30, 60, 75, 105: the page, a batch of 30, the last 15, then page 2's 30 threads.
TEST_F(ZQCFrsModelPeerTest, LoadMoreFetchesTheWaitingIds30AtATimeThenTheNextPage) {
    servePages(frsFirstPageWith45Waiting);
    serveThreadLists();
    model_->refresh();
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(threadCount(), 30u);
    EXPECT_EQ(model_->frsIdList().size(), 45u);
    EXPECT_EQ(model_->frsData()->zqs, "page-token");

    model_->mergeNextPage();
    // The guard is already up when mergeNextPage returns, before an answer can have arrived.
    EXPECT_TRUE(model_->isProcessData());
    ASSERT_TRUE(waitForEnds(2));
    model_->mergeNextPage();
    ASSERT_TRUE(waitForEnds(3));
    EXPECT_EQ(threadCount(), 75u);
    EXPECT_TRUE(model_->frsIdList().empty());
    // Thread-list answers fill up the current page, so the page number stays at 1 until a second
    // page is loaded.
    EXPECT_EQ(model_->current_page(), 1);
    EXPECT_TRUE(model_->frsData()->barInfo) << "the forum stays after thread-list answers";

    // With no ids waiting, the same call now asks for page 2 instead of another thread list.
    model_->mergeNextPage();
    ASSERT_TRUE(waitForEnds(4));
    EXPECT_EQ(model_->current_page(), 2);
    EXPECT_EQ(threadCount(), 105u);

    const auto lists = server_.requestsTo(ZQCFrsModel::kThreadListPath);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(frsSentText(frsSentData(lists[0]), "thread_ids"),
              "31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60");
    EXPECT_EQ(frsSentText(frsSentData(lists[1]), "thread_ids"), "61,62,63,64,65,66,67,68,69,70,71,72,73,74,75");
    EXPECT_EQ(frsSentText(frsSentData(lists[1]), "forum_id"), "81570");
    const auto pages = server_.requestsTo(ZQCFrsModel::kPagePath);
    ASSERT_EQ(pages.size(), 2u);
    // The keyword travels percent-encoded inside the message: the UTF-8 bytes of the two
    // characters are E5 A4 A9 and E6 B0 94.
    EXPECT_EQ(frsSentText(frsSentData(pages[0]), "kw"), "%E5%A4%A9%E6%B0%94");
    const base::Value second = frsSentData(pages[1]);
    EXPECT_EQ(second.dictionary()->get("pn").int64Value(), 2);
    EXPECT_FALSE(model_->isProcessData());

    model_->refresh();
    ASSERT_TRUE(waitForEnds(5));
    EXPECT_EQ(threadCount(), 30u) << "a refresh replaces the page";
    EXPECT_EQ(model_->current_page(), 1);
}

TEST_F(ZQCFrsModelPeerTest, EveryEndOfARequestReleasesTheGuard) {
    struct Case {
        const char* name;
        peer::Response reply;
    };
    // Three different ways to fail: a readable answer carrying error 7, bytes that don't decode,
    // and an HTTP status of 500.
    const Case kCases[] = {
        {"server error", peer::ProtobufCommands::errorReply(ZQCFrsModel::kPageCommand, 7, "错误")},
        {"unreadable reply", peer::Response::binary("\xff\xff\xff")},
        {"HTTP failure", peer::Response::text("", 500)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        server_.script(ZQCFrsModel::kPagePath, ZQCFrsModel::kPageCommand, peer::ScriptedReply::reply(c.reply));
        // Zeroed for each case; otherwise the previous case's end would satisfy the wait at once.
        ends_ = 0;
        model_->refresh();
        EXPECT_TRUE(model_->isProcessData());
        // Comes while the refresh is in flight and must be dropped. Unlike a refused refresh(), it
        // leaves needRefresh() false, so nothing is sent later.
        model_->getFrsList(2);
        ASSERT_TRUE(waitForEnds(1));
        EXPECT_FALSE(model_->isProcessData());
        EXPECT_FALSE(model_->needRefresh());
        EXPECT_FALSE(model_->isNetworkRequestSuccessful());
        EXPECT_FALSE(model_->frsData());
    }
    // Three cases with one refresh each; a getFrsList(2) that got through would raise the count.
    EXPECT_EQ(server_.requestsTo(ZQCFrsModel::kPagePath).size(), 3u) << "no request while one was in flight";
}

TEST_F(ZQCFrsModelPeerTest, ACancelReleasesTheGuardAndTheIdsInFlight) {
    servePages(frsFirstPageWith45Waiting);
    model_->refresh();
    ASSERT_TRUE(waitForEnds(1));
    // The answer is held back so that the cancel meets a request still in flight.
    auto gate = server_.stallUntilReleased(ZQCFrsModel::kThreadListPath, peer::Response::text("", 500));
    model_->mergeNextPage();
    EXPECT_EQ(model_->curReqIdList().size(), 30u);
    // Waits until the server really holds the request; cancelling earlier could stop it before it
    // was sent.
    ASSERT_TRUE(runUntil([&] { return gate->heldCount() == 1; }));
    model_->cancel();
    EXPECT_FALSE(model_->isProcessData());
    EXPECT_TRUE(model_->curReqIdList().empty());
    // The 30 ids of the cancelled batch still count as waiting, so they can be asked for again.
    EXPECT_EQ(model_->frsIdList().size(), 45u);
    gate->release();
    serveThreadLists();
    // Set again so that the test doesn't depend on the block surviving cancel().
    model_->setCompletionBlock([this] { ++ends_; });
    model_->mergeNextPage();
    ASSERT_TRUE(waitForEnds(2));
    // The repeated batch adds 30 threads to the first 30 and leaves 45 - 30 = 15 ids.
    EXPECT_EQ(threadCount(), 60u);
    EXPECT_EQ(model_->frsIdList().size(), 15u);
}

TEST_F(ZQCFrsModelPeerTest, ARefreshRefusedDuringLoadMoreIsSentAfterItAndNeverLeavesTheMoreThreadsAlone) {
    servePages(frsFirstPageWith45Waiting);
    model_->refresh();
    ASSERT_TRUE(waitForEnds(1));
    serveThreadLists();
    // The held answer contains threads 31 to 60, so once released it acts as an ordinary reply to
    // the first batch.
    auto gate = server_.stallUntilReleased(
        ZQCFrsModel::kThreadListPath,
        peer::Response::binary(*peer::ProtobufCommands::replyBytes(
            ZQCFrsModel::kThreadListCommand, R"({"data": {"thread_list": )" + frsThreadsJson(31, 60) + "}}")));
    model_->mergeNextPage();
    model_->refresh();
    // The refused refresh is only remembered here; it goes out once the load-more has ended.
    EXPECT_TRUE(model_->needRefresh());
    gate->release();
    // The second end belongs to the load-more and the third to the postponed refresh. The state
    // between them has to be checked before waiting for the third, which replaces the 60 threads
    // with 30.
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(threadCount(), 60u) << "the thread-list answer extended the page";
    EXPECT_TRUE(model_->frsData()->barInfo);
    ASSERT_TRUE(waitForEnds(3)) << "the refused refresh went out afterwards";
    EXPECT_EQ(threadCount(), 30u);
    EXPECT_EQ(model_->frsIdList().size(), 45u);
    EXPECT_EQ(server_.requestsTo(ZQCFrsModel::kPagePath).size(), 2u);
}

class ZQCFrsModelCacheTest : public ZQCFrsModelPeerTest {
protected:
    // Call this before loading a page that should belong to the user, because the cache key
    // contains the uid.
    void logIn(const char* uid, const char* token) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = uid;
        account->uZqs = token;
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }

    // Loads page 1 and waits until the cache file of this user is written.
    void loadFirstPage() {
        model_->refresh();
        ASSERT_TRUE(waitForEnds(1));
        const auto key = ZQCFrsModel::cacheKey(kFrsPeerForum, ZQCAccountSettings::sharedSettings()->getUserUID());
        // The end of the request isn't enough: the file may be written after the completion block
        // has run, so the disk itself is polled.
        ASSERT_TRUE(runUntil([&] { return model_->mxpCache().existCacheForKeyOnDisk(key); }));
    }
};

// Threads 1 to 3 with ids 4 and 5 waiting, whatever page is asked for.
std::string frsPageOneOnly(int) {
    return frsPageReply(1, 1, 3, 4, 5);
}

TEST_F(ZQCFrsModelCacheTest, TheFirstPageIsCachedPerForumAndUserWithoutItsToken) {
    servePages(frsPageOneOnly);
    logIn("42", "account-token");
    loadFirstPage();

    // A fresh model has no page of its own, so what it shows after getFromCache() came from the
    // cache.
    auto reader = makeModel();
    ASSERT_TRUE(reader->getFromCache());
    EXPECT_TRUE(reader->hasLoadCache());
    EXPECT_TRUE(reader->isShowingCache());
    EXPECT_EQ(forumtest::rowTokens(reader->frsList()), "t1 t2 t3");
    EXPECT_EQ(forumtest::joinedIds(reader->frsIdList()), "4 5");
    // The reply did contain "page-token". Only the token is left out; the rest of the anti block
    // is kept, as the next check shows.
    EXPECT_FALSE(reader->frsData()->zqs) << "no anti-forgery token on disk";
    ASSERT_TRUE(reader->frsData()->antiStat);
    EXPECT_EQ(ZQCFrsModel::managerCommandToken(), "account-token");

    // "421" begins with "42", so a key that matched on part of the uid would show the first user's
    // page here.
    ZQCAccountSettings::sharedSettings()->removeUserLogin("42");
    logIn("421", "other");
    EXPECT_FALSE(makeModel()->getFromCache()) << "another user";
    ZQCAccountSettings::sharedSettings()->removeUserLogin("421");
    auto visitor = makeModel();
    EXPECT_FALSE(visitor->getFromCache()) << "a visitor";
    // Stays true although nothing was found: it records that the cache was tried, not that it had
    // a page.
    EXPECT_TRUE(visitor->hasLoadCache());
    EXPECT_FALSE(visitor->frsData());
}

TEST_F(ZQCFrsModelCacheTest, KeysKeepForumAndUserApart) {
    // Simply joining forum and uid would give "ab12" for the first three. The last two put a slash
    // and a length-like "2:" into the forum name, to catch keys that rely on such marks without
    // keeping them apart.
    const std::string keys[] = {
        ZQCFrsModel::cacheKey("ab", "12"),
        ZQCFrsModel::cacheKey("ab1", "2"),
        ZQCFrsModel::cacheKey("ab12", std::nullopt),
        ZQCFrsModel::cacheKey("ab", std::nullopt),
        ZQCFrsModel::cacheKey("ab/12", std::nullopt),
        ZQCFrsModel::cacheKey("2:ab", "12"),
    };
    for (size_t i = 0; i < std::size(keys); ++i)
        for (size_t j = i + 1; j < std::size(keys); ++j)
            EXPECT_NE(keys[i], keys[j]) << keys[i];
    // An empty uid and no uid both mean a visitor and must share one key.
    EXPECT_EQ(ZQCFrsModel::cacheKey("ab", ""), ZQCFrsModel::cacheKey("ab", std::nullopt));
    EXPECT_EQ(model_->getMXPCacheName(), "ZQCFrsModel_v1");
}

TEST_F(ZQCFrsModelCacheTest, ACacheOlderThanTheNamespacesExpiryIsGone) {
    servePages(frsPageOneOnly);
    loadFirstPage();
    ASSERT_EQ(model_->mxpCache().getDiskExpiredTime(), 3600u);
    const auto folder = MXPStorageFileInner::getStoragePath("ZQCFrsModel_v1");
    auto files = base::FileManager::enumerate(folder);
    ASSERT_TRUE(files.ok() && !files.value().empty());
    // Ages the files to 3601 seconds, one past the 3600 limit, instead of waiting an hour.
    for (const auto& file : files.value())
        ASSERT_TRUE(base::FileManager::setModificationDate(
                        file, base::Date::fromUnixSeconds(base::Date::now().unixSeconds() - 3601))
                        .ok());
    MXPCache::cleanFileCache();
    const auto key = ZQCFrsModel::cacheKey(kFrsPeerForum, std::nullopt);
    // Polled, so the test doesn't assume the files are gone when the clean-up call returns.
    ASSERT_TRUE(runUntil([&] { return !model_->mxpCache().existCacheForKeyOnDisk(key); }));
    auto reader = makeModel();
    EXPECT_FALSE(reader->getFromCache());
    EXPECT_FALSE(reader->frsData());
}

TEST_F(ZQCFrsModelCacheTest, AGoodThreadsPageIsNotCachedAndALikeMarksTheCachedForum) {
    servePages(frsPageOneOnly);
    model_->getGoodWithCid("1", "攻略");
    ASSERT_TRUE(waitForEnds(1));
    const auto key = ZQCFrsModel::cacheKey(kFrsPeerForum, std::nullopt);
    // Lets work queued on the main loop run first, so the missing file isn't just a write that had
    // no chance to start.
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(model_->mxpCache().existCacheForKeyOnDisk(key));
    EXPECT_EQ(frsSentText(frsSentData(server_.requestsTo(ZQCFrsModel::kPagePath).back()), "cid"), "1");

    // Leaves the good-threads list; the ordinary first page it loads is cached under the same key
    // that was empty above.
    model_->getNormalData();
    ASSERT_TRUE(waitForEnds(2));
    ASSERT_TRUE(runUntil([&] { return model_->mxpCache().existCacheForKeyOnDisk(key); }));
    auto liked = std::make_shared<ZQCLikeForumItem>();
    liked->forumName = kFrsPeerForum;
    base::NotificationCenter::defaultCenter().post(ZQCFrsModel::kLikeUpdateNotification, liked);
    // Each try uses a new reader, since the cached page is updated some time after the
    // notification and an earlier reader would keep what it had loaded.
    EXPECT_TRUE(runUntil([&] {
        auto reader = makeModel();
        return reader->getFromCache() && reader->frsData()->barInfo->islike == base::Number(1);
    }));
}

TEST_F(ZQCFrsModelCacheTest, ALikeAndAnUnlikeReachTheSnapshotWhoseWriteHasNotLandedYet) {
    servePages(frsPageOneOnly);
    // The storage's queues hold their work until drained, and the like comes
    // while the answer's snapshot is still waiting to be written.
    base::DispatchQueue::setManualForTesting(true);
    auto liked = std::make_shared<ZQCLikeForumItem>();
    liked->forumName = kFrsPeerForum;
    model_->setCompletionBlock([this, liked] {
        // Only the first end posts the like, and it does so inside the completion block, before
        // settle() has drained the storage queues.
        if (++ends_ == 1)
            base::NotificationCenter::defaultCenter().post(ZQCFrsModel::kLikeUpdateNotification, liked);
    });
    model_->refresh();
    ASSERT_TRUE(waitForEnds(1));
    // Drained work may post to the main loop, which may queue more work in turn, so the two
    // alternate until a drain finds nothing.
    auto settle = [] {
        while (base::DispatchQueue::drainAllForTesting())
            base::RunLoop::main().runUntilIdle();
        base::RunLoop::main().runUntilIdle();
    };
    auto cachedLike = [this] {
        auto reader = makeModel();
        EXPECT_TRUE(reader->getFromCache());
        // Gives an empty optional when the page or forum is missing, so the comparison fails
        // without a null access.
        return reader->frsData() && reader->frsData()->barInfo ? reader->frsData()->barInfo->islike
                                                               : std::optional<base::Number>();
    };
    settle();
    EXPECT_EQ(cachedLike(), base::Number(1));

    // An unlike of another forum leaves it; of this one (by its id) clears it.
    base::NotificationCenter::defaultCenter().post(ZQCFrsModel::kLikeDeletedNotification,
                                                   std::make_shared<std::string>("9"));
    settle();
    EXPECT_EQ(cachedLike(), base::Number(1));
    base::NotificationCenter::defaultCenter().post(ZQCFrsModel::kLikeDeletedNotification,
                                                   std::make_shared<std::string>("81570"));
    settle();
    // An unlike stores 0 and doesn't drop the field, which would read back as an empty optional.
    EXPECT_EQ(cachedLike(), base::Number(0));
    // The switch is static, not part of the fixture, so leaving it on would hold up the queues in
    // later tests.
    base::DispatchQueue::setManualForTesting(false);
}

} // namespace
