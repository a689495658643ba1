/*
 * Checks how the counters manager asks the forum server for the number of updated bookmarks. An
 * answer travels from the peer through CollectUpdateTransform into a ZQCQueryCollectUpdateItem,
 * and ends as the manager's bookmark count plus a stored time of the answer. That stored time
 * limits how often a query leaves, also for a manager created later, while a timer repeats the
 * question. The tests move a virtual clock for the delays and hold it still while the network
 * answers.
 */
#include "app/request/ModelTestSupport.h"
#include "app/request/ServerAPIFixture.h"
#include "app/services/CountersTestSupport.h"
#include "app/support/TestLogin.h"

#include "app/services/ZQCCollectUpdateModel.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"

#include "support/VirtualTime.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Manager = ZQCNewMessageManager;

constexpr int32_t kCollectUpdateCommand = 303005;
constexpr const char* kPath = "/c/s/queryCollectUpdateNum";

// Stands in for the command's protobuf messages as JSON; the reply's data
// becomes the result item, as the command's real transform makes it.
class CollectUpdateTransform : public apptest::JsonTransform {
public:
    // A reply without a data dictionary, such as one that carries an error alone, is passed on as
    // decoded; one that does not decode stays null.
    std::shared_ptr<base::Dictionary> getMessageWithData(std::span<const uint8_t> data) override {
        auto reply = JsonTransform::getMessageWithData(data);
        if (auto fields = reply ? reply->lookup("data").dictionary() : nullptr)
            reply->set("data", ZQCBaseItem::initWithData<ZQCQueryCollectUpdateItem>(base::Value(fields)));
        return reply;
    }
};

// answer(4) builds {"error":{"errorNum":"0"},"data":{"collect_update_num":4}}.
peer::Response answer(int64_t updated) {
    return peer::Response::binary(R"({"error":{"errorNum":"0"},"data":{"collect_update_num":)" +
                                  std::to_string(updated) + "}}");
}

// Each call makes a new MXPConfig object, so the tests rely on objects of the same name sharing
// what is stored.
MXPConfig stampConfig() {
    return MXPConfig("ZQCCollectionUpdate");
}

// An absent time is std::nullopt and not 0, so a case can tell "nothing stored" from a stored
// number.
std::optional<int64_t> stamp() {
    auto stored = stampConfig().objectForKey("CollectionUpdateTime");
    return stored.hasValue() ? std::optional(stored.int64Value()) : std::nullopt;
}

// A logged-in account on virtual time against the forum peer; the network
// answers while the clock stands still.
class BookmarkQueryTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        // Requests start at once, so only the manager's own delays move the clock.
        queue()->setDelay(0);
        // Held in an optional so that TearDown can end the override before the base fixture is
        // taken down.
        jsonTransform_.emplace(kCollectUpdateCommand, [] { return std::make_shared<CollectUpdateTransform>(); });
        ZQCNewMessageManager::resetForTesting();
        replyWith(answer(4));
    }

    // Undoes SetUp in reverse: the manager first, then the transform, and the base fixture last.
    void TearDown() override {
        ZQCNewMessageManager::resetForTesting();
        jsonTransform_.reset();
        zqtest::ForumPeerFixture::TearDown();
    }

    Manager& manager() { return *Manager::getInstance(); }
    void replyWith(peer::Response response) {
        // Matches by prefix because the request target continues after the path with
        // "?cmd=303005". A later call puts a new answer in place of the old one.
        server_.routePrefix(kPath, [response](const peer::Request&) { return response; });
    }
    // Lets the query that is on its way come back while the clock stands still.
    bool queryEnded() {
        // Also true at once when no query is on its way, so cases that expect no request can call
        // it too.
        return runUntil([this] { return !manager().collectUpdateModel()->isLoading(); }, true);
    }
    size_t queries() const { return server_.requestsTo(kPath).size(); }
    int64_t now() const { return static_cast<int64_t>(base::Clock::current().unixTime()); }

    // Built with the test object and therefore before SetUp runs, so the manager is reset on the
    // virtual clock and with an account logged in.
    zqtest::VirtualTime time_;
    zqtest::TestLogin login_{"42"};
    std::optional<apptest::TransformOverride> jsonTransform_;
};

TEST_F(BookmarkQueryTest, OfflineTheQueryLeavesTwoSecondsLaterOverHttpWithItsCommand) {
    // The reply waits until the query has been seen on its way; otherwise a
    // quick peer could answer while the clock is moved.
    auto gate = server_.stallUntilReleased(kPath, answer(4));
    manager().queryCollectionUpdate();
    time_.advance(1.9);
    // 1.9 s is just short of the delay; the next 0.1 s completes the two seconds.
    EXPECT_FALSE(manager().collectUpdateModel()->isLoading());
    time_.advance(0.1);
    ASSERT_TRUE(manager().collectUpdateModel()->isLoading());
    gate->release();
    ASSERT_TRUE(queryEnded());

    auto received = server_.requestsTo(kPath);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].target, std::string(kPath) + "?cmd=303005");
    EXPECT_EQ(received[0].headers.get("x_nx_data_type"), "protobuf");
    const auto* message = received[0].part("data");
    ASSERT_TRUE(message);
    auto sent = zqtest::jsonDictionary(message->bytes);
    ASSERT_TRUE(sent);
    // The default of -1 makes a missing field fail instead of passing for a value.
    EXPECT_EQ(MXPExtension::numberAtPath(sent, "data/collect_mark", -1).int64Value(), 1);
    EXPECT_FALSE(manager().collectUpdateModel()->showToastOnError());
}

TEST_F(BookmarkQueryTest, AnsweredQueryKeepsTheCountAndItsTimeAndAFailureKeepsNeither) {
    // bookmarkNum is the count expected after the reply, starting from 2; stamped tells whether a
    // time must have been stored.
    struct Case {
        const char* name;
        peer::Response reply;
        int64_t bookmarkNum;
        bool stamped;
    };
    const Case kCases[] = {
        {"answered", answer(4), 4, true},
        {"answered with none updated", answer(0), 0, true},
        {"server error number", peer::Response::binary(R"({"error":{"errorNum":"110001","errorMsg":"busy"}})"), 2,
         false},
        {"reply that does not decode", peer::Response::binary("\x08\x01"), 2, false},
        {"HTTP failure", peer::Response::text("busy", 503), 2, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Manager::resetForTesting();
        // The stored time outlives the manager's reset, so the previous case's time has to be
        // removed separately.
        stampConfig().removeObjectForKey("CollectionUpdateTime");
        replyWith(c.reply);
        // No reply in the table carries 2, so a count still at 2 means the reply was not taken
        // over, and both 4 and 0 count as a change.
        manager().setBookmarkNum(2);
        zqtest::NotificationRecorder log({Manager::kBookMarkUpdateNotification});

        // Sends directly, without the two seconds that queryCollectionUpdate() waits.
        manager().sendQueryCollectMessage();
        ASSERT_TRUE(queryEnded());

        EXPECT_EQ(manager().bookmarkNum(), c.bookmarkNum);
        // The notice is posted once for a changed count: going from 2 to 0 posts it, a failure
        // that leaves 2 does not.
        EXPECT_EQ(log.count(Manager::kBookMarkUpdateNotification), c.bookmarkNum != 2 ? 1u : 0u);
        // Exact equality works because the clock does not move between the answer and this check.
        EXPECT_EQ(stamp(), c.stamped ? std::optional(now()) : std::nullopt);
        EXPECT_EQ(Manager::checkBookMarkNumAndShowRedPoint(), c.bookmarkNum > 0);
    }
}

TEST_F(BookmarkQueryTest, AtMostOneQueryPerHalfHourAcrossLaunches) {
    struct Case {
        const char* name;
        std::optional<int64_t> lastAnsweredAgo;
        bool sends;
    };
    const Case kCases[] = {
        {"never answered", std::nullopt, true},
        {"answered 1,799 s ago", 1799, false},
        {"answered 1,800 s ago", 1800, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Drops the requests of the previous case, so queries() counts this one alone.
        server_.clearRecords();
        // As after a launch: a fresh manager and the time stored by the last one.
        Manager::resetForTesting();
        stampConfig().removeObjectForKey("CollectionUpdateTime");
        if (c.lastAnsweredAgo)
            stampConfig().setInteger(now() - *c.lastAnsweredAgo, "CollectionUpdateTime");

        // The age is judged at this call, not when the delay ends: 1,799 s would have grown to
        // 1,801 s by then and the query would leave.
        manager().queryCollectionUpdate();
        time_.advance(2);
        ASSERT_TRUE(queryEnded());
        EXPECT_EQ(queries(), c.sends ? 1u : 0u);
        // A fresh manager starts at 0, which remains when nothing is sent; otherwise the default
        // answer of 4 arrives.
        EXPECT_EQ(manager().bookmarkNum(), c.sends ? 4 : 0);
    }
}

TEST_F(BookmarkQueryTest, TimerAsksAgainEveryHalfHourWhileTheLastAnswerIsOldEnough) {
    manager().queryCollectionUpdate();
    time_.advance(2);
    ASSERT_TRUE(queryEnded());
    ASSERT_EQ(queries(), 1u);
    // Asking again adds no second timer.
    manager().queryCollectionUpdate();

    // The timer's first round comes 1,798 s after the answer: too early.
    time_.advance(1800);
    ASSERT_TRUE(queryEnded());
    EXPECT_EQ(queries(), 1u);

    replyWith(answer(6));
    // Counted from the first call, the second round comes at 3,600 s, when the answer from second
    // 2 is 3,598 s old. Its query leaves two seconds later, at 3,602 s, exactly where this advance
    // ends.
    time_.advance(1800);
    ASSERT_TRUE(queryEnded());
    EXPECT_EQ(queries(), 2u);
    EXPECT_EQ(manager().bookmarkNum(), 6);
}

TEST_F(BookmarkQueryTest, QueryWithoutAnAccountDropsTheTimer) {
    // Failed answers store no time, so a timer left running would ask again.
    replyWith(peer::Response::text("busy", 503));
    manager().queryCollectionUpdate();
    time_.advance(2);
    ASSERT_TRUE(queryEnded());
    ASSERT_EQ(queries(), 1u);

    login_.logInAs(std::nullopt);
    // Neither the logout nor this notice may lead to a request while no account is logged in.
    base::NotificationCenter::defaultCenter().post(Manager::kAppWillEnterForgroundNotification);
    time_.advance(2);
    EXPECT_EQ(queries(), 1u);

    login_.logInAs("42");
    // Long enough for two half-hour rounds and the two-second delay. With no answer time stored, a
    // surviving timer would raise the count above 1 here.
    time_.advance(3602);
    ASSERT_TRUE(queryEnded());
    EXPECT_EQ(queries(), 1u);
}

} // namespace
