/*
 * Looks at what a ZQCPBModel sends rather than at what it does with answers. Some tests call
 * getRequestParamsWithPage and read the dictionary directly; others start real paging steps
 * against a FloorTestChannel, which records the messages and lets the test fail them. Virtual time
 * is then run until idle so that follow-up requests go out. The pending message id source, the
 * send log and the installed channel are global, so the fixture resets them around each test.
 */
#include "app/thread/FloorTestChannel.h"

#include "app/thread/ZQCPBModel.h"

#include "app/settings/SettingsTestHome.h"
#include "app/telemetry/ZQCSendLogService.h"

#include "mxp/ui/Hardware.h"

#include "platform/ui/view/Screen.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stands for a key that is absent, so tables can demand absence in the same way as a value.
constexpr const char* kNone = "(none)";

// The dictionary the thread model builds for a page, key by key, and what
// the model sends when.
class ZQCPBModelParamsTest : public ::testing::Test {
protected:
    ZQCPBModelParamsTest() { ZQCSendLogService::sharedInstance()->resetForTesting(); }
    ~ZQCPBModelParamsTest() override {
        // The source is held globally and a test may install one that refers to its own local
        // variable, so it must not outlive the test.
        ZQCPBModel::setPendingMessageIdSource(nullptr);
        ZQCSendLogService::sharedInstance()->resetForTesting();
        ZQCMessageChannel::install(nullptr);
    }

    // A value that is not a string reads like a missing key, so these tests also fail if a number
    // is put in without being turned into text.
    static std::string value(const base::Dictionary& params, const char* key) {
        const auto* found = params.find(key);
        return found && found->string() ? *found->string() : std::string(kNone);
    }

    zqtest::VirtualTime time_;
    zqtest::SettingsTestHome home_;
    std::shared_ptr<zqtest::FloorTestChannel> channel_ = zqtest::FloorTestChannel::install();
};

TEST_F(ZQCPBModelParamsTest, EachPageAsksWithItsOwnKeys) {
    struct Case {
        const char* name;
        int64_t mode;
        int64_t page;
        int32_t backwards;
        std::optional<std::string> anchor;
        std::optional<std::string> source;
        std::optional<std::string> stType;
        std::map<std::string, std::string> expected;
    };
    // Read from the running system, because the expected values differ between machines.
    const std::string platform = Hardware::zqcPlatform();
    const std::string version = ui::Screen::main().profile().systemVersion;
    // The first case spells out the full set of keys; later ones name only what their setting
    // changes. An anchor replaces the page: page 2 is asked for, yet pn is missing and pid 700 is
    // sent with 20 floors around it. When both sources are set, the statistics one wins.
    const std::vector<Case> kCases = {
        {"ascending first page",
         ZQCPBModel::kAscending,
         1,
         0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {{"kz", "7"},
          {"r", "0"},
          {"with_floor", "1"},
          {"rn", "20"},
          {"pn", "1"},
          {"pid", kNone},
          {"banner", "1"},
          {"_os_version", version},
          {"platform", platform},
          {"lz", kNone},
          {"st_type", kNone}}},
        {"ascending later page",
         ZQCPBModel::kAscending,
         3,
         0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {{"pn", "3"}, {"banner", "0"}}},
        {"descending: none of the ascending-only keys",
         ZQCPBModel::kDescending,
         1,
         1,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {{"r", "1"}, {"pn", "1"}, {"banner", kNone}, {"da_idfa", kNone}, {"_os_version", kNone}, {"platform", kNone}}},
        {"starter only",
         ZQCPBModel::kAscending | ZQCPBModel::kStarterOnly,
         1,
         0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {{"lz", "1"}}},
        {"an anchor asks around its post instead of a page",
         ZQCPBModel::kAscending,
         2,
         0,
         "700",
         std::nullopt,
         std::nullopt,
         {{"pid", "700"}, {"back", "0"}, {"arround", "20"}, {"pn", kNone}}},
        {"the source alone",
         ZQCPBModel::kAscending,
         1,
         0,
         std::nullopt,
         "store_thread",
         std::nullopt,
         {{"st_type", "store_thread"}}},
        {"the statistics source over the source",
         ZQCPBModel::kAscending,
         1,
         0,
         std::nullopt,
         "store_thread",
         "frs_page",
         {{"st_type", "frs_page"}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh model per case keeps an anchor or source from leaking into the next one.
        auto model = ZQCPBModel::create();
        model->setThemeID(std::string("7"));
        model->setPbViewMode(c.mode);
        model->setStorePostID(c.anchor);
        model->setSource(c.source);
        model->setStType(c.stType);
        const auto params = model->getRequestParamsWithPage(c.page, c.backwards);
        ASSERT_TRUE(params);
        for (const auto& [key, expected] : c.expected)
            EXPECT_EQ(value(*params, key.c_str()), expected) << key;
        EXPECT_EQ(value(*params, "message_id"), kNone);
        // Holds because the fixture's constructor reset the send log.
        EXPECT_EQ(value(*params, "lastids"), kNone) << "no adverts were shown before";
    }
}

TEST_F(ZQCPBModelParamsTest, APushIdGoesOnceAndShownAdvertsGoWhileThereAreAny) {
    std::optional<std::string> pending = "push-1";
    // The source gives its id away on the first call and has none afterwards, so the second
    // request must go without the key.
    ZQCPBModel::setPendingMessageIdSource([&pending] { return std::exchange(pending, std::nullopt); });
    auto model = ZQCPBModel::create();
    model->setThemeID(std::string("7"));
    EXPECT_EQ(value(*model->getRequestParamsWithPage(1, 0), "message_id"), "push-1");
    EXPECT_EQ(value(*model->getRequestParamsWithPage(2, 0), "message_id"), kNone) << "sent once";
    pending = "";
    EXPECT_EQ(value(*model->getRequestParamsWithPage(2, 0), "message_id"), kNone) << "an empty id is no id";

    auto& log = *ZQCSendLogService::sharedInstance();
    log.setPbLastIdsArray({"ad1", "ad2"});
    // The request takes the saved ids, so the test saves after changing the array, also when it
    // empties it. Unlike the push id they are not used up by being sent.
    log.savePbLastIds();
    EXPECT_EQ(value(*model->getRequestParamsWithPage(1, 0), "lastids"), "ad1,ad2");
    log.setPbLastIdsArray({});
    log.savePbLastIds();
    EXPECT_EQ(value(*model->getRequestParamsWithPage(1, 0), "lastids"), kNone);
}

// The mark is added by gotoFirstPage and not by the dictionary builder, so this test has to go
// through the channel.
TEST_F(ZQCPBModelParamsTest, TheFirstPageOfAnAnchoredThreadIsMarked) {
    for (const bool anchored : {true, false}) {
        SCOPED_TRACE(anchored ? "anchored" : "by page");
        auto model = ZQCPBModel::create();
        model->setThemeID(std::string("7"));
        if (anchored)
            model->setStorePostID(std::string("700"));
        model->gotoFirstPage();
        ASSERT_TRUE(channel_->lastParams());
        EXPECT_EQ(value(*channel_->lastParams(), "mark"), anchored ? "1" : kNone);
        EXPECT_EQ(channel_->sent.back().cmd, ZQCPBModel::kCommand);
        // The request is still unanswered, so it is withdrawn before its model goes away at the
        // end of the round.
        channel_->cancelMessages(model.get());
    }
}

// Replays asked for while a page is out wait for it, then go one at a time.
TEST_F(ZQCPBModelParamsTest, RepliesPostedDuringARequestAreAskedForInTurnAfterIt) {
    auto model = ZQCPBModel::create();
    model->setThemeID(std::string("7"));
    // The requests below are made to fail on purpose, and the test has no use for their messages
    // to the user.
    model->setShowToastOnError(false);
    // With the last page equal to the total, the next step cannot go on and asks for page 2 again.
    model->setTotalPage(2);
    model->setCurrentLastPage(2);
    model->gotoNextPage(); // at the end: the last page merged again
    ASSERT_EQ(channel_->sent.size(), 1u);
    // Remembered because the answer to the request under way is merged by this style; a reply that
    // changed it early would have that answer merged wrongly.
    const auto style = model->pbRequestStyle();

    model->pbReplayWithPostID("700");
    model->pbReplayGetLastPage();
    EXPECT_EQ(channel_->sent.size(), 1u) << "nothing more while the page is out";
    EXPECT_EQ(model->pbRequestStyle(), style) << "the page keeps its style";
    EXPECT_EQ(model->storePostID(), std::nullopt) << "and its anchor";

    // Failing the request ends it, which is enough to release the next waiting one. The follow-up
    // goes out only once the pending work has run.
    channel_->fail(110);
    time_.runUntilIdle();
    ASSERT_EQ(channel_->sent.size(), 2u);
    EXPECT_EQ(value(*channel_->lastParams(), "pid"), "700");
    // This key comes with the request around a posted reply, next to its post id.
    EXPECT_EQ(value(*channel_->lastParams(), "offset"), "1");
    EXPECT_EQ(model->pbRequestStyle(), ZQCPBModel::kRefreshAroundPost);

    channel_->fail(110);
    time_.runUntilIdle();
    ASSERT_EQ(channel_->sent.size(), 3u);
    EXPECT_EQ(value(*channel_->lastParams(), "pn"), kNone) << "asked around the anchor the first replay set";
    EXPECT_EQ(model->pbRequestStyle(), ZQCPBModel::kMergeNextPage);
    channel_->fail(110);
    time_.runUntilIdle();
    // Both replies are used up, so a third failure must not start another request.
    EXPECT_EQ(channel_->sent.size(), 3u);
}

} // namespace
