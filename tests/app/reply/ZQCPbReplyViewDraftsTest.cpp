/*
 * Checks how the reply box keeps unsent texts: when it saves, under which key, how many it holds
 * and when it drops them. Closing the box or a notification saves the text, and pointing the box
 * at a target again brings it back. The store has two parts under one MXPConfig namespace, a
 * dictionary of texts and an array of keys from oldest to newest. The tests read both straight
 * from the configuration, so they pin the stored layout as well as the box's behaviour.
 */
#include "ReplyBoxTestSupport.h"

#include "app/reply/ZQCReplyDrafts.h"

#include "mxp/core/storage/MXPConfig.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

class ZQCPbReplyViewDraftsTest : public replytest::ReplyBoxOverPeer {
protected:
    // Closes the box for (`replyUid`, thread reply) holding `text`.
    void closeWith(const std::string& replyUid, const std::string& text, bool keep = true) {
        // The target is set before the text is typed, because setReplyContent fills the bar itself
        // with a draft or the given text and would replace what was typed.
        box_->setReplayStyle(ZQCPbReplyView::kReplyThread);
        box_->setReplyContent(std::nullopt, replyUid, std::nullopt, std::nullopt, false);
        type(text);
        box_->cancelKeyBoard(keep);
    }

    std::vector<std::string> storedKeys() const {
        std::vector<std::string> keys;
        // Opens the configuration anew for each call, so it shows what is stored now. No array at
        // all gives an empty list.
        if (auto array = MXPConfig(ZQCPbReplyView::kCacheNameSpace).arrayForKey(ZQCPbReplyView::kCacheKeyArray)) {
            for (const auto& key : *array)
                keys.push_back(key.stringOr());
        }
        return keys;
    }

    // User, thread, two parts of the target and the person answered, joined by underscores. A
    // reply to the thread has "0" for both middle parts; the background test below fills the first
    // with 7001.
    std::string key(const std::string& replyUid) const { return uid() + "_" + *box_->threadId() + "_0_0_" + replyUid; }
};

TEST_F(ZQCPbReplyViewDraftsTest, ADraftIsKeptPerAccountAndTargetAndComesBackOverTheOwnersText) {
    closeWith("42", "abc");
    EXPECT_EQ(storedKeys(), std::vector<std::string>{key("42")});
    // Stored as the framework configuration stores it, under the namespace.
    const auto texts = MXPConfig(ZQCPbReplyView::kCacheNameSpace).dictionaryForKey(ZQCPbReplyView::kCacheKey);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->get(key("42")).stringOr(), "abc");
    // The owner offers a text of its own, and the draft wins over it.
    box_->setReplyContent(std::string("回复 Ann ："), std::string("42"), std::nullopt, std::nullopt, false);
    EXPECT_EQ(box_->inputBar()->contentString(), "abc");
    // An emptied text removes the target's draft; a discarding close too.
    closeWith("42", "");
    EXPECT_TRUE(storedKeys().empty());
    closeWith("43", "x");
    // The same text again, but closed with keep false: the draft saved on the line above must go,
    // not merely stay unrefreshed.
    closeWith("43", "x", false);
    EXPECT_TRUE(storedKeys().empty());
    EXPECT_EQ(box_->inputBar()->contentString(), "");
}

TEST_F(ZQCPbReplyViewDraftsTest, ThreeDraftsAreKeptAndTheOldestGoesFirstWhateverWasRefreshed) {
    closeWith("1", "one");
    closeWith("2", "two");
    closeWith("3", "three");
    // A refreshed draft keeps its place in the age order.
    closeWith("2", "two again");
    closeWith("4", "four");
    // Saving 2 again leaves the order at 1, 2, 3, so 4 pushes out 1. Had the refresh moved 2 to
    // the end, the order would now be 3, 2, 4.
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{key("2"), key("3"), key("4")}));
    EXPECT_EQ(box_->getCachedContentByUid(std::string("2"), std::string("0"), std::string("0")), "two again");
    EXPECT_EQ(box_->getCachedContentByUid(std::string("1"), std::string("0"), std::string("0")), std::nullopt);
}

TEST_F(ZQCPbReplyViewDraftsTest, AnotherAccountsDraftsStayStoredButAreNeverShown) {
    closeWith("42", "mine");
    const auto mine = key("42");
    logIn("ticket-someone-else");
    // Makes sure the login really changed the account; uid() still gives the first user's id. With
    // the same account the draft would rightly show.
    ASSERT_NE(ZQCAccountSettings::sharedSettings()->getUserUID(), uid());
    box_->setReplyContent(std::string("given"), std::string("42"), std::nullopt, std::nullopt, false);
    EXPECT_EQ(box_->inputBar()->contentString(), "given");
    // The other account's visit neither removes nor rewrites the first user's draft.
    EXPECT_EQ(storedKeys(), std::vector<std::string>{mine});
}

TEST_F(ZQCPbReplyViewDraftsTest, TheMarkerSaysWhetherSomethingWaitsAndNoUserMeansNoDraft) {
    zqtest::NotificationRecorder markers({ZQCPbReplyView::kSaveDraftNotification});
    // Blanks are kept as typed, yet there is nothing to send.
    closeWith("42", "   ");
    EXPECT_EQ(storedKeys(), std::vector<std::string>{key("42")});
    // A picture alone waits to be sent but is no draft of its own.
    box_->setReplyContent(std::nullopt, std::string("44"), std::nullopt, std::nullopt, false);
    type("");
    attachPicture(0xff0000ff);
    box_->cancelKeyBoard(true);
    EXPECT_EQ(storedKeys(), std::vector<std::string>{key("42")});
    // A box without the person answered keeps nothing.
    closeWith("", "lost");
    EXPECT_EQ(storedKeys(), std::vector<std::string>{key("42")});
    // Only the first two closes are pinned; the one without a person may or may not post a marker.
    ASSERT_GE(markers.posts().size(), 2u);
    // The marker and the store can disagree. Blanks are stored but announced as no draft, while
    // the picture alone is announced as a draft with nothing stored.
    EXPECT_EQ(*markers.posts()[0].objectAs<std::string>(), ZQCPbReplyView::kNoDraftMarker);
    EXPECT_EQ(*markers.posts()[1].objectAs<std::string>(), ZQCPbReplyView::kDraftMarker);
}

TEST_F(ZQCPbReplyViewDraftsTest, TheBackgroundAndTheOwnersNoticeSaveTheDraft) {
    box_->setReplayStyle(ZQCPbReplyView::kReplyFloor);
    box_->setReplyContent(std::nullopt, std::string("42"), std::string("7001"), std::nullopt, false);
    type("floor draft");
    // The box saves on the notification alone, while it stays open with its text.
    base::NotificationCenter::defaultCenter().post(ZQCPbReplyView::kAppWillEnterBackgroundNotification);
    EXPECT_EQ(storedKeys(), std::vector<std::string>{uid() + "_" + *box_->threadId() + "_7001_0_42"});
    // A different text, so the second save cannot be mistaken for the first.
    type("floor draft 2");
    base::NotificationCenter::defaultCenter().post(ZQCPbReplyView::kReplyCacheNotification);
    EXPECT_EQ(box_->getCachedContentByUid(std::string("42"), std::string("7001"), std::string("0")), "floor draft 2");
}

TEST_F(ZQCPbReplyViewDraftsTest, ATextWhoseKeyNeverReachedTheAgeOrderIsNoDraftAndGoesWithTheNextSave) {
    closeWith("1", "one");
    // What a kill between the two writes leaves: the new text, the old order.
    MXPConfig config(ZQCPbReplyView::kCacheNameSpace);
    // Works on a copy and writes it back whole. The key array is left alone, so key 9 has a text
    // but no place in the order.
    auto texts = config.dictionaryForKey(ZQCPbReplyView::kCacheKey)->copy();
    texts->set(key("9"), "cut");
    ASSERT_TRUE(config.setObject(base::Value(texts), ZQCPbReplyView::kCacheKey).ok());
    // The text "cut" is in the dictionary, yet the lookup finds nothing, because a draft counts
    // only when its key is in the age order.
    EXPECT_EQ(box_->getCachedContentByUid(std::string("9"), std::string("0"), std::string("0")), std::nullopt);
    EXPECT_EQ(ZQCReplyDrafts::ageOrder(), std::vector<std::string>{key("1")});

    closeWith("2", "two");
    closeWith("3", "three");
    closeWith("4", "four");
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{key("2"), key("3"), key("4")}));
    const auto kept = MXPConfig(ZQCPbReplyView::kCacheNameSpace).dictionaryForKey(ZQCPbReplyView::kCacheKey);
    ASSERT_TRUE(kept);
    // The order alone would not show a leftover, since key 9 was never in it. Counting the texts
    // does: 2, 3 and 4 make three, and a surviving "cut" would make four.
    EXPECT_EQ(kept->count(), 3u) << "no fourth text stays behind";
}

} // namespace
