/*
 * Sends the outgoing messages of one chat (text, big emoticon, picture, voice) and handles their
 * failures. A send packs the content into parts and has the shared model manager create the item;
 * work resumes in handleAfterCreateMsgItem when the creation notification arrives, with a tag in
 * the user info choosing the follow-up. Text and emoticons go out and are saved there, while
 * pictures and voice wait for an upload that reports back by record id, so that id ties the steps
 * together. The screen is reached through a weakly held host, and the message list belongs to the
 * manager, not to this object.
 */
#include "app/chat/ZQCIMChatMessageSender.h"

#include "app/chat/ZQCIMChatPictureUploads.h"
#include "app/chat/ZQCIMChatVoiceRecording.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCAudioRecorder.h"
#include "app/media/ZQCImageData.h"
#include "app/media/ZQCImageUploadModel.h"
#include "app/media/ZQCVoiceFiles.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/richtext/ZQCRichTextUtility.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionNotification.h"

#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Utf16.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using Manager = ZQCIMChatModelManager;

// Share of the screen width at which rich text wraps: on a screen 375 points wide, 375 * 0.6 = 225
// points.
constexpr double kBubbleWidthShare = 0.6;
constexpr double kVoiceRowHeight = 36;
constexpr double kChatFontSize = 16;

// A null dictionary, a missing key and a value without content all come back as empty text, so
// callers test with empty() and can't tell these cases apart. Values that aren't strings are
// turned into text by description().
std::string lookupText(const std::shared_ptr<base::Dictionary>& info, std::string_view key) {
    if (!info)
        return {};
    const base::Value* value = info->find(key);
    return value && value->hasValue() ? value->description() : std::string();
}

// Text in the form "width,height" with fractions cut off, not rounded: 120.7 by 80 gives "120,80".
// A null image gives "0,0".
std::string sizeText(const std::shared_ptr<const ui::Image>& image) {
    const ui::Size size = image ? image->size() : ui::Size{};
    return base::format("%d,%d", static_cast<int>(size.width), static_cast<int>(size.height));
}

// The item's content is text that has to be parsed back into parts on each call, so a change to
// the returned part doesn't reach the item until the content is written again, as updateDBFunEmoji
// does. Null when there are no parts.
std::shared_ptr<base::Dictionary> firstPart(const ZQCIMMsgItem& item) {
    auto parts = ZQCIMChatMsgUtility::convertContent2Arr(item.content);
    return parts && !parts->empty() ? (*parts)[0].dictionary() : nullptr;
}

std::optional<std::string> jsonText(const std::shared_ptr<base::Array>& parts) {
    return base::Json::write(base::Value(parts));
}

// The picture part of a finished upload, keeping where a shared picture
// came from.
std::shared_ptr<base::Dictionary> uploadedPicturePart(const ZQCImageUploadModel& result, const ZQCIMMsgItem& item) {
    // The uploaded addresses take the place of the local cache keys that imageSendPressedWithImage
    // put into src and big_src. Missing fields of the result become empty text, so a size without
    // numbers reads ",".
    auto part = base::Dictionary::create({{"type", "3"},
                                          {"src", result.smlPicURL.value_or("")},
                                          {"bsize", base::format("%@,%@", result.smlPicWidth.value_or(""),
                                                                 result.smlPicHeight.value_or(""))},
                                          {"big_src", result.bigPicURL.value_or("")},
                                          {"big_size", base::format("%@,%@", result.bigPicWidth.value_or(""),
                                                                    result.bigPicHeight.value_or(""))}});
    // Reads the share source from the item's present content, so this has to run before the caller
    // overwrites that content. With a non-empty shareSource all three fields are written, even if
    // the other two are empty.
    if (auto sent = firstPart(item); sent && !lookupText(sent, "shareSource").empty()) {
        for (const char* key : {"shareSource", "shareSourceIcon", "shareSourceUrl"})
            part->set(key, lookupText(sent, key));
    }
    return part;
}

// A caller's user info, copied so the message's own keys stay out of it.
std::shared_ptr<base::Dictionary> copied(const std::shared_ptr<base::Dictionary>& info) {
    // A null info becomes an empty dictionary, so callers can set their keys without a check.
    return info ? std::make_shared<base::Dictionary>(*info) : base::Dictionary::create();
}

} // namespace

std::shared_ptr<ZQCIMChatMessageSender> ZQCIMChatMessageSender::create(std::shared_ptr<ZQCIMChatInfo> chatInfo,
                                                                       std::weak_ptr<ZQCIMChatSendHost> host) {
    auto sender =
        std::shared_ptr<ZQCIMChatMessageSender>(new ZQCIMChatMessageSender(std::move(chatInfo), std::move(host)));
    // Observing takes a weak pointer to the sender, which exists once a shared pointer owns it;
    // that is why this is a second step here and not part of the constructor.
    sender->observe();
    return sender;
}

ZQCIMChatMessageSender::ZQCIMChatMessageSender(std::shared_ptr<ZQCIMChatInfo> chatInfo,
                                               std::weak_ptr<ZQCIMChatSendHost> host)
    : chatInfo_(std::move(chatInfo)), host_(std::move(host)) {
}

// The resend sheet can outlive the sender, so it is told to stop reporting its buttons here.
ZQCIMChatMessageSender::~ZQCIMChatMessageSender() {
    if (resendSheet_)
        resendSheet_->setDelegate({});
}

// Both observers are bound weakly, so the notification center doesn't keep the sender alive. They
// are registered without a particular sending object, which means notifications about other chats
// arrive too and each handler has to ask isOwnChat first.
void ZQCIMChatMessageSender::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    const std::weak_ptr<void> self = base::weakFrom(*this);
    MXPExtension::safeAddObserver(center, self, Manager::kCreateMsgNotification, nullptr,
                                  base::bindWeak(*this, &ZQCIMChatMessageSender::handleAfterCreateMsgItem));
    MXPExtension::safeAddObserver(center, self, Manager::kDeleteMsgNotification, nullptr,
                                  base::bindWeak(*this, &ZQCIMChatMessageSender::handleAfterDeleteMsgItem));
}

// The notification's object is a dictionary that describes the chat. If it is missing or can't be
// read as a chat, or this sender has no chat info, the answer is false and the notification is
// ignored.
bool ZQCIMChatMessageSender::isOwnChat(const base::Notification& notification) const {
    auto object = notification.objectAs<base::Dictionary>();
    auto chat = object ? ZQCIMChatInfo::chatInfo(object.get()) : nullptr;
    return chat && chatInfo_ && chatInfo_->isEqualToChatInfo(chat);
}

size_t ZQCIMChatMessageSender::listCount() const {
    auto list = Manager::sharedInstance()->messageDataSource();
    return list ? list->size() : 0;
}

// Searches from the end of the list, so if two items matched one record id the later one would
// win. An empty id matches nothing. Null also means the message isn't in the manager's current
// list, a case the callers must handle.
std::shared_ptr<ZQCIMMsgItem> ZQCIMChatMessageSender::newestOwnItem(const std::string& recordId) const {
    auto list = Manager::sharedInstance()->messageDataSource();
    if (!list || recordId.empty())
        return nullptr;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (ZQCIMChatMsgUtility::isMySend(*it, recordId))
            return *it;
    }
    return nullptr;
}

// Rebuilds the cached layout from the item's content, so it has to follow a content change that
// should show on screen. Content that can't be parsed leaves the old layout in place. Height is
// unlimited; the width is the bubble's share of the main screen.
void ZQCIMChatMessageSender::layOut(ZQCIMMsgItem& item) {
    auto parts = ZQCIMChatMsgUtility::convertContent2Arr(item.content);
    if (!parts)
        return;
    const auto& parser = ZQCIMRichTextDataParser::sharedZQRichTextDataParser();
    item.iRichTextVO = parser->richTextVOWithArray(*parts, ui::Screen::main().bounds().width() * kBubbleWidthShare,
                                                   std::numeric_limits<double>::max(), kVoiceRowHeight, true);
    // The height is worked out in a second pass over the finished layout, and is skipped if the
    // parser returned none.
    if (item.iRichTextVO)
        parser->richTextHightForIMWithVO(*item.iRichTextVO, ui::Font::systemFont(kChatFontSize));
}

// Hashes chat type, chat id and record id together, so equal record ids in two chats get different
// keys. Type 2, chat "15" and record "7" hash the text "2_15_7". Without chat info the type counts
// as 0 and the chat id as empty.
std::string ZQCIMChatMessageSender::pictureKey(const std::string& recordId) const {
    const int32_t type = chatInfo_ ? chatInfo_->chatType : 0;
    const std::string chat = chatInfo_ ? chatInfo_->chatObjId.value_or("") : std::string();
    return base::md5Hex(base::format("%d_%@_%@", type, chat, recordId));
}

// Draws the outcome of a fun emoticon: type 0 gives "0" to "2", type 1 gives "1" to "6", and other
// types give "-1". It is drawn once at sending and stored in the part, so later displays can read
// the same result.
std::string ZQCIMChatMessageSender::funValue(int32_t funType) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count() % 1000000;
    // Reseeds the generator that the whole process shares, on each call. The microseconds make
    // calls within one second differ; two calls in the same microsecond would draw the same value.
    std::srand(static_cast<unsigned>(seconds + micros * 1000));
    if (funType == 0)
        return std::to_string(std::rand() % 3);
    if (funType == 1)
        return std::to_string(std::rand() % 6 + 1);
    return "-1";
}

// Gives back what remains after one press of delete, leaving the input untouched; empty text stays
// empty.
std::string ZQCIMChatMessageSender::textAfterDeleteEmoticon(const std::string& text) {
    if (text.empty())
        return text;
    if (text.back() == ')') {
        // An emoticon is written as a tag from "#(" to ")", and is removed as one piece:
        // "hi#(smile)" becomes "hi". The last "#(" is taken, so earlier tags stay.
        const size_t tag = text.rfind("#(");
        return tag == std::string::npos ? text : text.substr(0, tag);
    }
    // One whole character off the end, never half of one.
    const auto bounds = base::composedCharacterBoundaries(text);
    // The last boundary is the end of the text, so the one before it is where the last character
    // starts. For "a" followed by an emoji of two UTF-16 units, 1 is kept of 3. With a single
    // character nothing is left.
    const size_t keep = bounds.size() >= 2 ? bounds[bounds.size() - 2] : 0;
    return base::substringUtf16(text, 0, keep);
}

// The shared last step of all the sends here. The content, message type and media type are added
// to the copied info because that info comes back in the creation notification, where
// handleAfterCreateMsgItem reads them again. Keys of the same name from the caller are
// overwritten. Without a host there is no record id, so no message is created.
void ZQCIMChatMessageSender::createIMMsgItemWithContent(const std::shared_ptr<base::Array>& content,
                                                        const std::string& msgType, int32_t mediaType,
                                                        const std::shared_ptr<base::Dictionary>& userInfo) {
    auto host = host_.lock();
    if (!host)
        return;
    const std::string recordId = host->loadRecordId();
    auto info = copied(userInfo);
    info->set("Content", content);
    info->set("msgType", msgType);
    info->set("mediaType", mediaType);
    Manager::sharedInstance()->createIMMsgItemWithContent(content, msgType, mediaType, chatInfo_, recordId, info);
}

void ZQCIMChatMessageSender::sendPressed(const std::string& text) {
    auto host = host_.lock();
    if (!host || host->isSending() || text.empty())
        return;
    // Length is counted in UTF-16 units, so an emoji outside the basic plane counts as two. A text
    // of exactly the maximum length still goes out; a longer one is refused before the sending
    // flag is set.
    if (base::utf16Length(text) > static_cast<size_t>(kMaxTextLength)) {
        ZQCProgressHUD::showErrorWithStatus(base::format(kTextTooLongFormat, kMaxTextLength));
        return;
    }
    // Set before the item is created, so a second press in the meantime stops at the check above.
    host->setIsSending(true);
    auto parts = base::Array::create();
    ZQCRichTextUtility::sharedInstance()->parserSendText(text, *parts);
    // The text as typed travels beside the parsed parts, because handleAfterCreateTextMsgItem
    // stores it as the item's sendText.
    createIMMsgItemWithContent(parts, "1", ZQCIMMsgItem::kMediaText,
                               base::Dictionary::create({{Manager::kCreateMsgItemKey, kSendPressed}, {"text", text}}));
}

void ZQCIMChatMessageSender::sendEmoticon(const ZQCEmoticonInfo& emoticon) {
    auto host = host_.lock();
    if (!host || host->isSending())
        return;
    // All five texts must be present and non-empty. The check stands before setIsSending, so a
    // refused emoticon doesn't leave the chat marked as sending.
    for (const auto* field : {&emoticon.emotionTitle, &emoticon.staticPath, &emoticon.dynamicPath,
                              &emoticon.emotionPackName, &emoticon.emotionPackId}) {
        if (!*field || (*field)->empty())
            return;
    }
    host->setIsSending(true);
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
                               base::Dictionary::create({{Manager::kCreateMsgItemKey, kSendEmotion}}));
}

// Starts a picture message whose content names two cache keys instead of addresses until the
// upload has finished. Both images are required. Unlike text and emoticons, a picture neither
// checks nor sets the sending flag, so several can be under way at once.
void ZQCIMChatMessageSender::imageSendPressedWithImage(const std::shared_ptr<const ui::Image>& bigImage,
                                                       const std::shared_ptr<const ui::Image>& smallImage,
                                                       const std::shared_ptr<base::Dictionary>& userInfo) {
    auto host = host_.lock();
    if (!host || !bigImage || !smallImage)
        return;
    // The keys have to be inside the content before createIMMsgItemWithContent asks for the record
    // id, so they are built from the host's nextRecordId.
    const std::string key = pictureKey(host->nextRecordId());
    const std::string smallKey = key + "smallImage";
    auto part = base::Dictionary::create({{"big_size", sizeText(bigImage)},
                                          {"big_src", key},
                                          {"src", smallKey},
                                          {"bsize", sizeText(smallImage)},
                                          {"type", "3"}});
    if (auto share = userInfo ? userInfo->lookup("shareContent").dictionary() : nullptr) {
        for (const char* field : {"shareSource", "shareSourceUrl", "shareSourceIcon"})
            part->set(field, lookupText(share, field));
    }
    auto info = copied(userInfo);
    info->set(Manager::kCreateMsgItemKey, kSendPressedWithImage);
    // The images travel in the user info until handleAfterCreateImgMsgItem puts them into the
    // cache. The two key texts set below must equal src and big_src in the part, or the pictures
    // would be stored where the content doesn't point.
    info->set("bigImage", base::Value(ZQCImageData::create(bigImage, nullptr, std::nullopt, 0)));
    info->set("smallImage", base::Value(ZQCImageData::create(smallImage, nullptr, std::nullopt, 0)));
    info->set("smallImageMD5", smallKey);
    info->set("imageMD5", key);
    createIMMsgItemWithContent(base::Array::create({base::Value(part)}), "2", ZQCIMMsgItem::kMediaPicture, info);
}

// Shows the recording as a message before it is uploaded. The part carries uuuid, which
// resendFailedItem later uses to find the voice file; sendAudioWithAudioMD5 leaves it out of what
// it sends.
void ZQCIMChatMessageSender::disPlayAudioWithAudioMD5(const std::string& audioMD5, double audioTime,
                                                      const std::string& uuuId,
                                                      const std::shared_ptr<base::Dictionary>& userInfo) {
    if (audioMD5.empty())
        return;
    // Written with six decimals, so 3.5 becomes "3.500000". The same text serves as during_time in
    // the part and as vedioTime in the user info.
    const std::string length = base::format("%lf", audioTime);
    auto part = base::Dictionary::create(
        {{"type", "10"}, {"during_time", length}, {"voice_md5", audioMD5}, {"uuuid", uuuId}});
    auto info = copied(userInfo);
    info->set(Manager::kCreateMsgItemKey, kSendPressedWithAudioRecord);
    info->set("aMD5", audioMD5);
    info->set("vedioTime", length);
    createIMMsgItemWithContent(base::Array::create({base::Value(part)}), "3", ZQCIMMsgItem::kMediaVoice, info);
}

// Second half of a send: finds the item and the user info that createIMMsgItemWithContent passed
// along, lays the item out, then continues by the tag under kCreateMsgItemKey. An unknown tag gets
// the layout and nothing more.
void ZQCIMChatMessageSender::handleAfterCreateMsgItem(const base::Notification& notification) {
    if (!isOwnChat(notification))
        return;
    auto object = notification.objectAs<base::Dictionary>();
    auto userInfo = object->lookup("userInfo").dictionary();
    auto item = object->lookup("item").objectAs<ZQCIMMsgItem>();
    if (!userInfo || !item)
        return;
    const std::string msgType = lookupText(userInfo, "msgType");
    const int64_t mediaType = userInfo->lookup("mediaType").int64Value();
    // Type "9", shares and tip cards skip the rich text layout. For the rest it comes before the
    // handlers below, so the host gets an item that is already measured.
    if (msgType != "9" && mediaType != ZQCIMMsgItem::kMediaShare && mediaType != ZQCIMMsgItem::kMediaChatTipCard)
        layOut(*item);
    const std::string key = lookupText(userInfo, Manager::kCreateMsgItemKey);
    if (key == kSendPressed)
        handleAfterCreateTextMsgItem(item, userInfo);
    else if (key == kSendEmotion)
        handleAfterCreateEmoticonMsgItem(item);
    else if (key == kSendPressedWithImage)
        handleAfterCreateImgMsgItem(item, userInfo);
    else if (key == kSendPressedWithAudioRecord)
        handleAfterCreateAudioRecordMsgItem(item, userInfo);
    else if (key == kSendDigest) {
        if (auto host = host_.lock())
            host->reloadTable();
    }
}

// Calls one of the host's finish methods after kFinishDelay. The task holds the host weakly and
// doesn't touch the sender, so a chat closed during the delay simply drops the call.
void ZQCIMChatMessageSender::finishLater(void (ZQCIMChatSendHost::*finish)()) {
    base::RunLoop::main().performAfter(kFinishDelay, [weak = host_, finish] {
        if (auto host = weak.lock())
            ((*host).*finish)();
    });
}

// Shared by text and emoticons, which need no upload. If the host is gone the item is neither sent
// nor saved here.
void ZQCIMChatMessageSender::sendAndSave(const std::shared_ptr<ZQCIMMsgItem>& item, int32_t mediaType) {
    auto host = host_.lock();
    if (!host)
        return;
    host->showIndicatorOnLastRow();
    host->sendMessage(base::Value(item), mediaType, base::Dictionary::create({{"duration", "0"}}));
    Manager::sharedInstance()->saveItem(item, chatInfo_);
}

void ZQCIMChatMessageSender::handleAfterCreateTextMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                          const std::shared_ptr<base::Dictionary>& userInfo) {
    item->sendText = lookupText(userInfo, "text");
    count_ = listCount();
    // This merely queues the finish call, so the message is sent and saved below without waiting
    // for the delay.
    finishLater(&ZQCIMChatSendHost::finishLocalSend);
    sendAndSave(item, ZQCIMMsgItem::kMediaText);
}

void ZQCIMChatMessageSender::handleAfterCreateEmoticonMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    count_ = listCount();
    finishLater(&ZQCIMChatSendHost::finishLocalSendBigEmoji);
    sendAndSave(item, ZQCIMMsgItem::kMediaBigEmoticon);
}

// Nothing is sent here: the images are cached, the item is saved and the upload begins. The
// message goes out from imageUploadFinishHandle, once the content can hold the uploaded addresses.
void ZQCIMChatMessageSender::handleAfterCreateImgMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                         const std::shared_ptr<base::Dictionary>& userInfo) {
    auto host = host_.lock();
    if (!host)
        return;
    auto big = userInfo->lookup("bigImage").objectAs<ZQCImageData>();
    auto small = userInfo->lookup("smallImage").objectAs<ZQCImageData>();
    const auto bigImage = big ? big->image() : nullptr;
    const auto smallImage = small ? small->image() : nullptr;
    // Stored under the keys that the content holds, so a later resend can find the big picture
    // through big_src.
    ZQCIMChatPictureUploads::storeImage(smallImage, lookupText(userInfo, "smallImageMD5"));
    ZQCIMChatPictureUploads::storeImage(bigImage, lookupText(userInfo, "imageMD5"));
    count_ = listCount();
    // Marks the picture as uploading; imageUploadFinishHandle and markFailed both remove the mark
    // again.
    Manager::sharedInstance()->savePicUploadingStatus(item, chatInfo_);
    Manager::sharedInstance()->saveItem(item, chatInfo_);
    host->setNeedForcedRefresh();
    if (auto uploads = host->pictureUploads())
        uploads->handleSendImgAfterCreateMsgItem(item->recordId.value_or(""), bigImage, smallImage);
}

void ZQCIMChatMessageSender::handleAfterCreateAudioRecordMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                                                 const std::shared_ptr<base::Dictionary>& userInfo) {
    auto host = host_.lock();
    if (!host)
        return;
    item->duration = lookupText(userInfo, "vedioTime");
    // The names recordId and during matter: sendAudioWithAudioMD5 returns without sending if
    // either is missing from the info it gets.
    auto uploadInfo = base::Dictionary::create({{"MD5", lookupText(userInfo, "aMD5")},
                                                {"recordId", item->recordId.value_or("")},
                                                {"during", lookupText(userInfo, "vedioTime")}});
    count_ = listCount();
    host->finishLocalSendAnimated(true);
    host->showIndicatorOnLastRow();
    Manager::sharedInstance()->saveItem(item, chatInfo_);
    // Stays unset when the user info names no file, which the recording code can tell apart from
    // an empty path.
    std::optional<std::filesystem::path> amrFile;
    if (const std::string file = lookupText(userInfo, "amrFile"); !file.empty())
        amrFile = std::filesystem::path(file);
    if (auto voice = host->voiceRecording())
        voice->handleAudioRecorderAfterCreateMsgItem(amrFile, userInfo->lookup("RecordTime").doubleValue(),
                                                     uploadInfo);
}

// Updates one picture's percentage. Several uploads can run together, so the item is picked by
// record id and must also be a picture of the current user that is still sending; progress that
// arrives after a failure changes nothing.
void ZQCIMChatMessageSender::imageUploadProgressHandle(const std::string& recordId, int32_t done, int32_t total) {
    auto list = Manager::sharedInstance()->messageDataSource();
    if (recordId.empty() || !list)
        return;
    const auto me = ZQCIMChatMsgUtility::safeGetMyUserIdInAsync();
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        const auto& item = *it;
        if (item->mediaType != ZQCIMMsgItem::kMediaPicture || item->userId != me || item->recordId != recordId ||
            item->sendingStatus != ZQCIMMsgItem::kStatusSending)
            continue;
        const int64_t all = std::max(total, 1);
        const int64_t sent = std::max(done, 0);
        // 50 of 200 gives 25. The value stops at 99 because the message itself has still to be
        // sent after the last byte. A total of 0 counts as 1 to avoid dividing by zero, and a
        // negative done counts as 0. The 64-bit product keeps large files from overflowing:
        // 30,000,000 * 100 doesn't fit in 32 bits.
        item->nProgress = static_cast<int32_t>(std::min<int64_t>(std::min(sent, all) * 100 / all, 99));
        if (auto host = host_.lock())
            host->updateVisibleCell(item);
        return;
    }
}

// Turns an uploaded picture into the final message: new content, new layout, then sending and
// saving. The item has to be in the manager's list still, since its old content supplies the share
// source.
void ZQCIMChatMessageSender::imageUploadFinishHandle(const std::shared_ptr<ZQCImageUploadModel>& result,
                                                     const std::string& recordId) {
    auto item = newestOwnItem(recordId);
    if (!item || !result)
        return;
    auto parts = base::Array::create({base::Value(uploadedPicturePart(*result, *item))});
    item->content = jsonText(parts);
    item->messageType = ZQCIMChatMsgUtility::getSendMessageCmdType(chatInfo_ ? chatInfo_->chatType : 0);
    item->sendText = item->content;
    layOut(*item);
    if (auto host = host_.lock())
        host->sendMessage(base::Value(item), ZQCIMMsgItem::kMediaPicture,
                          base::Dictionary::create({{"duration", "0"}}));
    // The uploading mark goes away once the message has been handed to the host, and the save
    // stores the content with the uploaded addresses in place of the cache keys.
    Manager::sharedInstance()->deletePicUploadingStatus(item, chatInfo_);
    Manager::sharedInstance()->saveItem(item, chatInfo_);
}

// Common end of a failed picture or voice upload. The status is changed before saving, so the
// stored item is failed too. An id that matches no own item in the list does nothing.
void ZQCIMChatMessageSender::markFailed(const std::string& recordId, bool refreshCell) {
    auto item = newestOwnItem(recordId);
    if (!item)
        return;
    item->sendingStatus = ZQCIMMsgItem::kStatusFailed;
    Manager::sharedInstance()->saveItem(item, chatInfo_);
    Manager::sharedInstance()->deletePicUploadingStatus(item, chatInfo_);
    if (refreshCell)
        if (auto host = host_.lock())
            host->updateVisibleCell(item);
}

void ZQCIMChatMessageSender::imageUploadFailHandleWithKey(const std::string& recordId) {
    markFailed(recordId, true);
}

void ZQCIMChatMessageSender::voiceUploadFailedWithKey(const std::string& recordId) {
    markFailed(recordId, true);
}

// Records the failure without redrawing the cell, unlike the two methods above.
void ZQCIMChatMessageSender::changeStateOfItem(const std::string& recordId) {
    markFailed(recordId, false);
}

// Sends the voice message after its upload. The unnamed duration isn't used; the length comes from
// during in the user info, so it is the same text the item was created with.
void ZQCIMChatMessageSender::sendAudioWithAudioMD5(const std::string& audioMD5, double,
                                                   const std::shared_ptr<base::Dictionary>& userInfo,
                                                   const std::string& uuuId) {
    if (!userInfo || !userInfo->contains("recordId") || !userInfo->contains("during") || audioMD5.empty() ||
        uuuId.empty())
        return;
    const std::string recordId = lookupText(userInfo, "recordId");
    const std::string during = lookupText(userInfo, "during");
    auto part = base::Dictionary::create(
        {{"type", "10"}, {"during_time", during}, {"voice_md5", audioMD5}, {"uuuid", uuuId}});
    const auto content = jsonText(base::Array::create({base::Value(part)}));
    auto host = host_.lock();
    // The item may be absent from the current list. Then there is no cell to refresh, but the
    // stored message is still updated and the voice is still sent below.
    if (auto item = newestOwnItem(recordId)) {
        item->content = content;
        item->sendText = content;
        layOut(*item);
        if (host)
            host->updateVisibleCell(item);
    }
    // Saves by record id through a dictionary, so no item object is needed; the same id is given
    // as msgid and recordId.
    if (ZQCIMChatInfo::isValidChatInfo(chatInfo_))
        Manager::sharedInstance()->saveItemWithDic(
            base::Dictionary::create({{"msgid", recordId}, {"recordId", recordId}, {"content", content}}), chatInfo_);
    // The file name stays on this device.
    auto voice = base::Dictionary::create({{"type", "10"}, {"during_time", during}, {"voice_md5", audioMD5}});
    if (host)
        host->sendMessage(base::Value(voice), ZQCIMMsgItem::kMediaVoice,
                          base::Dictionary::create({{"during", during}, {"recordId", recordId}}));
}

void ZQCIMChatMessageSender::resendItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    auto host = host_.lock();
    if (!item || !host)
        return;
    // The sheet later reports just a button index, so the item is kept here until then. The button
    // order in the next statement must match the indexes in actionSheetClickedButtonAtIndex.
    resendItem_ = item;
    resendSheet_ = ui::ActionSheet::create({}, base::weakFrom(*this), "取消", {}, {"重新发送", "删除"});
    resendSheet_->showInView(host->actionSheetView());
}

// 0 is resend and 1 is delete; any other index leaves the item as it was.
void ZQCIMChatMessageSender::actionSheetClickedButtonAtIndex(ui::ActionSheet&, long index) {
    auto item = resendItem_;
    if (index == 0)
        resendFailedItem(item);
    else if (index == 1)
        deleteFailedItem(item);
}

// Sends a failed item again by its media type. Text, big emoticons and shares go straight to the
// host, while pictures and voice repeat the upload from the local copy and are sent when that
// reports back.
void ZQCIMChatMessageSender::resendFailedItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    auto host = host_.lock();
    if (!item || !host)
        return;
    item->sendingStatus = ZQCIMMsgItem::kStatusSending;
    // The upload reports come back with this id, and imageUploadProgressHandle compares it with
    // the item's recordId, so it is set before being read below.
    item->recordId = item->msgId;
    host->showSendingOnCell(item);
    const std::string recordId = item->recordId.value_or("");
    switch (item->mediaType) {
    case ZQCIMMsgItem::kMediaText:
    case ZQCIMMsgItem::kMediaBigEmoticon:
    case ZQCIMMsgItem::kMediaShare:
        host->sendMessage(base::Value(item), item->mediaType, nullptr);
        return;
    case ZQCIMMsgItem::kMediaPicture: {
        auto part = firstPart(*item);
        // For a picture that wasn't uploaded, big_src is still the cache key from
        // imageSendPressedWithImage, so the full image can be fetched with it.
        const std::string key = lookupText(part, "big_src");
        auto cached = key.empty() ? nullptr : ZQCWebImageCache::sharedInstance()->imageFromKey(key);
        auto uploads = host->pictureUploads();
        if (!cached || !cached->image() || !uploads) {
            // Nothing left to upload: failed again, with its resend button.
            item->sendingStatus = ZQCIMMsgItem::kStatusFailed;
            host->updateVisibleCell(item);
            ZQCProgressHUD::showErrorWithStatus(kPictureGoneText);
            return;
        }
        // uploadImage gets nothing but the record id, so the image has to be filed under that id
        // first.
        uploads->fileImage(recordId, cached->image());
        uploads->uploadImage(recordId);
        Manager::sharedInstance()->saveItem(item, chatInfo_);
        return;
    }
    case ZQCIMMsgItem::kMediaVoice: {
        auto part = firstPart(*item);
        const std::string during = lookupText(part, "during_time");
        const std::string uuuid = lookupText(part, "uuuid");
        // The recording is found by its uuuid and the chat id. The during and voice_md5 texts in
        // the part are enough to rebuild the upload info of the first attempt.
        const auto file =
            ZQCVoiceFiles::amrFileUrlByName(uuuid, chatInfo_ ? chatInfo_->chatObjId : std::optional<std::string>());
        auto voice = host->voiceRecording();
        if (!file || !voice) {
            // The status was set to sending above, so it is put back to failed and the cell
            // redrawn when there is no file or no recorder to send with.
            item->sendingStatus = ZQCIMMsgItem::kStatusFailed;
            host->updateVisibleCell(item);
            return;
        }
        // The stored length is text, so "3.500000" is read back as 3.5, and an empty text as 0.
        voice->sendVoiceItem(
            uuuid,
            base::Dictionary::create(
                {{"MD5", lookupText(part, "voice_md5")}, {"recordId", recordId}, {"during", during}}),
            *file, std::atof(during.c_str()));
        Manager::sharedInstance()->saveItem(item, chatInfo_);
        return;
    }
    default:
        return;
    }
}

void ZQCIMChatMessageSender::deleteFailedItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    deleteMsgItem(item);
}

// Asks the manager to delete and leaves the table alone; handleAfterDeleteMsgItem reloads it when
// the deletion notification for this chat arrives.
void ZQCIMChatMessageSender::deleteMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item) {
    Manager::sharedInstance()->deleteItem(item, chatInfo_);
}

void ZQCIMChatMessageSender::handleAfterDeleteMsgItem(const base::Notification& notification) {
    if (!isOwnChat(notification))
        return;
    count_ = listCount();
    if (auto host = host_.lock())
        host->reloadTable();
}

// Turns off the animation flag of a fun emoticon in the stored message, so the saved part says the
// animation shouldn't be shown again. The content is rewritten from its first part alone, which
// fits emoticon messages because sendEmoticon creates them with a single part. A null item or
// content without parts is left unchanged.
void ZQCIMChatMessageSender::updateDBFunEmoji(const std::shared_ptr<ZQCIMMsgItem>& item) {
    auto part = item ? firstPart(*item) : nullptr;
    if (!part)
        return;
    part->set("fun_show_anim", false);
    item->content = jsonText(base::Array::create({base::Value(part)}));
    item->sendText = item->content;
    Manager::sharedInstance()->saveItem(item, chatInfo_);
}
