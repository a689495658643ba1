/*
 * Keeps one process-wide set of callbacks for screens that chats open, and forwards requests to
 * them. Two namespaces share it: ZQCIMChatPages for the forum detail and featured-thread pages,
 * ZQCIMRoomChatScreens for making, recognising and filling room chat screens. Setters replace a
 * slot; the other functions test the slot before calling, because calling an empty std::function
 * throws. Nothing is queued, so a request made before installation is lost.
 */
#include "app/chat/ZQCIMChatPages.h"

#include "app/chat/ZQCIMRoomChatScreens.h"

namespace {

struct ChatPagesOpeners {
    ZQCIMChatPages::ForumDetailOpener forumDetail;
    ZQCIMChatPages::FeaturedThreadOpener featuredThread;
    ZQCIMRoomChatScreens::Screens room;
};

// Built on first use, so a setter may run during start-up without depending on the initialisation
// order of globals.
ChatPagesOpeners& chatPagesOpeners() {
    static ChatPagesOpeners openers;
    return openers;
}

} // namespace

void ZQCIMChatPages::setForumDetailOpener(ForumDetailOpener opener) {
    chatPagesOpeners().forumDetail = std::move(opener);
}

void ZQCIMChatPages::setFeaturedThreadOpener(FeaturedThreadOpener opener) {
    chatPagesOpeners().featuredThread = std::move(opener);
}

bool ZQCIMChatPages::openForumDetail(const std::shared_ptr<ui::NavigationController>& navigation,
                                     const std::string& forumId, const std::string& forumName, int detailType) {
    const auto& opener = chatPagesOpeners().forumDetail;
    if (!opener)
        return false;
    opener(navigation, forumId, forumName, detailType);
    return true;
}

bool ZQCIMChatPages::openFeaturedThread(const std::shared_ptr<ui::NavigationController>& navigation,
                                        const std::string& title, const std::string& titleId,
                                        const std::string& imageUrl) {
    const auto& opener = chatPagesOpeners().featuredThread;
    if (!opener)
        return false;
    opener(navigation, title, titleId, imageUrl);
    return true;
}

// Replaces the three room callbacks together, so a member left empty in `screens` also clears the
// one installed before.
void ZQCIMRoomChatScreens::install(Screens screens) {
    chatPagesOpeners().room = std::move(screens);
}

std::shared_ptr<ZQCIMChatViewController> ZQCIMRoomChatScreens::make(const std::string& roomId) {
    const auto& room = chatPagesOpeners().room;
    return room.make ? room.make(roomId) : nullptr;
}

// With no callback installed, every screen counts as not being a room.
bool ZQCIMRoomChatScreens::isRoomScreen(const ZQCIMChatViewController& screen) {
    const auto& room = chatPagesOpeners().room;
    return room.isRoomScreen && room.isRoomScreen(screen);
}

void ZQCIMRoomChatScreens::applyEnterInfo(ZQCIMChatViewController& screen, const base::Value& extraInfo,
                                          const std::string& roomId) {
    const auto& room = chatPagesOpeners().room;
    if (room.applyEnterInfo)
        room.applyEnterInfo(screen, extraInfo, roomId);
}
