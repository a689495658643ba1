// The group screen's outgoing messages on the group's send command, and the
// answers to what it sent: the send answers, which go on to the chat
// screen's handling, and the prize query's.
#include "app/chat/ZQCIMGroupChatViewController.h"

#include "app/chat/ZQCIMChatSendInput.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/request/ZQCMessageData.h"
#include "app/themes/ZQCSpringFestivalView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

void ZQCIMGroupChatViewController::sendMessage(const base::Value& message, int32_t mediaType,
                                               const std::shared_ptr<base::Dictionary>& extraInfo) {
    ZQCIMChatSendInput::sendIntoGroup(*this, chatInfo_, mediaType, message, extraInfo);
}

void ZQCIMGroupChatViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message)
        return;
    if (message->messageType == kPrizeCommand) {
        handlePrizeAnswer(message);
        return;
    }
    if (message->messageType == ZQCIMChatMsgUtility::getSendMessageCmdType(ZQCIMChatInfo::kChatGroup) &&
        ZQCIMChatSendInput::isGameShare(*message))
        base::NotificationCenter::defaultCenter().post(kGameShareUpdateNotification, message);
    ZQCIMChatViewController::handleMessage(message);
}

void ZQCIMGroupChatViewController::handlePrizeAnswer(const std::shared_ptr<ZQCMessageData>& message) {
    if (message->error) {
        // A failed draw is no "not spoken today": the service's reason shows
        // and the whole egg comes back for another try.
        std::string reason = message->error->userInfoValue("usermsg").stringOr();
        if (reason.empty())
            reason = message->error->localizedDescription();
        ZQCProgressHUD::showAttentionWithStatus(reason);
        stopEggAnimation();
        return;
    }
    auto answer = std::dynamic_pointer_cast<ZQCIMQueryPrizeIDL>(message->rspItem);
    if (!answer)
        return;
    prizeIDL_ = answer;
    if (springFestivalView_)
        springFestivalView_->setPrizeItem(answer->prize);
    if (base::integerValue(answer->msgInOneDay.value_or("")) != 0)
        return;
    const std::string tip = answer->noSendMsgTip.value_or("");
    ZQCProgressHUD::showAttentionWithStatus(tip.empty() ? std::string(kNotSpokenToday) : tip);
    stopEggAnimation();
}
