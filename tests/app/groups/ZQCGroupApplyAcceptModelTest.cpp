/*
 * Checks how a stored message id becomes the server's id, and that accept() refuses an application
 * it cannot fully address. The conversion is called statically on a table of ids; the refusals go
 * through the shared model, which is reset first because it outlives a single test.
 */
#include "app/groups/ZQCGroupApplyAcceptModel.h"

#include "app/items/ZQCIMMsgItem.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQCGroupApplyAcceptModel, TheServersIdIsTheStoredIdWithoutItsLastTwoDigitsInRange) {
    struct Case {
        const char* stored;
        std::optional<std::string> server;
    };
    // Without their last two digits the two long ids give 2147483647 and 2147483648, either side
    // of the signed 32-bit limit.
    const Case cases[] = {
        {"12300", "123"},
        {"100", "1"},
        {"99", std::nullopt},           // too short
        {"12a00", std::nullopt},        // not decimal
        {"214748364700", "2147483647"}, // the largest the field holds
        {"214748364800", std::nullopt}, // one more fails, never clamped
        {"99999999999900", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ZQCGroupApplyAcceptModel::serverMessageId(c.stored), c.server);
    }
}

TEST(ZQCGroupApplyAcceptModel, AnApplicationMissingAFieldIsNotSent) {
    auto& model = *ZQCGroupApplyAcceptModel::sharedInstance();
    model.resetForTesting();
    auto message = std::make_shared<ZQCIMMsgItem>();
    message->msgId = "214748364800";
    message->sys_gid = "9000";
    message->content = R"({"eventParam":{"userId":"40300","groupId":"810001"}})";
    EXPECT_FALSE(model.accept(message));
    // This id converts to 123, so the cleared sys_gid is now what makes accept() refuse.
    message->msgId = "12300";
    message->sys_gid.reset();
    EXPECT_FALSE(model.accept(message));
    EXPECT_FALSE(message->isConforming);
    EXPECT_FALSE(model.isAccepting("12300"));
}

} // namespace
