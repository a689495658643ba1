/*
 * Keeps one maker function for each of the two card kinds and calls it when a card is asked for. A
 * maker is empty until its setter fills it, and a later set replaces it; callers have to expect
 * null.
 */
#include "app/chat/ZQCIMChatCards.h"

namespace {

// Built on first call, so it is ready however early a setter runs.
ZQCIMChatCards::OfficialForumCardMaker& installedOfficialForumCardMaker() {
    static ZQCIMChatCards::OfficialForumCardMaker maker;
    return maker;
}

ZQCIMChatCards::RobotCardMaker& installedRobotCardMaker() {
    static ZQCIMChatCards::RobotCardMaker maker;
    return maker;
}

} // namespace

void ZQCIMChatCards::setOfficialForumCardMaker(OfficialForumCardMaker maker) {
    installedOfficialForumCardMaker() = std::move(maker);
}

void ZQCIMChatCards::setRobotCardMaker(RobotCardMaker maker) {
    installedRobotCardMaker() = std::move(maker);
}

std::shared_ptr<ZQCIMChatOfficialForumCard> ZQCIMChatCards::makeOfficialForumCard(const ui::Rect& frame) {
    const auto& maker = installedOfficialForumCardMaker();
    return maker ? maker(frame) : nullptr;
}

std::shared_ptr<ZQCIMChatRobotCard> ZQCIMChatCards::makeRobotCard(const ui::Rect& frame) {
    const auto& maker = installedRobotCardMaker();
    return maker ? maker(frame) : nullptr;
}
