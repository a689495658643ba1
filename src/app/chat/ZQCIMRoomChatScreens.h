#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <string>

class ZQCIMChatViewController;

// The random chat room's screen lives with the group screens, above the
// chat screens: the start-up root installs how to make one, how to know
// one, and how to hand one its room-entry record (entering the room).
// Without them a room opens no screen. Main thread.
namespace ZQCIMRoomChatScreens {

struct Screens {
    std::function<std::shared_ptr<ZQCIMChatViewController>(const std::string& roomId)> make;
    std::function<bool(const ZQCIMChatViewController& screen)> isRoomScreen;
    // With a room-entry record in `extraInfo`: sets it, names the room and
    // enters it.
    std::function<void(ZQCIMChatViewController& screen, const base::Value& extraInfo, const std::string& roomId)>
        applyEnterInfo;
};

void install(Screens screens);
std::shared_ptr<ZQCIMChatViewController> make(const std::string& roomId);
bool isRoomScreen(const ZQCIMChatViewController& screen);
void applyEnterInfo(ZQCIMChatViewController& screen, const base::Value& extraInfo, const std::string& roomId);

} // namespace ZQCIMRoomChatScreens
