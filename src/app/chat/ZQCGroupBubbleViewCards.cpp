// The bubble kinds that are cards rather than text: the big and fun
// emoticons, the share card and the reply digest; the conversations area's
// cards are in ZQCGroupBubbleViewOfficialCards.cpp.

#include "app/chat/ZQCGroupBubbleView.h"

#include "app/cells/ZQCMainNavigation.h"
#include "app/chat/ZQCDigestMessageView.h"
#include "app/chat/ZQCGroupBubbleContent.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCReplyItem.h"
#include "app/media/ZQCImageUploadModel.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/share/ZQCForumShareContent.h"
#include "mxp/message/MXPMessageManager.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

// The reply a digest message carries as its content's first element.
std::shared_ptr<ZQCReplyItem> bubbleDigestReply(const ZQCIMMsgItem& item) {
    // Returns null for content that isn't an array, is empty, or starts with something other than
    // a dictionary. The row height, the view and the tap each parse through here, so they agree on
    // which reply the message holds.
    const auto elements = ZQCIMChatMsgUtility::convertContent2Arr(item.content);
    if (!elements || elements->empty() || !(*elements)[0].isDictionary())
        return nullptr;
    return ZQCBaseItem::initWithData<ZQCReplyItem>((*elements)[0]);
}

} // namespace

// Builds what a kind needs before any message is known. The reply digest isn't here because its
// view is sized from the reply, so layoutCard makes it at binding.
void ZQCGroupBubbleView::setUpCardViews() {
    switch (mediaType_) {
    case ZQCIMMsgItem::kMediaBigEmoticon:
        setUpBigEmoji();
        break;
    case ZQCIMMsgItem::kMediaRoomTopic:
        setupRoomChatTopic();
        break;
    case ZQCIMMsgItem::kMediaGroupActivity:
        setupGroupActivities();
        break;
    case ZQCIMMsgItem::kMediaShare:
        // No message is bound yet, so there is no item to pass; layoutForumShare gets it later.
        setupForumShare(nullptr);
        break;
    case ZQCIMMsgItem::kMediaOfficialForumCard:
        setupOfficialForumMsg();
        break;
    case ZQCIMMsgItem::kMediaRobotCard:
        setupRobotMsg();
        break;
    default:
        break;
    }
}

// The result tells the caller whether to go on with the binding. The digest and the share card
// return false to end it; the other kinds, including those without a case here, return true.
bool ZQCGroupBubbleView::layoutCard(const ZQCIMMsgItem& item, const ui::Rect& bubble) {
    switch (item.mediaType) {
    case ZQCIMMsgItem::kMediaBigEmoticon:
        layoutBigEmoji(item, bubble);
        return true;
    case ZQCIMMsgItem::kMediaChatTipCard:
        setupDigest(bubbleDigestReply(item));
        // setupDigest has called removeCommonViews by now, so the binding stops before steps that
        // place the avatar, name line and bubble.
        return false;
    case ZQCIMMsgItem::kMediaRoomTopic:
        layoutRoomChatTopic(item);
        return true;
    case ZQCIMMsgItem::kMediaGroupActivity:
        layoutGroupActivities(item);
        return true;
    case ZQCIMMsgItem::kMediaShare:
        layoutForumShare(item);
        return false;
    case ZQCIMMsgItem::kMediaGroupInvitation:
        layoutGroupInvite(item, bubble);
        return true;
    case ZQCIMMsgItem::kMediaRobotCard:
        layoutRobotMsg(item, bubble);
        return true;
    default:
        return true;
    }
}

double ZQCGroupBubbleView::bigEmojiDefaultSide() {
    // At scale 2 the side is 120 points and at scale 3 it is 80. At scale 1 with a layout width of
    // 375 it is 187, the half rounded down.
    const double scale = ui::Screen::main().scale();
    // 240 pixels, or half the layout width on a screen of scale 1.
    return scale != 1 ? 240 / scale : std::floor(layoutWidth() / 2);
}

ZQCGroupBubbleView::BigEmojiSizes ZQCGroupBubbleView::bigEmojiSizes(const ZQCIMMsgItem* item) {
    BigEmojiSizes sizes;
    const auto emoji = item ? ZQCGroupBubbleContent::bigEmoji(item->content.value_or("")) : std::nullopt;
    // Content that holds no big emoticon still needs a row, so it gets 90 points with zero bubble
    // and picture sizes.
    if (!emoji) {
        sizes.row = 90;
        return sizes;
    }
    // The floor of 1 keeps the division below from enlarging a picture on a screen that reports a
    // smaller scale.
    const double scale = std::max(ui::Screen::main().scale(), 1.0);
    const double side = bigEmojiDefaultSide();
    // A sender's size never draws past the default side, and the row is
    // sized from the same value, so a picture never overlaps the next row.
    auto shown = [&](double pixels) {
        // At scale 2, 180 pixels show as 90 points and 300 pixels stop at 120. A zero or missing
        // side takes the full 120.
        return pixels > 0 ? std::min(pixels / scale, side) : side;
    };
    sizes.shown = {shown(emoji->sizeWidth), shown(emoji->sizeHeight)};
    // The 45 points are the row's space beyond the picture: a picture 90 high gives a row of 135,
    // and one at the default side of 120 gives 165.
    sizes.row = sizes.shown.height + 45;
    if (emoji->funType)
        sizes.bubble = {std::min(emoji->sizeWidth, side * scale) + 30 - 22,
                        std::min(emoji->sizeHeight, side * scale) + 8 + 4};
    else if (emoji->sizeHeight > 0)
        sizes.bubble = {138, 132};
    return sizes;
}

std::shared_ptr<ZQCForumShareContent> ZQCGroupBubbleView::getShareContent(const ZQCIMMsgItem* item) {
    if (!item)
        return nullptr;
    // A picture gives a record whenever its content can be read, even with no source in it.
    // Callers have to look at shareSource for an empty string, since null only means unreadable
    // content.
    if (item->mediaType == ZQCIMMsgItem::kMediaPicture) {
        const auto first = ZQCIMChatMsgUtility::convertContent2Dic(item->content);
        if (!first)
            return nullptr;
        auto share = std::make_shared<ZQCForumShareContent>();
        share->shareSource = first->lookup("shareSource").stringOr();
        share->shareSourceUrl = first->lookup("shareSourceUrl").stringOr();
        share->shareSourceIcon = first->lookup("shareSourceIcon").stringOr();
        return share;
    }
    if (item->mediaType == ZQCIMMsgItem::kMediaShare) {
        // The item's parsed array is used when it has one, which saves parsing the content again.
        // The record is the third element, so fewer than three elements, or a third that isn't a
        // dictionary, gives null.
        auto parts = item->contentArr ? item->contentArr : ZQCIMChatMsgUtility::convertContent2Arr(item->content);
        const auto* record = parts && parts->count() > 2 ? (*parts)[2].dictionaryView() : nullptr;
        return record ? ZQCForumShareContent::convertDic2ShareConetent(*record) : nullptr;
    }
    return nullptr;
}

void ZQCGroupBubbleView::parserSendImage(const ZQCImageUploadModel& upload, base::Array& parts,
                                         const ZQCIMMsgItem* item) {
    auto part = base::Dictionary::create();
    part->set("type", "3");
    part->set("src", upload.smlPicURL.value_or(""));
    // Sizes are written as "width,height", for example "120,90". A missing side leaves its place
    // empty but keeps the comma.
    part->set("bsize", upload.smlPicWidth.value_or("") + "," + upload.smlPicHeight.value_or(""));
    part->set("big_src", upload.bigPicURL.value_or(""));
    part->set("big_size", upload.bigPicWidth.value_or("") + "," + upload.bigPicHeight.value_or(""));
    // The source is read from the item's existing content, not from `parts`. The three keys are
    // copied together and only when shareSource has text, so an ordinary picture carries none of
    // them.
    if (const auto first = item ? ZQCIMChatMsgUtility::convertContent2Dic(item->content) : nullptr) {
        if (!first->lookup("shareSource").stringOr().empty())
            for (const char* key : {"shareSource", "shareSourceIcon", "shareSourceUrl"})
                part->set(key, first->lookup(key));
    }
    parts.add(base::Value(part));
}

double ZQCGroupBubbleView::cellHeightForDigest(const ZQCIMMsgItem* item) {
    if (!item)
        return 0;
    // Uses the same messageHeight as the frame in setupDigest. The digest sits at the top of the
    // row, so the extra 20 points are the gap beneath it.
    return ZQCDigestMessageView::messageHeight(bubbleDigestReply(*item).get()) + 20;
}

void ZQCGroupBubbleView::setupDigest(const std::shared_ptr<ZQCReplyItem>& reply) {
    removeCommonViews();
    const double width = layoutWidth();
    // The side margins are 14 points each, so a layout width of 375 gives a digest 347 wide.
    digestView_ = ZQCDigestMessageView::create({14, 0, width - 28, ZQCDigestMessageView::messageHeight(reply.get())});
    digestView_->bindData(reply);
    // The bubble owns the digest view, which holds the recognizer and its handler; a strong
    // reference in the handler would keep the bubble from ever being freed.
    const std::weak_ptr<ZQCGroupBubbleView> weak = self();
    digestView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto bubble = weak.lock())
            bubble->gotoPB();
    }));
    addSubview(digestView_);
    bringSubviewToFront(digestView_);
}

// The reply is read from contentItem_ at the moment of the tap, so the thread opened is that of
// the message bound now. Without a thread id the tap does nothing; the post id is passed on as it
// is, without a check.
void ZQCGroupBubbleView::gotoPB() {
    const auto reply = contentItem_ ? bubbleDigestReply(*contentItem_) : nullptr;
    if (!reply || !reply->threadID || reply->threadID->empty())
        return;
    auto config = ZQCPbMessageDataConfig::buildWithNavigationController(ZQCMainNavigation::navigationController(),
                                                                        *reply->threadID, reply->postID);
    // The bubble only sends the open command with its configuration and doesn't push a screen
    // itself.
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCPbMessageDataConfig::kOpenCommand, base::Value(config)));
}

// Gives the text view, so the result is null for a kind that has no text, and callers have to
// check it.
std::shared_ptr<ui::View> ZQCGroupBubbleView::getFrameView() const {
    return richTextView_;
}
