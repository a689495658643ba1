// Sending on the conversation screen: typed text, emoticons, pictures and
// voice clips become messages through the chat message manager, are shown
// and stored, uploaded where they carry media and handed to the subclass's
// send command; failed ones are resent or deleted from the resend sheet.
#include "app/chat/ZQCIMChatViewController.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCIMChatSendInput.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCGifImageView.h"
#include "app/media/ZQCImageData.h"
#include "app/media/ZQCImageUploadModel.h"
#include "app/media/ZQCVoiceFiles.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/reply/ZQCEmoticonBubbleView.h"
#include "app/reply/ZQCReplyText.h"
#include "app/richtext/ZQCRichTextUtility.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/utils/Resizing.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Utf16.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

namespace {

using ChatManager = ZQCIMChatModelManager;

// In seconds.
constexpr double kSendFinishDelay = 0.1;
// A bubble's text may take this share of the screen width: 240 points on a screen 400 wide.
constexpr double kSendBubbleWidthShare = 0.6;
// Despite its name, sendingLayOut passes this for each message kind it lays out.
constexpr double kSendVoiceRowHeight = 36;
constexpr double kSendChatFontSize = 16;

// A caller's user info, copied so the message's own keys stay out of it.
std::shared_ptr<base::Dictionary> sendingCopiedInfo(const std::shared_ptr<base::Dictionary>& info) {
    return info ? std::make_shared<base::Dictionary>(*info) : base::Dictionary::create();
}

std::string sendingPictureSize(const std::shared_ptr<const ui::Image>& image) {
    // Fractions are cut off, so 120.7 by 80.2 becomes "120,80". A null image gives "0,0".
    const ui::Size size = image ? image->size() : ui::Size{};
    return base::format("%d,%d", static_cast<int>(size.width), static_cast<int>(size.height));
}

// Returns null when the content cannot be read as parts or has none. For pictures, voice clips and
// emoticons the first part is the whole message.
std::shared_ptr<base::Dictionary> sendingFirstPart(const ZQCIMMsgItem& item) {
    auto parts = ZQCIMChatMsgUtility::convertContent2Arr(item.content);
    return parts && !parts->empty() ? (*parts)[0].dictionary() : nullptr;
}

// Writes the part as a one-element array, the shape sendingFirstPart reads back. Text can have
// several parts and must not be rewritten through here, or all but one would be lost.
std::optional<std::string> sendingContentText(const std::shared_ptr<base::Dictionary>& part) {
    return base::Json::write(base::Value(base::Array::create({base::Value(part)})));
}

// The picture part of a finished upload, keeping where a shared picture
// came from.
std::shared_ptr<base::Dictionary> sendingUploadedPicturePart(const ZQCImageUploadModel& result,
                                                             const ZQCIMMsgItem& item) {
    // Values the upload did not return become empty strings, so each key is present. Sizes are
    // written as "width,height", as in sendingPictureSize.
    auto part = base::Dictionary::create(
        {{"type", "3"},
         {"src", result.smlPicURL.value_or("")},
         {"bsize", base::format("%@,%@", result.smlPicWidth.value_or(""), result.smlPicHeight.value_or(""))},
         {"big_src", result.bigPicURL.value_or("")},
         {"big_size", base::format("%@,%@", result.bigPicWidth.value_or(""), result.bigPicHeight.value_or(""))}});
    // The share fields are read from the item's present content, so this has to run before the
    // caller replaces that content with the new part.
    if (auto sent = sendingFirstPart(item); sent && !MXPExtension::stringAtPath(sent, "shareSource", "").empty()) {
        for (const char* key : {"shareSource", "shareSourceIcon", "shareSourceUrl"})
            part->set(key, MXPExtension::stringAtPath(sent, key, ""));
    }
    return part;
}

// Rebuilds the rich text from the content and must be run again whenever the content changes. If
// the content cannot be read, the earlier layout stays in place.
void sendingLayOut(ZQCIMMsgItem& item) {
    auto parts = ZQCIMChatMsgUtility::convertContent2Arr(item.content);
    if (!parts)
        return;
    const auto& parser = ZQCIMRichTextDataParser::sharedZQRichTextDataParser();
    // The width is bounded and the height is not, so long text wraps and grows downwards.
    item.iRichTextVO = parser->richTextVOWithArray(*parts, ui::Screen::main().bounds().width() * kSendBubbleWidthShare,
                                                   std::numeric_limits<double>::max(), kSendVoiceRowHeight, true);
    // A second step, which measures the text at the chat's font size.
    if (item.iRichTextVO)
        parser->richTextHightForIMWithVO(*item.iRichTextVO, ui::Font::systemFont(kSendChatFontSize));
}

// The resend sheet's answers go back to its screen.
class ChatResendSheetDelegate final : public ui::ActionSheetDelegate {
public:
    // The screen owns this delegate through resendSheetDelegate_, so a strong reference back would
    // keep both alive for good.
    explicit ChatResendSheetDelegate(std::weak_ptr<ZQCIMChatViewController> screen) : screen_(std::move(screen)) {}
    // The indexes follow the order of the titles given in resendItem: 0 sends again and 1 deletes.
    // Any other index, or a screen that is gone, does nothing. Changing the titles' order means
    // changing this too.
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, long index) override {
        auto screen = screen_.lock();
        if (!screen)
            return;
        // The item is asked of the screen at the moment of the click; resendItem stored it there
        // before showing the sheet, which is why one delegate can serve every sheet.
        auto item = screen->resendItem();
        if (index == 0)
            screen->resendFailedItem(item);
        else if (index == 1)
            screen->deleteFailedItem(item);
    }

private:
    std::weak_ptr<ZQCIMChatViewController> screen_;
};

} // namespace

// Makes a local id for a message the server has not numbered yet: with messageID 100 and the
// counter at 1 it returns "101", then "102". adoptMessageId resets the counter when a higher id
// arrives.
std::string ZQCIMChatViewController::loadRecordId() {
    const std::string recordId =
        base::format("%lld", static_cast<long long>(std::atoll(messageID().c_str()) + growingCount()));
    // Each id is used up by the call. Code that needs the next id without taking it, as
    // imageSendPressedWithImage does, has to compute the same sum itself.
    setGrowingCount(growingCount() + 1);
    return recordId;
}

// Record ids can repeat from chat to chat, so the chat's type and id go into the hash as well.
// Without a chat, 0 and an empty id take their places.
std::string ZQCIMChatViewController::pictureKey(const std::string& recordId) const {
    const int32_t type = chatInfo_ ? chatInfo_->chatType : 0;
    const std::string chat = chatInfo_ ? chatInfo_->chatObjId.value_or("") : std::string();
    return base::md5Hex(base::format("%d_%@_%@", type, chat, recordId));
}

// Picks the random result that travels in an emoticon message: type 0 gives "0" to "2", type 1
// gives "1" to "6" and any other type "-1".
std::string ZQCIMChatViewController::funValue(int32_t funType) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count() % 1000000;
    // The generator is seeded again from the clock on each call, with the microseconds within the
    // second mixed in so that two calls in the same second can differ.
    std::srand(static_cast<unsigned>(seconds + micros * 1000));
    if (funType == 0)
        return std::to_string(std::rand() % 3);
    if (funType == 1)
        return std::to_string(std::rand() % 6 + 1);
    return "-1";
}

// Searches from the end, so if two own messages share a record id the later row wins. An empty id
// or no match gives null, which callers treat as a message that is no longer there.
std::shared_ptr<ZQCIMMsgItem> ZQCIMChatViewController::newestOwnItem(const std::string& recordId) const {
    auto list = messageList();
    if (!list || recordId.empty())
        return nullptr;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (ZQCIMChatMsgUtility::isMySend(*it, recordId))
            return *it;
    }
    return nullptr;
}

// Common start of the text, emoticon, picture, voice and share sends. It returns nothing: the
// finished item arrives with the same user info in handleAfterCreateMsgItem, which goes on
// according to kCreateMsgItemKey.
void ZQCIMChatViewController::createIMMsgItemWithContent(const std::shared_ptr<base::Array>& content,
                                                         const std::string& msgType, int32_t mediaType,
                                                         const std::shared_ptr<base::Dictionary>& userInfo) {
    // Takes the next local id and moves the counter on, so a key computed from the expected id
    // must be made before this call.
    const std::string recordId = loadRecordId();
    auto info = sendingCopiedInfo(userInfo);
    // These keys replace any the caller set under the same names; handleAfterCreateMsgItem reads
    // "msgType" and "mediaType" back.
    info->set("Content", content);
    info->set("msgType", msgType);
    info->set("mediaType", mediaType);
    chatModelManager()->createIMMsgItemWithContent(content, msgType, mediaType, chatInfo_, recordId, info);
}

void ZQCIMChatViewController::sendPressed(const std::shared_ptr<ui::View>&, const std::string& text) {
    // A second press is dropped while a send is still being set up.
    if (isSending() || text.empty())
        return;
    // The length is counted in UTF-16 units, so an emoji outside the basic plane counts as two. A
    // text of exactly kMaxTextLength units still passes.
    if (base::utf16Length(text) > kMaxTextLength) {
        ZQCProgressHUD::showErrorWithStatus(base::format(kTextTooLongFormat, static_cast<int>(kMaxTextLength)));
        return;
    }
    // Set after the checks, so that a refused text does not block the next send.
    setIsSending(true);
    auto parts = base::Array::create();
    ZQCRichTextUtility::sharedInstance()->parserSendText(text, *parts);
    // The typed text goes along under "text", because the parts hold its parsed form;
    // handleAfterCreateTextMsgItem puts it into sendText.
    createIMMsgItemWithContent(
        parts, "1", ZQCIMMsgItem::kMediaText,
        base::Dictionary::create({{ChatManager::kCreateMsgItemKey, kSendPressedKey}, {"text", text}}));
}

void ZQCIMChatViewController::sendEmoticon(const ZQCEmoticonInfo& emoticon) {
    if (isSending())
        return;
    // All five fields are dereferenced below, so one that is missing or empty ends the send before
    // the sending flag is set.
    for (const auto* field : {&emoticon.emotionTitle, &emoticon.staticPath, &emoticon.dynamicPath,
                              &emoticon.emotionPackName, &emoticon.emotionPackId}) {
        if (!*field || (*field)->empty())
            return;
    }
    setIsSending(true);
    // "fun_value" is drawn once here and kept in the message, so its result does not change when
    // the row is drawn again. "fun_show_anim" starts true and is switched off by
    // updateDBFunEmojiNotification.
    auto part = base::Dictionary::create({{"face_name", *emoticon.emotionTitle},
                                          {"url_s", *emoticon.staticPath},
                                          {"url_d", *emoticon.dynamicPath},
                                          {"pid", *emoticon.emotionPackId},
                                          {"packet_name", *emoticon.emotionPackName},
                                          {"size_width", emoticon.width},
                                          {"size_height", emoticon.height},
                                          {"fromLocal", true},
                                          {"fun_type", std::to_string(emoticon.funEmojiType)},
                                          {"fun_value", funValue(emoticon.funEmojiType)},
                                          {"fun_show_anim", true}});
    createIMMsgItemWithContent(base::Array::create({base::Value(part)}), "4", ZQCIMMsgItem::kMediaBigEmoticon,
                               base::Dictionary::create({{ChatManager::kCreateMsgItemKey, kSendEmotionKey}}));
}

// The cache key must be made from the id that loadRecordId will hand out later in this call. With
// messageID 100 and the counter at 3, both use 103. Nothing in between may move the counter, or
// the key would belong to another message.
void ZQCIMChatViewController::imageSendPressedWithImage(const std::shared_ptr<const ui::Image>& bigImage,
                                                        const std::shared_ptr<const ui::Image>& smallImage,
                                                        const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!bigImage || !smallImage)
        return;
    // The record id the message is about to get; the counter stays.
    const std::string key =
        pictureKey(base::format("%lld", static_cast<long long>(std::atoll(messageID().c_str()) + growingCount())));
    // The suffix keeps the small picture apart from the big one in the cache, while both can be
    // found from one record id.
    const std::string smallKey = key + "smallImage";
    // Until the upload ends, "src" and "big_src" hold cache keys instead of addresses.
    // imageUploadFinishHandle replaces them, and resendFailedItem uses "big_src" to find the
    // picture again.
    auto part = base::Dictionary::create({{"big_size", sendingPictureSize(bigImage)},
                                          {"big_src", key},
                                          {"src", smallKey},
                                          {"bsize", sendingPictureSize(smallImage)},
                                          {"type", "3"}});
    // The origin of a shared picture is written into the part itself, from where
    // sendingUploadedPicturePart carries it over to the uploaded version.
    if (auto share = userInfo ? userInfo->lookup("shareContent").dictionary() : nullptr) {
        for (const char* field : {"shareSource", "shareSourceUrl", "shareSourceIcon"})
            part->set(field, MXPExtension::stringAtPath(share, field, ""));
    }
    auto info = sendingCopiedInfo(userInfo);
    info->set(ChatManager::kCreateMsgItemKey, kSendPressedWithImageKey);
    // The images and their two keys ride along in the user info, since handleAfterCreateImgMsgItem
    // is the one that stores them.
    info->set("bigImage", base::Value(ZQCImageData::create(bigImage, nullptr, std::nullopt, 0)));
    info->set("smallImage", base::Value(ZQCImageData::create(smallImage, nullptr, std::nullopt, 0)));
    info->set("smallImageMD5", smallKey);
    info->set("imageMD5", key);
    createIMMsgItemWithContent(base::Array::create({base::Value(part)}), "2", ZQCIMMsgItem::kMediaPicture, info);
}

void ZQCIMChatViewController::disPlayAudioWithAudioMD5(const std::string& audioMD5, double audioTime,
                                                       const std::string& uuuId,
                                                       const std::shared_ptr<base::Dictionary>& userInfo) {
    if (audioMD5.empty())
        return;
    // Written with six decimals, so 3.5 seconds becomes "3.500000"; resendFailedItem turns it back
    // into a number.
    const std::string length = base::format("%lf", audioTime);
    auto part =
        base::Dictionary::create({{"type", "10"}, {"during_time", length}, {"voice_md5", audioMD5}, {"uuuid", uuuId}});
    // "vedioTime" and "aMD5" are read under exactly these spellings in
    // handleAfterCreateAudioRecordMsgItem. That method also reads "RecordTime", which is not set
    // here and has to come from the caller's info.
    auto info = sendingCopiedInfo(userInfo);
    info->set(ChatManager::kCreateMsgItemKey, kSendPressedWithAudioRecordKey);
    info->set("aMD5", audioMD5);
    info->set("vedioTime", length);
    createIMMsgItemWithContent(base::Array::create({base::Value(part)}), "3", ZQCIMMsgItem::kMediaVoice, info);
}

// Second half of each send: checks that the item belongs to this chat, lays it out and passes it
// to the handler for its kind. An unknown key gets the layout and nothing more.
void ZQCIMChatViewController::handleAfterCreateMsgItem(const base::Notification& notification) {
    auto object = notification.objectAs<base::Dictionary>();
    auto chat = object ? ZQCIMChatInfo::chatInfo(object.get()) : nullptr;
    if (!chat || !chatInfo_ || !chatInfo_->isEqualToChatInfo(chat))
        return;
    auto userInfo = object->lookup("userInfo").dictionary();
    auto item = object->lookup("item").objectAs<ZQCIMMsgItem>();
    if (!userInfo || !item)
        return;
    // Shares and tip cards skip the rich text layout. Message type "9", which shareToMe uses, is
    // enough by itself to skip it.
    const int64_t mediaType = userInfo->lookup("mediaType").int64Value();
    if (MXPExtension::stringAtPath(userInfo, "msgType", "") != "9" && mediaType != ZQCIMMsgItem::kMediaShare &&
        mediaType != ZQCIMMsgItem::kMediaChatTipCard)
        sendingLayOut(*item);
    const std::string key = MXPExtension::stringAtPath(userInfo, ChatManager::kCreateMsgItemKey, "");
    if (key == kSendPressedKey)
        handleAfterCreateTextMsgItem(item, userInfo);
    else if (key == kSendEmotionKey)
        handleAfterCreateEmoticonMsgItem(item);
    else if (key == kSendPressedWithImageKey)
        handleAfterCreateImgMsgItem(item, userInfo);
    else if (key == kSendPressedWithAudioRecordKey)
        handleAfterCreateAudioRecordMsgItem(item, userInfo);
    else if (key == kShareToMeKey)
        handleAfterCreateShareToMeMsgItem(item, userInfo);
    else if (key == kSendDigestKey && tableView())
        tableView()->reloadData();
}

namespace {

// After 0.1 s, on the screen while it lives.
void sendingFinishLater(const std::weak_ptr<ZQCIMChatViewController>& weak, bool emoticon) {
    // By the time this runs the calling handler has returned, so its save and send calls have been
    // made. The weak reference makes it harmless if the screen closes first.
    base::RunLoop::main().performAfter(kSendFinishDelay, [weak, emoticon] {
        if (auto screen = weak.lock()) {
            if (emoticon)
                screen->finishLocalSendBigEmoji();
            else
                screen->finishLocalSend();
        }
    });
}

} // namespace

void ZQCIMChatViewController::handleAfterCreateTextMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                           const std::shared_ptr<base::Dictionary>& userInfo) {
    item->sendText = MXPExtension::stringAtPath(userInfo, "text", "");
    // Counting the own message at once keeps handleAfterChatMessage from taking it for a newly
    // received one.
    count_ = static_cast<int64_t>(messageListCount());
    sendingFinishLater(base::weakFrom(*this), false);
    // The new message is taken to be the last row: with 12 messages that is row 11.
    updateVisilbeCell(item, count_ - 1);
    // Stored before it goes out, so the answer's state is the last written.
    chatModelManager()->saveItem(item, chatInfo_);
    sendMessage(base::Value(item), ZQCIMMsgItem::kMediaText, base::Dictionary::create({{"duration", "0"}}));
}

// The same steps as for text, but with the emoticon's own finishing call; sendText is not set
// here.
void ZQCIMChatViewController::handleAfterCreateEmoticonMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    count_ = static_cast<int64_t>(messageListCount());
    sendingFinishLater(base::weakFrom(*this), true);
    updateVisilbeCell(item, count_ - 1);
    chatModelManager()->saveItem(item, chatInfo_);
    sendMessage(base::Value(item), ZQCIMMsgItem::kMediaBigEmoticon, base::Dictionary::create({{"duration", "0"}}));
}

void ZQCIMChatViewController::handleAfterCreateImgMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                          const std::shared_ptr<base::Dictionary>& userInfo) {
    auto big = userInfo->lookup("bigImage").objectAs<ZQCImageData>();
    auto small = userInfo->lookup("smallImage").objectAs<ZQCImageData>();
    const auto bigImage = big ? big->image() : nullptr;
    const auto smallImage = small ? small->image() : nullptr;
    // Both pictures are stored under the keys named in the message's content before
    // finishLocalSend is called, so that a row drawn from then on can find them.
    storeSentPicture(smallImage, MXPExtension::stringAtPath(userInfo, "smallImageMD5", ""));
    storeSentPicture(bigImage, MXPExtension::stringAtPath(userInfo, "imageMD5", ""));
    count_ = static_cast<int64_t>(messageListCount());
    // Marks the upload as under way. The mark is removed by imageUploadFinishHandle on success and
    // by markFailed on failure.
    chatModelManager()->savePicUploadingStatus(item, chatInfo_);
    chatModelManager()->saveItem(item, chatInfo_);
    needforcedRefresh();
    finishLocalSend(true);
    // No sendMessage yet: the message needs the server's addresses, so it goes out from
    // imageUploadFinishHandle.
    handleSendImgAfterCreateMsgItem(item, bigImage, smallImage);
}

void ZQCIMChatViewController::handleAfterCreateAudioRecordMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                                  const std::shared_ptr<base::Dictionary>& userInfo) {
    item->duration = MXPExtension::stringAtPath(userInfo, "vedioTime", "");
    // sendAudioWithAudioMD5 refuses to send without "recordId" and "during", so both are put in
    // here, even if the id is empty.
    auto uploadInfo = base::Dictionary::create({{"MD5", MXPExtension::stringAtPath(userInfo, "aMD5", "")},
                                                {"recordId", item->recordId.value_or("")},
                                                {"during", MXPExtension::stringAtPath(userInfo, "vedioTime", "")}});
    count_ = static_cast<int64_t>(messageListCount());
    finishLocalSend(true);
    updateVisilbeCell(item, count_ - 1);
    chatModelManager()->saveItem(item, chatInfo_);
    // The clip is handed on for upload; the message itself goes out later through
    // sendAudioWithAudioMD5.
    handleAudioRecorderAfterCreateMsgItem(item, userInfo->lookup("RecordTime").doubleValue(), uploadInfo);
}

void ZQCIMChatViewController::imageUploadProgressHandle(const std::string& recordId, int32_t completeChunk,
                                                        int32_t totalChunk) {
    auto list = messageList();
    if (recordId.empty() || !list)
        return;
    const auto me = ZQCIMChatMsgUtility::safeGetMyUserIdInAsync();
    // Counts down from the newest row. The decrement inside the test lets an unsigned index stop
    // after row 0 without wrapping round.
    for (size_t row = list->size(); row-- > 0;) {
        const auto& item = (*list)[row];
        // A message that has already failed is passed over, so a late progress call cannot make it
        // look active again.
        if (item->mediaType != ZQCIMMsgItem::kMediaPicture || item->userId != me || item->recordId != recordId ||
            item->sendingStatus != ZQCIMMsgItem::kStatusSending)
            continue;
        // A total of 0 is raised to 1 to avoid dividing by zero, and a negative count becomes 0.
        // Three chunks of four give 75, and four of four give 99 because of the cap.
        const int64_t all = std::max(totalChunk, 1);
        const int64_t done = std::max(completeChunk, 0);
        // 100 only once the server's addresses replace the local ones.
        item->nProgress = static_cast<int32_t>(std::min<int64_t>(std::min(done, all) * 100 / all, 99));
        updateVisilbeCell(item, static_cast<long>(row));
        return;
    }
}

void ZQCIMChatViewController::imageUploadFinishHandle(const std::shared_ptr<ZQCImageUploadModel>& model,
                                                      const std::string& recordId) {
    // The message may have been deleted during the upload; then nothing is found and nothing is
    // sent.
    auto item = newestOwnItem(recordId);
    if (!item || !model)
        return;
    // The old content is still needed while the new part is built, because the share fields come
    // from it; the assignment happens after that.
    item->content = sendingContentText(sendingUploadedPicturePart(*model, *item));
    item->messageType = ZQCIMChatMsgUtility::getSendMessageCmdType(chatInfo_ ? chatInfo_->chatType : 0);
    item->sendText = item->content;
    // The content has changed, so the old layout no longer matches it.
    sendingLayOut(*item);
    chatModelManager()->deletePicUploadingStatus(item, chatInfo_);
    // Saved before sending, as with text, so that the state from the server's answer is written
    // last.
    chatModelManager()->saveItem(item, chatInfo_);
    sendMessage(base::Value(item), ZQCIMMsgItem::kMediaPicture, base::Dictionary::create({{"duration", "0"}}));
}

// Shared end of failed uploads: sets the state, stores it and clears the upload mark. An unknown
// record id is ignored.
void ZQCIMChatViewController::markFailed(const std::string& recordId, bool refreshCell) {
    auto item = newestOwnItem(recordId);
    if (!item)
        return;
    item->sendingStatus = ZQCIMMsgItem::kStatusFailed;
    chatModelManager()->saveItem(item, chatInfo_);
    chatModelManager()->deletePicUploadingStatus(item, chatInfo_);
    if (!refreshCell)
        return;
    // The row is looked up by object, since the cell update needs its index and newestOwnItem
    // returns the item alone.
    auto list = messageList();
    for (size_t row = list ? list->size() : 0; row-- > 0;) {
        if ((*list)[row] == item) {
            updateVisilbeCell(item, static_cast<long>(row));
            break;
        }
    }
}

void ZQCIMChatViewController::imageUploadFailHandleWithKey(const std::string& recordId) {
    markFailed(recordId, true);
}

void ZQCIMChatViewController::voiceUploadFailedWithKey(const std::string& recordId) {
    markFailed(recordId, true);
}

// Changes the state in memory and in the store without redrawing the cell.
void ZQCIMChatViewController::changeStateOfItem(const std::string& recordId) {
    markFailed(recordId, false);
}

void ZQCIMChatViewController::sendAudioWithAudioMD5(const std::string& audioMD5, double,
                                                    const std::shared_ptr<base::Dictionary>& userInfo,
                                                    const std::string& uuuId) {
    // The length comes from "during" in the info; the number parameter is not used.
    if (!userInfo || !userInfo->contains("recordId") || !userInfo->contains("during") || audioMD5.empty() ||
        uuuId.empty())
        return;
    const std::string recordId = MXPExtension::stringAtPath(userInfo, "recordId", "");
    const std::string during = MXPExtension::stringAtPath(userInfo, "during", "");
    // This version, for the list and the store, includes "uuuid", so the local clip can still be
    // found for a resend.
    const auto content = sendingContentText(
        base::Dictionary::create({{"type", "10"}, {"during_time", during}, {"voice_md5", audioMD5}, {"uuuid", uuuId}}));
    auto list = messageList();
    for (size_t row = list ? list->size() : 0; row-- > 0;) {
        const auto& item = (*list)[row];
        // Rows without a record id are skipped before the comparison; the newest match is updated
        // and ends the search.
        if (!item->recordId || !ZQCIMChatMsgUtility::isMySend(item, recordId))
            continue;
        item->content = content;
        item->sendText = content;
        sendingLayOut(*item);
        updateVisilbeCell(item, static_cast<long>(row));
        break;
    }
    // Saved by record id instead of by item, so the store is updated even if the loop above found
    // no row.
    if (ZQCIMChatInfo::isValidChatInfo(chatInfo_))
        chatModelManager()->saveItemWithDic(
            base::Dictionary::create({{"msgid", recordId}, {"recordId", recordId}, {"content", content}}), chatInfo_);
    // The local file name stays on this device.
    sendMessage(
        base::Value(base::Dictionary::create({{"type", "10"}, {"during_time", during}, {"voice_md5", audioMD5}})),
        ZQCIMMsgItem::kMediaVoice, base::Dictionary::create({{"during", during}, {"recordId", recordId}}));
}

void ZQCIMChatViewController::resendItem(const base::Notification& notification) {
    resendItem(notification.objectAs<ZQCIMMsgItem>());
}

void ZQCIMChatViewController::resendItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    if (!item)
        return;
    // Has to be set before the sheet is shown, because the delegate asks the screen for the item
    // when a button is pressed.
    setResendItem(item);
    if (!resendSheetDelegate_)
        resendSheetDelegate_ = std::make_shared<ChatResendSheetDelegate>(base::weakFrom(*this));
    // The order of the two titles fixes the indexes the delegate tests: 0 to send again, 1 to
    // delete.
    resendSheet_ = ui::ActionSheet::create({}, resendSheetDelegate_, "取消", {}, {"重新发送", "删除"});
    resendSheet_->showInView(view());
}

// Sends a failed message again by the route its kind needs: straight out for text, emoticons and
// shares, through a new upload for pictures and voice clips.
void ZQCIMChatViewController::resendFailedItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    if (!item)
        return;
    item->sendingStatus = ZQCIMMsgItem::kStatusSending;
    // The record id goes back to the message id before it is used below, so the upload's later
    // calls, which find the message by record id, are given the same value.
    item->recordId = item->msgId;
    auto list = messageList();
    // Stays -1 if the item is not in the list, and the cell update then gets that value.
    long row = -1;
    for (size_t i = list ? list->size() : 0; i-- > 0;) {
        if ((*list)[i] == item) {
            row = static_cast<long>(i);
            break;
        }
    }
    updateVisilbeCell(item, row);
    const std::string recordId = item->recordId.value_or("");
    // Puts the failed state back and redraws the row when the local file needed for the upload is
    // gone. It captures by reference and must not outlive this call.
    auto failAgain = [&] {
        item->sendingStatus = ZQCIMMsgItem::kStatusFailed;
        updateVisilbeCell(item, row);
    };
    switch (item->mediaType) {
    // These kinds have nothing to upload.
    case ZQCIMMsgItem::kMediaText:
    case ZQCIMMsgItem::kMediaBigEmoticon:
    case ZQCIMMsgItem::kMediaShare:
        sendMessage(base::Value(item), item->mediaType, nullptr);
        return;
    case ZQCIMMsgItem::kMediaPicture: {
        auto part = sendingFirstPart(*item);
        // For a picture whose upload did not finish, "big_src" is still the cache key written by
        // imageSendPressedWithImage.
        const std::string key = MXPExtension::stringAtPath(part, "big_src", "");
        auto cached = key.empty() ? nullptr : ZQCWebImageCache::sharedInstance()->imageFromKey(key);
        if (!cached || !cached->image()) {
            // Nothing left to upload: failed again, with its resend button.
            failAgain();
            ZQCProgressHUD::showErrorWithStatus(kPictureGoneText);
            return;
        }
        fileSendImage(recordId, cached->image());
        uploadImage(item);
        chatModelManager()->saveItem(item, chatInfo_);
        return;
    }
    case ZQCIMMsgItem::kMediaVoice: {
        auto part = sendingFirstPart(*item);
        const std::string during = MXPExtension::stringAtPath(part, "during_time", "");
        // Under the folder the clip was recorded in.
        const auto file =
            ZQCVoiceFiles::amrFileUrlByName(MXPExtension::stringAtPath(part, "uuuid", ""), uploadNameSpace());
        // Without the recorded file there is nothing to upload, so the message fails again.
        if (!file) {
            failAgain();
            return;
        }
        // The info has the same three keys as in handleAfterCreateAudioRecordMsgItem. The text
        // "3.500000" is passed on as 3.5, and an empty length as 0.
        sendVoiceItem(item,
                      base::Dictionary::create({{"MD5", MXPExtension::stringAtPath(part, "voice_md5", "")},
                                                {"recordId", recordId},
                                                {"during", during}}),
                      file->string(), std::atof(during.c_str()));
        chatModelManager()->saveItem(item, chatInfo_);
        return;
    }
    default:
        return;
    }
}

void ZQCIMChatViewController::deleteMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    chatModelManager()->deleteItem(item, chatInfo_);
}

void ZQCIMChatViewController::handleDeleteMsgItemNotification(const base::Notification& notification) {
    deleteMsgItem(notification.objectAs<ZQCIMMsgItem>());
}

void ZQCIMChatViewController::handleAfterDeleteMsgItem(const base::Notification& notification) {
    auto object = notification.objectAs<base::Dictionary>();
    auto chat = object ? ZQCIMChatInfo::chatInfo(object.get()) : nullptr;
    if (!chat || !chatInfo_ || !chatInfo_->isEqualToChatInfo(chat))
        return;
    // Without this the next new message could be missed: 20 rows less one deleted plus one
    // received makes 20 again, which handleAfterChatMessage would take for no change.
    count_ = static_cast<int64_t>(messageListCount());
    finishLocalSend(false);
}

void ZQCIMChatViewController::updateDBFunEmojiNotification(const base::Notification& notification) {
    auto item = notification.objectAs<ZQCIMMsgItem>();
    auto part = item ? sendingFirstPart(*item) : nullptr;
    if (!part)
        return;
    // Clears the flag sendEmoticon set, then writes the content back and saves it, so that the
    // change outlasts this screen.
    part->set("fun_show_anim", false);
    item->content = sendingContentText(part);
    item->sendText = item->content;
    chatModelManager()->saveItem(item, chatInfo_);
}

// The symbol is added at the end of the text, wherever the cursor stands.
void ZQCIMChatViewController::selectEmoticonWithSymbol(const std::string& symbol) {
    if (textView())
        textView()->setText(textView()->text() + symbol);
}

void ZQCIMChatViewController::selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) {
    if (info)
        sendEmoticon(*info);
}

void ZQCIMChatViewController::deleteEmoticon() {
    if (!textView())
        return;
    // No result means there was nothing to delete, and the text and cursor are left alone.
    const auto text = ZQCReplyText::deleteLastUnit(textView()->text());
    if (!text)
        return;
    textView()->setText(*text);
    // Puts the cursor behind the last character. Positions count UTF-16 units, so two letters and
    // an emoji of two units give 4.
    textView()->internalTextView()->setSelectedRange({base::utf16Length(*text), 0});
}

void ZQCIMChatViewController::showBubbleViewAtPoint(ui::Point point, const std::string& imagePath) {
    // Takes away the earlier bubble first, so moving from one emoticon to the next does not pile
    // them up.
    removeBubbleImageView();
    const ui::Point origin = view()->convertPointFromView(point, nullptr);
    // The 90 by 90 preview placed at 10, 5 leaves 10 points on either side and 25 below it.
    auto bubble = ZQCEmoticonBubbleView::create({origin.x, origin.y, 110, 120});
    // A file that cannot be read leaves the bubble empty.
    if (auto preview = ZQCGifImageView::getZQCGifImageViewWithContentPath(imagePath, {10, 5, 90, 90}))
        bubble->addSubview(preview);
    view()->addSubview(bubble);
}

void ZQCIMChatViewController::removeBubbleImageView() {
    // A copy of the list, because removing a bubble changes the view's children while the loop is
    // running.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews) {
        if (std::dynamic_pointer_cast<ZQCEmoticonBubbleView>(subview))
            subview->removeFromSuperview();
    }
}

void ZQCIMChatViewController::onSend() {
    // The qualified name picks the base class's sendPressed and not the one defined in this class.
    ZQCIMChatMessagesViewController::sendPressed(nullptr);
}

void ZQCIMChatViewController::shareToMe(const std::shared_ptr<ZQCForumShareContent>& share) {
    if (!share)
        return;
    // Refused before a message exists: a chat that never sends it would
    // show it sending for ever.
    if (!ZQCIMChatSendInput::acceptsShare(chatInfo_ ? chatInfo_->chatType : 0)) {
        MXP_INFO("a share into the chat %@, which takes none, is refused", chatInfo_->chatObjId.value_or(""));
        return;
    }
    // A QR picture goes before a game picture, and either goes before the plain share card, so a
    // share holding several of them is sent as the first that applies.
    if (share->qrImage) {
        shareQRImageToMe(share);
        return;
    }
    if (share->gameImage) {
        shareGameImageToMe(share);
        return;
    }
    auto parts = ZQCIMChatMsgUtility::extraIMMsg(share->commonShareContent, 1,
                                                 ZQCForumShareContent::convertShareContent2Dic(*share));
    // "shareText" is kept aside for handleAfterCreateShareToMeMsgItem, which sends it as a message
    // of its own after the card.
    createIMMsgItemWithContent(
        parts, base::format("%ld", 9L), ZQCIMMsgItem::kMediaShare,
        base::Dictionary::create({{ChatManager::kCreateMsgItemKey, kShareToMeKey}, {"shareText", share->shareText}}));
}

void ZQCIMChatViewController::handleAfterCreateShareToMeMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                                const std::shared_ptr<base::Dictionary>& userInfo) {
    count_ = static_cast<int64_t>(messageListCount());
    sendingFinishLater(base::weakFrom(*this), false);
    // Stored before it is sent, for the same reason as text.
    chatModelManager()->saveItem(item, chatInfo_);
    sendMessage(base::Value(item), ZQCIMMsgItem::kMediaShare, base::Dictionary::create({{"duration", "0"}}));
    sendShareText(MXPExtension::stringAtPath(userInfo, "shareText", ""));
}

namespace {

// A shared picture: the big one at the size the chat shows pictures, the
// small one at the bubble's.
std::pair<std::shared_ptr<const ui::Image>, std::shared_ptr<const ui::Image>>
sharedPictures(const std::shared_ptr<const ui::Image>& picture) {
    // The picture must not be null; both callers test it first. The big version's size also
    // depends on how the screen is turned, the small one's on the picture alone.
    const ui::Size size = picture->size();
    const auto orientation = ui::Application::shared().statusBarOrientation();
    return {Resizing::scaleAndCropToSize(picture, Resizing::targetSizeWithImageSize(size, orientation)),
            Resizing::scaleAndCropToSize(picture, ZQCGroupBubbleView::scaleToSize(size.width, size.height))};
}

} // namespace

void ZQCIMChatViewController::shareQRImageToMe(const std::shared_ptr<ZQCForumShareContent>& share) {
    if (share && share->qrImage) {
        const auto [big, small] = sharedPictures(share->qrImage);
        // The empty info holds no "shareContent", so a QR picture is sent without the fields that
        // tell its origin.
        imageSendPressedWithImage(big, small, base::Dictionary::create());
    }
    count_ = static_cast<int64_t>(messageListCount());
    sendingFinishLater(base::weakFrom(*this), false);
    if (share)
        sendShareText(share->shareText);
}

void ZQCIMChatViewController::shareGameImageToMe(const std::shared_ptr<ZQCForumShareContent>& share) {
    if (share && share->gameImage) {
        const auto [big, small] = sharedPictures(share->gameImage);
        // "shareContent" supplies the source fields that imageSendPressedWithImage copies into the
        // picture part.
        imageSendPressedWithImage(
            big, small,
            base::Dictionary::create({{"shareContent", ZQCForumShareContent::convertShareContent2Dic(*share)}}));
    }
    count_ = static_cast<int64_t>(messageListCount());
    sendingFinishLater(base::weakFrom(*this), false);
    if (share)
        sendShareText(share->shareText);
}

// The text takes the normal path of typed text, so the length limit applies, and it is dropped if
// another send is still being set up.
void ZQCIMChatViewController::sendShareText(const std::string& text) {
    if (!text.empty())
        sendPressed(nullptr, text);
}
