/*
 * Checks the models behind the group commands without a network: deleting system messages, passing
 * an answer on to whoever asked, and finding a shared model by its id. The deletion test replaces
 * the model's send, then plays the server by calling handleMessage and reads the outcome from a
 * recording delegate. The pass-through test builds answers that carry a weakly held asker and a
 * handler, and gives them to the shared models. Those models and the factory's registrations
 * outlive a single test, so the factory is reset on both sides of its use.
 */
#include "app/imtransport/ZQCIMGroupCommandModels.h"
#include "app/imtransport/ZQCIMGroupPassThroughModels.h"
#include "app/imtransport/ZQCIMGroupUserListModel.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCIMSysGroupMsgManageModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace imgroupmodelstest {

// Keeps the model's real checks and bookkeeping and replaces only the last step, so a request that
// passes them lands in sent. Setting accepts to false plays a centre that refuses the request.
class RecordingSysMsgModel : public ZQCIMSysGroupMsgManageModel {
public:
    static std::shared_ptr<RecordingSysMsgModel> create() {
        return std::shared_ptr<RecordingSysMsgModel>(new RecordingSysMsgModel());
    }
    std::vector<std::shared_ptr<base::Dictionary>> sent;
    bool accepts = true;

protected:
    bool send(const std::shared_ptr<base::Dictionary>& input) override {
        sent.push_back(input);
        return accepts;
    }
};

class RecordingDelDelegate : public ZQCIMSysGroupMsgDelModelDelegate {
public:
    void handleDelSuccess() override { heard.push_back("deleted"); }
    void handleDelFailed(const std::optional<std::string>& text) override {
        // A missing text is logged as (none), which keeps it apart from an empty one.
        heard.push_back("failed " + text.value_or("(none)"));
    }
    std::vector<std::string> heard;
};

// Writes what it hears into a list that outlives it.
struct Asker {
    explicit Asker(std::vector<std::shared_ptr<ZQCMessageData>>& heard) : answers(heard) {}
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) { answers.push_back(message); }
    std::vector<std::shared_ptr<ZQCMessageData>>& answers;
};

// Both values are optional so that a test can tell an absent field from an empty one; the model
// has to refuse either.
std::shared_ptr<ZQCIMSysGroupMsgDelReqData> record(std::optional<std::string> groupId,
                                                   std::optional<std::string> msgIds) {
    auto made = std::make_shared<ZQCIMSysGroupMsgDelReqData>();
    made->groupId = std::move(groupId);
    made->msgIds = std::move(msgIds);
    return made;
}

// Builds a failed answer to the deletion command. With a null usermsg the key is left out
// altogether, which the delegate hears as a missing text.
std::shared_ptr<ZQCMessageData> failure(const char* usermsg) {
    auto message = std::make_shared<ZQCMessageData>();
    message->messageType = 202004;
    auto info = base::Dictionary::create();
    if (usermsg)
        info->set("usermsg", usermsg);
    message->error = base::Error("com.example.im", 2230004, info);
    return message;
}

TEST(ZQCIMSysGroupMsgManageModel, OneDeletionAtATimeAndEachAnswerEndsIt) {
    auto model = RecordingSysMsgModel::create();
    auto delegate = std::make_shared<RecordingDelDelegate>();
    model->delegate = delegate;
    // Without a group or message ids nothing goes out.
    for (auto bad : {record(std::nullopt, "5"), record("1", ""), record("", "5"), record("1", std::nullopt)})
        EXPECT_FALSE(model->requestDelMsg(bad));
    EXPECT_FALSE(model->requestDelMsg(nullptr));

    ASSERT_TRUE(model->requestDelMsg(record("810001", "500")));
    EXPECT_TRUE(model->isDeleting());
    // The first deletion is still unanswered, so this one is refused before send is reached: sent
    // stays at one entry and the kept request data still names 500, not 501.
    EXPECT_FALSE(model->requestDelMsg(record("810001", "501")));
    ASSERT_EQ(model->sent.size(), 1u);
    EXPECT_EQ(model->sent[0]->lookup("msgIds").stringOr(), "500");
    EXPECT_EQ(model->delReqData()->msgIds, "500");

    // A failure frees the model just as a success does; otherwise one refused deletion would block
    // the later ones.
    model->handleMessage(failure(nullptr));
    EXPECT_FALSE(model->isDeleting());
    ASSERT_TRUE(model->requestDelMsg(record("810001", "501")));
    model->handleMessage(failure("只有群主和管理员才能这样做"));
    ASSERT_TRUE(model->requestDelMsg(record("810001", "502")));
    // An answer without an error counts as success, even though this one carries no item and no
    // command number.
    model->handleMessage(std::make_shared<ZQCMessageData>());
    EXPECT_EQ(delegate->heard,
              (std::vector<std::string>{"failed (none)", "failed 只有群主和管理员才能这样做", "deleted"}));

    // A send the centre refuses leaves the model free.
    model->accepts = false;
    EXPECT_FALSE(model->requestDelMsg(record("810001", "503")));
    EXPECT_FALSE(model->isDeleting());
}

TEST(ZQCIMGroupPassThroughModels, AnswersGoOnToTheAskerWhileItIsThere) {
    std::vector<std::shared_ptr<ZQCMessageData>> heard;
    auto asker = std::make_shared<Asker>(heard);
    // Takes the asker by reference, so an answer built after the reset below starts out with an
    // empty responder, while one built earlier holds a responder that has since expired. Both
    // cases are tried.
    auto answer = [&](int32_t command) {
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = command;
        message->rsponderUI = asker;
        // The handler receives the asker untyped and casts it back, so the type named here must be
        // the one stored in rsponderUI.
        message->rsponderUIHandle = [](const std::shared_ptr<void>& object, const std::shared_ptr<ZQCMessageData>& m) {
            static_cast<Asker*>(object.get())->handleMessage(m);
        };
        return message;
    };
    ZQCIMCreateGroupModel::sharedInstance()->handleMessage(answer(103101));
    ZQCIMGroupUpdateModel::sharedInstance()->handleMessage(answer(103102));
    ZQCIMGroupGradeModel::sharedInstance()->handleMessage(answer(103006));
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2]->messageType, 103006);
    // Once the asker is gone its answers reach nobody.
    auto late = answer(103101);
    // This drops the only owning reference, since the message holds the asker weakly. The list
    // survives because it belongs to the test and not to the asker.
    asker.reset();
    ASSERT_TRUE(late->rsponderUI.expired());
    ZQCIMCreateGroupModel::sharedInstance()->handleMessage(late);
    ZQCIMGroupUpdateModel::sharedInstance()->handleMessage(answer(103102));
    ZQCIMCreateGroupModel::sharedInstance()->handleMessage(nullptr);
    EXPECT_EQ(heard.size(), 3u);
}

TEST(ZQCIMGroupCommandModels, TheFactoryAnswersEachIdWithItsSharedModel) {
    ZQCIMModelFactory::resetForTesting();
    ZQCIMGroupCommandModels::registerModels();
    // Comparing the pointers proves that the factory hands out the shared object itself and not a
    // fresh model of the same class.
    EXPECT_EQ(ZQCIMModelFactory::createModel(1002), ZQCIMCreateGroupModel::sharedInstance());
    EXPECT_EQ(ZQCIMModelFactory::createModel(1006), ZQCIMGroupUpdateModel::sharedInstance());
    EXPECT_EQ(ZQCIMModelFactory::createModel(1007), ZQCIMGroupGradeModel::sharedInstance());
    EXPECT_EQ(ZQCIMModelFactory::createModel(1008), ZQCIMGroupUserListModel::sharedInstance());
    EXPECT_EQ(ZQCIMModelFactory::createModel(1009), ZQCIMSysGroupMsgManageModel::sharedInstance());
    ZQCIMModelFactory::resetForTesting();
}

} // namespace imgroupmodelstest
