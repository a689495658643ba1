/*
 * Builds and lays out the header shown above a thread's floors, in one pass that runs a vertical
 * cursor down from the title. Binding an item goes through bindTop, which stores the item, lets
 * the reload methods build title, live, activity and manager parts from it, then places the
 * content and the extras below it and sets the total height. Likers and news sit under that
 * content, and setupHeaderViewLayout moves just these two when a favor notification arrives. Taps
 * on the bars are passed on to the page host, which may be absent, so the host is tested before it
 * is used.
 */
#include "app/thread/ZQCPBTopView.h"

#include "app/cells/ZQCActivityInfoView.h"
#include "app/cells/ZQCLBSLocationView.h"
#include "app/cells/ZQCPBNewsInfoView.h"
#include "app/items/ZQCActivityItem.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCFavorRequestItem.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPBNewsInfoItem.h"
#include "app/items/ZQCPBTailInfoItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCPbBubbleBgView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBMemberTips.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

using namespace FMExtension;

namespace {

// The notification's object is expected to be a ZQCFavorItem; favorInfoChanged ignores a
// notification that carries something else.
constexpr const char* kFavorPostNotification = "ZQCFavorPostNotification";
// The tips manager's id of the title area's row.
constexpr const char* kTipCellID = "pbTopView";
// Posted with a ZQCFavorRequestItem, whose originFavorItem names the post concerned.
constexpr const char* kFavorRequestFailedNotification = "ZQCFavorRequestFailedNotification";

double topViewWidth() {
    return static_cast<double>(getZQCScreenWidth());
}

// The caller gives the whole frame, thickness included, so the line is as thin as the height
// passed in, usually the main screen's hairline.
std::shared_ptr<ui::View> hairlineView(const ui::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    return line;
}

// Keeps a border of the same cap on the four sides unstretched. A key without an image gives null
// instead of a crash.
std::shared_ptr<const ui::Image> stretchedEvenly(std::string_view key, double cap) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage({cap, cap, cap, cap}) : nullptr;
}

} // namespace

// Creation has two steps because setUp takes weak pointers from sharedView(), which needs a
// shared_ptr to own the object already. The constructor is private so that callers cannot skip the
// second step.
std::shared_ptr<ZQCPBTopView> ZQCPBTopView::create() {
    std::shared_ptr<ZQCPBTopView> view(new ZQCPBTopView());
    view->setUp();
    return view;
}

ZQCPBTopView::ZQCPBTopView() : ZQCPBCell(kReuseIdentifier) {
}

ZQCPBTopView::~ZQCPBTopView() = default;

// The inherited setup runs first because the lines after it adjust views and flags that belong to
// the base cell.
void ZQCPBTopView::setUp() {
    ZQCPBCell::setUp();
    setIsFirstFloor(true);
    // The header sets its white background's height itself; stretching it
    // with the header would carry it over the floor rows below.
    bgImageView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // The notification center keeps these callbacks, so they hold the view weakly. A strong
    // pointer would keep the header alive for as long as it is registered, and a callback that
    // comes after the view is gone does nothing.
    std::weak_ptr<ZQCPBTopView> weak = std::static_pointer_cast<ZQCPBTopView>(sharedView());
    auto& center = base::NotificationCenter::defaultCenter();
    favorToken_ = center.addObserver(kFavorPostNotification, nullptr, [weak](const base::Notification& note) {
        if (auto view = weak.lock())
            view->favorInfoChanged(note);
    });
    favorFailedToken_ =
        center.addObserver(kFavorRequestFailedNotification, nullptr, [weak](const base::Notification& note) {
            if (auto view = weak.lock())
                view->onFavorRequestFailedNotification(note);
        });
}

// Binding the same item again is skipped unless its needRefresh flag is set, so code that changes
// an item in place must set the flag to have the header rebuilt. A null item leaves the present
// content standing.
void ZQCPBTopView::setPBTableViewItem(const std::shared_ptr<ZQCPBCellItem>& item) {
    if (!item || (item == iPbCellItem_ && !item->needRefresh))
        return;
    bindTop(item);
}

// The content must be bound first: bindTop sets the height without the news strip, and the strip
// is then placed under the result and the height extended to cover it.
void ZQCPBTopView::setPBTableViewItem(const std::shared_ptr<ZQCPBCellItem>& item,
                                      const std::shared_ptr<ZQCPBNewsInfoItem>& news) {
    setPBTableViewItem(item);
    if (!news)
        return;
    if (!newsInfoView_) {
        newsInfoView_ = ZQCPBNewsInfoView::create({0, 0, width(*this), 41});
        addSubview(newsInfoView_);
    }
    // Binding comes before placing, since the strip's bottom edge is read afterwards to get the
    // header's height.
    newsInfoView_->bindData(news);
    const bool listShown = favorListView_ && !favorListView_->isHidden();
    // A hidden likers list still has its top at the end of the content, so the strip takes that
    // place instead of leaving a 46-point hole. With content ending at 400, the strip starts at
    // 446 when the list is shown and at 400 when it is hidden.
    setOrigin(*newsInfoView_,
              {0, listShown ? bottom(*favorListView_) : (favorListView_ ? top(*favorListView_) : height(*this))});
    setHeight(*this, bottom(*newsInfoView_));
}

// Runs the whole layout. The variable y is the top of the next free row, and each part that is
// shown advances it by its height plus a gap, so the order of the blocks below is the order on
// screen and moving one shifts what follows.
void ZQCPBTopView::bindTop(const std::shared_ptr<ZQCPBCellItem>& item) {
    auto host = pbViewController();
    item->needRefresh = false;
    accessibilityValue_ = item->iRichTextVO ? item->iRichTextVO->richTextCopyString : std::string();
    cancelPictures();
    // The bubble view is made anew for each bind. Its image load is cancelled before the view is
    // dropped, so a load started for the previous item is not left running.
    if (pbBubbleBgView_) {
        pbBubbleBgView_->cancelLoadBubbleBgImage();
        pbBubbleBgView_->removeAllGestures();
        pbBubbleBgView_->removeFromSuperview();
        pbBubbleBgView_.reset();
    }
    // Stored before the reload calls, because reloadTitleView, reloadActivityInfoViewWithYosition
    // and reloadFroumManager read the item from this member and dereference it without a null
    // check.
    iPbCellItem_ = item;
    topCellView_->bindData(item->topViewItem, 35);
    bottomLineView_->removeFromSuperview();
    if (!host || !host->isFrsGoin())
        setTop(*topCellView_, 0);

    // The title is laid out first since its height depends on the text, and the rows below start
    // 10 under its bottom edge.
    reloadTitleView();
    double y = bottom(*titleView_) + 10;
    if (item->isLivePost) {
        reloadLiveViewWithYosition(y);
        // Matches the 44-point height given to the live button in reloadLiveViewWithYosition;
        // change both together.
        y += 44;
    } else if (pbLiveBtn_) {
        pbLiveBtn_->removeFromSuperview();
        pbLiveBtn_.reset();
    }
    if (item->isActivity && item->activityItem) {
        reloadActivityInfoViewWithYosition(item->isLivePost ? y + 9 : y);
        const auto status = item->activityItem->status.value_or("");
        // The badge is 18 high, so 28 leaves a gap of 10 when the button is not shown. With the
        // button, which starts 27 below the badge's top and is 44 high, 27 + 44 + 10 gives 81. For
        // y = 110 and status "1", the badge spans 110 to 128, the button 137 to 181, and the next
        // row starts at 191.
        y += status == "0" || status == "3" || status.empty() ? 28 : 81;
    } else {
        if (activityButton_)
            activityButton_->removeFromSuperview();
        activityButton_.reset();
        if (activityBadge_)
            activityBadge_->removeFromSuperview();
        activityBadge_.reset();
    }
    // Must come after the live block, since the bar leaves out its upper line when a live button
    // exists. The bar is built at top 0 and gets its real place here. With a title ending at 100,
    // a live button and a 44-point bar but no activity, the button spans 110 to 154, the bar 164
    // to 208, and the content starts at 218.
    reloadFroumManager();
    if (forumManagerVeiw_) {
        if (pbLiveBtn_)
            y += 10;
        setTop(*forumManagerVeiw_, y);
        y += height(*forumManagerVeiw_);
    }
    if (pbLiveBtn_ || forumManagerVeiw_)
        y += 10;

    if (item->iRichTextVO) {
        if (pbRichTextView_)
            pbRichTextView_->removeFromSuperview();
        pbRichTextView_ = ZQRichTextDataParser::sharedZQRichTextDataParser()->productRichTextView();
        const bool bubble = item->isHavingBubbleImg();
        const ui::EdgeInsets insets = bubble ? item->getBubbleImg() : ui::EdgeInsets{};
        const ui::EdgeInsets caps =
            bubble ? ZQCPBCellItem::getBubbleImgLeftAndBottomInset(item->bimg_format, true) : ui::EdgeInsets{};
        const auto commonWidth = static_cast<double>(ZQCPBCellItem::getBubbleImgCommonWidth());
        if (bubble) {
            // The height here is provisional, because the text has not been drawn yet; the final
            // frame is set below. The bubble is added before the text so that it lies behind it.
            pbBubbleBgView_ = ZQCPbBubbleBgView::create({15, y, commonWidth, insets.top + insets.bottom});
            std::weak_ptr<ZQCPBTopView> weak = std::static_pointer_cast<ZQCPBTopView>(sharedView());
            pbBubbleBgView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](auto&) {
                if (auto view = weak.lock())
                    view->tapBubbleBgGestureRecognizerSelector();
            }));
            pbBubbleBgView_->setUserInteractionEnabled(true);
            addSubview(pbBubbleBgView_);
        }
        const auto& vo = *item->iRichTextVO;
        pbRichTextView_->setFrame(
            {15 + insets.left, y + insets.top, vo.richTextWidth, std::max(vo.richTextHight, 0.0)});
        pbRichTextView_->setIDelegate(
            std::static_pointer_cast<MZQRichTextViewDelegate>(std::static_pointer_cast<ZQCPBCell>(sharedView())));
        pbRichTextView_->setBackgroundColor(ui::Color::clear());
        pbRichTextView_->setVoiceViewType(2);
        pbRichTextView_->setIdentifier(item->iPostID.value_or(""));
        pbRichTextView_->setRichTextVO(item->iRichTextVO);
        addSubview(pbRichTextView_);
        // Drawing comes before the height is read, so the layout uses the view's height after
        // drawing rather than the one stored in the item.
        pbRichTextView_->drawRichTextContent();
        double h = insets.top + height(*pbRichTextView_) + insets.bottom;
        // Short text is padded up to the item's minimum bubble height, where a minimum of zero or
        // less means none. With insets of 10 and 12, text 20 high gives 42, and a minimum of 50
        // raises it to 50. The text's own position stays fixed, and subtracting the insets from it
        // gives back the bubble's corner.
        if (bubble) {
            const auto minimum = static_cast<double>(item->getBubbleImgMinHeight());
            if (minimum > 0 && h < minimum)
                h = minimum;
            pbBubbleBgView_->setFrame(
                {left(*pbRichTextView_) - insets.left, top(*pbRichTextView_) - insets.top, commonWidth, h});
            pbBubbleBgView_->loadBubbleBgImage(item->bimg_url.value_or(""), ZQCPBCellItem::getBubbleImgCommonWidth(),
                                               static_cast<int64_t>(caps.bottom), static_cast<int64_t>(caps.left));
        }
        // The views of the previously bound appended posts go before new ones are made; otherwise
        // they would stay on screen beneath the new ones.
        for (const auto& view : addViewArr_)
            view->removeFromSuperview();
        addViewArr_.clear();
        y += h + 15;

        // Each appended post adds a time label and a text view. Both are recorded in addViewArr_
        // so that the next bind can remove them. A label 14 high over text 40 high moves y by 14 +
        // 7 + 40 + 15 = 76. Entries that are not floor items are skipped and take no space.
        if (item->addPostList) {
            for (const auto& value : *item->addPostList) {
                auto added = value.objectAs<ZQCFloorItem>();
                if (!added)
                    continue;
                auto label = ui::Label::create({15, y, 200, 12});
                label->setFont(ui::Font::systemFont(12));
                label->setTextColor(ZQCResColor::contColorForKey("D"));
                label->setBackgroundColor(ui::Color::clear());
                label->setText(added->iReplayTime.value_or("") + "    更新");
                label->sizeToFit();
                addSubview(label);
                addViewArr_.push_back(label);
                y += height(*label) + 7;
                auto text = ZQRichTextDataParser::sharedZQRichTextDataParser()->productRichTextView();
                const double w = added->iRichTextVO ? added->iRichTextVO->richTextWidth : 0;
                // A post without rich text gets an empty frame, and a negative stored height
                // counts as zero, so y can never move back up here.
                const double h2 = added->iRichTextVO ? std::max(added->iRichTextVO->richTextHight, 0.0) : 0;
                text->setFrame({15, y, w, h2});
                text->setIDelegate(std::static_pointer_cast<MZQRichTextViewDelegate>(
                    std::static_pointer_cast<ZQCPBCell>(sharedView())));
                text->setBackgroundColor(ui::Color::clear());
                text->setVoiceViewType(2);
                text->setIdentifier(item->iPostID.value_or(""));
                text->setRichTextVO(added->iRichTextVO);
                text->drawRichTextContent();
                addSubview(text);
                addViewArr_.push_back(text);
                y += h2 + 15;
            }
        }

        if (positiveLookPostBtn_)
            positiveLookPostBtn_->removeFromSuperview();
        positiveLookPostBtn_.reset();
        // The link back to normal order appears when bit 4 of the host's view mode is set,
        // whatever the other bits hold. Without a host there is no link.
        if (host && (host->pbViewMode() & 4)) {
            auto link = makeBarButton({15, y, 290, 14}, "正序查看原贴", &ZQCPBTopView::normalLookPost);
            link->titleLabel()->setFont(ui::Font::systemFont(12));
            link->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
            setWidth(*link, 305);
            addSubview(link);
            positiveLookPostBtn_ = link;
            y += height(*link) + 20;
        }
    } else {
        // With no content, the 10-point gap added after the title or the bars is taken back. The
        // live button's lower line is found by its tag and hidden, as there is no text for it to
        // set off.
        y -= 10;
        if (pbLiveBtn_)
            if (auto line = pbLiveBtn_->viewWithTag(kLiveBottomLineTag))
                line->setHidden(true);
    }
    // This holds when there was neither content nor a bar or activity block: y went 10 down and 10
    // up again. The extra 15 keeps the background from ending right at the title's edge.
    if (y == bottom(*titleView_))
        y += 15;
    pbCopyMogoView_->setFrame({10, 0, topViewWidth() - 20, item->cellHeight});

    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    const auto& tail = item->tailInfoItem;
    // The tail needs both the synced setting to be on and a tail of type "1". Otherwise the view
    // stays in place but hidden, and y is untouched.
    const bool tailShown = sync && sync->isOpenRorAva && tail &&
                           (tail->tailType || tail->iconLink || tail->iconURL || tail->content) &&
                           tail->tailType == "1";
    roravaTailView_->setHidden(!tailShown);
    if (tailShown) {
        // Tail, place and signature each take back 10 of the gap left by the row above. If the
        // text ends at 300, y is 315, so the tail spans 305 to 321 and y becomes 336. A place line
        // then starts at 326, and a signature after it starts directly at its bottom edge.
        y -= 10;
        roravaTailView_->setFrame({15, y, 100, 16});
        roravaTailView_->setPBRorAvaTailItem(tail);
        y += height(*roravaTailView_) + 15;
    }
    if (locationView_)
        locationView_->removeFromSuperview();
    locationView_.reset();
    if (item->locationItem) {
        y -= 10;
        locationView_ = ZQCLBSLocationView::create({15, y, topViewWidth() - 30, ZQCLBSLocationView::calHeight(1)});
        locationView_->setLocationText(item->locationItem->name.value_or(""), 1);
        // This view owns the location view, so a strong pointer inside its tap block would tie the
        // two in a cycle that never frees them.
        std::weak_ptr<ZQCPBTopView> weak = std::static_pointer_cast<ZQCPBTopView>(sharedView());
        locationView_->setLocationViewBlock([weak] {
            if (auto view = weak.lock())
                view->handleLocationViewTap();
        });
        addSubview(locationView_);
        y += height(*locationView_) + 10;
    }
    if (signatureView_)
        signatureView_->removeFromSuperview();
    signatureView_.reset();
    if (item->iSignatureRichTextVO) {
        y -= 10;
        signatureView_ =
            ZQCPBSignatureView::createWithIdentifier(item->iPostID.value_or(""), item->iSignatureRichTextVO);
        signatureView_->setDelegate(
            std::static_pointer_cast<ZQCPBSignatureViewDelgate>(std::static_pointer_cast<ZQCPBCell>(sharedView())));
        setOrigin(*signatureView_, {15, y});
        addSubview(signatureView_);
        y += height(*signatureView_) + 10;
    }
    // The background ends here, before likers and news are added, so it covers the post's own
    // content and not those two rows.
    setHeight(*bgImageView_, y);
    bgImageView_->setImage(stretchedEvenly("bg_pb_main", 9));

    // The portraits view comes from the host and is fetched once, then kept for later binds. On
    // those it is hidden first and shown again if the host reports likers.
    if (!favorListView_ && host) {
        favorListView_ = host->favorPortraitListView();
        if (favorListView_) {
            addSubview(favorListView_);
            favorListView_->setHidden(false);
        }
    } else if (favorListView_) {
        favorListView_->setHidden(true);
    }
    if (favorListView_) {
        // The top is set even when the list stays hidden, because the news placement and
        // setupHeaderViewLayout read it as the end of the post's content. Leaving it stale would
        // misplace whatever goes below.
        setTop(*favorListView_, y);
        if (host && host->hasFavorers()) {
            favorListView_->setFrame({0, y, topViewWidth(), 46});
            favorListView_->setBackgroundColor(ui::Color::clear());
            favorListView_->setHidden(false);
            y += 46;
        }
    }
    setHeight(*this, y);
    // The signature and bubble pointers are null when the item has none, and they are borrowed
    // from members that the next bind replaces.
    ZQCPBMemberTips::prepare(*item, kTipCellID, signatureView_.get(), pbBubbleBgView_.get());
}

// Changes of position or width alone are not reported; the handler is called when the height
// differs from the old one.
void ZQCPBTopView::frameDidChange(const ui::Rect& oldFrame) {
    ZQCPBCell::frameDidChange(oldFrame);
    if (heightChangeHandler_ && frame().height() != oldFrame.height())
        heightChangeHandler_(frame().height());
}

// Needs a bound item. The container and its icons are built on the first call, when the top is
// taken from the author bar's bottom edge, so that bar has to be in place by then. Later calls
// update the icons, text and heights.
void ZQCPBTopView::reloadTitleView() {
    const double w = topViewWidth();
    if (!titleView_) {
        titleView_ = ui::View::create({0, bottom(*topCellView_) + 15, w, 20});
        titleView_->setBackgroundColor(ui::Color::clear());
        auto icon = [this](long tag, const char* image, double width) {
            auto view = ui::ImageView::create({15, 0, width, 18});
            view->setImage(ZQCSkinImage::imageForKey(image));
            view->setTag(tag);
            titleView_->addSubview(view);
        };
        icon(kLiveIconTag, "icon_live", 27);
        icon(kTopIconTag, "icon_top", 27);
        icon(kGoodIconTag, "icon_essence", 18);
        titleActivityView_ = ZQCActivityInfoView::create({15, 0, 47, 18});
        titleView_->addSubview(titleActivityView_);
        // The inherited pointer shares this one view with the title area instead of naming a
        // second one.
        activityInfoView_ = titleActivityView_;
        titleLabel_ = ui::Label::create({15, 0, w - 30, 19});
        titleLabel_->setTag(kTitleLabelTag);
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setBackgroundColor(ui::Color::clear());
        titleLabel_->setUserInteractionEnabled(false);
        titleView_->addSubview(titleLabel_);
    }
    const auto& item = *iPbCellItem_;
    auto live = titleView_->viewWithTag(kLiveIconTag);
    auto topIcon = std::static_pointer_cast<ui::ImageView>(titleView_->viewWithTag(kTopIconTag));
    auto good = titleView_->viewWithTag(kGoodIconTag);
    topIcon->setImage(ZQCSkinImage::imageForKey(item.topPostFlag == 2 ? "icon_top_vip" : "icon_top"));
    // The live icon is the first in the row, so its left edge stays at 15 and serves as the start
    // for each pass.
    double x = left(*live);
    std::string text;
    // Places the marks that apply from left to right, 5 apart, and puts spaces at the start of the
    // text to make room, since icons and label overlap and both begin at 15. Live, top and good
    // together sit at 15, 47 and 79 with 17 spaces; live and good alone sit at 15 and 47 with 11.
    // A mark that does not apply uses neither width nor spaces. Wrapped lines start at the label's
    // left edge again.
    auto mark = [&](ui::View& view, bool applies, int spaces) {
        view.setHidden(!applies);
        if (!applies)
            return;
        setLeft(view, x);
        x = right(view) + 5;
        text.append(static_cast<size_t>(spaces), ' ');
    };
    mark(*live, item.isLivePost, 6);
    mark(*topIcon, item.topPostFlag != 0, 6);
    mark(*good, item.isFinePost, 5);
    const auto type = item.activityItem ? item.activityItem->activityType.value_or("") : "";
    // Other activity types get no mark in the title and no spaces for it.
    if (item.isActivity && item.activityItem && (type == "1" || type == "2")) {
        titleActivityView_->layoutUIWithType(type == "1" ? 1 : 3, item.activityItem);
        titleActivityView_->setHidden(false);
        setLeft(*titleActivityView_, x);
        text.append(13, ' ');
    } else {
        titleActivityView_->setHidden(true);
    }
    // An item flagged isNTitle shows its marks without title text.
    if (!(item.isNTitle && item.isNTitle->boolValue()))
        text += item.postTitle.value_or("");

    // The phones of the 6 and 6 Plus classes get the larger title font.
    const ui::Font font = ZQCResFont::fontForKey(Hardware::isIphone6OrPlus() ? "G" : "A");
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::Left;
    paragraph.lineBreakMode = ui::LineBreakMode::WordWrap;
    paragraph.lineSpacing = 8;
    ui::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = ZQCResColor::contColorForKey("B");
    attributes.paragraphStyle = paragraph;
    titleLabel_->setAttributedText(ui::AttributedString(text, attributes));
    // The title wraps within the screen width less 30 and is cut off at a height of 100, so a very
    // long title cannot push the post out of reach.
    const ui::Size size = titleLabel_->sizeThatFits({w - 30, 100});
    setHeight(*titleLabel_, std::min(size.height, 100.0));
    setHeight(*titleView_, height(*titleLabel_));
    // Lines the 18-point icons up with the first line of text, not with the whole label. For a
    // 20-point font the offset is 1 + 2 = 3.
    for (const auto& icon : {live, std::shared_ptr<ui::View>(topIcon), good})
        setTop(*icon, top(*titleLabel_) + (font.pointSize() - 18) / 2 + 2);
    if (!titleView_->superview())
        addSubview(titleView_);
}

// The button's text and action do not depend on the item, so an existing one is kept. bindTop
// drops it when a thread that is not live is bound.
void ZQCPBTopView::reloadLiveViewWithYosition(double y) {
    if (pbLiveBtn_)
        return;
    const double w = topViewWidth();
    pbLiveBtn_ = makeBarButton({0, y, w, 44}, "点击查看吧友讨论", &ZQCPBTopView::clickLiveBtn);
    pbLiveBtn_->titleLabel()->setFont(ui::Font::systemFont(14));
    pbLiveBtn_->setTitleColor(ZQCResColor::contColorForKey("F"));
    const double line = ui::Screen::main().hairline();
    pbLiveBtn_->addSubview(hairlineView({10, 0, w - 20, line}));
    auto bottomLine = hairlineView({10, 44 - line, w - 20, line});
    // The tag lets bindTop find this line later and hide it when no content follows.
    bottomLine->setTag(kLiveBottomLineTag);
    pbLiveBtn_->addSubview(bottomLine);
    addSubview(pbLiveBtn_);
}

// Builds the participant badge and the action button together. An existing button ends the call,
// and bindTop clears both when it binds an item without an activity.
void ZQCPBTopView::reloadActivityInfoViewWithYosition(double y) {
    if (activityButton_)
        return;
    const auto& activity = *iPbCellItem_->activityItem;
    std::string total = activity.totalNum.value_or("");
    if (total.empty())
        total = "0";
    const ui::Font small = ui::Font::systemFont(10);
    const double countWidth = ui::TextEngine::current()->sizeOfText(total, small, {100, 10}).width;
    // The width is the measured count plus 30 for the fixed word and 4 of margin on either side,
    // so a count 20 wide gives a badge of 58.
    auto badge = ui::ImageView::create({15, y, countWidth + 30 + 8, 18});
    badge->setImage(stretchedEvenly("label_frs_number", 3));
    auto count = ui::Label::create({4, 4, countWidth, 10});
    count->setFont(small);
    count->setText(total);
    count->setTextColor(ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other));
    badge->addSubview(count);
    auto joined = ui::Label::create({right(*count), 4, 30, 10});
    joined->setFont(small);
    joined->setText("人参与");
    joined->setTextColor(ZQCResColor::contColorForKey("B"));
    badge->addSubview(joined);
    if (activityBadge_)
        activityBadge_->removeFromSuperview();
    activityBadge_ = badge;
    addSubview(badge);

    activityButton_ = makeBarButton({27, y + 27, topViewWidth() - 54, 44}, "", &ZQCPBTopView::openActivityUrl);
    activityButton_->titleLabel()->setFont(ui::Font::systemFont(16));
    const auto status = activity.status.value_or("");
    // The button is built even when it is hidden, because its presence is what marks the activity
    // block as already made.
    activityButton_->setHidden(!(status == "1" || status == "2"));
    const double now = base::Clock::current().unixTime();
    const auto type = activity.activityType.value_or("");
    // The end time arrives as text and is compared with the current Unix time. From that moment on
    // the button offers the results, whatever the type; before it, type "1" offers the draw, type
    // "2" offers posting a picture, and other types leave the title unset.
    if (now >= base::doubleValue(activity.endTime.value_or(""))) {
        activityButton_->setBackgroundImage(
            ZQCSkinImage::imageForKey("btn_again_sign_n")->resizableImage({5, 10, 5, 10}));
        activityButton_->setBackgroundImage(
            ZQCSkinImage::imageForKey("btn_again_sign_s")->resizableImage({5, 10, 5, 10}),
            ui::ControlState::Highlighted);
        activityButton_->setTitleColor(ZQCResColor::contColorForKey("B"));
        activityButton_->setTitle("查看结果");
    } else {
        activityButton_->setBackgroundImage(
            ZQCSkinImage::imageForKey("btn_input_add_n")->resizableImage({5, 10, 5, 10}));
        activityButton_->setBackgroundImage(
            ZQCSkinImage::imageForKey("btn_input_add_s")->resizableImage({5, 10, 5, 10}),
            ui::ControlState::Highlighted);
        activityButton_->setTitleColor(ZQCResColor::contColorForKey("I"));
        activityButton_->setTitle(type == "1"   ? std::optional<std::string>("立即抽奖")
                                  : type == "2" ? std::optional<std::string>("我要晒图")
                                                : std::nullopt);
    }
    addSubview(activityButton_);
}

// Shared by the bars and links of this header. An empty title is left unset for the caller to fill
// in, as the activity button does, and the link colour is a default that callers may replace.
std::shared_ptr<ui::Button> ZQCPBTopView::makeBarButton(const ui::Rect& frame, const std::string& title,
                                                        void (ZQCPBTopView::*action)()) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setBackgroundColor(ui::Color::clear());
    if (!title.empty())
        button->setTitle(title);
    button->setTitleColor(ZQCResColor::linkTipColorForKey("C"));
    // The button is kept by this view, so its action refers back weakly to avoid an ownership
    // cycle.
    std::weak_ptr<ZQCPBTopView> weak = std::static_pointer_cast<ZQCPBTopView>(sharedView());
    button->addTarget(
        weak,
        [weak, action](auto&&...) {
            if (auto view = weak.lock())
                ((*view).*action)();
        },
        ui::ControlEvent::TouchUpInside);
    return button;
}

// Rebuilds the bar from nothing on each call, so rights and button titles follow the current item.
// It exists for floor number 1 alone, and then for owner types "1" and "2", the floor's owner or
// the author. Without a host the owner type is empty, and the item's own flags decide.
void ZQCPBTopView::reloadFroumManager() {
    if (forumManagerVeiw_)
        forumManagerVeiw_->removeFromSuperview();
    forumManagerVeiw_.reset();
    goodBtn_.reset();
    topBtn_.reset();
    const auto& item = *iPbCellItem_;
    auto host = pbViewController();
    auto answer = host ? host->pbListItem() : nullptr;
    const auto ownerType = answer ? answer->forumOwnerType.value_or("") : "";
    const bool firstFloor = base::integerValue(item.iFloorNum.value_or("")) == 1;
    if (!firstFloor ||
        !(ownerType == "1" || ownerType == "2" || item.currentUsrIsFloorOwner || item.isCurrentUserAuthor))
        return;
    const double w = topViewWidth();
    const double line = ui::Screen::main().hairline();
    forumManagerVeiw_ = ui::View::create({0, 0, w, 44});
    forumManagerVeiw_->setBackgroundColor(ui::Color::clear());
    if (ownerType == "2") {
        auto manage = makeBarButton({10, 0, w - 20, 44}, "管理", &ZQCPBTopView::clickManagerBtn);
        manage->titleLabel()->setFont(ui::Font::systemFont(14));
        forumManagerVeiw_->addSubview(manage);
    } else if (ownerType == "1") {
        // Three buttons, each 100 wide, are centred as a block. On a screen 320 wide they start at
        // 10, 110 and 210.
        const double x = static_cast<double>((getZQCScreenWidth() - 300) / 2);
        auto add = [&](double offset, const std::string& title, void (ZQCPBTopView::*action)()) {
            auto button = makeBarButton({x + offset, 0, 100, 44}, title, action);
            button->titleLabel()->setFont(ui::Font::systemFont(14));
            forumManagerVeiw_->addSubview(button);
            return button;
        };
        add(0, "管理", &ZQCPBTopView::clickManagerBtn);
        // The titles name the action a tap would take, so they are the reverse of the item's
        // present state. These two buttons are kept so that setGoodBtnTitle and setTopBtnTitle can
        // change them without a rebuild.
        goodBtn_ = add(100, item.isFinePost ? "取消加精" : "加精", &ZQCPBTopView::clickGoodBtn);
        topBtn_ = add(200, item.topPostFlag != 0 ? "取消置顶" : "置顶", &ZQCPBTopView::clickTopBtn);
    } else {
        // Someone who is not a manager but owns the post gets a single delete link, sent through
        // the same host call as the managers' button. The bar shrinks to 12 so that bindTop
        // advances by that much, and the early return leaves out the dividing lines.
        const ui::Font font = ui::Font::systemFont(12);
        const double textWidth = ui::TextEngine::current()->sizeOfText("删除本贴", font, {100, 12}).width;
        auto remove = makeBarButton({15, 0, textWidth, 12}, "删除本贴", &ZQCPBTopView::clickManagerBtn);
        remove->titleLabel()->setFont(font);
        remove->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        forumManagerVeiw_->addSubview(remove);
        setHeight(*forumManagerVeiw_, 12);
        addSubview(forumManagerVeiw_);
        return;
    }
    // A live button above already ends in a line of its own, so a second one is not drawn.
    if (!pbLiveBtn_)
        forumManagerVeiw_->addSubview(hairlineView({10, 0, w - 20, line}));
    forumManagerVeiw_->addSubview(hairlineView({10, 44 - line, w - 20, line}));
    addSubview(forumManagerVeiw_);
}

// Has no effect unless the bar for owner type "1" is up. The next reloadFroumManager sets the
// title from the item again, so the item's flag has to be updated as well for a change to last.
void ZQCPBTopView::setGoodBtnTitle(const std::string& title) {
    if (goodBtn_)
        goodBtn_->setTitle(title);
}

void ZQCPBTopView::setTopBtnTitle(const std::string& title) {
    if (topBtn_)
        topBtn_->setTitle(title);
}

void ZQCPBTopView::clickForum() {
    if (auto host = pbViewController())
        host->gotoFrsView();
}

void ZQCPBTopView::clickManagerBtn() {
    if (auto host = pbViewController())
        host->managerButtonClickForThread();
}

void ZQCPBTopView::clickGoodBtn() {
    if (auto host = pbViewController())
        host->goodButtonClick();
}

void ZQCPBTopView::clickTopBtn() {
    if (auto host = pbViewController())
        host->topButtonClick();
}

void ZQCPBTopView::clickLiveBtn() {
    if (auto host = pbViewController())
        host->liveButtonClick();
}

// Passing false asks the host to leave descending order; the link that calls this is made in
// bindTop.
void ZQCPBTopView::normalLookPost() {
    if (auto host = pbViewController())
        host->pbLookDescend(false);
}

// An activity without an address does nothing and is not logged. Types "1" and "2" are logged
// under their own event names before the page opens, while other types open without a log entry.
void ZQCPBTopView::openActivityUrl() {
    const auto& activity = iPbCellItem_ ? iPbCellItem_->activityItem : nullptr;
    if (!activity || !activity->url || activity->url->empty())
        return;
    const auto type = activity->activityType.value_or("");
    if (type == "1" || type == "2")
        ZQCNewStatisticLogService::sharedInstance()->logStatEvent(type == "1" ? "lottery" : "show_picture", 100,
                                                                  {{"page", "pb"}});
    auto host = pbViewController();
    ZQCWebViewController::pushWebViewController(host ? host->navigationController() : nullptr, *activity->url);
}

// Places likers and news again without rebuilding the post. The list's top marks where the content
// ends: for 400, likers take 400 to 446 and a 41-point strip ends at 487, while without likers the
// strip spans 400 to 441.
void ZQCPBTopView::setupHeaderViewLayout() {
    auto host = pbViewController();
    double bottomEdge = height(*this);
    if (favorListView_) {
        if (host && host->hasFavorers()) {
            favorListView_->setFrame({0, top(*favorListView_), topViewWidth(), 46});
            favorListView_->setBackgroundColor(ui::Color::clear());
            favorListView_->setHidden(false);
            bottomEdge = bottom(*favorListView_);
        } else {
            favorListView_->setHidden(true);
            bottomEdge = top(*favorListView_);
        }
    }
    if (newsInfoView_) {
        setOrigin(*newsInfoView_, {0, bottomEdge});
        bottomEdge = bottom(*newsInfoView_);
    }
    // The header's own height is set before the host is told, so the host finds the new frame in
    // place when it reacts.
    setHeight(*this, bottomEdge);
    if (host)
        host->tableHeaderHeightChanged(bottomEdge);
}

// Many posts may send this notification, so the layout runs again only when the post id matches
// the bound item's.
void ZQCPBTopView::favorInfoChanged(const base::Notification& notification) {
    auto favor = notification.objectAs<ZQCFavorItem>();
    if (favor && iPbCellItem_ && favor->postId == iPbCellItem_->iPostID)
        setupHeaderViewLayout();
}

// Requires the original favor item with a post id that is not empty. The layout then asks the host
// afresh whether there are likers, so it follows the host's state after the failure.
void ZQCPBTopView::onFavorRequestFailedNotification(const base::Notification& notification) {
    auto request = notification.objectAs<ZQCFavorRequestItem>();
    if (request && request->originFavorItem && request->originFavorItem->postId &&
        !request->originFavorItem->postId->empty())
        setupHeaderViewLayout();
}
