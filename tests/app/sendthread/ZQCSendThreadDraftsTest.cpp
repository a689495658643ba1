/*
 * Exercises the drafts of new threads, one per forum, together with the list and the store behind
 * them: merge files contents under a forum's id, draftOfForum reads them back and remove deletes
 * them. A restart is imitated by dropping the in-memory list and the database service while home_
 * stays, so whatever is found afterwards came from the store. The last test looks at the contents
 * type alone.
 */
#include "app/sendthread/ZQCSendThreadDrafts.h"

#include "app/database/EditorDraftData.h"
#include "app/database/ZQCDBService.h"
#include "app/database/ZQCForumDraftList.h"
#include "app/settings/SettingsTestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class ZQCSendThreadDraftsTest : public ::testing::Test {
protected:
    // The list is process-wide, so it is dropped on both sides of a test; home_ is built before
    // SetUp and destroyed after TearDown and therefore spans both resets.
    void SetUp() override { ZQCForumDraftList::resetForTesting(); }
    void TearDown() override { ZQCForumDraftList::resetForTesting(); }

    // Fetch the list anew after restart(), because a reference taken earlier belongs to the list
    // that was dropped.
    ZQCForumDraftList::List& list() { return *ZQCForumDraftList::loadOnce(*ZQCDBService::sharedInstance()); }

    // A new process: the list read again from the store.
    void restart() {
        ZQCForumDraftList::resetForTesting();
        ZQCDBService::resetForTesting();
    }

    bool merge(const char* fid, ZQCSendThreadDraftContents contents) {
        return ZQCSendThreadDrafts::merge(*ZQCDBService::sharedInstance(), list(), std::string(fid), contents);
    }

    // No value can mean either that the forum has no draft or that its draft has no title.
    std::optional<std::string> titleOf(const char* fid) {
        const auto draft = ZQCSendThreadDrafts::draftOfForum(list(), std::string(fid));
        return draft ? draft->title : std::nullopt;
    }

    static ZQCSendThreadDraftContents text(std::string title, std::string content = "") {
        ZQCSendThreadDraftContents contents;
        contents.title = std::move(title);
        contents.content = std::move(content);
        return contents;
    }

    zqtest::SettingsTestHome home_;
};

TEST_F(ZQCSendThreadDraftsTest, ADraftComesBackAfterARestartAndIsGoneOnceDeleted) {
    ASSERT_TRUE(merge("1", text("标题", "内容")));
    ASSERT_TRUE(merge("2", text("other")));
    EXPECT_EQ(list().front()->itemType, EditorDraftData::kCreated);
    restart();
    EXPECT_EQ(titleOf("1"), "标题");
    EXPECT_EQ(ZQCSendThreadDrafts::draftOfForum(list(), std::string("1"))->content, "内容");

    // Edited, then deleted: neither the edit nor the draft returns.
    ASSERT_TRUE(merge("1", text("新标题")));
    // A draft that came back from the store is marked changed, not created, when it is merged
    // again.
    EXPECT_EQ(ZQCSendThreadDrafts::draftOfForum(list(), std::string("1"))->itemType, EditorDraftData::kChanged);
    ASSERT_TRUE(ZQCSendThreadDrafts::remove(*ZQCDBService::sharedInstance(), list(), std::string("1")));
    EXPECT_EQ(titleOf("1"), std::nullopt);
    restart();
    EXPECT_EQ(titleOf("1"), std::nullopt);
    EXPECT_EQ(titleOf("2"), "other");
}

TEST_F(ZQCSendThreadDraftsTest, AVideoOnlyDraftNeverBringsBackItsEarlierText) {
    ASSERT_TRUE(merge("1", text("旧标题", "旧内容")));
    ZQCSendThreadDraftContents videoOnly;
    videoOnly.hasVideo = true;
    // The merge succeeds, yet it must also displace the text draft in the store, or the old title
    // would return with the next restart.
    ASSERT_TRUE(merge("1", videoOnly));
    EXPECT_EQ(titleOf("1"), std::nullopt);
    restart();
    EXPECT_EQ(titleOf("1"), std::nullopt);
    // Content again later: a draft once more.
    ASSERT_TRUE(merge("1", text("again")));
    restart();
    EXPECT_EQ(titleOf("1"), "again");
}

TEST_F(ZQCSendThreadDraftsTest, ADraftWithoutAForumIsNotKeptAndTheOthersStillAre) {
    EXPECT_FALSE(ZQCSendThreadDrafts::merge(*ZQCDBService::sharedInstance(), list(), std::nullopt, text("no forum")));
    EXPECT_FALSE(ZQCSendThreadDrafts::merge(*ZQCDBService::sharedInstance(), list(), std::string(), text("empty")));
    EXPECT_TRUE(list().empty());
    // Even a bad record someone else put in the list costs only itself.
    list().push_back(std::make_shared<EditorDraftData>());
    // The record without a forum makes merge report failure, but the new draft for forum 3 is
    // stored all the same, and after the restart it is the only one.
    EXPECT_FALSE(merge("3", text("third")));
    restart();
    EXPECT_EQ(titleOf("3"), "third");
    EXPECT_EQ(list().size(), 1u);
}

TEST_F(ZQCSendThreadDraftsTest, OnlyEmptyContentsAreEmpty) {
    EXPECT_TRUE(ZQCSendThreadDraftContents{}.isEmpty());
    // Takes a pointer to member, so one helper can raise a single flag on otherwise empty
    // contents.
    const auto flag = [](bool ZQCSendThreadDraftContents::*field) {
        ZQCSendThreadDraftContents contents;
        contents.*field = true;
        return contents;
    };
    for (auto field : {&ZQCSendThreadDraftContents::hasPhotos, &ZQCSendThreadDraftContents::hasHugPicture,
                       &ZQCSendThreadDraftContents::hasVoiceClip}) {
        EXPECT_FALSE(flag(field).isEmpty());
        EXPECT_TRUE(flag(field).hasMoreThanVideo());
    }
    EXPECT_FALSE(flag(&ZQCSendThreadDraftContents::hasVideo).isEmpty());
    EXPECT_FALSE(flag(&ZQCSendThreadDraftContents::hasVideo).hasMoreThanVideo());
    // A lone line break counts as contents.
    EXPECT_FALSE(text("", "\n").isEmpty());
}

} // namespace
