/*
 * Runs the list, add, update, select and delete commands of a ZQCTailModel against a peer server,
 * then checks both what the model holds and what the peer stored. A send returns before its answer
 * is in, so a test follows it with finish(), which runs the loop until the completion count rises.
 * The answer then shows in the model's list, its single tail item and its success flag. Changes
 * are confirmed by listing again or by asking the peer directly for the account's tails.
 */
#include "app/request/ModelTestSupport.h"
#include "app/support/TestLogin.h"

#include "app/items/ZQCTailListIDL.h"
#include "app/items/ZQRichTextVO.h"
#include "app/reply/ZQCTailModel.h"

#include "peer/ShellCommands.h"
#include "peer/TailCommands.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zqtest::dict;

// The login and the peer lookups through uidOfTicket() share this ticket, so both speak of the
// same account.
constexpr const char* kTailTicket = "ticket-tails";

// The tails of the peer's account, as "id:content:selected".
std::vector<std::string> tailShapes(const std::vector<std::shared_ptr<ZQCTailItem>>& tails) {
    // A missing id prints as "?" and missing content as nothing, so an incomplete tail shows up as
    // a readable mismatch.
    std::vector<std::string> out;
    for (const auto& tail : tails)
        out.push_back(tail->tailId.value_or("?") + ":" + tail->tailContent.value_or("") + ":" +
                      (tail->checked() ? "on" : "off"));
    return out;
}

// The account starts with two tails on the peer, 1 switched on and 2 switched off, and the
// expected lists below build on that.
class TailModelTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        // The peer gets the same suffix that the base SetUp() wrote into the client's settings, so
        // both sides sign with one value.
        tails_ = peer::TailCommands::install(server_, kSignSuffix);
        // After the fixture named the peer as the forum server.
        model_ = ZQCTailModel::create();
        // The block holds a bare pointer to the fixture, so the model must not complete a command
        // once the fixture is gone.
        model_->setCompletionBlock([this] { ++completions_; });
    }

    // Runs one command to its end.
    void finish() {
        // Waiting for a rise and not for a fixed count lets one test run several commands. Call
        // this after the send: a completion counted before this line is not waited for again.
        const int before = completions_;
        ASSERT_TRUE(runUntil([&] { return completions_ > before; }));
    }

    // What reached the peer, for failure messages.
    std::string seen() const {
        std::string targets;
        for (const auto& request : server_.requests())
            targets += " " + request.target;
        return targets;
    }

    // Sends a new list command, so the model's command, parameters and success flag describe the
    // listing afterwards. Without a list the result is empty and the caller's comparison fails,
    // not a null access.
    std::vector<std::shared_ptr<ZQCTailItem>> listed() {
        model_->getTailsWithParams(dict({{"st_type", "post"}}));
        finish();
        EXPECT_TRUE(model_->isNetworkRequestSuccessful()) << seen();
        return model_->tailListIDL() ? model_->tailListIDL()->tails() : std::vector<std::shared_ptr<ZQCTailItem>>{};
    }

    zqtest::TestLogin login_{"300", kTailTicket};
    std::shared_ptr<peer::TailCommands> tails_;
    std::shared_ptr<ZQCTailModel> model_;
    // Counts failed commands as well as successful ones, which is why finish() also works for
    // refused requests.
    int completions_ = 0;
};

TEST_F(TailModelTest, ListsTheAccountsTailsWithColoursAndLaidOutText) {
    const auto tails = listed();
    EXPECT_EQ(tailShapes(tails),
              (std::vector<std::string>{"1:来自Zequa平板客户端 #(呵呵):on", "2:摄影让生活更美好#(太阳)#(彩虹):off"}));
    EXPECT_EQ(model_->requestCMD(), ZQCTailModel::kGetTailsCommand);
    ASSERT_TRUE(model_->tailListIDL());
    const auto& list = *model_->tailListIDL();
    EXPECT_TRUE(list.hasSelectedTail());
    EXPECT_EQ(list.colors().size(), peer::TailCommands::offeredColors().size());
    EXPECT_EQ(list.defaultColor, peer::TailCommands::kDefaultColor);
    ASSERT_TRUE(tails[0]->iRichTextVO) << "laid out after the fill";
    EXPECT_GT(tails[0]->iRichTextVO->richTextHight, 0);
    ASSERT_TRUE(tails[1]->editRichTextVO);
}

TEST_F(TailModelTest, AddUpdateSelectAndDeleteRoundTrip) {
    model_->addTailWithParams(dict({{"tailContent", "新尾巴#(酷)"}, {"fontColor", "2bb673"}, {"fontKeyName", ""}}));
    finish();
    ASSERT_TRUE(model_->isNetworkRequestSuccessful());
    ASSERT_TRUE(model_->tailItem());
    // The peer picks the id, so the test reads it back and uses it for the update, the switch and
    // the final lists.
    const std::string added = model_->tailItem()->tailId.value_or("");
    EXPECT_FALSE(added.empty());
    EXPECT_FALSE(model_->showToastOnError()) << "the editor reports add and update failures itself";

    model_->updateTailWithParams(dict({{"tailId", added},
                                       {"tailContent", "改过的尾巴"},
                                       {"fontColor", "e8505b"},
                                       {"fontKeyName", "FZYingBiKaiShu-S15S"}}));
    finish();
    EXPECT_EQ(model_->tailItem()->tailId, added);

    // Type "1" switches the tail on. Only one is on at a time, so tail 1 turns up as off in the
    // next listing.
    model_->setTailWithParams(dict({{"tailId", added}, {"type", "1"}}));
    finish();
    EXPECT_TRUE(model_->isNetworkRequestSuccessful());
    EXPECT_EQ(model_->params()->get("type").stringOr(), "1") << "the owner reads back what it sent";
    EXPECT_EQ(tailShapes(listed()),
              (std::vector<std::string>{"1:来自Zequa平板客户端 #(呵呵):off", "2:摄影让生活更美好#(太阳)#(彩虹):off",
                                        added + ":改过的尾巴:on"}));
    // The shapes leave out colour and font, so these are read from the peer's record. The size
    // check guards the access to index 2.
    const auto server = tails_->tailsOf(peer::ShellCommands::uidOfTicket(kTailTicket));
    ASSERT_EQ(server.size(), 3u);
    EXPECT_EQ(server[2].fontColor, "e8505b");
    EXPECT_EQ(server[2].fontKeyName, "FZYingBiKaiShu-S15S");

    // Tail 1 is off by now, so deleting it must leave the added tail switched on.
    model_->deleteTailWithParams(dict({{"tailId", "1"}}));
    finish();
    EXPECT_EQ(tailShapes(listed()),
              (std::vector<std::string>{"2:摄影让生活更美好#(太阳)#(彩虹):off", added + ":改过的尾巴:on"}));
}

TEST_F(TailModelTest, FailedCommandsKeepWhatTheModelHeld) {
    listed();
    // Keeps the pointer itself: the comparisons below demand the same object, not merely a list
    // with equal content.
    const auto list = model_->tailListIDL();
    // Two tails exist at the start, so this one makes three and the next add is refused.
    model_->addTailWithParams(dict({{"tailContent", "第三条"}}));
    finish();
    const auto third = model_->tailItem();

    struct Case {
        const char* name;
        std::function<void()> send;
    };
    const Case kCases[] = {
        {"a fourth tail",
         [&] {
             model_->addTailWithParams(dict({{"tailContent", "第四条"}}));
         }},
        {"an unknown tail's update",
         [&] {
             model_->updateTailWithParams(dict({{"tailId", "999"}}));
         }},
        {"an unknown tail's deletion",
         [&] {
             model_->deleteTailWithParams(dict({{"tailId", "999"}}));
         }},
        {"switching on an unknown tail",
         [&] {
             model_->setTailWithParams(dict({{"tailId", "999"}, {"type", "1"}}));
         }},
    };
    // The same model goes through all the cases, so each one starts from the state the previous
    // failure left behind.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        c.send();
        finish();
        EXPECT_FALSE(model_->isNetworkRequestSuccessful());
        EXPECT_EQ(model_->tailListIDL(), list);
        EXPECT_EQ(model_->tailItem(), third);
    }
    EXPECT_EQ(tails_->tailsOf(peer::ShellCommands::uidOfTicket(kTailTicket)).size(), 3u);
}

TEST_F(TailModelTest, ACommandWhileOneLoadsIsDropped) {
    model_->getTailsWithParams(nullptr);
    // The loop has not run since the list command was sent, so that command is still loading and
    // this one is dropped, not queued.
    model_->deleteTailWithParams(dict({{"tailId", "1"}}));
    EXPECT_EQ(model_->requestCMD(), ZQCTailModel::kGetTailsCommand);
    finish();
    // Gives a wrongly sent second command time to complete before the count is compared with 1.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(tails_->tailsOf(peer::ShellCommands::uidOfTicket(kTailTicket)).size(), 2u) << "nothing was deleted";
}

} // namespace
