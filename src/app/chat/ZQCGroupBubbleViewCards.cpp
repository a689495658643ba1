// The bubble kinds that are cards rather than text: the big and fun
// emoticons, the share card and the reply digest.

#include "app/chat/ZQCGroupBubbleView.h"

#include "app/chat/ZQCDigestMessageView.h"
#include "app/chat/ZQCGroupBubbleContent.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCReplyItem.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/share/ZQCForumShareContent.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

// The reply a digest message carries as its content's first element.
std::shared_ptr<ZQCReplyItem> bubbleDigestReply(const ZQCIMMsgItem& item) {
    const auto elements = ZQCIMChatMsgUtility::convertContent2Arr(item.content);
    if (!elements || elements->empty() || !(*elements)[0].isDictionary())
        return nullptr;
    return ZQCBaseItem::initWithData<ZQCReplyItem>((*elements)[0]);
}

} // namespace

void ZQCGroupBubbleView::setUpCardViews() {
    if (mediaType_ == ZQCIMMsgItem::kMediaBigEmoticon)
        setUpBigEmoji();
}

bool ZQCGroupBubbleView::layoutCard(const ZQCIMMsgItem& item, const ui::Rect& bubble) {
    switch (item.mediaType) {
    case ZQCIMMsgItem::kMediaBigEmoticon:
        layoutBigEmoji(item, bubble);
        return true;
    case ZQCIMMsgItem::kMediaChatTipCard:
        setupDigest(bubbleDigestReply(item));
        return false;
    default:
        return true;
    }
}

double ZQCGroupBubbleView::bigEmojiDefaultSide() {
    const double scale = ui::Screen::main().scale();
    // 240 pixels, or half the layout width on a screen of scale 1.
    return scale != 1 ? 240 / scale : std::floor(layoutWidth() / 2);
}

ZQCGroupBubbleView::BigEmojiSizes ZQCGroupBubbleView::bigEmojiSizes(const ZQCIMMsgItem* item) {
    BigEmojiSizes sizes;
    const auto emoji = item ? ZQCGroupBubbleContent::bigEmoji(item->content.value_or("")) : std::nullopt;
    if (!emoji) {
        sizes.row = 90;
        return sizes;
    }
    const double scale = std::max(ui::Screen::main().scale(), 1.0);
    const double side = bigEmojiDefaultSide();
    // A sender's size never draws past the default side, and the row is
    // sized from the same value, so a picture never overlaps the next row.
    auto shown = [&](double pixels) {
        return pixels > 0 ? std::min(pixels / scale, side) : side;
    };
    sizes.shown = {shown(emoji->sizeWidth), shown(emoji->sizeHeight)};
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
        auto parts = item->contentArr ? item->contentArr : ZQCIMChatMsgUtility::convertContent2Arr(item->content);
        const auto* record = parts && parts->count() > 2 ? (*parts)[2].dictionaryView() : nullptr;
        return record ? ZQCForumShareContent::convertDic2ShareConetent(*record) : nullptr;
    }
    return nullptr;
}

double ZQCGroupBubbleView::cellHeightForDigest(const ZQCIMMsgItem* item) {
    if (!item)
        return 0;
    return ZQCDigestMessageView::messageHeight(bubbleDigestReply(*item).get()) + 20;
}

void ZQCGroupBubbleView::setupDigest(const std::shared_ptr<ZQCReplyItem>& reply) {
    removeCommonViews();
    const double width = layoutWidth();
    digestView_ = ZQCDigestMessageView::create({14, 0, width - 28, ZQCDigestMessageView::messageHeight(reply.get())});
    digestView_->bindData(reply);
    addSubview(digestView_);
    bringSubviewToFront(digestView_);
}

void ZQCGroupBubbleView::highlightedBubbleViewForOfficialForumCell(bool) {
}

std::shared_ptr<ui::View> ZQCGroupBubbleView::getFrameView() const {
    return richTextView_;
}

double ZQCGroupBubbleView::officialForumPictureHeight(const ZQCIMMsgItem&) {
    return 0;
}
