// The post cell's row height, worked out from the items' height caches.

#include "app/thread/ZQCPBCell.h"

#include "app/cells/ZQCLBSLocationView.h"
#include "app/cells/ZQCPBSignatureView.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBSignatureItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>

namespace {

// The parser gets the font here, so the same text measured at another size gives another height.
double measuredHeight(ZQRichTextVO& vo, double fontSize) {
    return ZQRichTextDataParser::sharedZQRichTextDataParser()->richTextHightWithVO(vo, ui::Font::systemFont(fontSize));
}

} // namespace

// A forum without an owner type matches neither text, so nobody manages it.
bool ZQCPBCell::managesForum(const std::optional<std::string>& forumOwnerType) {
    return forumOwnerType == "1" || forumOwnerType == "2";
}

// Without a notice config the setting counts as 0, which gives 15 points; 2 gives 18 and every
// other value 16.
double ZQCPBCell::contentFontSize() {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    const int32_t setting = notice ? notice->noticePBFontType : 0;
    return setting == 0 ? 15 : setting == 2 ? 18 : 16;
}

double ZQCPBCell::calculateCellHeight(ZQCPBCellItem& item) {
    // False only for an unfolded floor whose reply count stays within kMaxRepliesInFloor. The
    // other overload still asks for three replies before it adds the line.
    const bool showMore =
        !item.moreFloorShouldDisplay || base::integerValue(item.iReplayNum.value_or("")) > int32_t(kMaxRepliesInFloor);
    return calculateCellHeight(item, showMore);
}

double ZQCPBCell::calculateCellHeight(ZQCPBCellItem& item, bool showMoreView) {
    const double fontSize = contentFontSize();
    // -1 means not measured yet. The cached value holds the 60 fixed points and the body, so
    // whoever changes the text, the bubble or the font size has to set it back to -1, or the old
    // height stays.
    if (item.cellHeight == -1) {
        double content = item.iRichTextVO ? static_cast<float>(measuredHeight(*item.iRichTextVO, fontSize)) : 0;
        if (item.isHavingBubbleImg()) {
            const ui::EdgeInsets insets = item.getBubbleImg();
            content = insets.top + content + insets.bottom;
            const auto minimum = static_cast<double>(item.getBubbleImgMinHeight());
            // Insets of 10 and 8 around a text of 20 give 38; a minimum of 50 lifts that to 50 and
            // the cached height to 110.
            if (minimum > 0 && minimum > content)
                content = minimum;
        }
        item.cellHeight = 60 + content;
    }
    // From here on a copy grows, so signature, location, tail and replies never end up in the
    // cache.
    double h = item.cellHeight;
    if (item.iSignatureRichTextVO) {
        const auto& signature = item.signatureItem;
        const double height = signature && signature->fontColor && signature->fontKeyName
                                  ? ZQCPBSignatureView::signatureHeight(item.iSignatureRichTextVO)
                                  : measuredHeight(*item.iSignatureRichTextVO, fontSize);
        h = static_cast<float>(h + height + 5);
    }
    h += 12;
    if (item.locationItem)
        h += ZQCLBSLocationView::calHeight(1) + 7;
    if (item.tailInfoItem)
        h += 24;
    if (!item.isDisPlayFloor)
        return h;

    const size_t replies = item.replyFloorArray ? item.replyFloorArray->count() : 0;
    const size_t counted = item.moreFloorShouldDisplay ? std::min(replies, kMaxRepliesInFloor)
                           : replies < 3               ? replies
                                                       : 2;
    const bool userMayAct =
        managesForum(item.forumOwnerType) || item.currentUsrIsFloorOwner || item.isCurrentUserAuthor;
    const bool firstFloor = base::integerValue(item.iFloorNum.value_or("")) == 1;
    const ui::Font replyFont = ui::Font::systemFont(kReplyFontSize);
    for (size_t i = 0; i < counted; ++i) {
        auto reply = (*item.replyFloorArray)[i].objectAs<ZQCFloorItem>();
        if (!reply)
            continue;
        const auto& vo = reply->iRichTextVO;
        // A reply's cache is empty until measured (0, or the item default).
        if (reply->cellHeight <= 0)
            reply->cellHeight = (vo ? measuredHeight(*vo, kReplyFontSize) : 0) + 12;
        // reloadInnerFloor gives the reply's view this same cached height, so replies have to be
        // measured before the cell is laid out.
        h += reply->cellHeight;
        const ui::Size time = ui::TextEngine::current()->sizeOfText(reply->iReplayTime.value_or(""), replyFont);
        const double lastLine = vo ? vo->lastLineWidth : 0;
        const double width = vo ? vo->richTextWidth : 0;
        // The time follows the last text line when it fits. With a width of 240 and a time of 60,
        // a last line of 200 makes x 272 and the time takes a line of its own; a last line of 150
        // makes x 222, and only a user who may act needs 30 more, as 222 + 27 passes 242.
        const double x = time.width + lastLine + 12;
        if (x > width) {
            h += time.height + 4;
        } else if ((userMayAct || reply->isCurrentUserAuthor) && !firstFloor && x + 27 > width + 2) {
            h += 30;
        }
    }
    const int32_t replyCount = base::integerValue(item.iReplayNum.value_or(""));
    if (replyCount >= 1)
        h += 15;
    if (showMoreView && replyCount >= 3)
        h += 27;
    return h;
}
