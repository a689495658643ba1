// The forum account's chat: its creation and life, the account's message
// group, its outgoing messages and leaving; the navigation bar is in
// …Bar.cpp and the menu's hookup in …Menu.cpp.
#include "app/chat/ZQCIMForumUserChatViewController.h"

#include "app/chat/ZQCIMChatPages.h"
#include "app/chat/ZQCIMChatSendInput.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/StringNumbers.h"

namespace {

// Forum accounts page ten messages at a time.
constexpr int kForumUserPageSize = 10;
constexpr int32_t kForumUserStatType = 2;

// The record id of an outgoing message of any kind.
std::string outgoingRecordId(const base::Value& message, const std::shared_ptr<base::Dictionary>& extraInfo) {
    if (auto item = message.objectAs<ZQCIMMsgItem>())
        return item->recordId.value_or("");
    const base::Value recordId = extraInfo ? extraInfo->lookup("recordId") : base::Value();
    return recordId.hasValue() ? recordId.description() : std::string();
}

} // namespace

std::shared_ptr<ZQCIMForumUserChatViewController>
ZQCIMForumUserChatViewController::initWithChatObjId(const std::optional<std::string>& chatObjId, int32_t msgType) {
    std::shared_ptr<ZQCIMForumUserChatViewController> screen(new ZQCIMForumUserChatViewController());
    const int32_t type = msgType == ZQCIMChatInfo::kChatOfficialBroadcast ? ZQCIMChatInfo::kChatOfficialBroadcast
                                                                          : ZQCIMChatInfo::kChatOfficialAccount;
    screen->setChatInfo(ZQCIMChatInfo::chatInfo(chatObjId, type));
    screen->setLoadFromStorageStep(kForumUserPageSize);
    screen->setIsPartialReloadDataInLoadMore(true);
    screen->getUploadNameSpaceId();
    return screen;
}

ZQCIMForumUserChatViewController::~ZQCIMForumUserChatViewController() {
    // The viewed counts of the account's news go to the store when the chat
    // announces its leave (ZQCOfficialStatisticsManager hears it).
    if (forumMenu_)
        ZQCMessageCenter::sharedInstance()->cancelMessages(static_cast<const void*>(forumMenu_.get()));
}

bool ZQCIMForumUserChatViewController::isBroadcast() const {
    return chatInfo_ && chatInfo_->chatType == ZQCIMChatInfo::kChatOfficialBroadcast;
}

void ZQCIMForumUserChatViewController::viewDidLoad() {
    lookUpGroupId();
    ZQCIMChatViewController::viewDidLoad();
    const std::weak_ptr<ZQCForumMenuHost> host = base::weakFrom(*this);
    forumMenu_ = ZQCForumMenuController::create(host, chatInfo_ ? chatInfo_->chatObjId : std::nullopt,
                                                chatInfo_ ? chatInfo_->chatType : 0);
    forumMenu_->setupUI();
    // A broadcast is read only.
    if (isBroadcast())
        hideInputBar();
}

void ZQCIMForumUserChatViewController::viewWillAppear(bool animated) {
    lookUpGroupId();
    ZQCIMChatViewController::viewWillAppear(animated);
}

// Message group.

void ZQCIMForumUserChatViewController::lookUpGroupId() {
    // The id known so far stays until the store answers, so a message sent
    // meanwhile (an upload that ends as the screen comes back) keeps it.
    askForGroupId(kGetUserForumGroupId);
}

void ZQCIMForumUserChatViewController::askForGroupId(const char* method) {
    if (!chatModelManager())
        return;
    chatModelManager()->getPrivateUserMsgGroupId(chatInfo_, base::weakFrom(*this),
                                                 base::Dictionary::create({{"method", method}}));
}

std::optional<std::string> ZQCIMForumUserChatViewController::getUploadNameSpaceId() {
    if (!privateMsgGroupId_)
        askForGroupId(kGetUserForumGroupId);
    return privateMsgGroupId_;
}

void ZQCIMForumUserChatViewController::handleIMDBResult(const base::Value& result,
                                                        const std::shared_ptr<base::Dictionary>& userInfo) {
    ZQCIMChatViewController::handleIMDBResult(result, userInfo);
    const std::string* method = userInfo ? userInfo->lookup("method").string() : nullptr;
    if (!method)
        return;
    const std::string* groupId = result.string();
    if (*method == kGetUserForumGroupId) {
        if (groupId && base::longLongValue(*groupId) > 0)
            privateMsgGroupId_ = *groupId;
        else
            askForGroupId(kGetPrivateUserMsgGroupId);
    } else if (*method == kGetPrivateUserMsgGroupId && groupId) {
        privateMsgGroupId_ = *groupId;
    }
}

// Sending.

void ZQCIMForumUserChatViewController::sendMessage(const base::Value& message, int32_t mediaType,
                                                   const std::shared_ptr<base::Dictionary>& extraInfo) {
    if (!chatInfo_ || !chatInfo_->chatObjId)
        return;
    const auto groupId = getUploadNameSpaceId();
    if (!groupId || base::longLongValue(*groupId) <= 0) {
        // Without the account's message group (not known yet, or the store
        // has none) the server takes nothing: the message fails at once and
        // keeps its resend button.
        MXP_INFO("no message group yet for the forum account %@", *chatInfo_->chatObjId);
        markFailed(outgoingRecordId(message, extraInfo), true);
        return;
    }
    const ZQCIMChatSendTarget target{chatInfo_->chatType, *groupId, *chatInfo_->chatObjId, "1"};
    auto input = ZQCIMChatSendInput::inputFor(target, mediaType, message, extraInfo);
    if (!input)
        return;
    ZQCMessageCenter::sharedInstance()->sendMessage(ZQCIMChatMsgUtility::getSendMessageCmdType(chatInfo_->chatType),
                                                    ZQCIMGroupSendMsgModel::kModelID, base::Value(input),
                                                    std::weak_ptr<ZQCIMChatViewController>(base::weakFrom(*this)));
}

// Leaving and the forum's page.

void ZQCIMForumUserChatViewController::popButtonClick(const std::shared_ptr<ui::View>& sender) {
    if (chatInfo_ && (chatInfo_->chatType == ZQCIMChatInfo::kChatOfficialAccount || isBroadcast()))
        ZQCNewMessageManager::getInstance()->setClickOfficalForum(true);
    ZQCIMChatViewController::popButtonClick(sender);
}

void ZQCIMForumUserChatViewController::moreButtonClick() {
    if (!ZQCIMChatInfo::isValidChatInfo(chatInfo_))
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStat("aio_side_2_sub", kForumUserStatType);
    const int detailType = chatInfo_->chatType == ZQCIMChatInfo::kChatOfficialAccount ? 1 : isBroadcast() ? 2 : 0;
    if (detailType == 0)
        return;
    ZQCIMChatPages::openForumDetail(navigationController(), chatInfo_->chatObjId.value_or(""),
                                    chatObjName().value_or(""), detailType);
}
