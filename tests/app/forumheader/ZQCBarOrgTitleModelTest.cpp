/*
 * Covers how the forum levels are fetched, kept and cut down to list rows. The model tests talk to
 * a scripted server, once by command and once by plain post, and show that a kept list is replaced
 * only by an answer that brings levels. The data source test needs no server: it takes a
 * hand-built list item, filters it in place and checks when its rows stay and when they go.
 */
#include "app/forumheader/ForumHeaderPeerFixture.h"

#include "app/forumheader/ZQCBarOrgTitleDataSource.h"
#include "app/forumheader/ZQCBarOrgTitleModel.h"

#include "app/items/ZQCBarOrgTitleListItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kLevelPath = "/c/f/forum/getLevelInfo";

// Needs a non-null array holding only title items, as neither is checked here. An entry without a
// level reads as "?".
std::vector<std::string> levelNumbers(const std::shared_ptr<base::Array>& levels) {
    std::vector<std::string> numbers;
    for (const auto& value : *levels)
        numbers.push_back(value.objectAs<ZQCBarOrgTitleItem>()->level.value_or("?"));
    return numbers;
}

class ZQCBarOrgTitleModelTest : public zqtest::ForumHeaderPeerFixture {
protected:
    std::shared_ptr<ZQCBarOrgTitleModel> makeModel() {
        auto model = ZQCBarOrgTitleModel::create();
        model->setBarID("81570");
        model->setCompletionBlock([this] { ++completions_; });
        return model;
    }
    // Takes the total number of completions since the test began, not one more, which is why the
    // calls below count 1, 2, 3.
    bool waitForCompletion(int count) {
        return runUntil([&] { return completions_ >= count; });
    }
    int completions_ = 0;
};

TEST_F(ZQCBarOrgTitleModelTest, AnAnswerIsKeptOnlyWithLevels) {
    auto model = makeModel();
    model->getBarOrgManagerData();
    ASSERT_TRUE(waitForCompletion(1));
    auto kept = model->barOrgTitleListItem();
    ASSERT_TRUE(kept);
    EXPECT_EQ(levelNumbers(kept->levelInfo), (std::vector<std::string>{"1", "2", "3"}));
    auto decoded = peer::ProtobufCommands::decode(server_.requests().back());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->cmd, 301005);

    // This answer succeeds but has no level list, so the request counts as successful while the
    // model goes on holding the same item as before.
    scriptReply(kLevelPath, 301005, R"({"error": {"errorno": 0}, "data": {"is_like": 0, "user_level": 9}})");
    model->getBarOrgManagerData();
    ASSERT_TRUE(waitForCompletion(2));
    EXPECT_TRUE(model->isNetworkRequestSuccessful());
    EXPECT_EQ(model->barOrgTitleListItem(), kept);

    server_.script(kLevelPath, 301005, peer::ScriptedReply::reply(peer::ProtobufCommands::errorReply(301005, 4, "忙")));
    model->getBarOrgManagerData();
    ASSERT_TRUE(waitForCompletion(3));
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->barOrgTitleListItem(), kept);
}

TEST_F(ZQCBarOrgTitleModelTest, TheShortConnectionIsAPlainPostWithoutCommand) {
    std::string target;
    // The route matches by prefix, so a target with something appended would be served as well.
    // Comparing the recorded target with the bare path afterwards shows that nothing was added to
    // it. The reply is flat, and the "id" of a level entry becomes its level.
    server_.routePrefix(kLevelPath, [&](const peer::Request& request) {
        target = request.target;
        return peer::Response::json(
            R"({"error_code": "0", "level_info": [{"id": "4", "name": "常客", "score": "40"}], "is_like": "1"})");
    });
    auto model = makeModel();
    model->getBarOrgManagerDataShortConnection();
    ASSERT_TRUE(waitForCompletion(1));
    EXPECT_EQ(target, kLevelPath);
    ASSERT_TRUE(model->barOrgTitleListItem());
    EXPECT_EQ(levelNumbers(model->barOrgTitleListItem()->levelInfo), (std::vector<std::string>{"4"}));
}

TEST(ZQCBarOrgTitleDataSource, OnlyLevelsOneToEighteenReachTheList) {
    auto item = std::make_shared<ZQCBarOrgTitleListItem>();
    item->levelInfo = base::Array::create();
    // Tries both sides of each limit: 0 and 19 fall out while 1 and 18 stay. The negative number
    // and the text that is no number go too, which leaves three of seven in their original order.
    for (const char* level : {"0", "1", "2", "19", "18", "-3", "abc"}) {
        auto entry = std::make_shared<ZQCBarOrgTitleItem>();
        entry->level = level;
        item->levelInfo->add(base::Value(entry));
    }
    auto dataSource = ZQCBarOrgTitleDataSource::create();
    dataSource->setDataSourceArray(item);
    EXPECT_EQ(levelNumbers(item->levelInfo), (std::vector<std::string>{"1", "2", "18"})) << "the item itself is cut";
    ASSERT_EQ(dataSource->sections().size(), 1u);
    EXPECT_EQ(dataSource->sections()[0]->itemCount(), 3u);

    // Neither an item with a null level list nor a null item touches the three rows; removing them
    // takes clearDataSource.
    auto empty = std::make_shared<ZQCBarOrgTitleListItem>();
    dataSource->setDataSourceArray(empty);
    dataSource->setDataSourceArray(nullptr);
    EXPECT_EQ(dataSource->sections()[0]->itemCount(), 3u) << "an item without levels keeps the rows";
    dataSource->clearDataSource();
    EXPECT_TRUE(dataSource->sections().empty());
}

} // namespace
