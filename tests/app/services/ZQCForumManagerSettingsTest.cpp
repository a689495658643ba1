/*
 * Checks how manager flags follow from a manager type and a thread's owner, and how moderation
 * commands travel to the server and come back as events. The flag test is plain computation on the
 * logged-in uid. The command tests send real requests to a test server: a command posts its form,
 * the server handler parses the reply, and the delegate gets an event with the command's name, the
 * current row and the reply. The last two tests hold replies back to pin down which calls survive
 * a newer command or the loss of their owner.
 */
#include "app/services/ZQCForumManagerSettings.h"

#include "app/request/ZQCServerAPI.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/support/TestLogin.h"
#include "mxp/core/network/MXPQueueFixture.h"
#include "app/support/AppTestHome.h"

#include "platform/base/Number.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Settings = ZQCForumManagerSettings;

// A null reply means the command failed; the name alone does not tell success from failure.
struct Event {
    std::string name;
    int64_t row = 0;
    std::shared_ptr<base::Dictionary> reply;
};

class RecordingDelegate : public ZQCForumManagerDelegate {
public:
    void onBackEvent(const base::Notification& event) override {
        // -99 stands for an event that carried no number. It differs from the row 7 used below and
        // from the -1 that initManagerStatus sets, so a missing row cannot pass for either.
        auto row = event.objectAs<base::Number>();
        events.push_back({event.name(), row ? row->int64Value() : -99, event.userInfo()});
    }

    std::vector<Event> events;
};

std::vector<std::string> namesOf(const std::vector<Event>& events) {
    std::vector<std::string> names;
    for (const auto& event : events)
        names.push_back(event.name);
    return names;
}

// The floor flag depends on the user being the owner and not on the type: type 0 with owner 42
// still sets it for user 42. Without a login every flag is false, even for type 1.
// setManagerStatus also tells type 1 (big) from type 2 (small), while initManagerStatus sets just
// the manager flag for both and clears the other two.
TEST(ZQCForumManagerStatus, FlagsFollowTheTypeAndTheOwner) {
    struct Case {
        const char* name;
        std::optional<std::string> user; // logged-in user id
        bool useSet;                     // setManagerStatus, else initManagerStatus
        int type;
        std::optional<std::string> owner;
        bool isManager, isBig, isSmall, isFloor;
    };
    const Case kCases[] = {
        {"set: assistant owning the thread", "42", true, 2, "42", true, false, true, true},
        {"set: chief, other owner", "42", true, 1, "7", true, true, false, false},
        {"set: no manager owning the thread", "42", true, 0, "42", false, false, false, true},
        {"set: unknown type", "42", true, 3, "7", false, false, false, false},
        {"set: logged out", std::nullopt, true, 1, "42", false, false, false, false},
        {"set: no owner", "42", true, 1, std::nullopt, true, true, false, false},
        {"init: chief keeps only the manager flag", "42", false, 1, "42", true, false, false, true},
        {"init: assistant", "42", false, 2, "7", true, false, false, false},
        {"init: unknown type", "42", false, 3, "42", false, false, false, true},
        {"init: logged out", std::nullopt, false, 2, "42", false, false, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Scoped to one round, so its destructor logs out before the next case; a case without a
        // user logs everyone out from the start.
        zqtest::TestLogin login(c.user);
        auto settings = Settings::create();
        // Left over from an earlier forum.
        settings->isManager = settings->isBigManager = settings->isSmallManager = settings->isFloorManager = true;
        // Any value other than -1 would do: it shows that initManagerStatus resets the row and
        // setManagerStatus leaves it alone.
        settings->curManagerRow = 5;
        if (c.useSet)
            settings->setManagerStatus(c.type, c.owner, "forum");
        else
            settings->initManagerStatus(c.type, c.owner, "forum");
        EXPECT_EQ(settings->isManager, c.isManager);
        EXPECT_EQ(settings->isBigManager, c.isBig);
        EXPECT_EQ(settings->isSmallManager, c.isSmall);
        EXPECT_EQ(settings->isFloorManager, c.isFloor);
        EXPECT_EQ(settings->curManagerRow, c.useSet ? 5 : -1);
    }
}

class ZQCForumManagerCommandTest : public mxptest::MXPQueueFixture {
protected:
    static constexpr const char* kReply = R"({"error_code":0,"time":1})";

    void SetUp() override {
        // The base part goes first, because the forum address put into the configuration comes
        // from its server.
        MXPQueueFixture::SetUp();
        ZQCServerConfig::setCurrent(
            base::Value(base::Dictionary::create({{ZQCServerConfig::kSignSuffixKey, "0123456789abcd"},
                                                  {ZQCServerConfig::kForumServerKey, server_.baseUrl()}})));
        // One answer serves every command path; a test can still put its own route on a single
        // path, as the failing and stalling tests do.
        server_.routePrefix("/c/c/bawu/", [](const peer::Request&) { return peer::Response::json(kReply); });
        settings_ = Settings::create();
        settings_->setDelegate(delegate_);
    }

    // Goes backwards through SetUp: the settings are dropped while the configuration and the
    // server still exist. The configuration is shared by the process, so it is emptied to keep
    // this server's address out of later tests.
    void TearDown() override {
        settings_.reset();
        ZQCServerConfig::setCurrent(base::Value());
        MXPQueueFixture::TearDown();
    }

    // Waits for at least this many events. A caller that cares about extra ones has to check the
    // exact size or the list of names afterwards.
    bool runUntilEvents(size_t count) {
        return runUntil([&] { return delegate_->events.size() >= count; });
    }

    zqtest::AppTestHome home_;
    zqtest::TestLogin login_{"42"};
    // Held by the fixture, so it goes on recording after a test has dropped settings_, and a late
    // event would be noticed.
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    std::shared_ptr<Settings> settings_;
};

TEST_F(ZQCForumManagerCommandTest, CommandsSendTheirParametersAndReportTheirEvent) {
    using Fields = std::vector<std::pair<std::string, std::optional<std::string>>>;
    struct Case {
        const char* name;
        std::function<void(Settings&)> send;
        const char* path;
        Fields fields; // nothing: the field is not sent
        const char* event;
    };
    // The last argument picks the event: "set" reports the commit, while "" and "unset" report its
    // undoing. An empty ntn is still sent as an empty field. commitTop stops adding fields at the
    // first missing value, so without a fid neither zqs nor ntn goes out, yet the event still
    // follows the argument. commitGood does send ntn when zqs and cid are both missing. deletePost
    // sends is_vipdel for 1 and leaves it out for 0 or when it is not given.
    const Case kCases[] = {
        {"top",
         [](Settings& s) { s.commitTop("吧", "100", "9", "zqs1", "set"); },
         "/c/c/bawu/committop",
         {{"word", "吧"}, {"z", "100"}, {"fid", "9"}, {"zqs", "zqs1"}, {"ntn", "set"}},
         Settings::kCommitTop},
        {"untop",
         [](Settings& s) { s.commitTop("吧", "100", "9", "zqs1", ""); },
         "/c/c/bawu/committop",
         {{"ntn", ""}},
         Settings::kUnCommitTop},
        {"top ends at the first missing value",
         [](Settings& s) { s.commitTop("吧", "100", std::nullopt, "zqs1", "set"); },
         "/c/c/bawu/committop",
         {{"word", "吧"}, {"z", "100"}, {"fid", std::nullopt}, {"zqs", std::nullopt}, {"ntn", std::nullopt}},
         Settings::kCommitTop},
        {"good with category",
         [](Settings& s) { s.commitGood("吧", "100", "9", "zqs1", "3", "set"); },
         "/c/c/bawu/commitgood",
         {{"word", "吧"}, {"z", "100"}, {"fid", "9"}, {"zqs", "zqs1"}, {"cid", "3"}, {"ntn", "set"}},
         Settings::kCommitGood},
        {"ungood without category",
         [](Settings& s) { s.commitGood("吧", "100", "9", std::nullopt, std::nullopt, "unset"); },
         "/c/c/bawu/commitgood",
         {{"cid", std::nullopt}, {"zqs", std::nullopt}, {"ntn", "unset"}},
         Settings::kUnCommitGood},
        {"delete thread",
         [](Settings& s) { s.deleteThread("9", "吧", "100", "zqs1"); },
         "/c/c/bawu/delthread",
         {{"fid", "9"}, {"z", "100"}, {"word", "吧"}, {"zqs", "zqs1"}},
         Settings::kDeleteThread},
        {"delete post",
         [](Settings& s) { s.deletePost("9", "吧", "100", "555", "zqs1", 1, 0); },
         "/c/c/bawu/delpost",
         {{"fid", "9"},
          {"word", "吧"},
          {"z", "100"},
          {"pid", "555"},
          {"zqs", "zqs1"},
          {"src", "1"},
          {"isfloor", "0"},
          {"is_vipdel", std::nullopt}},
         Settings::kDeletePost},
        {"member delete",
         [](Settings& s) { s.deletePost("9", "吧", "100", "555", "zqs1", 1, 2, 1); },
         "/c/c/bawu/delpost",
         {{"isfloor", "2"}, {"is_vipdel", "1"}},
         Settings::kDeletePost},
        {"member delete 0",
         [](Settings& s) { s.deletePost("9", "吧", "100", "555", "zqs1", 1, 2, 0); },
         "/c/c/bawu/delpost",
         {{"is_vipdel", std::nullopt}},
         Settings::kDeletePost},
        {"ban",
         [](Settings& s) { s.commitPrison("banid", 3, "某人", "zqs1", "吧", "9", "100"); },
         "/c/c/bawu/commitprison",
         {{"ntn", "banid"}, {"un", "某人"}, {"zqs", "zqs1"}, {"word", "吧"}, {"fid", "9"}, {"day", "3"}, {"z", "100"}},
         Settings::kCommitPrison},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Several cases share a path, such as the first three with committop. Without clearing
        // both records, the exact counts of one request and one event would fail from the second
        // case on.
        server_.clearRecords();
        delegate_->events.clear();
        // Set before sending, since the event has to bring this row back to the delegate.
        settings_->curManagerRow = 7;
        c.send(*settings_);
        ASSERT_TRUE(runUntilEvents(1));

        auto received = server_.requestsTo(c.path);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, "POST");
        EXPECT_TRUE(received[0].query.empty()) << "nothing in the address, the token least of all";
        // A missing field and an empty one are different here: nothing expected means the key is
        // absent from the form, while "" means it was sent without a value.
        for (const auto& [key, value] : c.fields)
            EXPECT_EQ(received[0].formValue(key), value) << key;
        ASSERT_EQ(delegate_->events.size(), 1u);
        const auto& event = delegate_->events[0];
        EXPECT_EQ(event.name, c.event);
        EXPECT_EQ(event.row, 7);
        // Compares pointers: the delegate gets the very dictionary the handler parsed, not a copy
        // with equal contents.
        EXPECT_EQ(event.reply, settings_->serverHandler()->parsedData().dictionary()) << "the reply as it came";
        EXPECT_EQ(settings_->serverHandler()->api(), c.path);
    }
}

TEST_F(ZQCForumManagerCommandTest, FailedCommandReportsWithoutAReply) {
    // Takes the place of the general answer from SetUp for this one path.
    server_.route("/c/c/bawu/delpost", [](const peer::Request&) { return peer::Response::text("busy", 503); });
    settings_->deletePost("9", "吧", "100", "555", "zqs1", 1, 0);
    ASSERT_TRUE(runUntilEvents(1));
    EXPECT_EQ(namesOf(delegate_->events), (std::vector<std::string>{Settings::kDeletePost}));
    // The same event name arrives as after a success, so a receiver has to look at the reply
    // before treating the post as deleted.
    EXPECT_FALSE(delegate_->events[0].reply);
}

TEST_F(ZQCForumManagerCommandTest, ANewCommandSilencesTheTrackedOneButAThreadDeletionDoesNot) {
    struct Case {
        const char* name;
        const char* firstPath;
        std::function<void(Settings&)> first;
        std::function<void(Settings&)> second;
        bool firstKept;                  // the first call goes on after the second is sent
        std::vector<std::string> events; // in the order they come
    };
    auto top = [](Settings& s) {
        s.commitTop("吧", "100", "9", "zqs1", "set");
    };
    auto untop = [](Settings& s) {
        s.commitTop("吧", "100", "9", "zqs1", "");
    };
    auto del = [](Settings& s) {
        s.deleteThread("9", "吧", "100", "zqs1");
    };
    // The kind of the second command decides. A pin sent second silences whatever call was
    // tracked, even a deletion; a deletion sent second lets the earlier call finish by itself.
    // Where both report, the second comes first, because the first one's reply is held back until
    // then.
    const Case kCases[] = {
        {"top, then top", "/c/c/bawu/committop", top, untop, false, {Settings::kUnCommitTop}},
        {"deletion, then deletion",
         "/c/c/bawu/delthread",
         del,
         del,
         true,
         {Settings::kDeleteThread, Settings::kDeleteThread}},
        {"top, then deletion", "/c/c/bawu/committop", top, del, true, {Settings::kDeleteThread, Settings::kCommitTop}},
        {"deletion, then top", "/c/c/bawu/delthread", del, untop, false, {Settings::kUnCommitTop}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new client and a reset queue, so a call from the round before cannot
        // take part in this one.
        makeClient(10, false);
        queue()->resetForTesting(client_);
        server_.clearRecords();
        delegate_->events.clear();
        // Only the first request may be held. In the first two cases the second command uses the
        // same path and must be answered before the gate opens.
        auto gate = server_.stallUntilReleased(c.firstPath, peer::Response::json(kReply));
        c.first(*settings_);
        // Taken before the second command, which may put another handler in its place. The weak
        // pointer watches the call without keeping it alive, which would spoil the expiry checks.
        std::weak_ptr<ZQCServerAPI> first = settings_->serverHandler();
        // Makes sure the first request has reached the server; otherwise the second could overtake
        // it and end up behind the gate.
        ASSERT_TRUE(runUntil([&] { return gate->heldCount() == 1; }));
        c.second(*settings_);
        // A silenced call is gone: nothing is left that could report.
        EXPECT_EQ(!first.expired(), c.firstKept);
        // Waiting for the second command's event before releasing the gate makes the order of the
        // events certain.
        ASSERT_TRUE(runUntilEvents(1));
        gate->release();
        ASSERT_TRUE(runUntilEvents(c.events.size()));
        EXPECT_EQ(namesOf(delegate_->events), c.events);
        EXPECT_TRUE(first.expired()) << "a call let go lets itself go once it has reported";
    }
}

TEST_F(ZQCForumManagerCommandTest, ADeletionLetGoEndsQuietlyWhenItsOwnerIsGone) {
    auto gate = server_.stallUntilReleased("/c/c/bawu/delthread", peer::Response::json(kReply));
    // The two deletions name different threads, 1 and 2. The second takes over as the tracked
    // call, and the first has to keep itself alive from then on.
    settings_->deleteThread("9", "吧", "1", "zqs1");
    std::weak_ptr<ZQCServerAPI> letGo = settings_->serverHandler();
    ASSERT_TRUE(runUntil([&] { return gate->heldCount() == 1; }));
    settings_->deleteThread("9", "吧", "2", "zqs1");
    ASSERT_TRUE(runUntilEvents(1));
    settings_.reset();
    // The first deletion must still be running without its owner here; otherwise the wait for its
    // end below would succeed at once and prove nothing.
    ASSERT_FALSE(letGo.expired());
    gate->release();
    // The first deletion still runs to its end, then lets itself go.
    ASSERT_TRUE(runUntil([&] { return letGo.expired(); }));
    // The one event is from the second deletion, reported before the settings went. The first
    // finds no owner to report through and ends without a second entry.
    EXPECT_EQ(namesOf(delegate_->events), (std::vector<std::string>{Settings::kDeleteThread}));
}

} // namespace
