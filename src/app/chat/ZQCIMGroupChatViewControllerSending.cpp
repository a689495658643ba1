// The group screen's outgoing messages: the input of its send command,
// answered through the chat screen's handling.
#include "app/chat/ZQCIMGroupChatViewController.h"

#include "app/chat/ZQCIMChatSendInput.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"

void ZQCIMGroupChatViewController::sendMessage(const base::Value& message, int32_t mediaType,
                                               const std::shared_ptr<base::Dictionary>& extraInfo) {
    if (!chatInfo_ || !chatInfo_->chatObjId)
        return;
    const ZQCIMChatSendTarget target{chatInfo_->chatType, *chatInfo_->chatObjId, "", ""};
    auto input = ZQCIMChatSendInput::inputFor(target, mediaType, message, extraInfo);
    if (!input)
        return;
    ZQCMessageCenter::sharedInstance()->sendMessage(ZQCIMChatMsgUtility::getSendMessageCmdType(chatInfo_->chatType),
                                                    ZQCIMGroupSendMsgModel::kModelID, base::Value(input),
                                                    std::weak_ptr<ZQCIMChatViewController>(base::weakFrom(*this)));
}
