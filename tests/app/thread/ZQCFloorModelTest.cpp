/*
 * Drives ZQCFloorModel through an installed test channel that records each message sent and lets a
 * test answer or fail it by hand. A test starts a first load, hands the channel JSON built by
 * floorAnswer(), then reads the model's page counters, flags and held replies. The helpers split
 * the work: replies() and intRange() build what comes in, heldIds() and idRange() give the held
 * and the expected ids. All models made in one test share the fixture's channel, so the sent list
 * and lastParam() cover them together. A request has to be sent before it can be answered or
 * failed.
 */
#include "app/thread/FloorTestChannel.h"

#include "app/thread/ZQCFloorModel.h"

#include "app/items/ZQCFloorListItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/core/MXPExtensionRelativeTime.h"
#include "mxp/ui/Resolutions.h"

#include "platform/ui/view/Screen.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Kept apart from 200, the default reply author, and from 300, the login of the fixture, so a test
// can tell the thread's author, a stranger and the present user apart. The floor's own author in
// floorAnswer() is written out as 100 and must stay equal to this for the floor owner checks to
// hold.
constexpr const char* kThreadAuthor = "100";

// One reply: by the thread's author when `author` is kThreadAuthor.
std::string replyJson(int id, const std::string& author = "200", const std::string& name = "乙") {
    // Ids are written as JSON strings, not numbers. Nothing is escaped here, so a quote or a
    // backslash in `author` or `name` would break the whole answer.
    std::string user = R"({"id": ")" + author + R"(", "name_show": ")" + name + R"("})";
    return R"({"id": ")" + std::to_string(id) + R"(", "author": )" + user +
           R"(, "time": "1700000000", "content": [{"type": "0", "text": "好"}]})";
}

// Keeps the order of `ids`, which the merge tests rely on. No ids give an empty string, which
// floorAnswer() turns into an empty reply array.
std::string replies(const std::vector<int>& ids) {
    std::string list;
    for (int id : ids)
        list += (list.empty() ? "" : ",") + replyJson(id);
    return list;
}

// The data of a floor answer: the page block, the replies, the floor, the
// thread's author.
std::string floorAnswer(const std::string& currentPage, int totalCount, int totalPage, const std::string& replyList,
                        const std::string& extra = "") {
    // The page object stays open at the end of this string, so that the current page can still be
    // added; its closing brace comes with the return value.
    std::string page = R"("page": {"page_size": "10", "total_count": ")" + std::to_string(totalCount) +
                       R"(", "total_page": ")" + std::to_string(totalPage) + R"(")";
    // An empty `currentPage` leaves the key out instead of sending an empty value. That is how the
    // tests make an answer without a page number.
    if (!currentPage.empty())
        page += R"(, "current_page": ")" + currentPage + R"(")";
    // `author_id` is 0 while the author object says 100, so the model has to take the floor's
    // author from the object. `extra` lands right after the forum object and must therefore begin
    // with a comma, as in `, "anti": {...}`.
    return "{" + page + R"(}, "subpost_list": [)" + replyList +
           R"(], "post": {"id": "70", "floor": "3", "time": "1700000000", "author_id": "0",)"
           R"( "author": {"id": "100", "name_show": "甲"}, "content": [{"type": "0", "text": "楼"}]},)"
           R"( "thread": {"id": "7", "author": {"id": ")" +
           kThreadAuthor + R"(", "name_show": "甲"}}, "forum": {"id": "81570", "name": "摄影"})" + extra + "}";
}

// Gives an empty vector both when the model has no list and when the list holds no replies; a test
// that must tell these apart checks itemlist() itself. A reply without an id appears as "?", so it
// shows up as a mismatch instead of being skipped.
std::vector<std::string> heldIds(const ZQCFloorModel& model) {
    std::vector<std::string> ids;
    if (!model.itemlist() || !model.itemlist()->subpostArray)
        return ids;
    for (const auto& value : *model.itemlist()->subpostArray)
        ids.push_back(value.objectAs<ZQCFloorItem>()->iFloorId.value_or("?"));
    return ids;
}

// Both ends are included: idRange(1, 3) gives "1", "2", "3". A `from` above `to` gives an empty
// vector.
std::vector<std::string> idRange(int from, int to) {
    std::vector<std::string> ids;
    for (int id = from; id <= to; ++id)
        ids.push_back(std::to_string(id));
    return ids;
}

// Same range as idRange(), ends included, but as numbers for replies().
std::vector<int> intRange(int from, int to) {
    std::vector<int> ids;
    for (int id = from; id <= to; ++id)
        ids.push_back(id);
    return ids;
}

// Gives each test a login, an installed channel and one ready model with a completion counter.
// Tests that loop over cases create a model per case instead, so that no counter or list carries
// over, and only the channel is shared between the cases.
class ZQCFloorModelTest : public ::testing::Test {
protected:
    ZQCFloorModelTest() {
        // Screen, resolution and window size are reached without any object of this fixture, so
        // values set by an earlier test would still be there. The expected widths based on 768 and
        // the 640 × 960 parameters depend on this reset.
        ui::Screen::resetForTesting();
        Resolutions::resetForTesting();
        resetZQCWindowSizeForTesting();
        model_->setShowToastOnError(false);
        // Counts only what the fixture's own model reports; models created inside a test need a
        // block of their own.
        model_->setCompletionBlock([this] { ++completions_; });
    }
    // The body runs before the members are destroyed, so the channel is uninstalled while channel_
    // still owns it.
    ~ZQCFloorModelTest() override {
        ZQCMessageChannel::install(nullptr);
        resetZQCWindowSizeForTesting();
    }

    // Missing parameters, a missing key and a value that is not a string all come back as
    // "(none)", so a test can expect the absence of a key with a plain comparison.
    std::string lastParam(const char* key) const {
        auto params = channel_->lastParams();
        const auto* value = params ? params->find(key) : nullptr;
        return value && value->string() ? *value->string() : std::string("(none)");
    }

    // The initializers run in the order of declaration, before the constructor's body. Keep the
    // channel above the model, so that it is already installed when the model is created.
    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
    zqtest::TestLogin login_{"300"};
    std::shared_ptr<zqtest::FloorTestChannel> channel_ = zqtest::FloorTestChannel::install();
    std::shared_ptr<ZQCFloorModel> model_ = ZQCFloorModel::create();
    int completions_ = 0;
};

TEST_F(ZQCFloorModelTest, EachLoadSendsItsParametersOnCommand302002) {
    struct Case {
        const char* name;
        std::function<void(ZQCFloorModel&)> load;
        const char* idKey;
        const char* id;
        const char* pn;
    };
    // A held second page of five, by post id, or by reply id alone.
    const std::vector<Case> kCases = {
        {"first load by post id", [](auto& m) { m.loadFloorDataPostId("7", "70", 1); }, "pid", "70", "1"},
        {"first load by reply id at a page", [](auto& m) { m.loadFloorDataSubPostId("7", "71", 3); }, "spid", "71",
         "3"},
        {"first load by reply id alone", [](auto& m) { m.loadFloorData("7", "71"); }, "spid", "71", "(none)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = ZQCFloorModel::create();
        c.load(*model);
        // The list of sent messages grows over the cases, so the request of this case is the last
        // one, not the first.
        ASSERT_FALSE(channel_->sent.empty());
        EXPECT_EQ(channel_->sent.back().cmd, 302002);
        EXPECT_EQ(lastParam("kz"), "7");
        EXPECT_EQ(lastParam(c.idKey), c.id);
        // The two ids exclude each other: a load by post id carries no reply id and the other way
        // round. The std::string makes this a comparison of text; two plain `const char*` would be
        // compared by address.
        EXPECT_EQ(lastParam(c.idKey == std::string("pid") ? "spid" : "pid"), "(none)");
        EXPECT_EQ(lastParam("pn"), c.pn);
        // The 768-point pad at scale 2 counts as the 640 × 960 phone class.
        EXPECT_EQ(lastParam("scr_w"), "640");
        EXPECT_EQ(lastParam("scr_h"), "960");
        EXPECT_EQ(model->address(), std::string("/c/f/pb/floor"));
        // Before any answer the flag already says there is more, while no list exists yet.
        EXPECT_TRUE(model->bHasMore());
        EXPECT_FALSE(model->itemlist());
        // This request is never answered, so it is taken out of the shared channel before the next
        // case sends its own.
        channel_->cancelMessages(model.get());
    }
}

TEST_F(ZQCFloorModelTest, PagingMovesItsCounterWhenSentAndAsksByPostIdElseByReplyId) {
    // Page 2 of 5 leaves a page on either side, so both directions can be asked for.
    model_->loadFloorDataSubPostId("7", "75", 2);
    channel_->answer(floorAnswer("2", 45, 5, replies(intRange(11, 20))));
    EXPECT_EQ(model_->prevPage(), 2);
    EXPECT_EQ(model_->nextPage(), 2);
    EXPECT_TRUE(model_->hasPrev());

    model_->loadNextPage();
    EXPECT_EQ(lastParam("spid"), "75") << "no post id held: the reply id";
    EXPECT_EQ(lastParam("pn"), "3");
    EXPECT_EQ(model_->nextPage(), 3);
    EXPECT_TRUE(model_->isLoadingMore());
    EXPECT_EQ(model_->requestType(), ZQCFloorModel::kNextPage);
    // With the next page still in flight, the previous page is neither sent nor counted: the
    // number of messages stays the same and prevPage() stays at 2.
    const size_t sent = channel_->sent.size();
    model_->loadPrevPage();
    EXPECT_EQ(channel_->sent.size(), sent) << "one request at a time: the step is not lost";
    EXPECT_EQ(model_->prevPage(), 2);
    channel_->answer(floorAnswer("3", 45, 5, replies(intRange(21, 30))));
    EXPECT_FALSE(model_->isLoadingMore());

    // From here on both ids are known and the post id wins, so the request switches from `spid` to
    // `pid`. The page asked for is 2 - 1 = 1.
    model_->setPostId(std::string("70"));
    model_->loadPrevPage();
    EXPECT_EQ(lastParam("pid"), "70");
    EXPECT_EQ(lastParam("spid"), "(none)");
    EXPECT_EQ(lastParam("pn"), "1");
    EXPECT_TRUE(model_->isLoadingPrev());
    channel_->answer(floorAnswer("1", 45, 5, replies(intRange(1, 10))));
    EXPECT_FALSE(model_->hasPrev());
    // Page 3 was appended to 11–20 and page 1 put in front, which leaves 1 to 30 without a gap.
    EXPECT_EQ(heldIds(*model_), idRange(1, 30));

    // Page 1 was answered last, so it is the one reloaded, even though nextPage() stands at 3. The
    // reload stays unanswered, which is why three completions are expected and not four.
    model_->reloadCurrentPage();
    EXPECT_EQ(lastParam("pn"), "1") << "the page of the latest answer";
    EXPECT_EQ(model_->requestType(), ZQCFloorModel::kCurrentPage);
    EXPECT_EQ(completions_, 3);
}

TEST_F(ZQCFloorModelTest, LaterAnswersMergeOnlyTheirReplies) {
    enum Op { Next, Prev, Reload };
    struct Case {
        // `held` is the list after both answers. `hasMoreFlag` is compared with bHasMore(), the
        // plain flag, and not with hasMore(), which also looks at pages and counts.
        const char* name;
        std::string first;
        Op op;
        std::string answer;
        std::vector<std::string> held;
        bool hasMoreFlag;
    };
    // The page size is 10 in each answer. The full reload brings 10 replies onto 8 held ones: 1 to
    // 8 are recognised as held, 9 and 10 are appended, and the flag stays on. The short reload
    // brings 9, fewer than a page, so the flag goes off. In the last case reply 3 is new but still
    // left out, because the answer names no page.
    const std::vector<Case> kCases = {
        {"a next page is appended", floorAnswer("1", 25, 3, replies(intRange(1, 10))), Next,
         floorAnswer("2", 25, 3, replies(intRange(11, 20))), idRange(1, 20), true},
        {"a previous page goes in front, in its order", floorAnswer("2", 5, 2, replies({4, 5})), Prev,
         floorAnswer("1", 5, 2, replies({1, 2, 3})), idRange(1, 5), true},
        {"an empty next page ends the paging", floorAnswer("1", 25, 3, replies(intRange(1, 10))), Next,
         floorAnswer("2", 25, 3, ""), idRange(1, 10), false},
        {"a full reload keeps paging and appends what is new at its end",
         floorAnswer("1", 8, 1, replies(intRange(1, 8))), Reload, floorAnswer("1", 10, 1, replies(intRange(1, 10))),
         idRange(1, 10), true},
        {"a short reload appends nothing held and ends paging", floorAnswer("1", 9, 1, replies(intRange(1, 9))), Reload,
         floorAnswer("1", 9, 1, replies(intRange(1, 9))), idRange(1, 9), false},
        {"a reload without a page number appends nothing",
         floorAnswer("1", 3, 1, replies({1, 2})),
         Reload,
         floorAnswer("", 3, 1, replies({1, 2, 3})),
         {"1", "2"},
         false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = ZQCFloorModel::create();
        model->loadFloorDataPostId("7", "70", 1);
        channel_->answer(c.first);
        // Taken before the second answer, so that the comparison below can show that a later
        // answer did not put its own floor in place.
        const auto floor = model->itemlist()->pbItem;
        switch (c.op) {
        case Next:
            model->loadNextPage();
            break;
        case Prev:
            model->loadPrevPage();
            break;
        case Reload:
            model->reloadCurrentPage();
            break;
        }
        channel_->answer(c.answer);
        EXPECT_EQ(heldIds(*model), c.held);
        EXPECT_EQ(model->bHasMore(), c.hasMoreFlag);
        EXPECT_EQ(model->itemlist()->pbItem, floor) << "the first answer's floor stays";
        EXPECT_FALSE(model->isLoadingMore());
        EXPECT_FALSE(model->isLoadingPrev());
    }
}

// hasMore() is true only if the flag, the page numbers and the reply count all agree. "Every reply
// held" stands on page 1 of 3, yet gives false since 2 of 2 replies are there; "the last page"
// holds 2 of 30 replies, yet gives false since page 2 of 2 has no successor.
TEST_F(ZQCFloorModelTest, HasMoreNeedsTheFlagAPageLeftAndRepliesMissing) {
    struct Case {
        const char* name;
        std::string answer;
        bool hasMore;
    };
    const std::vector<Case> kCases = {
        {"a floor without replies", floorAnswer("1", 0, 0, ""), false},
        {"the first answer is the last page", floorAnswer("2", 30, 2, replies({11, 12})), false},
        {"a page of several", floorAnswer("1", 30, 3, replies(intRange(1, 10))), true},
        {"every reply held", floorAnswer("1", 2, 3, replies({1, 2})), false},
        {"no page number counts as page 1", floorAnswer("", 30, 3, replies(intRange(1, 10))), true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = ZQCFloorModel::create();
        model->loadFloorDataPostId("7", "70", 1);
        channel_->answer(c.answer);
        EXPECT_EQ(model->hasMore(), c.hasMore);
        // After a first answer both paging counters start from the current page, which is at least
        // 1 even if the answer named none.
        EXPECT_GE(model->currentPage(), 1);
        EXPECT_EQ(model->prevPage(), model->currentPage());
        EXPECT_EQ(model->nextPage(), model->currentPage());
    }
}

TEST_F(ZQCFloorModelTest, RepliesAreLaidOutWithTheirAuthorsNameAndRoomForTheThreadAuthorsIcon) {
    struct Case {
        const char* name;
        std::string author;
        std::string shown;
        std::string text;
        bool byThreadAuthor;
        bool mine;
    };
    // The gap behind the name of the thread's author, where the icon goes. It is part of the text
    // itself, so it counts in the layout and comes before the colon.
    const std::string nine(9, ' ');
    // The gap depends on the author's id alone, so it stays when the name is empty. Without an id
    // even a known name is dropped: 丁 does not appear, and the text starts with the colon.
    const std::vector<Case> kCases = {
        {"another user", "200", "乙", "乙: 好", false, false},
        {"the thread's author", kThreadAuthor, "甲", "甲" + nine + ": 好", true, false},
        {"the present user", "300", "丙", "丙: 好", false, true},
        {"an author without a name keeps the icon room", kThreadAuthor, "", nine + ": 好", true, false},
        {"an author without an id gets no mention", "", "丁", ": 好", false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = ZQCFloorModel::create();
        model->loadFloorDataPostId("7", "70", 1);
        channel_->answer(floorAnswer("1", 1, 1, replyJson(1, c.author, c.shown)));
        auto reply = (*model->itemlist()->subpostArray)[0].objectAs<ZQCFloorItem>();
        ASSERT_TRUE(reply && reply->iRichTextVO);
        EXPECT_EQ(reply->iRichTextVO->attributedString.text(), c.text);
        EXPECT_EQ(reply->isFloorOwner, c.byThreadAuthor);
        EXPECT_EQ(reply->isCurrentUserAuthor, c.mine);
        // 70 points of the 768 point width are not available to the text.
        EXPECT_EQ(reply->iRichTextVO->richTextWidth, 768 - 70);
        EXPECT_FALSE(reply->iRichTextVO->isDisPic);
        // One line of 14-point text is 14 high on the fixed-metric engine.
        EXPECT_EQ(reply->cellHeight, reply->iRichTextVO->richTextHight + 12);
        EXPECT_GT(reply->iRichTextVO->richTextHight, 0);
        EXPECT_EQ(reply->iReplayTime, MXPExtension::convertDateIntervalToStringWith(base::Value("1700000000")));
    }
}

TEST_F(ZQCFloorModelTest, TheFirstAnswerPreparesTheFloorAsThePagesHead) {
    model_->loadFloorDataPostId("7", "70", 1);
    channel_->answer(floorAnswer("1", 1, 1, replyJson(1)));
    ASSERT_TRUE(model_->itemlist());
    const auto& answer = *model_->itemlist();
    ASSERT_TRUE(answer.pbItem);
    const auto& floor = *answer.pbItem;
    // The floor's own number gets the suffix 楼, while the head item further down keeps the bare
    // "3".
    EXPECT_EQ(floor.iFloorNum, "3楼");
    EXPECT_EQ(floor.iTime, MXPExtension::convertDateIntervalToStringWith(base::Value("1700000000")));
    EXPECT_EQ(floor.uIdAuthor, "100") << "an author id of 0 is taken from the author";
    EXPECT_TRUE(floor.isFloorOwner);
    EXPECT_FALSE(floor.currentUsrIsFloorOwner);
    EXPECT_FALSE(floor.isDisPlayFloor);
    // The content has been turned into rich text by now, and the raw array is no longer kept.
    EXPECT_FALSE(floor.contentArray);
    ASSERT_TRUE(floor.iRichTextVO);
    EXPECT_EQ(floor.iRichTextVO->attributedString.text(), "楼");
    EXPECT_EQ(floor.iRichTextVO->richTextWidth, 768 - 70);
    EXPECT_TRUE(floor.iRichTextVO->isDisPic);
    ASSERT_TRUE(floor.topViewItem);
    EXPECT_EQ(floor.topViewItem->nameShow, "甲");
    EXPECT_EQ(floor.topViewItem->iFloorNum, "3") << "the number as received";
    EXPECT_EQ(floor.topViewItem->time, floor.iTime);
    EXPECT_TRUE(floor.topViewItem->isFloorOwner);
    // The answer has no `anti` block here, so the built-in text is used; the second model below
    // receives one and shows its text instead.
    EXPECT_EQ(answer.forbidInfo, "本吧目前仅限吧务团队发贴");
    EXPECT_FALSE(model_->isFloorAuther());

    // isFloorAuther() follows the new login on the model that is already loaded. The floor's
    // currentUsrIsFloorOwner is checked on a fresh load made after the login.
    login_.logInAs(std::string(kThreadAuthor));
    EXPECT_TRUE(model_->isFloorAuther());
    auto mine = ZQCFloorModel::create();
    mine->loadFloorDataPostId("7", "70", 1);
    channel_->answer(floorAnswer("1", 1, 1, replyJson(1), R"(, "anti": {"forbid_info": "不行"})"));
    EXPECT_TRUE(mine->itemlist()->pbItem->currentUsrIsFloorOwner);
    EXPECT_EQ(mine->itemlist()->forbidInfo, "不行");
}

TEST_F(ZQCFloorModelTest, AFloorOnABubbleIsLaidOutInsideTheBubblesInsets) {
    model_->loadFloorDataPostId("7", "70", 1);
    // Insets top 4, bottom 4, left 11, right 13 (halved).
    std::string answer = floorAnswer("1", 0, 1, "");
    // The 9 characters replaced are exactly `"post": {`, so the bubble's fields become the first
    // ones in the object. If floorAnswer() changes its spacing there, find() returns npos and
    // replace() throws std::out_of_range.
    answer.replace(answer.find(R"("post": {)"), 9,
                   R"("post": {"bimg_url": "http://p.example.com/b.png", "ios_bimg_format": "8_8_22_26_60_10_12", )");
    channel_->answer(answer);
    EXPECT_EQ(model_->itemlist()->pbItem->iRichTextVO->richTextWidth, 768 - 70 - 11 - 13);
}

TEST_F(ZQCFloorModelTest, AFailedPageGivesItsStepBackSoTheRetryAsksForTheSamePage) {
    model_->loadFloorDataPostId("7", "70", 2);
    channel_->answer(floorAnswer("2", 45, 5, replies(intRange(11, 20))));

    // The counter goes from 2 to 3 on sending and back to 2 on failure. Without the step back, the
    // retry would ask for page 4 and replies 21–30 would be missing from the list.
    model_->loadNextPage();
    EXPECT_EQ(lastParam("pn"), "3");
    channel_->fail(110);
    EXPECT_EQ(model_->nextPage(), 2);
    EXPECT_FALSE(model_->isLoadingMore());
    ASSERT_TRUE(model_->error());
    model_->loadNextPage();
    EXPECT_EQ(lastParam("pn"), "3") << "the failed page again, none skipped";

    channel_->answer(floorAnswer("3", 45, 5, replies(intRange(21, 30))));
    model_->loadPrevPage();
    EXPECT_EQ(lastParam("pn"), "1");
    channel_->fail(110);
    EXPECT_EQ(model_->prevPage(), 2);
    EXPECT_FALSE(model_->isLoadingPrev());
    EXPECT_TRUE(model_->hasPrev());

    model_->loadPrevPage();
    model_->cancel();
    EXPECT_EQ(model_->prevPage(), 2) << "a cancelled step is given back too";
    EXPECT_FALSE(model_->isLoadingPrev());
    // Neither the failed requests nor the cancelled one touched the list: it holds the two pages
    // that were answered.
    EXPECT_EQ(heldIds(*model_), idRange(11, 30));
}

TEST_F(ZQCFloorModelTest, AFirstLoadReplacesAPageRequestInFlightWhoseAnswerIsNeverMerged) {
    // `page` starts the request that is to be dropped, `firstLoad` the one that replaces it;
    // `idKey` names the parameter that carries the id of the latter.
    struct Case {
        const char* name;
        std::function<void(ZQCFloorModel&)> page;
        std::function<void(ZQCFloorModel&)> firstLoad;
        const char* idKey;
    };
    const std::vector<Case> kCases = {
        {"next page, then a first load by post id", [](auto& m) { m.loadNextPage(); },
         [](auto& m) { m.loadFloorDataPostId("7", "70", 1); }, "pid"},
        {"previous page, then a first load by reply id at a page", [](auto& m) { m.loadPrevPage(); },
         [](auto& m) { m.loadFloorDataSubPostId("7", "71", 1); }, "spid"},
        {"next page, then a first load by reply id alone", [](auto& m) { m.loadNextPage(); },
         [](auto& m) { m.loadFloorData("7", "71"); }, "spid"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = ZQCFloorModel::create();
        model->setShowToastOnError(false);
        int completions = 0;
        model->setCompletionBlock([&completions] { ++completions; });
        model->loadFloorDataPostId("7", "70", 2);
        channel_->answer(floorAnswer("2", 45, 5, replies(intRange(11, 20))));
        c.page(*model);
        ASSERT_EQ(channel_->inFlight(), 1u);
        // Unlike a second paging request, which is held back while one is in flight, a first load
        // must go out at once, so exactly one more message is expected.
        const size_t sent = channel_->sent.size();

        c.firstLoad(*model);
        ASSERT_EQ(channel_->sent.size(), sent + 1) << "the first load is sent at once";
        EXPECT_EQ(lastParam(c.idKey), c.idKey == std::string("pid") ? "70" : "71");
        EXPECT_EQ(channel_->inFlight(), 1u) << "the page request is gone: its answer never comes";
        EXPECT_FALSE(model->itemlist()) << "the list is cleared";
        EXPECT_FALSE(model->isLoadingMore());
        EXPECT_FALSE(model->isLoadingPrev());

        channel_->answer(floorAnswer("1", 45, 5, replies(intRange(1, 10))));
        EXPECT_EQ(heldIds(*model), idRange(1, 10)) << "the first answer whole, nothing of the older page";
        EXPECT_EQ(model->prevPage(), 1);
        EXPECT_EQ(model->nextPage(), 1);
        // The two are the answer to page 2 and the answer to the replacing load. A third would
        // mean that the dropped request had still reported.
        EXPECT_EQ(completions, 2) << "the page still hears its model, and never the dropped request";
    }
}

} // namespace
