/*
 * Opens chat screens and prepares the stored data around them. pushIMChatViewController, called
 * directly or through the bus task, clears the conversation's messages in memory, sees to a
 * welcome row where the enter type asks for one, reuses or makes the screen, pushes it and records
 * the page view. The forum welcome takes two steps: saveForumUserWelcomeMsg sends a query with a
 * small dictionary as its context, and handleIMDBResult gets both back and decides whether a row
 * is written.
 */
#include "app/chat/ZQCIMChatController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/chat/ZQCIMChatViewController.h"
#include "app/chat/ZQCIMForumUserChatViewController.h"
#include "app/chat/ZQCIMGroupChatViewController.h"
#include "app/chat/ZQCIMRoomChatScreens.h"
#include "app/chat/ZQCIMUserChatViewController.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCReplyItem.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/services/ZQCStatiLogSenger.h"

#include "mxp/core/MXPExtensionDate.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/application/NavigationController.h"

#include <algorithm>

namespace {

// This format and the next take exactly one %s, the chat object's name, passed as a C string.
constexpr const char* kOfficialAccountWelcomeFormat =
    "小提示：%s是你专一的Zequa精选内容推荐小秘，推送的内容会出现在消息页哦~敬请期待吧！~";
constexpr const char* kForumUserWelcomeFormat =
    "小提示：你关注的“%s吧”为官方吧，后续将通过本帐号为你推送官方活动或促销等信息~";

// Seconds since 1970 as text with six decimals, such as 1700000000.500000.
std::string openerNow() {
    return base::format("%lf", MXPExtension::timeIntervalSince1970());
}

// A welcome row: a system event of the given id, stored under record id 1,
// so a conversation holds one at most.
std::shared_ptr<ZQCIMMsgItem> welcomeItem(const std::string& chatObjId, int32_t eventId, const std::string& hint,
                                          std::string createTime) {
    auto item = std::make_shared<ZQCIMMsgItem>();
    auto content = base::Dictionary::create();
    content->set("userMsg", hint);
    // Written as text inside the JSON content. It is how a welcome row can be told from other
    // system events when it is read back, as handleIMDBResult does.
    content->set("eventId", std::to_string(eventId));
    item->msgType = "11";
    item->content = base::Json::write(base::Value(content));
    item->msgId = "1";
    item->recordId = "1";
    item->groupId = "";
    // The row reads as sent by the chat object to the signed-in user.
    item->userId = chatObjId;
    item->toUid = ZQCAccountSettings::sharedSettings()->getUserUID();
    item->duration = "0";
    item->createTime = std::move(createTime);
    return item;
}

// Null when the factory has no parser for the kind; both callers then store nothing.
std::shared_ptr<base::Dictionary> welcomeRow(int kind, const std::shared_ptr<ZQCIMMsgItem>& item) {
    auto parser = ZQCIMDBParserFactory::parserByType(kind);
    return parser ? parser->dictionaryFromItem(base::Value(item)) : nullptr;
}

// The enter types that record a page view, and their object types.
const char* pageViewObjectType(int32_t enterType) {
    switch (enterType) {
    case 0:
        return "group_lstb";
    case 1:
        return "group_info";
    case 2:
        return "msg_lstb";
    default:
        return nullptr;
    }
}

} // namespace

// Held by a shared_ptr because the database service is given a weak reference to it as delegate.
// The constructor is not open to std::make_shared.
const std::shared_ptr<ZQCIMChatController>& ZQCIMChatController::sharedInstance() {
    static const std::shared_ptr<ZQCIMChatController> instance(new ZQCIMChatController());
    return instance;
}

void ZQCIMChatController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        kOpenCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            auto config = message->dataConfig.objectAs<ZQCIMChatMessageDataConfig>();
            // A message with another kind of config opens nothing. The response is null either
            // way, so the sender cannot tell from it whether a screen opened.
            if (!config)
                return nullptr;
            // The navigation controller is held weakly and may be gone by now; the call accepts
            // null and then does not push.
            pushIMChatViewController(config->navigationController.lock(), config->chatMsgType, config->chatObjId,
                                     config->chatObjName, config->chatObjPotraitUrl, config->extraInfo,
                                     config->enterIMChatType, config->sourceType);
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

std::shared_ptr<ZQCIMChatViewController>
ZQCIMChatController::pushIMChatViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                              int32_t chatMsgType, const std::optional<std::string>& chatObjId,
                                              const std::optional<std::string>& chatObjName,
                                              const base::Value& extraInfo, int32_t enterIMChatType) {
    // No portrait URL and source type 0. These are applied to a reused screen as well, replacing
    // what it had.
    return pushIMChatViewController(navigation, chatMsgType, chatObjId, chatObjName, std::nullopt, extraInfo,
                                    enterIMChatType, 0);
}

std::shared_ptr<ZQCIMChatViewController> ZQCIMChatController::createChatViewController(int32_t chatMsgType,
                                                                                       const std::string& chatObjId) {
    // Both official kinds share one screen class, which is told the type so it can tell them
    // apart. An unlisted type gives null, and the push ends without a screen.
    switch (chatMsgType) {
    case ZQCIMChatInfo::kChatGroup:
        return ZQCIMGroupChatViewController::initWithChatObjId(chatObjId);
    case ZQCIMChatInfo::kChatPrivate:
        return ZQCIMUserChatViewController::initWithChatObjId(chatObjId);
    case ZQCIMChatInfo::kChatRoom:
        return ZQCIMRoomChatScreens::make(chatObjId);
    case ZQCIMChatInfo::kChatOfficialAccount:
    case ZQCIMChatInfo::kChatOfficialBroadcast:
        return ZQCIMForumUserChatViewController::initWithChatObjId(chatObjId, chatMsgType);
    default:
        return nullptr;
    }
}

namespace {

void applyOpenerExtras(ZQCIMChatViewController& screen, int32_t chatMsgType, const std::string& chatObjId,
                       const base::Value& extraInfo) {
    // Both branches check the screen's class as well as the chat type. A private chat without a
    // reply item in extraInfo keeps its reply item untouched.
    if (chatMsgType == ZQCIMChatInfo::kChatPrivate) {
        if (auto user = dynamic_cast<ZQCIMUserChatViewController*>(&screen)) {
            if (auto reply = extraInfo.objectAs<ZQCReplyItem>())
                user->setReplyItem(reply);
        }
    } else if (chatMsgType == ZQCIMChatInfo::kChatRoom && ZQCIMRoomChatScreens::isRoomScreen(screen)) {
        ZQCIMRoomChatScreens::applyEnterInfo(screen, extraInfo, chatObjId);
    }
}

} // namespace

std::shared_ptr<ZQCIMChatViewController> ZQCIMChatController::pushIMChatViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, int32_t chatMsgType,
    const std::optional<std::string>& chatObjId, const std::optional<std::string>& chatObjName,
    const std::optional<std::string>& chatObjPotraitUrl, const base::Value& extraInfo, int32_t enterIMChatType,
    int32_t chatSource) {
    // Ids name message tables and files: decimal only.
    if (!chatObjId || chatObjId->empty() || chatMsgType == ZQCIMChatInfo::kChatNone || !ZQCIMDB::isTableId(*chatObjId))
        return nullptr;
    const std::string& id = *chatObjId;
    // Comes before the screen is looked up, so it happens for a reused screen and a new one alike.
    clearOldMemoryMsgs(id, chatMsgType);
    // The forum welcome needs both the official account type and the forum enter type. The account
    // welcome depends on the enter type alone, whatever the chat type is.
    if (chatMsgType == ZQCIMChatInfo::kChatOfficialAccount && enterIMChatType == kEnterOfficialForum)
        saveForumUserWelcomeMsg(id, chatObjName);
    else if (enterIMChatType == kEnterOfficialAccount)
        saveOfficialAccountWelcomeMsg(id, chatObjName);

    std::shared_ptr<ZQCIMChatViewController> screen;
    bool reused = false;
    if (navigation) {
        // A copy of the stack, so an erase takes effect when the list is set back on the
        // controller.
        auto stack = navigation->viewControllers();
        for (auto it = stack.begin(); it != stack.end(); ++it) {
            auto chat = std::dynamic_pointer_cast<ZQCIMChatViewController>(*it);
            if (!chat)
                continue;
            // Only the lowest chat screen is brought back or dropped; a room stays.
            if (chat->isSameAsChatObj(id, chatMsgType)) {
                // The reused screen takes the new name and portrait and is taken out of the stack,
                // so that the push further down does not put it in twice. With list, A, info on
                // the stack, opening A leaves list, info and ends as list, info, A.
                chat->setChatObjName(chatObjName);
                chat->setChatObjPortraitUrl(chatObjPotraitUrl);
                stack.erase(it);
                navigation->setViewControllers(stack, false);
                chat->resetAllStatus();
                chat->setupNavTitle(chatObjName);
                screen = chat;
                reused = true;
            } else if (!ZQCIMRoomChatScreens::isRoomScreen(*chat)) {
                // Another chat makes way for the new one: list, A becomes list, B. If A is a room
                // it stays, giving list, A, B.
                stack.erase(it);
                navigation->setViewControllers(stack, false);
            }
            // Ends the loop at the first chat screen found. It also has to follow the erases,
            // which leave the iterator invalid.
            break;
        }
    }
    if (!screen) {
        screen = createChatViewController(chatMsgType, id);
        if (!screen)
            return nullptr;
        screen->setChatObjName(chatObjName);
        screen->setChatObjPortraitUrl(chatObjPotraitUrl);
        screen->setEnterIMChatType(enterIMChatType);
    }
    // After resetAllStatus, so the reset of a reused screen cannot undo what is set here, and
    // before the push, so the screen has its extras when it is shown.
    applyOpenerExtras(*screen, chatMsgType, id, extraInfo);
    if (navigation)
        navigation->pushViewController(screen, true);
    // Bringing back a screen from the stack does not count as a new page view.
    if (!reused && enterIMChatType != kEnterNoPageView)
        sendPVStatisticsWithType(enterIMChatType, id);

    if (chatMsgType == ZQCIMChatInfo::kChatPrivate) {
        savePrivateUserMsgInfo(id, chatObjName, chatObjPotraitUrl);
        if (auto user = std::dynamic_pointer_cast<ZQCIMUserChatViewController>(screen)) {
            // Cleared first, so a reused screen does not keep an old value when extraInfo has no
            // sex entry or is not a dictionary.
            user->setUserSex(std::nullopt);
            // A new screen already has this value; the line matters for a reused one, which
            // skipped the creation block.
            user->setEnterIMChatType(enterIMChatType);
            if (auto details = extraInfo.dictionaryView()) {
                if (const std::string* sex = details->lookup("sex").string())
                    user->setUserSex(*sex);
            }
        }
    }
    screen->setSourceType(chatSource);
    return screen;
}

void ZQCIMChatController::sendPVStatisticsWithType(int32_t enterIMChatType,
                                                   const std::optional<std::string>& chatObjID) {
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    // Both ids go into the parameters and the key, so nothing is sent if either is missing or
    // empty.
    if (!chatObjID || chatObjID->empty() || !uid || uid->empty())
        return;
    std::shared_ptr<base::Dictionary> params;
    // Enter types other than 0, 1 and 2 leave the parameters null, but the call below is still
    // made with the key.
    if (const char* objectType = pageViewObjectType(enterIMChatType)) {
        params = base::Dictionary::create();
        params->set("obj", "chat_pg");
        params->set("obj_tp", std::string(objectType));
        params->set("uid", *uid);
        params->set("group_id", *chatObjID);
    }
    // Enter type 1, user 42 and chat 77 give 1-42-77, so the key differs by way of entry as well
    // as by user and chat.
    const std::string key = base::format("%d-%s-%s", enterIMChatType, uid->c_str(), chatObjID->c_str());
    ZQCStatiLogSenger::sharedInstance()->sendEnterGroupPV(params, key);
}

void ZQCIMChatController::savePrivateUserMsgInfo(const std::optional<std::string>& userId,
                                                 const std::optional<std::string>& userName,
                                                 const std::optional<std::string>&) {
    if (!userId || userId->empty())
        return;
    auto row = base::Dictionary::create();
    row->set("uid", *userId);
    // An unknown name leaves the field out of the row instead of writing an empty one.
    if (userName)
        row->set("uname", *userName);
    ZQCIMService::sharedInstance()->saveInfoToUserList(row, {}, nullptr);
}

void ZQCIMChatController::clearOldMemoryMsgs(const std::optional<std::string>& chatObjId, int32_t chatObjMsgType) {
    // Without a chat info for the id and type there is nothing to name in the notification, so
    // none is posted.
    auto chatInfo = ZQCIMChatInfo::chatInfo(chatObjId, chatObjMsgType);
    if (!chatInfo)
        return;
    // The dictionary carries the conversation, so receivers can tell which one is meant.
    base::NotificationCenter::defaultCenter().post(ZQCIMChatModelManager::kClearAllNotification,
                                                   chatInfo->formatToDictionary());
}

void ZQCIMChatController::saveOfficialAccountWelcomeMsg(const std::optional<std::string>& userId,
                                                        const std::optional<std::string>& chatObjName) {
    if (!userId || userId->empty())
        return;
    const std::string hint = base::format(kOfficialAccountWelcomeFormat, chatObjName.value_or("").c_str());
    // Written without looking at what is stored, unlike the forum welcome; the row's time is the
    // moment of opening.
    auto item = welcomeItem(*userId, kOfficialAccountWelcomeEventId, hint, openerNow());
    if (auto row = welcomeRow(ZQCIMDBParserFactory::UserMsg, item))
        ZQCIMService::sharedInstance()->insertMsgToUser(*userId, row, {}, nullptr);
}

void ZQCIMChatController::saveForumUserWelcomeMsg(const std::optional<std::string>& forumId,
                                                  const std::optional<std::string>& chatObjName) {
    if (!forumId || forumId->empty())
        return;
    // The context that comes back with the query's result. handleIMDBResult reads these same keys,
    // so a change here has to be made there too.
    auto info = base::Dictionary::create();
    info->set("method", std::string(kForumUserWelcomeMethod));
    info->set("param", *forumId);
    info->set("param2", chatObjName.value_or(""));
    // The delegate is weak, which is enough because the shared instance is held by a static for
    // the life of the program.
    ZQCIMService::sharedInstance()->getMsgOrderAscInForumUser(
        *forumId, std::string("-1"), 2, std::weak_ptr<ZQCIMServiceDelegate>(sharedInstance()), info);
}

void ZQCIMChatController::handleIMDBResult(const base::Value& result,
                                           const std::shared_ptr<base::Dictionary>& userInfo) {
    const std::string* method = userInfo ? userInfo->lookup("method").string() : nullptr;
    const std::string* forumId = userInfo ? userInfo->lookup("param").string() : nullptr;
    // Results that do not carry this method name and a forum id are ignored, as is a missing
    // userInfo.
    if (!method || *method != kForumUserWelcomeMethod || !forumId)
        return;
    const std::string* name = userInfo->lookup("param2").string();
    std::shared_ptr<ZQCIMMsgItem> first;
    // No rows, or a first row that is not a message item, leaves first null, and the welcome is
    // then written with the current time.
    if (auto rows = result.array(); rows && rows->count() > 0)
        first = (*rows)[0].objectAs<ZQCIMMsgItem>();
    // The first row is already this welcome, so opening the forum again does not write it anew.
    if (first && ZQCIMChatMsgUtility::isSysEvtMsgItem(first) &&
        ZQCIMChatMsgUtility::getSysEventId(first) == kForumUserWelcomeEventId)
        return;
    const std::string hint = base::format(kForumUserWelcomeFormat, name ? name->c_str() : "");
    // Takes over the first message's time when it has one, so the hint does not appear newer than
    // a message that was there before it. A first row at 1700000000 gives the welcome 1700000000;
    // a missing or empty time falls back to now.
    std::string createTime =
        first && first->createTime && !first->createTime->empty() ? *first->createTime : openerNow();
    auto item = welcomeItem(*forumId, kForumUserWelcomeEventId, hint, std::move(createTime));
    if (auto row = welcomeRow(ZQCIMDBParserFactory::ForumUserMsg, item))
        ZQCIMService::sharedInstance()->saveMsgToForumUser(*forumId, row, {}, nullptr);
}
