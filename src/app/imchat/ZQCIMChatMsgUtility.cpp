/*
 * Prepares a stored or received message for display. setItemData picks a fill by message type,
 * then settles user types, record id, time text and sending status. A fill reports content it
 * cannot show by clearing item->content, which setItemData follows with a check for the blank
 * replacement. setItemNormalData parses the content into elements, builds and measures the rich
 * text, and derives style and media type. The syncCalcHeight flag travels through the whole path
 * and decides whether the user id and the measure come by way of the main queue.
 */
#include "app/imchat/ZQCIMChatMsgUtility.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imchat/ZQCIMChatMsgSupport.h"
#include "app/imchat/ZQCIMMainHop.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQCRichTextUtility.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/utils/NSStringUtils.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/view/Screen.h"

#include <limits>

namespace imchat = ZQCIMChatMsgSupport;

namespace {

// Share of the screen width a text may fill: a 400 point wide screen gives 240 points.
constexpr double kFillBubbleWidthShare = 0.6;
constexpr double kFillVoiceRowHeight = 36;
constexpr double kFillChatFontSize = 16;

// The mapped user type (1 or 2 → 1, 3 → 3, 4 → 4); other values keep `field`.
void fillUserType(const std::shared_ptr<ZQCIMMsgUserItem>& user, int32_t& field) {
    if (!user || !imchat::hasText(user->userType))
        return;
    const int64_t type = base::longLongValue(*user->userType);
    if (type == 1 || type == 2)
        field = 1;
    else if (type == 3 || type == 4)
        field = static_cast<int32_t>(type);
}

} // namespace

void ZQCIMChatMsgUtility::setItemData(const std::shared_ptr<ZQCIMMsgItem>& item, std::string_view from,
                                      int32_t chatType, bool onUpload) {
    setItemData(item, from, false, chatType, onUpload);
}

void ZQCIMChatMsgUtility::setItemDataInAsync(const std::shared_ptr<ZQCIMMsgItem>& item, std::string_view from,
                                             int32_t chatType, bool onUpload) {
    setItemData(item, from, true, chatType, onUpload);
}

void ZQCIMChatMsgUtility::setItemData(const std::shared_ptr<ZQCIMMsgItem>& item, std::string_view from,
                                      bool syncCalcHeight, int32_t chatType, bool onUpload) {
    if (!item)
        return;
    // A missing type reads as empty text, matches no case and ends in the default branch, which
    // clears the content like a failed fill.
    switch (base::longLongValue(item->msgType.value_or(""))) {
    case -999:
        setItemTopicData(item, syncCalcHeight);
        break;
    case 11:
        setItemSystemData(item, syncCalcHeight);
        break;
    case 4:
        setItemBigEmojiData(item, syncCalcHeight);
        break;
    case 5:
        setItemGroupInviteData(item, syncCalcHeight);
        break;
    case 6:
        setItemGroupActivitiesData(item, syncCalcHeight);
        break;
    case 7:
        setItemForumAbstractData(item, syncCalcHeight);
        break;
    case 21:
        setItemRobotData(item, syncCalcHeight);
        break;
    case 1:
    case 2:
    case 3:
        setItemNormalData(item, syncCalcHeight);
        break;
    case 9:
        setItemDataExtra(item, syncCalcHeight);
        break;
    case 23:
        setItemDataDigest(item, syncCalcHeight);
        break;
    default:
        item->content.reset();
        break;
    }
    // What cannot be shown is laid out as a blank text rather than dropped.
    if (isCanConvertMsgConent2Tolerant(item)) {
        convertMsgConent2Tolerant(item);
        // The first fill worked on the old content, so layout, style and media type have to be
        // derived again from the converted one.
        setItemNormalData(item, syncCalcHeight);
    }

    fillUserType(item->userInfo, item->msgUserType);
    fillUserType(item->toUserInfo, item->msgToUserType);
    item->toUserType = item->toUserInfo ? item->toUserInfo->userType : std::nullopt;
    // Done before the send lookup and the read state below, which work with the record id. Only a
    // missing id is replaced, not an empty one.
    if (!item->recordId)
        item->recordId = item->msgId;
    // The time is read as a decimal number and its fraction cut, so "1500.75" is formatted as
    // 1500.
    item->timeStr =
        NSStringUtils::chatTimestamp(static_cast<int64_t>(base::doubleValue(item->createTime.value_or(""))));

    std::optional<std::string> address;
    // 0 means that the chat type has no send command; such a message skips the check for a lost
    // send below.
    int32_t command = 0;
    if (chatType == 2 || chatType == 4 || chatType == 5) {
        address = item->toUid;
        command = ZQCIMChatMsgUtility::kPrivateSendCommand;
    } else if (chatType == 1 || chatType == 3) {
        address = item->groupId;
        command = ZQCIMChatMsgUtility::kGroupSendCommand;
    }
    // A message from the server has evidently arrived, so any local sending state is overwritten.
    // For other sources a message still marked as sending is checked against the message center,
    // unless the caller says it is uploading.
    if (from == kFromServer) {
        item->sendingStatus = ZQCIMMsgItem::kStatusDelivered;
        item->isRead = 1;
    } else if (command != 0 && item->sendingStatus == ZQCIMMsgItem::kStatusSending && !onUpload) {
        // A send cut off by the last stop shows as failed once nothing carries it.
        const auto center = ZQCMessageCenter::sharedInstance();
        // No message center counts as nothing carrying the send. Otherwise the lookup needs the
        // peer or group id, the record id and the command to match.
        if (!center ||
            !center->isExsitSendChatMessageWithObjID(address.value_or(""), item->recordId.value_or(""), command))
            item->sendingStatus = ZQCIMMsgItem::kStatusFailed;
    }
    // Has to come last, since only a delivered message can turn read and the status is settled
    // just above.
    changeMsgSendingStatusRead(item);
}

void ZQCIMChatMsgUtility::setItemNormalData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight) {
    if (!item)
        return;
    auto elements = convertContent2Arr(item->content);
    base::Value first;
    // Three shapes are accepted: [{...}] is used as it stands, ["hi"] is run through the rich text
    // parser, and [[{...}]] is unwrapped by one level. In the last two cases `elements` is
    // replaced together with `first`, so layout and type test see the same list.
    if (elements && !elements->empty()) {
        first = (*elements)[0];
        if (const auto* text = first.string()) {
            auto parsed = base::Array::create();
            ZQCRichTextUtility::sharedInstance()->parserSendText(*text, *parsed);
            elements = parsed;
            first = parsed->empty() ? base::Value() : (*parsed)[0];
        } else if (auto nested = first.array()) {
            elements = nested;
            first = nested->empty() ? base::Value() : (*nested)[0];
        }
    }
    // Passing this test also proves that `elements` is set and not empty, which the dereference
    // below relies on.
    const auto firstElement = first.dictionary();
    if (!firstElement) {
        item->content.reset();
        return;
    }
    const auto& parser = ZQCIMRichTextDataParser::sharedZQRichTextDataParser();
    const double maxWidth = ui::Screen::main().bounds().width() * kFillBubbleWidthShare;
    item->iRichTextVO =
        parser->richTextVOWithArray(*elements, maxWidth, std::numeric_limits<double>::max(), kFillVoiceRowHeight, true);
    if (item->iRichTextVO) {
        auto vo = item->iRichTextVO;
        // The lambda refers to locals and the height is read further down, so the measure must
        // have finished before this method goes on; hence the synchronous hop.
        auto measure = [&] {
            parser->richTextHightForIMWithVO(*vo, ui::Font::systemFont(kFillChatFontSize));
        };
        if (syncCalcHeight)
            ZQCIMMainHop::runSync(measure);
        else
            measure();
    }
    imchat::setStyleBySender(*item, imchat::myUserId(syncCalcHeight));
    // The message type wins over the element type here. Type 4 can reach this point when
    // setItemData refills a converted message.
    if (base::longLongValue(item->msgType.value_or("")) == 4) {
        item->mediaType = ZQCIMMsgItem::kMediaBigEmoticon;
    } else {
        const int64_t type = NSStringUtils::getIntValue(firstElement->lookup("type"));
        // Element type 10 is voice and 3 a picture; any other value, also a missing one, is
        // treated as text.
        item->mediaType = type == 10  ? ZQCIMMsgItem::kMediaVoice
                          : type == 3 ? ZQCIMMsgItem::kMediaPicture
                                      : ZQCIMMsgItem::kMediaText;
    }
    if (item->mediaType == ZQCIMMsgItem::kMediaVoice) {
        // Text is kept as written and a number becomes decimal text, so 12 gives "12". Anything
        // else leaves the earlier duration in place.
        const base::Value& during = firstElement->lookup("during_time");
        if (const auto* text = during.string())
            item->duration = *text;
        else if (during.isNumber())
            item->duration = std::to_string(during.int64Value());
    }
    // A layout without height would show as an empty row, so it is reported as content that cannot
    // be shown.
    if (!item->iRichTextVO || item->iRichTextVO->richTextHight <= 0)
        item->content.reset();
}
