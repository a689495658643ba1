// What the user says in a room: the room's chat command, and every way of
// speaking (text, voice, emoticon, picture) refills the silence allowance.
#include "app/groups/ZQCIMRoomChatViewController.h"

#include "app/chat/ZQCIMChatNavigationItems.h"
#include "app/chat/ZQCIMChatSendInput.h"
#include "app/groups/ZQCIMRandomChatRoomManager.h"
#include "app/items/ZQCIMMsgItem.h"

namespace {

// The emoticon shop opened from a room.
constexpr int64_t kRoomShopSource = 3;

} // namespace

void ZQCIMRoomChatViewController::sendMessage(const base::Value& message, int32_t mediaType,
                                              const std::shared_ptr<base::Dictionary>& extraInfo) {
    // A room takes no shared cards (ZQCIMChatSendInput::acceptsShare).
    ZQCIMChatSendInput::sendIntoGroup<ZQCIMChatViewController>(*this, chatInfo_, mediaType, message, extraInfo);
}

void ZQCIMRoomChatViewController::spoke() {
    if (auto manager = roomManager_.lock())
        manager->breakSilence();
    removeSilenceWarning();
}

void ZQCIMRoomChatViewController::sendPressed(const std::shared_ptr<ui::View>& sender, const std::string& text) {
    ZQCIMChatViewController::sendPressed(sender, text);
    spoke();
}

void ZQCIMRoomChatViewController::sendVoiceItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                const std::shared_ptr<base::Dictionary>& userInfo,
                                                const std::string& filePath, double duration) {
    ZQCIMChatViewController::sendVoiceItem(item, userInfo, filePath, duration);
    spoke();
}

void ZQCIMRoomChatViewController::selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) {
    ZQCIMChatViewController::selectEmoticonWithEmoticonInfo(info);
    spoke();
}

void ZQCIMRoomChatViewController::imagePickerControllerImage(ZQCImagePickerController& picker,
                                                             const std::shared_ptr<const ui::Image>& image) {
    ZQCIMChatViewController::imagePickerControllerImage(picker, image);
    if (image)
        spoke();
}

void ZQCIMRoomChatViewController::showEmotionView(const std::shared_ptr<ui::View>& sender) {
    ZQCIMChatViewController::showEmotionView(sender);
    // Back from the shop the panel stands as it was.
    ZQCIMChatNavigationItems::linkEmoticonPanel(*this, kRoomShopSource);
}
