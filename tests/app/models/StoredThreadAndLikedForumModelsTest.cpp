/*
 * Drives the models for stored threads, liked forums, picture addresses and friend deletion
 * against a test server and checks both directions: the form fields sent and the lists built from
 * the answers. Answers arrive asynchronously, so a test runs the loop until a completion count or
 * the loading state changes before it looks at results. Gates hold an answer back to show what a
 * model does when it is asked again while busy. The cache tests wait for the write to finish, then
 * load with a second model that has nothing in memory.
 */
#include "app/models/UserModelFixture.h"

#include "app/items/ZQCPictureItem.h"
#include "app/models/ZQCDeleteFriendModel.h"
#include "app/models/ZQCFavoriateModel.h"
#include "app/models/ZQCPersonFavBarsModel.h"
#include "app/models/ZQCPictureModel.h"

#include "mxp/mvc/MXPExtensionJSON.h"
#include "peer/Gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class StoredThreadAndLikedForumModelsTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        // An override replaces the base version, so it has to be called by hand, and first, before
        // the login that builds on it.
        zqtest::UserModelFixture::SetUp();
        login();
    }

    // A stored-thread page of the given thread ids.
    static std::string markPage(const std::vector<int>& threads) {
        // Thread ids go out as JSON numbers, while the models hold them as strings. An empty
        // vector gives a valid page with an empty list.
        std::string json = R"({"error_code": "0", "store_thread": [)";
        for (size_t i = 0; i < threads.size(); ++i)
            json += std::string(i ? "," : "") + R"({"thread_id": )" + std::to_string(threads[i]) + R"(, "title": "t"})";
        return json + "]}";
    }

    // A liked-forums page of forums first..last, in a plain list.
    static std::string forumPage(int first, int last, const char* hasMore = "1") {
        // The has_more flag travels as a string, and a first above last gives an empty page.
        std::string json = R"({"error_code": "0", "has_more": ")" + std::string(hasMore) + R"(", "forum_list": [)";
        for (int id = first; id <= last; ++id)
            json += std::string(id > first ? "," : "") + R"({"id": )" + std::to_string(id) + R"(, "name": "f)" +
                    std::to_string(id) + R"("})";
        return json + "]}";
    }

    // Gives the ids in list order, read as forums or as stored threads. A null list counts as
    // empty.
    static std::vector<std::string> ids(const std::shared_ptr<base::Array>& list, bool forums) {
        std::vector<std::string> result;
        if (!list)
            return result;
        for (size_t i = 0; i < list->count(); ++i) {
            if (forums)
                result.push_back((*list)[i].objectAs<ZQCBarDataItem>()->barID.value_or("?"));
            else
                result.push_back((*list)[i].objectAs<ZQCMarkItem>()->threadID.value_or("?"));
        }
        return result;
    }

    template <class Model> static void countCompletions(Model& model, int& count) {
        model.setCompletionBlock([&count] { ++count; });
    }
};

using Ids = std::vector<std::string>;

TEST_F(StoredThreadAndLikedForumModelsTest, StoredThreadPagesReplaceFromZeroAndAppendAfter) {
    server_.route("/c/f/post/threadstore", [](const peer::Request& request) {
        // The answer depends on the offset alone: two threads at 0, one thread anywhere else. The
        // second page therefore appears only if the model really asks with a later offset.
        return peer::Response::json(request.formValue("offset") == "0" ? markPage({1, 2}) : markPage({3}));
    });
    auto model = ZQCFavoriateModel::create();
    int completions = 0;
    countCompletions(*model, completions);
    model->scanFavoriteOffset(0);
    EXPECT_FALSE(model->address()) << "no user id, nothing sent";

    model->iUserID = "1001";
    model->scanFavoriteOffset(0);
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    EXPECT_EQ(model->favoriateType, ZQCFavoriateModel::kList);
    EXPECT_EQ(ids(model->MarkListData, false), (Ids{"1", "2"}));
    // The offset is the number of threads held, 2 after the first page, and that number is what
    // the next page is asked with.
    EXPECT_EQ(model->currentOffset, 2);

    model->scanFavoriteNextPage();
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));
    EXPECT_EQ(ids(model->MarkListData, false), (Ids{"1", "2", "3"}));
    EXPECT_EQ(model->currentOffset, 3);
    auto requests = server_.requestsTo("/c/f/post/threadstore");
    ASSERT_EQ(requests.size(), 2u);
    expectForm(requests[1], {{"rn", "20"}, {"offset", "2"}, {"user_id", "1001"}});

    model->scanFavoriteOffset(0);
    ASSERT_TRUE(runUntil([&] { return completions == 3; }));
    // Starting again from offset 0 drops the three threads held and keeps just the new page,
    // instead of growing to five.
    EXPECT_EQ(ids(model->MarkListData, false), (Ids{"1", "2"}));

    waitForCache(*model, ZQCFavoriateModel::cacheKey("1001"));
    // The empty block makes this thread wait for the storage queue, so that the write is finished
    // before another model reads the cache.
    MXPStorageQueues::asyncQueue()->sync([] {});
    auto shown = ZQCFavoriateModel::create();
    int shownCompletions = 0;
    countCompletions(*shown, shownCompletions);
    shown->iUserID = "1001";
    shown->loadFromCache();
    // The count is checked without running the loop, so loading from the cache has to report
    // before it returns.
    EXPECT_EQ(shownCompletions, 1);
    EXPECT_EQ(ids(shown->MarkListData, false), (Ids{"1", "2"}));
    EXPECT_EQ(shown->currentOffset, 2);

    auto nobody = ZQCFavoriateModel::create();
    nobody->iUserID = "2002";
    int nobodyCompletions = 0;
    countCompletions(*nobody, nobodyCompletions);
    nobody->loadFromCache();
    // With nothing cached for the user, this model does not report at all. The liked-forums model
    // differs: it reports an empty list.
    EXPECT_EQ(nobodyCompletions, 0);
}

TEST_F(StoredThreadAndLikedForumModelsTest, StoreAskedDuringAListWaitsForItsEnd) {
    auto gate = server_.stallUntilReleased("/c/f/post/threadstore", peer::Response::json(markPage({1})));
    replyJson("/c/c/post/addstore", R"({"error_code": "0", "error": {"errno": "0", "errmsg": "ok"}})");
    auto model = ZQCFavoriateModel::create();
    std::vector<int32_t> answered;
    // Notes which kind of request each completion belongs to, because the type changes when the
    // waiting one starts.
    model->setCompletionBlock([&] { answered.push_back(model->favoriateType); });
    model->iUserID = "1001";
    model->scanFavoriteOffset(0);
    // Waits until the server holds the list request, so the calls below certainly meet a busy
    // model.
    ASSERT_TRUE(runUntil([&] { return gate->heldCount() == 1; }));

    model->addFavoriateThemeID(std::string("9"), std::string("10"), std::string("1"));
    // Asked while the list is running and an addition is already waiting. It is not sent, neither
    // now nor after the list ends.
    model->deleteFavoriate(std::string("1"));
    // The running list keeps its bookkeeping.
    EXPECT_EQ(model->favoriateType, ZQCFavoriateModel::kList);
    EXPECT_EQ(model->address(), "/c/f/post/threadstore");

    gate->release();
    ASSERT_TRUE(runUntil([&] { return answered.size() == 2; }));
    // The list finishes and reports first. Then the waiting addition goes out and reports under
    // its own type.
    EXPECT_EQ(answered, (std::vector<int32_t>{ZQCFavoriateModel::kList, ZQCFavoriateModel::kStore}));
    EXPECT_EQ(ids(model->MarkListData, false), (Ids{"1"}));
    EXPECT_EQ(model->errorNum, "0");
    EXPECT_EQ(model->errorMsg, "ok");
    EXPECT_TRUE(server_.requestsTo("/c/c/post/rmstore").empty());

    auto store = requestTo("/c/c/post/addstore");
    // Comparing parsed values keeps the check free of spacing and key order. The line break that
    // the field must contain is checked separately below.
    auto sent = MXPExtension::JSONValue(store.formValue("data").value_or(""));
    EXPECT_EQ(sent, MXPExtension::JSONValue(R"([{"tid": "9", "pid": "10", "status": "1"}])"));
    EXPECT_NE(store.formValue("data").value_or("").find('\n'), std::string::npos) << "pretty-printed";

    // Missing parts send nothing.
    model->addFavoriateThemeID(std::string("9"), std::string(""), std::string("1"));
    model->addFavoriateThemeID(std::nullopt, std::string("10"), std::string("1"));
    EXPECT_EQ(server_.requestsTo("/c/c/post/addstore").size(), 1u);
}

TEST_F(StoredThreadAndLikedForumModelsTest, LikedForumRequestNamesTheUser) {
    struct Case {
        const char* name;
        std::optional<std::string> user;
        std::vector<std::pair<std::string, std::string>> form;
        std::vector<std::string> absent;
    };
    // For the user's own forums just uid goes out. For someone else, uid stays the logged-in user
    // and the other id goes into friend_uid together with is_guest. Without a user none of the
    // three is sent.
    const Case kCases[] = {
        {"own forums", std::string(kOwnID), {{"uid", kOwnID}}, {"friend_uid", "is_guest"}},
        {"another user's", std::string("2002"), {{"uid", kOwnID}, {"friend_uid", "2002"}, {"is_guest", "1"}}, {}},
        {"no user", std::nullopt, {}, {"uid", "friend_uid", "is_guest"}},
    };
    replyJson("/c/f/forum/like", forumPage(1, 1));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears the requests of the case before, so that requestTo finds the one this case sends.
        server_.clearRecords();
        auto model = ZQCPersonFavBarsModel::create();
        model->loadLikeList(c.user, 2);
        auto request = requestTo("/c/f/forum/like");
        expectForm(request, c.form);
        expectForm(request, {{"page_no", "2"}, {"page_size", "50"}});
        for (const auto& key : c.absent)
            EXPECT_FALSE(request.formValue(key)) << key;
        // Lets the request finish before the model goes out of scope and the next case clears the
        // records.
        ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
    }
}

TEST_F(StoredThreadAndLikedForumModelsTest, LikedForumPagesSkipRepeatsAndPageOnFromTheLastPage) {
    // The two pages use the two shapes the model must read: page 1 splits the forums into groups,
    // page 2 is a plain list.
    server_.route("/c/f/forum/like", [](const peer::Request& request) {
        const auto page = request.formValue("page_no").value_or("");
        if (page == "1")
            return peer::Response::json(R"({"error_code": "0", "has_more": "1",
                "forum_list": {"gconforum": [{"id": 1, "name": "o"}], "non-gconforum": [{"id": 2, "name": "p"}]},
                "common_forum_list": [{"id": 1, "name": "o"}]})");
        // The list moved: page 2 starts with a forum of page 1.
        return peer::Response::json(R"({"error_code": "0", "has_more": "0",
            "forum_list": [{"id": 2, "name": "p"}, {"id": 3, "name": "q"}],
            "common_forum_list": [{"id": 3, "name": "q"}]})");
    });
    auto model = ZQCPersonFavBarsModel::create();
    int completions = 0;
    countCompletions(*model, completions);
    model->loadLikeList(std::string(kOwnID), 1);
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    model->loadNextPage(std::string(kOwnID));
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));

    const auto& lists = *model->barListItems;
    // Forum 2 comes on both pages but is kept once: 1 and 2 from the first page, then only 3 from
    // the second.
    EXPECT_EQ(ids(lists.barList, true), (Ids{"1", "2", "3"}));
    // Forum 1 came in the gconforum group, and that group is what makes it official. Forum 2, from
    // the other group, and forum 3, from a plain list, are not.
    EXPECT_TRUE((*lists.barList)[0].objectAs<ZQCBarDataItem>()->isOfficialForum);
    EXPECT_FALSE((*lists.barList)[1].objectAs<ZQCBarDataItem>()->isOfficialForum);
    EXPECT_FALSE((*lists.barList)[2].objectAs<ZQCBarDataItem>()->isOfficialForum);
    // The common forums stay those of page 1. Forum 3, which page 2 also names as common, is not
    // added to them.
    EXPECT_EQ(ids(lists.commonBarList, true), (Ids{"1"}));
    // The dictionary maps a forum's id to its name, so membership can be looked up without walking
    // the list.
    EXPECT_EQ(lists.barIDDict->get("3"), base::Value("q"));
    EXPECT_EQ(lists.hasMore, "0");

    // Three forums held, two pages loaded: the next page is the third, not
    // the first again.
    model->loadNextPage(std::string(kOwnID));
    ASSERT_TRUE(runUntil([&] { return completions == 3; }));
    auto requests = server_.requestsTo("/c/f/forum/like");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].formValue("page_no"), "3");
}

TEST_F(StoredThreadAndLikedForumModelsTest, CachedForumsAreReplacedNotAppended) {
    replyJson("/c/f/forum/like", forumPage(1, 3));
    auto model = ZQCPersonFavBarsModel::create();
    int completions = 0;
    countCompletions(*model, completions);
    model->loadLikeList(std::string(kOwnID), 1);
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    waitForCache(*model, ZQCPersonFavBarsModel::cacheKey(kOwnID));
    // As with the stored threads, the write must be finished before a second model reads it.
    MXPStorageQueues::asyncQueue()->sync([] {});

    auto shown = ZQCPersonFavBarsModel::create();
    int shownCompletions = 0;
    countCompletions(*shown, shownCompletions);
    shown->loadFromCache(std::string(kOwnID));
    // Loaded twice on purpose: appending would give six entries, or at least a mixed list, where
    // three are expected. Each load reports once.
    shown->loadFromCache(std::string(kOwnID));
    EXPECT_EQ(shownCompletions, 2);
    EXPECT_TRUE(shown->isLoadFromCache());
    EXPECT_EQ(ids(shown->barListItems->barList, true), (Ids{"1", "2", "3"}));
    EXPECT_EQ(shown->barListItems->hasMore, "1");

    replyJson("/c/f/forum/like", forumPage(7, 8, "0"));
    shown->loadNextPage(std::string(kOwnID));
    ASSERT_TRUE(runUntil([&] { return shownCompletions == 3; }));
    // A cached list does not count as a loaded page, so the next page is the first one from the
    // server.
    EXPECT_EQ(server_.requestsTo("/c/f/forum/like").back().formValue("page_no"), "1");
    EXPECT_FALSE(shown->isLoadFromCache());
    // The first server page takes the place of the cached forums 1 to 3 and is not added behind
    // them. The cache flag is cleared with it.
    EXPECT_EQ(ids(shown->barListItems->barList, true), (Ids{"7", "8"}));

    // Nothing cached for another user: an empty list, still reported.
    shown->loadFromCache(std::string("3003"));
    EXPECT_EQ(shownCompletions, 4);
    EXPECT_TRUE(shown->barListItems->barList->empty());
}

TEST_F(StoredThreadAndLikedForumModelsTest, UnlikeSendsTheTokenAndWaitsForNoList) {
    auto gate = server_.stallUntilReleased("/c/f/forum/like", peer::Response::json(forumPage(1, 1)));
    replyJson("/c/c/forum/unfavolike");
    auto model = ZQCPersonFavBarsModel::create();
    model->loadLikeList(std::string(kOwnID), 1);
    ASSERT_TRUE(runUntil([&] { return gate->heldCount() == 1; }));
    // Both this call and the one below meet a running list. Neither may change the type or the
    // user, since the answer still on its way is read with them.
    model->deleteMyLikeForumWithBId(std::string("81570"), std::string("f"), std::string("1"), std::string(kToken));
    model->loadLikeList(std::string("2002"), 5);
    EXPECT_EQ(model->addressEnum, ZQCPersonFavBarsModel::kList);
    EXPECT_EQ(model->userID, kOwnID);
    gate->release();
    ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
    // An unlike asked for during a list is dropped, not kept for later as a store is. The caller
    // has to ask again once loading has ended.
    EXPECT_TRUE(server_.requestsTo("/c/c/forum/unfavolike").empty());

    // Without the forum's name nothing is sent, and the type stays that of the last list.
    model->deleteMyLikeForumWithBId(std::string("81570"), std::nullopt, std::string("1"), std::string(kToken));
    EXPECT_EQ(model->addressEnum, ZQCPersonFavBarsModel::kList);
    model->deleteMyLikeForumWithBId(std::string("81570"), std::string("f"), std::string("1"), std::string(kToken));
    EXPECT_EQ(model->addressEnum, ZQCPersonFavBarsModel::kUnlike);
    // The token goes out under the field name zqs, next to the forum's id and name.
    expectForm(requestTo("/c/c/forum/unfavolike"),
               {{"fid", "81570"}, {"kw", "f"}, {"zqs", kToken}, {"favo_type", "1"}});
    ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
}

TEST_F(StoredThreadAndLikedForumModelsTest, PictureAddressesTravelJoinedAndComeBackAsPictures) {
    replyJson("/c/c/img/transferUrl2Pid",
              R"({"error_code": "0", "pics": [{"url": "http://p.example/a", "pid": "11"},
                                              {"url": "http://p.example/b", "pid": "12"}]})");
    auto model = ZQCPictureModel::create();
    int completions = 0;
    countCompletions(*model, completions);
    // Three calls that must send nothing: an empty list, a bare text where a list is expected, and
    // a list without the forum's name. The address stays unset after them.
    model->transferPicturesToPid(base::Value(base::Array::create()), std::string("f"));
    model->transferPicturesToPid(base::Value("http://p.example/a"), std::string("f"));
    model->transferPicturesToPid(base::Value(base::Array::create({base::Value("http://p.example/a")})), std::nullopt);
    EXPECT_FALSE(model->address());

    model->transferPicturesToPid(
        base::Value(base::Array::create({base::Value("http://p.example/a"), base::Value("http://p.example/b")})),
        std::string("vezod"));
    // Both addresses share a single field, joined by an ampersand. The server reads them back
    // whole, so the ampersand has to be escaped in the form body, where it would otherwise start a
    // new field.
    expectForm(requestTo("/c/c/img/transferUrl2Pid"),
               {{"urls[]", "http://p.example/a&http://p.example/b"}, {"kw", "vezod"}});
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    ASSERT_TRUE(model->pictures);
    ASSERT_EQ(model->pictures->count(), 2u);
    // Pictures keep the order of the answer, so the second one carries the pid of the second
    // address.
    EXPECT_EQ((*model->pictures)[1].objectAs<ZQCPictureItem>()->pid, "12");

    server_.clearRecords();
    model->transferPicturesToPid(base::Value(base::Array::create({base::Value("http://p.example/c")})),
                                 std::string("f"));
    // A single address goes out as it is, with no separator after it.
    expectForm(requestTo("/c/c/img/transferUrl2Pid"), {{"urls[]", "http://p.example/c"}});
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));
}

TEST_F(StoredThreadAndLikedForumModelsTest, DeletingAFriendGoesAsItsCommand) {
    auto model = ZQCDeleteFriendModel::create();
    // An empty id sends nothing, which the unset address shows.
    model->deleteFriendWithId("");
    EXPECT_FALSE(model->address());
    model->deleteFriendWithId("2002");
    EXPECT_EQ(model->address(), "/c/r/friend/deleteFriend");
    EXPECT_EQ(model->requestCMD(), ZQCDeleteFriendModel::kDeleteFriendCommand);
    // The model names a long connection first with HTTP as the other way, so it carries a command
    // number as well as an address. The parameters are the same for both.
    EXPECT_EQ(model->messageRequestType(), ZQCBaseModel::kLongThenHttp);
    expectParams(model->params(), MXPExtension::JSONValue(R"({"friend_id": "2002"})"));
    // No answer is set up here, so the request is cancelled instead of being left running when the
    // test ends.
    model->cancel();
}

} // namespace
