// The manager's store answers: pages, creating, deleting and pictures.
#include "app/imchat/ZQCIMChatModelManager.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imchat/ZQCIMViewValue.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/media/ZQChatNetImageView.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

namespace {

constexpr const char* kStoredSystemEventType = "11";
// Serves twice: as a number in the store query for pictures, and as the text "2" when shown
// messages are matched by msgType.
constexpr int32_t kStoredPictureType = 2;

// Absent and empty text count alike, and a true answer means the optional may be dereferenced.
bool hasChatText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// Only the first picture of the rich text counts. The checks run from the outside in, so a missing
// rich text, an empty array, a null first entry or a url that is no string all give nullopt.
std::optional<std::string> firstBigImageUrl(const ZQCIMMsgItem& item) {
    if (!item.iRichTextVO || item.iRichTextVO->iImageArray.empty() || !item.iRichTextVO->iImageArray.front())
        return std::nullopt;
    const auto* url = item.iRichTextVO->iImageArray.front()->lookup("bigImageUrl").string();
    return url ? std::optional<std::string>(*url) : std::nullopt;
}

} // namespace

// Each request packs a "method" name into its user info, and the store hands that dictionary back
// with the answer. The name picks the handler here, so it must match the text used where the
// request was made; an unknown name is ignored.
void ZQCIMChatModelManager::handleIMDBResult(const base::Value& result,
                                             const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo)
        return;
    const auto method = userInfo->lookup("method").stringOr();
    if (method == "kFormatChatMessage" || method == "kLoadMoreChatMsgs") {
        onHistory(result, method == "kFormatChatMessage", userInfo);
    } else if (method == "kFindBigImgList") {
        showBigImage(userInfo->lookup("param").objectAs<ZQCIMMsgItem>(),
                     ZQCIMChatInfo::chatInfo(userInfo->lookup("param2").dictionaryView()), result);
    } else if (method == "kDeleteItem") {
        onDeleteAnswer(result, userInfo);
    } else if (method == "kCreateIMMsgItemWithContent") {
        onCreateAnswer(result, userInfo);
    }
}

// Puts a page into the current chat's list and reports it. Every item goes in at the front, so an
// answer of ids 5, 4, 3 on an empty list is shown as 3, 4, 5, and an older page lands above what
// is already there.
void ZQCIMChatModelManager::onHistory(const base::Value& result, bool firstTime,
                                      const std::shared_ptr<base::Dictionary>& userInfo) {
    const auto* items = result.arrayView();
    const auto& current = chatInfoManager_.currentChatInfo();
    // A page asked for a chat that is no longer current goes nowhere.
    if (!items || !currentIsValid() || !current->isEqualToChatInfo(ZQCIMChatInfo::chatInfo(userInfo.get())))
        return;
    auto list = model().getChatMessages(current);
    // A first load replaces the list, so asking for it again does not show the messages twice.
    if (firstTime)
        list->clear();
    // Must be read before the loop fills the list. It decides which notification is posted, so a
    // further page that meets an empty list is reported as a first load.
    const bool refresh = list->empty();
    int64_t largest = 0;
    std::optional<std::string> largestId;
    for (size_t i = 0; i < items->count(); ++i) {
        auto item = (*items)[i].objectAs<ZQCIMMsgItem>();
        // The entry after this one in the answer ends up directly above it on the screen;
        // formatItem needs it to decide on the time label. The last entry has none.
        auto next = i + 1 < items->count() ? (*items)[i + 1].objectAs<ZQCIMMsgItem>() : nullptr;
        if (!item)
            continue;
        formatItem(item, next, *list);
        // Ids are compared as numbers, so "100" beats "99", while the original text is kept for
        // the screen. The test comes after formatItem, which may have given an item without
        // content its substitute.
        if (hasChatText(item->content) && hasChatText(item->msgId) && base::longLongValue(*item->msgId) > largest) {
            largest = base::longLongValue(*item->msgId);
            largestId = item->msgId;
        }
    }
    if (refresh) {
        // The settings are asked only for a group chat with a page that is not empty; in other
        // cases quitGroup is false.
        const bool quitGroup = !items->empty() && current->chatType == ZQCIMChatInfo::kChatGroup &&
                               !ZQCIMSettings::sharedInstance()->isActive(*current->chatObjId);
        // The msgId is "0" both for an empty page and for a page in which no item had an id above
        // 0.
        post(kMsgChangedNotification, current,
             base::Dictionary::create({{kInfoKey, "loadMsgsInfo"},
                                       {"resultStatus", true},
                                       {"quitGroup", quitGroup},
                                       {"msgId", items->empty() ? std::string("0") : largestId.value_or("0")}}));
    } else {
        post(kMsgChangedNotification, current,
             base::Dictionary::create({{kInfoKey, "loadMoreMsgsInfo"},
                                       {"resultStatus", true},
                                       {"loadMoreCount", static_cast<int64_t>(items->count())}}));
    }
}

// Prepares one stored item and puts it into the list, or leaves it out when its content cannot be
// shown. Both kinds go through setItemData, but a system event's content is checked after that
// call and any other message's before it.
void ZQCIMChatModelManager::formatItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                       const std::shared_ptr<ZQCIMMsgItem>& nextItem, ZQCIMMsgList& dataSource) {
    const auto& current = chatInfoManager_.currentChatInfo();
    if (!currentIsValid())
        return;
    const bool systemEvent = item->msgType == kStoredSystemEventType;
    // The substitute has to be set before the parse below, which dereferences the content. System
    // events are exempt and keep what they have.
    if (!systemEvent && !hasChatText(item->content)) {
        item->content = std::string(ZQCIMChatMsgUtility::kTolerantContent);
        item->msgType = "1";
    }
    if (systemEvent) {
        ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromDB, current->chatType, false);
        if (!hasChatText(item->content))
            return;
    } else {
        const auto parsed = base::Json::parse(*item->content);
        // Only a JSON object or array is accepted; content that parses to neither keeps the item
        // out of the list.
        if (!parsed.dictionaryView() && !parsed.arrayView())
            return;
        // The model remembers pictures still being uploaded, so a reloaded item gets its uploading
        // state back.
        const bool onUpload = model().getPicUploadingStatus(item, current).has_value();
        ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromDB, current->chatType, onUpload);
    }
    ZQCIMChatMsgUtility::canDisplayTimeLabel(item, nextItem);
    dataSource.insert(dataSource.begin(), item);
    // Reached only by items that went into the list, so the ids of items left out are not
    // recorded.
    model().saveId(item, current);
}

// Only starts the creation: the item needs the chat's private group id, which the store answers
// later. All arguments travel in "param" until onCreateAnswer unpacks them under the same keys.
// Optional ones that are absent are left out, so the lookup there finds nothing.
void ZQCIMChatModelManager::createIMMsgItemWithContent(const std::shared_ptr<base::Array>& content,
                                                       const std::string& msgType, int32_t mediaType,
                                                       const std::shared_ptr<ZQCIMChatInfo>& chatInfo,
                                                       const std::optional<std::string>& recordId,
                                                       const std::shared_ptr<base::Dictionary>& userInfo) {
    auto param = base::Dictionary::create({{"msgType", msgType}, {"mediaType", mediaType}});
    if (content)
        param->set("Content", content);
    // The chat travels as its plain identity; onCreateAnswer rebuilds it and checks whether it is
    // still open.
    if (auto identity = chatInfo ? chatInfo->formatToDictionary() : nullptr)
        param->set("chatInfo", identity);
    if (recordId)
        param->set("recordId", *recordId);
    if (userInfo)
        param->set("userInfo", userInfo);
    chatMsgStorageAdapter_.getPrivateUserMsgGroupId(
        chatInfo, base::weakFrom(*this),
        base::Dictionary::create({{"method", "kCreateIMMsgItemWithContent"}, {"param", param}}));
}

void ZQCIMChatModelManager::onCreateAnswer(const base::Value& result,
                                           const std::shared_ptr<base::Dictionary>& userInfo) {
    // An answer without a value is accepted and means there is no private group id. An answer of a
    // kind other than text ends the creation.
    if (result.hasValue() && !result.string())
        return;
    const auto* param = userInfo->lookup("param").dictionaryView();
    if (!param)
        return;
    auto chatInfo = ZQCIMChatInfo::chatInfo(param->lookup("chatInfo").dictionaryView());
    // The screen that asked has gone when its chat is no longer open.
    if (!isOpen(chatInfo))
        return;
    const auto* content = param->lookup("Content").arrayView();
    std::optional<std::string> recordId;
    if (const auto* text = param->lookup("recordId").string())
        recordId = *text;
    std::optional<std::string> privateGroupId;
    if (const auto* text = result.string())
        privateGroupId = *text;
    auto item = model().createIMMsgItemWithContent(
        content ? *content : base::Array(), param->lookup("msgType").stringOr(),
        static_cast<int32_t>(param->lookup("mediaType").int64Value()), chatInfo, recordId, privateGroupId);
    auto posted = base::Dictionary::create();
    if (auto caller = param->lookup("userInfo").dictionary())
        posted->set("userInfo", caller);
    // The notification goes out even if the model made no item. The missing "item" key tells the
    // screen so, and the caller's own "userInfo" lets it recognise its request.
    if (item)
        posted->set("item", item);
    post(kCreateMsgNotification, chatInfo, posted);
}

void ZQCIMChatModelManager::deleteItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                       const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    if (!item || !hasChatText(item->recordId) || !hasChatText(item->msgId) || !ZQCIMChatInfo::isValidChatInfo(chatInfo))
        return;
    // Two messages are read before anything is deleted: the first shows whether the deleted one is
    // the chat's newest, the second is then its successor in the info list.
    chatMsgStorageAdapter_.getChatMsgs(
        chatInfo, std::string("-1"), 2, base::weakFrom(*this),
        base::Dictionary::create(
            {{"method", "kDeleteItem"}, {"param", item}, {"param2", chatInfo->formatToDictionary()}}));
}

// Updates the info list, then the store, then the shown list. If the newest messages are A and B,
// deleting A makes B the chat's entry in the info list, while deleting an older C leaves that
// entry alone.
void ZQCIMChatModelManager::onDeleteAnswer(const base::Value& result,
                                           const std::shared_ptr<base::Dictionary>& userInfo) {
    auto item = userInfo->lookup("param").objectAs<ZQCIMMsgItem>();
    auto chatInfo = ZQCIMChatInfo::chatInfo(userInfo->lookup("param2").dictionaryView());
    if (!item || !chatInfo)
        return;
    const auto* newest = result.arrayView();
    // With fewer than two messages there is no successor to show, so the chat is hidden from the
    // info list.
    if (!newest || newest->count() < 2) {
        chatMsgStorageAdapter_.hideChatObjInInfoList(chatInfo);
    } else if (auto first = (*newest)[0].objectAs<ZQCIMMsgItem>(); first && first->recordId == item->recordId) {
        chatMsgStorageAdapter_.saveToInfoList(chatInfo, (*newest)[1].objectAs<ZQCIMMsgItem>());
    }
    chatMsgStorageAdapter_.deleteChatMsg(chatInfo, item->recordId);
    // The shown list only while the chat is open; a closed chat has none.
    if (isOpen(chatInfo)) {
        auto list = model().getChatMessages(chatInfo);
        // Runs from the end of the list and stops at the first match, so at most one entry is
        // removed. The decrement sits inside the condition, which keeps the unsigned index from
        // wrapping below 0 and skips an empty list.
        for (size_t i = list->size(); i-- > 0;) {
            if ((*list)[i]->recordId != item->recordId)
                continue;
            const bool showedTime = (*list)[i]->canDisplayTime;
            list->erase(list->begin() + static_cast<ptrdiff_t>(i));
            // After the erase, index i holds the message that followed, and it takes over the time
            // label. Removing index 1 of three hands the label to the former index 2; removing the
            // last entry leaves nobody to take it.
            if (showedTime && i < list->size())
                (*list)[i]->canDisplayTime = true;
            break;
        }
    }
    post(kDeleteMsgNotification, chatInfo, base::Dictionary::create({{"needRefresh", true}}));
}

// Collects the chat's pictures for the big image view, either from the store, whose answer comes
// back through handleIMDBResult, or from the shown list. Both ways end in showBigImage. An item
// without a recordId or a big picture url starts nothing.
void ZQCIMChatModelManager::findBigImgList(const std::shared_ptr<ZQCIMMsgItem>& item,
                                           const std::shared_ptr<ZQCIMChatInfo>& chatInfo, bool fromCache) {
    if (!item || !hasChatText(item->recordId) || !firstBigImageUrl(*item))
        return;
    if (!fromCache) {
        auto identity = chatInfo ? chatInfo->formatToDictionary() : nullptr;
        auto userInfo = base::Dictionary::create({{"method", "kFindBigImgList"}, {"param", item}});
        if (identity)
            userInfo->set("param2", identity);
        chatMsgStorageAdapter_.getChatMsgs(chatInfo, kStoredPictureType, base::weakFrom(*this), userInfo);
        return;
    }
    auto list = ZQCIMChatInfo::isValidChatInfo(chatInfo) ? model().getChatMessages(chatInfo) : nullptr;
    if (!list)
        return;
    // The rows take the shape showBigImage reads from the store's answer, a dictionary with a
    // "content" text, so it need not know where they came from.
    auto rows = base::Array::create();
    for (const auto& shown : *list) {
        if (shown && shown->msgType == std::to_string(kStoredPictureType) && hasChatText(shown->content))
            rows->add(base::Dictionary::create({{"content", *shown->content}}));
    }
    showBigImage(item, chatInfo, base::Value(rows));
}

// Posts the pictures of the rows together with the url of the chosen item, by which the screen can
// find its place among them. No rows at all, or an item without a url, means no notification.
void ZQCIMChatModelManager::showBigImage(const std::shared_ptr<ZQCIMMsgItem>& item,
                                         const std::shared_ptr<ZQCIMChatInfo>& chatInfo, const base::Value& rows) {
    const auto* found = rows.arrayView();
    if (!item || !found || found->empty())
        return;
    auto pictures = base::Array::create();
    for (const auto& row : *found) {
        const auto* columns = row.dictionaryView();
        if (!columns)
            continue;
        std::optional<std::string> text;
        if (const auto* content = columns->lookup("content").string())
            text = *content;
        auto content = ZQCIMChatMsgUtility::convertContent2Dic(text);
        // Both the source and the size are required, so a row lacking either is skipped and the
        // array can be shorter than the rows.
        if (!content || !content->contains("big_src") || !content->contains("big_size"))
            continue;
        pictures->add(
            base::Dictionary::create({{"big_src", content->get("big_src")}, {"big_size", content->get("big_size")}}));
    }
    auto url = firstBigImageUrl(*item);
    if (!url)
        return;
    auto info = base::Dictionary::create(
        {{kInfoKey, "imageURL"}, {"resultStatus", true}, {"imageURLArray", pictures}, {"imageURL", *url}});
    // The view is optional: the key is set only when the item carries one, so the receiver has to
    // cope without it.
    if (item->imageViewForAnimation)
        info->set("imageView", ZQCIMViewValue::of(item->imageViewForAnimation));
    post(kMsgChangedNotification, chatInfo, info);
}
