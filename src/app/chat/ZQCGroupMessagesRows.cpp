// The chat table's side of a row: which cell serves it and how high it is.

#include "app/chat/ZQCGroupMessagesCell.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/share/ZQCForumShareContent.h"

#include "platform/ui/lists/TableView.h"

// The reuse key joins the kind's word, the style and the timestamp flag, so a text item in style 1
// that shows its time gives TextCell_1_1. A kind without a case gives nullopt, which cellForRow
// answers with a bare cell. The cases match those of rowHeight; a kind added to one has to be
// added to the other, or its row gets a cell without height or height without a proper cell.
std::optional<std::string> ZQCGroupMessagesCell::identifierForKind(int32_t mediaType, int32_t style,
                                                                   bool hasTimestamp) {
    const char* word = nullptr;
    switch (mediaType) {
    case ZQCIMMsgItem::kMediaText:
        word = "TextCell";
        break;
    case ZQCIMMsgItem::kMediaPicture:
        word = "ImageCell";
        break;
    case ZQCIMMsgItem::kMediaVoice:
        word = "VoiceCell";
        break;
    case ZQCIMMsgItem::kMediaSystem:
        word = "MessageCell";
        break;
    case ZQCIMMsgItem::kMediaBigEmoticon:
        word = "BigEmojiCell";
        break;
    case ZQCIMMsgItem::kMediaGroupInvitation:
        word = "GroupInviteCell";
        break;
    case ZQCIMMsgItem::kMediaRoomTopic:
        word = "RoomChatTopic";
        break;
    case ZQCIMMsgItem::kMediaGroupActivity:
        word = "GroupActivitiesCell";
        break;
    case ZQCIMMsgItem::kMediaOfficialForumCard:
        // One style only: the card is never the user's own.
        return "ForumAbstractCell_" + std::to_string(hasTimestamp ? 1 : 0);
    case ZQCIMMsgItem::kMediaShare:
        word = "MediatypeForumShareCell";
        break;
    case ZQCIMMsgItem::kMediaRobotCard:
        word = "RobotRecommandCell";
        break;
    case ZQCIMMsgItem::kMediaChatTipCard:
        word = "MediatypeDigestCell";
        break;
    default:
        return std::nullopt;
    }
    // The flag is part of the key because a cell is told at creation whether it has a timestamp;
    // sharing one key would hand a cell built without one to a row that needs it.
    return std::string(word) + "_" + std::to_string(style) + "_" + std::to_string(hasTimestamp ? 1 : 0);
}

// Room for the source line under a picture or a share: 30 when the share content names a source, 0
// for other kinds, a null item, no share content or an empty source.
double ZQCGroupMessagesCell::tailHeight(const ZQCIMMsgItem* item) {
    if (!item || (item->mediaType != ZQCIMMsgItem::kMediaPicture && item->mediaType != ZQCIMMsgItem::kMediaShare))
        return 0;
    const auto share = ZQCGroupBubbleView::getShareContent(item);
    return share && !share->shareSource.empty() ? 30 : 0;
}

double ZQCGroupMessagesCell::rowHeight(const ZQCIMMsgItem* item, int32_t style) {
    if (!item)
        return 0;
    // Added once here for the kinds below. A picture with a time and a share source comes to
    // kTimestampHeight + 30 + the bubble's height + 7.
    const double base = (item->canDisplayTime ? kTimestampHeight : 0) + tailHeight(item);
    using Bubble = ZQCGroupBubbleView;
    switch (item->mediaType) {
    case ZQCIMMsgItem::kMediaText:
        return base + Bubble::cellHeightForItem(item, style) + 5;
    case ZQCIMMsgItem::kMediaPicture:
        return base + Bubble::cellHeightForItem(item, style) + 7;
    // A voice bubble's height follows from the style alone; the item adds nothing beyond the base.
    case ZQCIMMsgItem::kMediaVoice:
        return base + Bubble::cellHeightForVoiceWithbubbleMessageStyle(style) + 7;
    case ZQCIMMsgItem::kMediaSystem:
        return base + Bubble::cellHeightForMessage(item) + 2;
    case ZQCIMMsgItem::kMediaBigEmoticon:
        return base + Bubble::cellHeightForBigEmoji(item);
    case ZQCIMMsgItem::kMediaGroupInvitation:
        return base + Bubble::cellHeightForGroupInvite();
    case ZQCIMMsgItem::kMediaRoomTopic:
        return base + Bubble::cellHeightForChatRoomTopic(item);
    case ZQCIMMsgItem::kMediaGroupActivity:
        return base + Bubble::cellHeightForGroupActivities(item);
    case ZQCIMMsgItem::kMediaOfficialForumCard:
        return base + Bubble::cellHeightForOfficialForum(item) + 20;
    // Style 1 gets 10 of padding and other styles 30, so a share with a source in style 0 stands
    // 60 above its bubble height, before any timestamp.
    case ZQCIMMsgItem::kMediaShare:
        return base + Bubble::cellHeightForShare(item) + (style == 1 ? 10 : 30);
    case ZQCIMMsgItem::kMediaRobotCard:
        return base + Bubble::cellHeightForRobot(item) + 20;
    case ZQCIMMsgItem::kMediaChatTipCard:
        return base + Bubble::cellHeightForDigest(item);
    // The base is dropped too, so an unlisted kind takes no room even when the item shows a time.
    default:
        return 0;
    }
}

std::shared_ptr<ZQCGroupMessagesCell>
ZQCGroupMessagesCell::cellForRow(ui::TableView& table, const std::shared_ptr<ZQCIMMsgItem>& item, int32_t style,
                                 const std::string& timestamp, const std::weak_ptr<ui::ViewController>& delegate) {
    const bool hasTimestamp = item && item->canDisplayTime;
    const auto identifier = item ? identifierForKind(item->mediaType, style, hasTimestamp) : std::nullopt;
    // A null item or an unlisted kind gets a new cell with an empty identifier and media type -1,
    // and neither delegate nor data is set on it.
    if (!identifier)
        return initWithBubbleHasTimestamp(false, {}, -1);
    // The cast also gives null for a dequeued cell of another class, so both that and an empty
    // queue lead to a new cell.
    auto cell = std::dynamic_pointer_cast<ZQCGroupMessagesCell>(table.dequeueReusableCell(*identifier));
    if (!cell)
        cell = initWithBubbleHasTimestamp(hasTimestamp, *identifier, item->mediaType);
    if (hasTimestamp)
        cell->setTimestamp(timestamp);
    // Runs for new and recycled cells alike, so a recycled one is handed this row's delegate and
    // item.
    cell->setDelegate(delegate);
    cell->setData(item);
    return cell;
}
