// The handlers by command and the finish they post.
#include "app/imstore/IMHandlerTestFixture.h"

#include "app/imstore/ZQCIMDBGetContactsHandler.h"
#include "app/imstore/ZQCIMDBMessageGroupMsgHandler.h"
#include "app/imstore/ZQCIMDBMessageNoticeHandler.h"
#include "app/imstore/ZQCIMDBMessageSendHandler.h"
#include "app/imstore/ZQCIMDBMessageSyncHandler.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCGroupMsgSendIDL.h"
#include "app/items/ZQCIMOnlineIDL.h"

#include "platform/base/NotificationCenter.h"

#include <algorithm>

namespace handler_factory_test {

using zqtest::IMHandlerTest;

// Pairs command numbers with the shared handler each must give. The comparison is between
// pointers, so a new handler of the right type would fail too. 202001 and 205001 lead to one and
// the same send handler, while 1002, 202002 and 0 have none and give null.
TEST_F(IMHandlerTest, EachStoredCommandHasItsOneHandler) {
    struct Case {
        int32_t command;
        std::shared_ptr<ZQCIMDBMessageHandler> handler;
    };
    const Case cases[] = {
        {1001, ZQCIMDBMessageSyncHandler::sharedInstance()},
        {202001, ZQCIMDBMessageSendHandler::sharedInstance()},
        {205001, ZQCIMDBMessageSendHandler::sharedInstance()},
        {202003, ZQCIMDBMessageGroupMsgHandler::sharedInstance()},
        {202006, ZQCIMDBMessageNoticeHandler::sharedInstance()},
        {304001, ZQCIMDBGetContactsHandler::sharedInstance()},
        {1002, nullptr},
        {202002, nullptr},
        {0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(ZQCIMDBMessageHandlerFactory::handlerWithMessageType(c.command), c.handler);
    }
}

TEST_F(IMHandlerTest, AStoreAnswerWithoutAMethodIsIgnored) {
    auto info = answerInfo(202001, nullptr);
    for (int32_t command : {1001, 202001, 202003, 202006, 304001}) {
        // The factory hands out the message side of a handler. The store's answers come in through
        // ZQCIMServiceDelegate, so each of the five handlers has to implement both interfaces for
        // this cast to give a pointer.
        auto handler = std::dynamic_pointer_cast<ZQCIMServiceDelegate>(
            ZQCIMDBMessageHandlerFactory::handlerWithMessageType(command));
        ASSERT_TRUE(handler);
        // The first answer carries the info but no entry saying which store call it belongs to;
        // the next one has no dictionary at all. Neither may end in a finish post.
        handler->handleIMDBResult(base::Value(1), base::Dictionary::create({{"ZQCIMDBMsgHandlerInfo", info}}));
        handler->handleIMDBResult(base::Value(1), nullptr);
    }
    EXPECT_TRUE(finishes_.posts().empty());
}

TEST_F(IMHandlerTest, AnAccountSwitchFinishesTheAnswersWhoseRequestsItSettled) {
    // The store keeps its answers back from here on, so both requests are still open when the
    // account changes.
    store_->holding = true;
    auto online = std::make_shared<ZQCIMOnlineIDL>();
    auto group = std::make_shared<ZQCIMGroupInfo>();
    group->groupId = "5";
    group->groupType = "3";
    group->lastMsgId = "9";
    online->groupInfo = base::Array::create({group});
    auto waiting = answerInfo(1001, online);
    ASSERT_TRUE(ZQCIMDBMessageHandlerFactory::handlerWithMessageType(1001)->handleIMDBMessage(waiting));
    auto pullBlock = std::make_shared<ZQCIMGroupItem>();
    pullBlock->groupId = "5";
    pullBlock->groupType = "3";
    pullBlock->msgList = base::Array::create({message("100", "8")});
    auto answer = std::make_shared<ZQCGroupMsgIDL>();
    answer->groupMsg = base::Array::create({pullBlock});
    auto pulled = answerInfo(202003, answer);
    ASSERT_TRUE(ZQCIMDBMessageHandlerFactory::handlerWithMessageType(202003)->handleIMDBMessage(pulled));
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(waiting), 0u);

    // The reset settles the open requests without their answers, and each info must then be
    // finished exactly once.
    base::NotificationCenter::defaultCenter().post("kIMDBResetDBNotification");
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(waiting), 1u);
    EXPECT_EQ(finishesOf(pulled), 1u);

    // An answer that still comes afterwards neither finishes again nor
    // writes into the next account's store.
    store_->releaseHeld();
    time_.runUntilIdle();
    EXPECT_EQ(finishesOf(waiting), 1u);
    EXPECT_EQ(finishesOf(pulled), 1u);
    // A group-list query released late would normally lead on to this batch save. The count of 0
    // shows the chain was cut, since the rows would otherwise land in the database now in use.
    EXPECT_EQ(std::count(store_->calls.begin(), store_->calls.end(), "batchSaveInfoToGroupList"), 0);
}

} // namespace handler_factory_test
