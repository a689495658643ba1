// The message centre with the store's handlers installed: an answer reaches
// its asker only once the store holds what it carries.
#include "app/imstore/IMHandlerTestFixture.h"

#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMOnlineIDL.h"

#include "platform/base/Notification.h"

namespace store_hand_over_test {

using zqtest::IMHandlerTest;

// Stands for the object that asked. The count goes up before the hook runs, and the hook lets a
// test look at the store at the very moment the answer comes.
struct Asker {
    std::function<void()> onAnswer;
    int answers = 0;
    void handleMessage(const std::shared_ptr<ZQCMessageData>&) {
        ++answers;
        if (onAnswer)
            onAnswer();
    }
};

// Adds the message centre to the fake store: the handler factory is what makes an answer pass
// through the store, and the session link records each answer handed on.
class IMStoreHandOverTest : public IMHandlerTest {
protected:
    void SetUp() override {
        // The base runs first, so the fake store is in place before the centre can ask the factory
        // for a handler.
        IMHandlerTest::SetUp();
        center().resetForTesting();
        ZQCMessageCenter::SessionLinks links;
        links.answerReturned = [this](const std::shared_ptr<ZQCMessageData>& m) {
            handedOver_.push_back(m);
        };
        center().installSessionLinks(links);
        center().installHandlerFactory(&ZQCIMDBMessageHandlerFactory::handlerWithMessageType);
    }
    void TearDown() override {
        // Comes before the base TearDown, while the store is still installed and handedOver_,
        // which the link writes to, still exists.
        center().resetForTesting();
        IMHandlerTest::TearDown();
    }
    static ZQCMessageCenter& center() { return *ZQCMessageCenter::sharedInstance(); }

    // Plays the arrival of an answer by calling the centre directly with a notification, and
    // returns the message so that a test can compare it by pointer.
    std::shared_ptr<ZQCMessageData> receive(int32_t command, std::shared_ptr<ZQCIMBaseMessageItem> item,
                                            const std::shared_ptr<Asker>& asker) {
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = command;
        message->rspItem = std::move(item);
        message->rsponderUI = asker;
        message->rsponderUIHandle = [](const std::shared_ptr<void>& object, const std::shared_ptr<ZQCMessageData>& m) {
            // The cast holds only because rsponderUI was set to an Asker just above.
            static_cast<Asker*>(object.get())->handleMessage(m);
        };
        center().messageReceHandle(base::Notification("received", message));
        return message;
    }
    static std::shared_ptr<ZQCGroupMsgIDL> pullOfGroup5() {
        auto block = std::make_shared<ZQCIMGroupItem>();
        block->groupId = "5";
        block->groupType = "3";
        block->msgList = base::Array::create({message("100", "8"), message("200", "8")});
        auto answer = std::make_shared<ZQCGroupMsgIDL>();
        answer->groupMsg = base::Array::create({block});
        return answer;
    }

    std::vector<std::shared_ptr<ZQCMessageData>> handedOver_;
};

TEST_F(IMStoreHandOverTest, APullReachesItsAskerAfterItsRowsAreWritten) {
    auto asker = std::make_shared<Asker>();
    size_t rowsSeen = 0;
    asker->onAnswer = [&] {
        rowsSeen = store_->count("zq_groupmsg_5");
    };
    auto message = receive(202003, pullOfGroup5(), asker);
    // Nothing has gone on yet, because the store's work waits for the virtual time to run.
    EXPECT_EQ(asker->answers, 0);
    EXPECT_TRUE(handedOver_.empty());
    time_.runUntilIdle();
    EXPECT_EQ(asker->answers, 1);
    // Both messages of the pull were already rows when the asker was called.
    EXPECT_EQ(rowsSeen, 2u);
    ASSERT_EQ(handedOver_.size(), 1u);
    EXPECT_EQ(handedOver_[0], message);
}

TEST_F(IMStoreHandOverTest, AnAskerGoneMeanwhileHearsNothingAndTheSessionStillGetsTheAnswer) {
    auto asker = std::make_shared<Asker>();
    receive(202003, pullOfGroup5(), asker);
    asker.reset();
    time_.runUntilIdle();
    EXPECT_EQ(handedOver_.size(), 1u);
}

// The virtual time is never run here, so both counts must already hold when receive returns.
TEST_F(IMStoreHandOverTest, AnswersWithNothingToStoreGoOnAtOnce) {
    auto asker = std::make_shared<Asker>();
    receive(1001, std::make_shared<ZQCIMOnlineIDL>(), asker);
    receive(202002, std::make_shared<ZQCIMMsgItem>(), asker);
    EXPECT_EQ(asker->answers, 2);
    EXPECT_EQ(handedOver_.size(), 2u);
}

} // namespace store_hand_over_test
