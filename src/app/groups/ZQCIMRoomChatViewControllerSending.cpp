// What the user says in a room: the room's chat command, and every way of
// speaking (text, voice, emoticon, picture) refills the silence allowance.
#include "app/groups/ZQCIMRoomChatViewController.h"

#include "app/chat/ZQCEmojiDetailViewController.h"
#include "app/chat/ZQCIMChatSendInput.h"
#include "app/groups/ZQCIMRandomChatRoomManager.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/messageconfig/ZQCEmoticonShopMessageDataConfig.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"

#include "mxp/message/MXPRequestMessage.h"

namespace {

// The emoticon shop opened from a room.
constexpr int64_t kRoomShopSource = 3;

} // namespace

void ZQCIMRoomChatViewController::sendMessage(const base::Value& message, int32_t mediaType,
                                              const std::shared_ptr<base::Dictionary>& extraInfo) {
    // A room takes no shared cards.
    if (!chatInfo_ || !chatInfo_->chatObjId || mediaType == ZQCIMMsgItem::kMediaShare)
        return;
    const ZQCIMChatSendTarget target{chatInfo_->chatType, *chatInfo_->chatObjId, "", ""};
    auto input = ZQCIMChatSendInput::inputFor(target, mediaType, message, extraInfo);
    if (!input)
        return;
    ZQCMessageCenter::sharedInstance()->sendMessage(ZQCIMChatMsgUtility::getSendMessageCmdType(chatInfo_->chatType),
                                                    ZQCIMGroupSendMsgModel::kModelID, base::Value(input),
                                                    std::weak_ptr<ZQCIMChatViewController>(base::weakFrom(*this)));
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
    const auto& panel = emojiKeyboardView();
    if (!panel)
        return;
    auto weak = base::weakFrom(*this);
    panel->setEmoticonStoreTapBlock([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Back from the shop the panel stands as it was.
        self->setGotoEmoticonShop(true);
        self->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCEmoticonShopMessageDataConfig::kOpenCommand,
            base::Value(ZQCEmoticonShopMessageDataConfig::buildWithNavigationController(self->navigationController(),
                                                                                        kRoomShopSource))));
    });
    panel->setEmoticonDetailBlock([weak](const std::string& packId) {
        if (auto self = weak.lock())
            ZQCEmojiDetailViewController::pushEmojiDetailViewController(self->navigationController(), packId);
    });
}
