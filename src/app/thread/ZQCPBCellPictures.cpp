// The post cell's picture and big-emoticon views, made while its rich text
// draws.

#include "app/thread/ZQCPBCell.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQNetImageView.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/FMExtensionGeometry.h"

#include "platform/base/StringNumbers.h"

using namespace FMExtension;

namespace {

double recordNumber(const ZQCRichTextRecord& record, const char* key) {
    return base::doubleValue(MXPExtension::stringAtPath(record, key).value_or(""));
}

} // namespace

// Each draw starts from nothing: the old views leave the cell and both lists before new ones are
// made, or earlier pictures would stay on screen. Loading waits until the end, because
// loadPictures walks the finished zqcImageViewDic_.
void ZQCPBCell::drawImageWithArray(const ZQCRichTextRecords& images, ZQRichTextView& view) {
    for (const auto& old : zqcImageViewArray_)
        old->removeFromSuperview();
    zqcImageViewArray_.clear();
    zqcImageViewDic_.clear();
    // A record's position counts from the top of the text, while the picture sits in the content
    // view: a text at 70 and a position of 30 put it at 100.
    const double textTop = top(view);
    const double bubbleLeft = iPbCellItem_ && iPbCellItem_->isHavingBubbleImg() ? iPbCellItem_->getBubbleImg().left : 0;
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& record = images[i];
        auto url = MXPExtension::stringAtPath(record, "cdn_pic_url");
        // A missing or blank CDN address falls back to the small version of "url"; a record that
        // gives neither gets no view.
        if (!url || MXPExtension::trimWhitespace(*url).empty())
            url = getSmallImageUrl(MXPExtension::stringAtPath(record, "url"));
        if (!url)
            continue;
        const ui::Size size = ui::sizeFromString(MXPExtension::stringAtPath(record, "picsize").value_or(""));
        auto picture = ZQNetImageView::create(
            {contentColumn() + bubbleLeft, textTop + recordNumber(record, "ypositon"), size.width, size.height});
        picture->setSourceType(2);
        picture->setFromPB(true);
        // The tag is the record's index, not the view's place in zqcImageViewArray_. If the second
        // of three records is skipped, the two views carry tags 0 and 2.
        picture->setTag(static_cast<long>(i));
        picture->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
        picture->setBShowGifConner(true);
        picture->setBAnimate(true);
        contentView()->addSubview(picture);
        zqcImageViewDic_.emplace_back(*url, picture);
        zqcImageViewArray_.push_back(picture);
    }
    loadPictures();
}

void ZQCPBCell::loadPictures() {
    const auto& reachability = ZQCReachabilityService::sharedInstance();
    const bool onWifi = reachability->netStatus() == 1;
    // A cell without an index path counts as row 0 and so downloads. Off Wi-Fi the limit lets rows
    // 0 to 2 through.
    const long row = indexPath_ ? indexPath_->row() : 0;
    for (const auto& [url, picture] : zqcImageViewDic_) {
        // Off Wi-Fi only the first rows download; the rest show what the
        // memory cache holds.
        if (!onWifi && row > 2) {
            picture->loadOnlyFromCache(url, kDefaultPicture, true);
        } else {
            // Any load the view still has running is dropped before the new one starts.
            picture->cancelLoad();
            picture->setContentMode(ui::ContentMode::ScaleToFill);
            picture->loadFromURL(url, kDefaultPicture);
        }
    }
}

// Unlike drawImageWithArray, this removes no earlier views and only adds to bigEmojiArr_.
// Positions are worked out the same way, but the size comes from the record's own "width" and
// "height".
void ZQCPBCell::drawBigEmojiWithArray(const ZQCRichTextRecords& emoticons, ZQRichTextView& view) {
    const double textTop = top(view);
    const double bubbleLeft = iPbCellItem_ && iPbCellItem_->isHavingBubbleImg() ? iPbCellItem_->getBubbleImg().left : 0;
    for (const auto& record : emoticons) {
        auto info = std::make_shared<ZQCEmoticonInfo>();
        info->dynamicPath = MXPExtension::stringAtPath(record, "dynamic");
        info->staticPath = MXPExtension::stringAtPath(record, "static");
        // One of the two paths is enough; a record with neither is left out.
        if (!info->dynamicPath && !info->staticPath)
            continue;
        auto emoticon =
            ZQNetImageView::create({contentColumn() + bubbleLeft, textTop + recordNumber(record, "ypositon"),
                                    recordNumber(record, "width"), recordNumber(record, "height")});
        contentView()->addSubview(emoticon);
        bigEmojiArr_.push_back(emoticon);
        emoticon->setShouldUseData(info);
        emoticon->cancelLoad();
        emoticon->setBShowGif(true);
        emoticon->setIsShowAnimateCorner(false);
        emoticon->setContentMode(ui::ContentMode::ScaleToFill);
        emoticon->loadEmoticonWithEmoticonInfo(info, kDefaultPicture, true, true);
    }
}
