// The open chats: one per chat type, the current one, and the delegate told
// of every chat dropped.
#include "app/imchat/ZQCIMChatInfoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace chatinfomanagertest {

// Records each dropped chat as "id/type", in the order of the calls. It reads chatObjId without a
// check, so it relies on being told only of chats that have an id.
class DroppedChats : public ZQCIMChatInfoDelegate {
public:
    void handleChatInfoClean(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) override {
        dropped.push_back(*chatInfo->chatObjId + "/" + std::to_string(chatInfo->chatType));
    }
    std::vector<std::string> dropped;
};

std::shared_ptr<ZQCIMChatInfo> chat(const std::string& id, int32_t type) {
    return ZQCIMChatInfo::chatInfo(id, type);
}

std::string currentOf(const ZQCIMChatInfoManager& manager) {
    const auto& current = manager.currentChatInfo();
    return current ? *current->chatObjId + "/" + std::to_string(current->chatType) : "none";
}

// Runs one sequence on a single manager, so each step depends on the chats left open by the steps
// before it and the order cannot be changed.
TEST(ZQCIMChatInfoManager, OpeningAChatDropsOnlyTheOtherChatOfItsType) {
    struct Step {
        const char* action; // "open" or "delete"
        std::shared_ptr<ZQCIMChatInfo> chatInfo;
        // Everything dropped since the start, not just by this step: an unchanged list means that
        // the step dropped nothing.
        std::vector<std::string> dropped;
        const char* current;
    };
    // Opening the same group again drops nothing and only makes it current. A null chat or one
    // without an id and type is ignored and leaves the current chat as it was. Deleting the same
    // chat twice reports it once.
    const Step kSteps[] = {
        {"open", chat("810001", 1), {}, "810001/1"},
        {"open", chat("70", 2), {}, "70/2"},
        {"open", chat("810001", 1), {}, "810001/1"},
        // A second group chat drops the first; the private chat stays open.
        {"open", chat("810002", 1), {"810001/1"}, "810002/1"},
        {"open", nullptr, {"810001/1"}, "810002/1"},
        {"open", std::make_shared<ZQCIMChatInfo>(), {"810001/1"}, "810002/1"},
        // Deleting an identity whose type holds another chat drops that one
        // and keeps the current chat.
        {"delete", chat("71", 2), {"810001/1", "70/2"}, "810002/1"},
        {"delete", chat("810002", 1), {"810001/1", "70/2", "810002/1"}, "none"},
        {"delete", chat("810002", 1), {"810001/1", "70/2", "810002/1"}, "none"},
    };
    ZQCIMChatInfoManager manager;
    auto delegate = std::make_shared<DroppedChats>();
    manager.setDelegate(delegate);
    for (const auto& step : kSteps) {
        SCOPED_TRACE(std::string(step.action) + " " +
                     (step.chatInfo && step.chatInfo->chatObjId ? *step.chatInfo->chatObjId : "(none)"));
        // The text is compared as std::string because comparing the const char* values would
        // compare addresses.
        if (std::string(step.action) == "open")
            manager.setCurrentChatInfo(step.chatInfo);
        else
            manager.deleteChatInfo(step.chatInfo);
        EXPECT_EQ(delegate->dropped, step.dropped);
        EXPECT_EQ(currentOf(manager), step.current);
    }
    // The private chat went when "71" was deleted, so type 2 has no chat left. No chat was ever
    // opened under type 0.
    EXPECT_EQ(manager.getChatInfoByType(2), nullptr);
    EXPECT_EQ(manager.getChatInfoByType(0), nullptr);
}

// The copies must be separate objects that still equal the manager's own chats by id and type, so
// a caller can hold them apart from the manager's state.
TEST(ZQCIMChatInfoManager, SafeCopiesAreFreshAndADroppedDelegateIsNotCalled) {
    ZQCIMChatInfoManager manager;
    auto group = chat("810001", 1);
    manager.setCurrentChatInfo(group);
    manager.setCurrentChatInfo(chat("70", 2));
    auto copies = manager.getSafeAllChatInfos();
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        EXPECT_NE(copy, group);
        // Each copy is looked up by its type, so the check does not depend on the order in which
        // the copies are returned.
        EXPECT_TRUE(copy->isEqualToChatInfo(manager.getChatInfoByType(copy->chatType)));
    }
    EXPECT_EQ(ZQCIMChatInfoManager::getChatInfoDicKey(5), "5");

    auto delegate = std::make_shared<DroppedChats>();
    manager.setDelegate(delegate);
    // This releases the test's only reference to the delegate. Opening the second group then drops
    // the first with no delegate left to tell, and the change of chat must still go through.
    delegate.reset();
    manager.setCurrentChatInfo(chat("810002", 1));
    EXPECT_EQ(currentOf(manager), "810002/1");
}

} // namespace chatinfomanagertest
