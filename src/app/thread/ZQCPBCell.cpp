/*
 * Shows one post of a thread: author bar, rich text with an optional bubble behind it, tail,
 * location, signature and the line above the replies. setUp creates the lasting views once, and
 * bindItem rebuilds the parts that depend on the item each time a new or changed one is set.
 * bindItem fixes the frames of the text and bubble, then asks for layout; layoutSubviews stacks
 * the remaining parts below them. Because the cell is reused, bindItem first clears the former
 * item's pictures and views.
 */
#include "app/thread/ZQCPBCell.h"

#include "app/cells/ZQCLBSLocationView.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBTailInfoItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/media/ZQCImageService.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCPbBubbleBgView.h"
#include "app/themes/ZQCResColor.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBMemberTips.h"
#include "app/uifoundation/ZQCGestureRecognizerMark.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQNetImageView.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/FMExtensionGeometry.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

using namespace FMExtension;

namespace {

double cellScreenWidth() {
    return static_cast<double>(getZQCScreenWidth());
}

double cellHairline() {
    return ui::Screen::main().hairline();
}

} // namespace

// setUp passes the cell to its children as a shared delegate through sharedView(), so it runs once
// the shared_ptr owns the cell and not in the constructor.
std::shared_ptr<ZQCPBCell> ZQCPBCell::create(const std::string& reuseIdentifier) {
    std::shared_ptr<ZQCPBCell> cell(new ZQCPBCell(reuseIdentifier));
    cell->setUp();
    return cell;
}

ZQCPBCell::ZQCPBCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
}

// Loads still running for the bubble and the pictures are cancelled before the cell goes away.
ZQCPBCell::~ZQCPBCell() {
    if (pbBubbleBgView_)
        pbBubbleBgView_->cancelLoadBubbleBgImage();
    cancelPictures();
}

void ZQCPBCell::setUp() {
    // The width comes first because the background picture below takes its frame from bounds().
    setWidth(*this, cellScreenWidth());
    isShowProfileImage_ = ZQCConfigBridge::getPBTitleOnStat() != 1;
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    auto self = std::static_pointer_cast<ZQCPBCell>(sharedView());

    bgImageView_ = ui::ImageView::create(bounds());
    bgImageView_->setBackgroundColor(ui::Color::clear());
    bgImageView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    contentView()->addSubview(bgImageView_);

    topCellView_ = ZQCPBCellTopView::create({0, 0, cellScreenWidth(), 50}, isShowProfileImage_);
    topCellView_->setBackgroundColor(ui::Color::clear());
    topCellView_->setDelegate(std::static_pointer_cast<ZQCPBCellTopViewDelegate>(self));
    contentView()->addSubview(topCellView_);

    // Stays hidden, with a placeholder frame, until layoutSubviews finds a tail to show and places
    // it.
    roravaTailView_ = ZQCPBRorAvaTailView::create({0, 0, 100, 16});
    roravaTailView_->setHidden(true);
    roravaTailView_->setDeleagate(std::static_pointer_cast<ZQCPBRorAvaTailViewDelegate>(self));
    contentView()->addSubview(roravaTailView_);

    contentAndFloorLine_ = ui::View::create({55, 0, cellScreenWidth() - 70, 1});
    contentAndFloorLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    contentAndFloorLine_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    contentAndFloorLine_->setHidden(true);
    contentView()->addSubview(contentAndFloorLine_);

    bottomLineView_ = ui::View::create({10, height(*this) - 1, cellScreenWidth() - 10, 1});
    bottomLineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    bottomLineView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    contentView()->addSubview(bottomLineView_);

    // The tinted overlay starts with no height and is not added to the content view here; bindItem
    // gives it the item's height. It takes no touches itself.
    pbCopyMogoView_ = ui::View::create({10, 0, cellScreenWidth() - 20, 0});
    pbCopyMogoView_->setBackgroundColor(ui::Color::rgb255(220, 228, 238, 0.3));
    pbCopyMogoView_->setUserInteractionEnabled(false);

    // The cell owns the recognizer and the recognizer owns this callback. A strong pointer in it
    // would form a cycle and the cell would never be freed.
    std::weak_ptr<ZQCPBCell> weak = self;
    longPress_ = ui::LongPressGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (auto cell = weak.lock())
            cell->handleLongPress(recognizer);
    });
    longPress_->setMinimumPressDuration(kLongPressSeconds);
    longPress_->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
    ZQCGestureRecognizerMark::identifyForGestureRecognizer(*longPress_);
    addGestureRecognizer(longPress_);

    setUpReplyViews();
}

// The thread page's controller has priority over the father controller. The result can be null
// when neither is set, so callers have to check it.
std::shared_ptr<ZQCPBCellHost> ZQCPBCell::actionHost() const {
    if (auto host = pbViewController())
        return host;
    return fatherViewController();
}

// The address is percent-encoded before it goes to the image service. A missing or empty one gives
// nullopt, not a service address without a picture.
std::optional<std::string> ZQCPBCell::getSmallImageUrl(const std::optional<std::string>& url) {
    if (!url || url->empty())
        return std::nullopt;
    return ZQCImageService::sharedInstance()->getImageServiceUrlWithGifFirstImage(MXPExtension::URLEncoding(*url), 640,
                                                                                  1800);
}

void ZQCPBCell::cancelPictures() {
    // Iterates over pointers to the two member lists, so that clear() empties the members
    // themselves and not copies. Each view stops loading before it leaves the cell.
    for (const auto& views : {&zqcImageViewArray_, &bigEmojiArr_}) {
        for (const auto& view : *views) {
            view->cancelLoad();
            view->removeFromSuperview();
        }
        views->clear();
    }
    zqcImageViewDic_.clear();
}

// Works on the views now in bigEmojiArr_; cancelPictures empties that list, so after a rebind this
// does nothing until new ones are added.
void ZQCPBCell::startPlayBigEmoji() {
    for (const auto& view : bigEmojiArr_)
        view->startPlayAnimation();
}

void ZQCPBCell::stopBigEmojiPlay() {
    for (const auto& view : bigEmojiArr_)
        view->stopPlayAnimation();
}

void ZQCPBCell::setPBTableViewItem(const std::shared_ptr<ZQCPBCellItem>& item) {
    // Setting the same item again costs nothing unless it is marked needRefresh. A null item
    // leaves the cell showing what it had.
    if (!item || (item == iPbCellItem_ && !item->needRefresh))
        return;
    bindItem(item);
}

void ZQCPBCell::bindItem(const std::shared_ptr<ZQCPBCellItem>& item) {
    auto self = std::static_pointer_cast<ZQCPBCell>(sharedView());
    // Cleared at once, so that setting this item a second time is skipped until something marks it
    // again.
    item->needRefresh = false;
    accessibilityValue_ = item->iRichTextVO ? item->iRichTextVO->richTextCopyString : std::string();

    setHeight(*topCellView_, kAuthorBarHeight);
    topCellView_->setIsFloorPbCell(isFloorPbCell_);
    topCellView_->bindData(item->topViewItem, 30);

    // Drops the former item's pictures while the cell is being switched over, so they neither stay
    // visible nor go on loading.
    cancelPictures();
    iPbCellItem_ = item;
    const double barBottom = bottom(*topCellView_);
    // The content view holds the old text view too, so it must be removed there; replacing the
    // member alone would leave both on screen.
    if (pbRichTextView_)
        pbRichTextView_->removeFromSuperview();
    pbRichTextView_ = ZQRichTextDataParser::sharedZQRichTextDataParser()->productRichTextView();

    if (pbBubbleBgView_) {
        pbBubbleBgView_->cancelLoadBubbleBgImage();
        pbBubbleBgView_->removeFromSuperview();
        pbBubbleBgView_.reset();
    }
    const bool bubble = item->isHavingBubbleImg();
    // Without a bubble the insets are zero, so the text formulas below serve both cases.
    const ui::EdgeInsets insets = bubble ? item->getBubbleImg() : ui::EdgeInsets{};
    ui::EdgeInsets caps;
    if (bubble) {
        caps = ZQCPBCellItem::getBubbleImgLeftAndBottomInset(item->bimg_format, true);
        pbBubbleBgView_ = ZQCPbBubbleBgView::create();
        std::weak_ptr<ZQCPBCell> weak = self;
        pbBubbleBgView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](auto&) {
            if (auto cell = weak.lock())
                cell->tapBubbleBgGestureRecognizerSelector();
        }));
        pbBubbleBgView_->setUserInteractionEnabled(true);
        // Added before the text view, so that the bubble lies behind the text.
        contentView()->addSubview(pbBubbleBgView_);
    }

    const auto& vo = item->iRichTextVO;
    // The bubble's insets push the text right and down. With a bar ending at 50 and a top inset of
    // 10, the text starts at 75; without a bubble it starts at 65. A missing text gives an empty
    // frame.
    pbRichTextView_->setFrame({contentColumn() + insets.left, barBottom + 15 + insets.top, vo ? vo->richTextWidth : 0,
                               vo ? std::max(vo->richTextHight, 0.0) : 0});
    pbRichTextView_->setIDelegate(std::static_pointer_cast<MZQRichTextViewDelegate>(self));
    pbRichTextView_->setBackgroundColor(ui::Color::clear());
    pbRichTextView_->setVoiceViewType(2);
    contentView()->addSubview(pbRichTextView_);
    pbRichTextView_->setRichTextVO(vo);
    pbRichTextView_->setIdentifier(item->iPostID.value_or(""));
    pbRichTextView_->drawRichTextContent();

    // Made on the first bind and kept for later items, so isFloorPbCell_ must be set before that
    // bind to get the right kind of view.
    if (!moreButtonView_)
        moreButtonView_ = isFloorPbCell_ ? productReplyLoadingView() : productReplyButtonView();

    if (bubble) {
        // The bubble wraps the text and its insets but is never lower than the item's minimum:
        // insets of 10 and 12 around 40 points of text give 62, and a minimum of 70 raises that to
        // 70.
        double bubbleHeight = insets.top + height(*pbRichTextView_) + insets.bottom;
        const auto minimum = static_cast<double>(item->getBubbleImgMinHeight());
        if (minimum > 0 && minimum > bubbleHeight)
            bubbleHeight = minimum;
        // Taking the insets off again puts the bubble's corner at the content column, 15 points
        // below the author bar.
        pbBubbleBgView_->setFrame({left(*pbRichTextView_) - insets.left, top(*pbRichTextView_) - insets.top,
                                   static_cast<double>(ZQCPBCellItem::getBubbleImgCommonWidth()) - 40, bubbleHeight});
        pbBubbleBgView_->loadBubbleBgImage(item->bimg_url.value_or(""), ZQCPBCellItem::getBubbleImgCommonWidth(),
                                           static_cast<int64_t>(caps.bottom), static_cast<int64_t>(caps.left));
    }

    // Rebuilt for each bind, since the next item may have no location. The new view starts at the
    // origin and layoutSubviews moves it into place.
    if (locationView_)
        locationView_->removeFromSuperview();
    locationView_.reset();
    if (item->locationItem) {
        locationView_ = ZQCLBSLocationView::create({0, 0, cellScreenWidth() - 70, ZQCLBSLocationView::calHeight(1)});
        std::weak_ptr<ZQCPBCell> weak = self;
        locationView_->setLocationViewBlock([weak] {
            if (auto cell = weak.lock())
                cell->handleLocationViewTap();
        });
        contentView()->addSubview(locationView_);
    }

    // The same holds for the signature: the old one goes even when the new item has none.
    if (signatureView_)
        signatureView_->removeFromSuperview();
    signatureView_.reset();
    if (item->iSignatureRichTextVO) {
        signatureView_ =
            ZQCPBSignatureView::createWithIdentifier(item->iPostID.value_or(""), item->iSignatureRichTextVO);
        signatureView_->setDelegate(std::static_pointer_cast<ZQCPBSignatureViewDelgate>(self));
        contentView()->addSubview(signatureView_);
    }

    pbCopyMogoView_->setFrame({10, 0, cellScreenWidth() - 20, item->cellHeight});
    reloadInnerFloor();
    ZQCPBMemberTips::prepare(*item, item->iPostID.value_or(""), nullptr, pbBubbleBgView_.get());
    // Tail, location, signature and reply line get their places in layoutSubviews, which this call
    // requests for the new item.
    setNeedsLayout();
}

void ZQCPBCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Thins the line from the one point given in setUp to the screen's hairline.
    setHeight(*bottomLineView_, cellHairline());
    const auto& item = iPbCellItem_;
    if (!item || !pbRichTextView_)
        return;
    // A bubble encloses the text, so when there is one, the parts below line up with its left edge
    // and start under its bottom.
    const ui::View& anchor = pbBubbleBgView_ ? static_cast<const ui::View&>(*pbBubbleBgView_)
                                             : static_cast<const ui::View&>(*pbRichTextView_);
    // Running bottom of the content, started afresh from the anchor on each pass, so repeated
    // layouts give the same places.
    double b = bottom(anchor);
    const double x = left(anchor);
    // When this is false, b stays at the anchor's bottom and the reply line follows directly from
    // there.
    if (laysOutOwnLines()) {
        const auto& sync = ZQCSyncSettings::getInstance()->syncData;
        const auto& tail = item->tailInfoItem;
        const bool tailShown = sync && sync->isOpenRorAva && tail &&
                               (tail->tailType || tail->iconLink || tail->iconURL || tail->content) &&
                               tail->tailType == "1";
        roravaTailView_->setHidden(!tailShown);
        // Each part shown moves b down by its gap and height. With the anchor ending at 100, a
        // tail 16 points high sits at 107 and ends at 123, and a location would then start at 130.
        // The tail gets its item before its height is read.
        if (tailShown) {
            setTop(*roravaTailView_, b + 7);
            setLeft(*roravaTailView_, x);
            roravaTailView_->setPBRorAvaTailItem(tail);
            b += 7 + height(*roravaTailView_);
        }
        if (locationView_ && item->locationItem) {
            b += 7;
            locationView_->setHidden(false);
            setOrigin(*locationView_, {x, b});
            locationView_->setLocationText(item->locationItem->name.value_or(""), 1);
            b += locationView_->calHeight();
        }
        if (signatureView_) {
            b += 5;
            setOrigin(*signatureView_, {x, pbBubbleBgView_ ? b + 5 : b});
            b += height(*signatureView_);
            ZQCPBMemberTips::placeSignatureTip(item->iPostID.value_or(""), *signatureView_);
        }
    }
    // Floor cells show the line even without replies.
    const bool hasReplies = item->replyFloorArray && !item->replyFloorArray->empty();
    contentAndFloorLine_->setHidden(!(hasReplies || isFloorPbCell_));
    if (!contentAndFloorLine_->isHidden()) {
        setHeight(*contentAndFloorLine_, cellHairline());
        // Subtracting the line's own height puts its lower edge exactly 10 points below the
        // content: with b at 123 and a hairline of 0.5, it runs from 132.5 to 133.
        setTop(*contentAndFloorLine_, b + 10 - height(*contentAndFloorLine_));
    }
}
