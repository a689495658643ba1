/*
 * Drives the group member list model through paging, changes of order, failures, removals and
 * cancelling, with its requests recorded instead of sent. A test calls a request method, then uses
 * answer or fail with the index of the recorded request, which builds the reply and passes it to
 * handleMessage. The reply carries the input of the request it belongs to, so replies can be given
 * late or out of order. What the model did is then read from its list, its next offset and the
 * delegate's log.
 */
#include "app/imtransport/ZQCIMGroupUserListModel.h"

#include "app/wire/WireTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace imgroupuserlisttest {

// The shared model's logic with its sends recorded instead of queued.
class RecordingUserListModel : public ZQCIMGroupUserListModel {
public:
    static std::shared_ptr<RecordingUserListModel> create() {
        return std::shared_ptr<RecordingUserListModel>(new RecordingUserListModel());
    }
    struct Sent {
        int32_t command;
        int64_t modelID;
        std::shared_ptr<base::Dictionary> input;
        // Reads an input value as text; a missing key gives (none), so a wrong or absent key shows
        // up in a failed comparison.
        std::string text(const char* key) const { return input->lookup(key).stringOr("(none)"); }
    };
    std::vector<Sent> sent;
    bool accepts = true;

protected:
    // The request is recorded even when accepts is false, so sent counts the attempts that passed
    // the model's own guards and not the ones that were taken.
    bool send(int32_t command, int64_t modelID, const std::shared_ptr<base::Dictionary>& input) override {
        sent.push_back({command, modelID, input});
        return accepts;
    }
};

class RecordingDelegate : public ZQCIMGroupUserListModelDelegate {
public:
    void handleRefreshSuccess(int32_t command) override { heard.push_back("refresh " + std::to_string(command)); }
    void handleLoadMoreSuccess(int32_t command) override { heard.push_back("more " + std::to_string(command)); }
    void handleFailed(const std::optional<std::string>& text, int32_t command) override {
        heard.push_back("failed " + std::to_string(command) + " " + text.value_or("(none)"));
    }
    std::vector<std::string> heard;
};

// A member page of `count` members from `first`, of a group of `total`.
std::string page(int first, int count, int total) {
    std::string text = "data { memberNum: " + std::to_string(total);
    for (int i = first; i < first + count; ++i)
        text += " userList { userId: " + std::to_string(50000 + i) + " }";
    return text + " }";
}

class ZQCIMGroupUserListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page answers are parsed from text into wire items, so the command transforms are
        // registered before a test builds one.
        ZQCIDLTransformFactory::registerCommandTransforms();
        model_->delegate = delegate_;
        model_->currentReqData->groupId = "810001";
    }

    // The answer to the sent request `index`, read from its text form.
    void answer(size_t index, const std::string& text) {
        const auto& request = model_->sent.at(index);
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = request.command;
        message->reqParm = base::Value(request.input);
        // Only a page answer has a result item. For a removal the text is ignored and the message
        // goes in without an item or an error, which the model takes as success.
        if (request.command == ZQCIMGroupUserListModel::kPageCommand) {
            auto result =
                wiretest::replyFromText(request.command, "protobuf.QueryGroupUserList.QueryGroupUserListResIdl", text);
            // A failed assertion here leaves only this helper, so the model is not given the
            // message and the calling test goes on.
            ASSERT_TRUE(result);
            message->rspItem = result->lookup("data").objectAs<ZQCIMBaseMessageItem>();
        }
        model_->handleMessage(message);
    }
    void fail(size_t index, int64_t code, const char* usermsg) {
        const auto& request = model_->sent.at(index);
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = request.command;
        message->reqParm = base::Value(request.input);
        auto info = base::Dictionary::create();
        if (usermsg)
            info->set("usermsg", usermsg);
        message->error = base::Error("com.example.im", code, info);
        model_->handleMessage(message);
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> ids;
        // The list is null until a page has brought members, and that reads as no ids. Each listed
        // member is expected to have an id, since it is dereferenced unchecked.
        if (model_->currentData())
            for (const auto& member : *model_->currentData())
                ids.push_back(*member->userId);
        return ids;
    }

    std::shared_ptr<RecordingUserListModel> model_ = RecordingUserListModel::create();
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

// The first page asks for 100 and later ones for 50. The offset moves by the size asked for, 0 to
// 100 to 150 to 200, while the end is judged by the members listed, 100 + 50 + 10 = 160, against
// the reported count.
TEST_F(ZQCIMGroupUserListModelTest, PagesOf100Then50AdvanceByWhatWasAskedAndEndAtTheCount) {
    ASSERT_TRUE(model_->requestFirst(2));
    EXPECT_FALSE(model_->isReachedEnd());
    answer(0, page(0, 100, 160));
    ASSERT_TRUE(model_->requestLoadMore());
    answer(1, page(100, 50, 160));
    ASSERT_TRUE(model_->requestLoadMore());
    answer(2, page(150, 10, 160));

    struct Asked {
        const char* offset;
        const char* rn;
    };
    const Asked kAsked[] = {{"0", "100"}, {"100", "50"}, {"150", "50"}};
    ASSERT_EQ(model_->sent.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model_->sent[i].command, 103005);
        EXPECT_EQ(model_->sent[i].modelID, 1008);
        EXPECT_EQ(model_->sent[i].text("groupId"), "810001");
        EXPECT_EQ(model_->sent[i].text("orderType"), "2");
        EXPECT_EQ(model_->sent[i].text("offset"), kAsked[i].offset);
        EXPECT_EQ(model_->sent[i].text("rn"), kAsked[i].rn);
    }
    EXPECT_EQ(listed().size(), 160u);
    EXPECT_EQ(model_->totalCount(), 160);
    EXPECT_TRUE(model_->isReachedEnd());
    // 10 came, 50 were asked for.
    EXPECT_EQ(model_->currentReqData->offset, "200");
    EXPECT_EQ(delegate_->heard, (std::vector<std::string>{"refresh 103005", "more 103005", "more 103005"}));
}

TEST_F(ZQCIMGroupUserListModelTest, AnAnswerToASupersededRequestIsDropped) {
    ASSERT_TRUE(model_->requestFirst(0));
    // A first page in another order is allowed while one is still loading and takes its place;
    // asking again in the same order would be refused.
    ASSERT_TRUE(model_->requestFirst(1));
    // The answer in the old order comes first: it neither lists nor ends the
    // wait for the new one.
    answer(0, page(0, 100, 160));
    EXPECT_FALSE(model_->currentData());
    EXPECT_TRUE(model_->isLoading());
    EXPECT_EQ(model_->currentReqData->offset, "0");
    EXPECT_TRUE(delegate_->heard.empty());
    // The ids start at 50500 here, so members from the dropped answer could not be mistaken for
    // these.
    answer(1, page(500, 3, 3));
    EXPECT_EQ(listed(), (std::vector<std::string>{"50500", "50501", "50502"}));
    EXPECT_FALSE(model_->isLoading());
    EXPECT_EQ(delegate_->heard, (std::vector<std::string>{"refresh 103005"}));
    // A late answer to a page already answered changes nothing either.
    answer(0, page(0, 100, 160));
    EXPECT_EQ(listed().size(), 3u);
}

// With nothing listed yet, loading more falls back to a first page: offset 0 and size 100,
// reported as a refresh. Had it asked for only 50, the offset would have to follow that smaller
// size or members 50 to 99 would be skipped.
TEST_F(ZQCIMGroupUserListModelTest, TheReloadAfterAFailedFirstPageAsksTheFirstPagesSizeSoTheListCompletes) {
    ASSERT_TRUE(model_->requestFirst(0));
    fail(0, 300001, "服务繁忙");
    ASSERT_TRUE(model_->requestLoadMore());
    EXPECT_EQ(model_->sent[1].text("offset"), "0");
    EXPECT_EQ(model_->sent[1].text("rn"), "100");
    answer(1, page(0, 100, 150));
    ASSERT_TRUE(model_->requestLoadMore());
    EXPECT_EQ(model_->sent[2].text("offset"), "100");
    EXPECT_EQ(model_->sent[2].text("rn"), "50");
    answer(2, page(100, 50, 150));
    EXPECT_EQ(listed().size(), 150u);
    EXPECT_TRUE(model_->isReachedEnd());
    EXPECT_EQ(delegate_->heard, (std::vector<std::string>{"failed 103005 服务繁忙", "refresh 103005", "more 103005"}));
}

TEST_F(ZQCIMGroupUserListModelTest, MembersWithoutAnIdAndRepeatsOfEarlierPagesAreNotListed) {
    ASSERT_TRUE(model_->requestFirst(0));
    // Of the four entries, the one without an id and the one with id 0 are left out, so 1 and 2
    // are listed.
    answer(0, R"(data { memberNum: 5 userList { userId: 1 } userList { userName: "无号" } userList { userId: 0 }
                        userList { userId: 2 } })");
    ASSERT_TRUE(model_->requestLoadMore());
    // Only 3 is new, and the repeats keep their earlier places. Three members against a count of 5
    // means the end is not reached.
    answer(1, R"(data { memberNum: 5 userList { userId: 2 } userList { userId: 3 } userList { userId: 1 } })");
    EXPECT_EQ(listed(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(model_->isReachedEnd());
}

TEST_F(ZQCIMGroupUserListModelTest, AnEmptyFirstPageStillAdvancesAndEndsAtACountOfZero) {
    ASSERT_TRUE(model_->requestFirst(0));
    answer(0, "data { memberNum: 0 }");
    // No member came, so the list stays null rather than becoming an empty one; callers must check
    // it before use. The count of 0 is stored all the same.
    EXPECT_FALSE(model_->currentData());
    EXPECT_EQ(model_->totalCount(), 0);
    EXPECT_EQ(model_->currentReqData->offset, "100");
    EXPECT_EQ(delegate_->heard, (std::vector<std::string>{"refresh 103005"}));
}

TEST_F(ZQCIMGroupUserListModelTest, GuardsRefuseWithoutSendingOrTelling) {
    EXPECT_FALSE(model_->requestFirst(ZQCIMGroupUserListModel::kNoList));
    ASSERT_TRUE(model_->requestFirst(1));
    // The same order is already loading, so this is a repeat. The next two calls are refused
    // because a page is awaited and because nobody is marked.
    EXPECT_FALSE(model_->requestFirst(1));
    EXPECT_FALSE(model_->requestLoadMore());
    EXPECT_FALSE(model_->requestDelUser());
    EXPECT_EQ(model_->sent.size(), 1u);
    EXPECT_TRUE(delegate_->heard.empty());
    // A refused send is told at once.
    model_->accepts = false;
    // Order 0 differs from the order being loaded, so the guard lets it through and the refusal
    // comes from send. The failure is told during the call and the loading state is undone.
    EXPECT_FALSE(model_->requestFirst(0));
    EXPECT_FALSE(model_->isLoading());
    EXPECT_EQ(delegate_->heard, (std::vector<std::string>{"failed 103005 (none)"}));
}

TEST_F(ZQCIMGroupUserListModelTest, ARemovalTakesTheMarkedMembersOutAndARefusalClearsTheMarks) {
    ASSERT_TRUE(model_->requestFirst(0));
    answer(0, page(0, 5, 5));
    model_->addDelUser("50001");
    model_->addDelUser("50003");
    // An empty id and a missing one are ignored, so the two real marks are what counts.
    model_->addDelUser("");
    model_->addDelUser(std::nullopt);
    EXPECT_EQ(model_->getDelUserCount(), 2u);

    // The manager marked two; the server refuses.
    ASSERT_TRUE(model_->requestDelUser());
    EXPECT_EQ(model_->sent[1].command, 103112);
    EXPECT_EQ(model_->sent[1].modelID, 0);
    EXPECT_EQ(model_->sent[1].text("userIds"), "50001,50003");
    EXPECT_EQ(model_->sent[1].text("groupId"), "810001");
    // A failed removal clears the marks but leaves the list as it was, so a retry has to mark the
    // members again.
    fail(1, 2230006, "不能移除群主或管理员");
    EXPECT_EQ(model_->getDelUserCount(), 0u);
    EXPECT_EQ(listed().size(), 5u);

    // What is marked since goes out alone, and leaves the list.
    model_->addDelUser("50002");
    // This id is not in the list. It is sent like the others, and when the answer comes there is
    // simply nothing to take out for it.
    model_->addDelUser("99999");
    ASSERT_TRUE(model_->requestDelUser());
    EXPECT_EQ(model_->sent[2].text("userIds"), "50002,99999");
    answer(2, "");
    EXPECT_EQ(listed(), (std::vector<std::string>{"50000", "50001", "50003", "50004"}));
    // The screen clears the marks; the count stays.
    EXPECT_EQ(model_->getDelUserCount(), 2u);
    // Four members are listed now while the count still reads 5, as it changes with a page answer
    // and not with a removal.
    EXPECT_EQ(model_->totalCount(), 5);
    EXPECT_EQ(delegate_->heard,
              (std::vector<std::string>{"refresh 103005", "failed 103112 不能移除群主或管理员", "refresh 103112"}));

    // A removal the centre does not take is told at once and leaves no marks.
    model_->accepts = false;
    // The two marks left over from the removal that succeeded are what gets past the empty check,
    // so the failure here comes from send.
    EXPECT_FALSE(model_->requestDelUser());
    EXPECT_EQ(model_->getDelUserCount(), 0u);
    EXPECT_EQ(delegate_->heard.back(), "failed 103112 (none)");
}

TEST_F(ZQCIMGroupUserListModelTest, CancellingReleasesTheListButKeepsTheMarks) {
    ASSERT_TRUE(model_->requestFirst(0));
    answer(0, page(0, 3, 3));
    model_->addDelUser("50001");
    // Cancelling puts the order back to kNoList and the count to -1, which tells an unknown count
    // from a group of zero, and lets the delegate go. A screen that returns must set its delegate
    // again.
    model_->cancelAllMessage();
    EXPECT_EQ(model_->currentSortType, ZQCIMGroupUserListModel::kNoList);
    EXPECT_FALSE(model_->currentData());
    EXPECT_EQ(model_->totalCount(), -1);
    EXPECT_FALSE(model_->delegate.lock());
    EXPECT_TRUE(model_->getDelUser("50001"));
    EXPECT_EQ(model_->stringWithDelUsers(), "50001");
    model_->delDelUser("50001");
    // Without marks the joined string is absent and not empty.
    EXPECT_FALSE(model_->stringWithDelUsers());
}

} // namespace imgroupuserlisttest
