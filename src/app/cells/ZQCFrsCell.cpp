/*
 * Shows one thread of a forum page as a card with author line, content, favour and reply counts
 * and an optional manager button. The row height is worked out from the item before any cell is
 * bound; setupUI builds the views once, and setObject fills and positions them for each thread.
 * Favour notifications later update the bound row and its item in place. Taps either open a page
 * from the owning screen or go to the delegate.
 */
#include "app/cells/ZQCFrsCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCCellWebPages.h"
#include "app/cells/ZQCFrsCellContentView.h"
#include "app/cells/ZQCFrsCellTopView.h"
#include "app/cells/ZQCFrsFavorView.h"
#include "app/cells/ZQCFrsReplyView.h"
#include "app/items/ZQCFavorRequestItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/core/MXPExtensionRelativeTime.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/FMExtensionGeometry.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

using namespace FMExtension;

std::shared_ptr<ZQCFrsCell> ZQCFrsCell::create(const std::string& reuseIdentifier) {
    return std::static_pointer_cast<ZQCFrsCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
}

// Used for both the row height and the button's visibility, so the room reserved and the button
// shown follow one rule. An item without uIsManager counts as not managed, and visitor mode hides
// the button whatever the item says.
bool ZQCFrsCell::showsManagerButton(const ZQCFrsDataItem& item) {
    return item.uIsManager && item.uIsManager->boolValue() && !ZQCAccountSettings::sharedSettings()->isVisitorMode();
}

// A null object or one of another type gets height 0. Otherwise the parts are added up: with
// content 100 high, no manager button and no holiday picture, a row that is not the last is the
// top view's height + 12 + 100 + 12 + kGap.
double ZQCFrsCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    const auto* item = dynamic_cast<const ZQCFrsDataItem*>(object);
    if (!item)
        return 0;
    // A positive cellHeight on the item takes precedence: nothing is added up, and frsItemHeight
    // is not written on this path.
    if (item->cellHeight > 0)
        return item->cellHeight;
    double height = ZQCFrsCellTopView::kHeight + 12 + ZQCFrsCellContentView::cellContentHeight(*item) + 12;
    if (showsManagerButton(*item))
        height += kManagerButtonHeight;
    height += kGap;
    // The last row has no gap beneath its card, so the gap just added is taken off again.
    // setObject makes the same distinction when it sizes contentBKGView_, and the two must stay in
    // step.
    if (item->isLastItem)
        height -= kGap;
    // The holiday picture pushes the card down; the row makes room for it so
    // the card's bottom is not cut off.
    if (item->needShowColorEgg)
        height += kColorEggHeight;
    // The forum page sums these when it trims old rows.
    const_cast<ZQCFrsDataItem*>(item)->frsItemHeight = height;
    return height;
}

void ZQCFrsCell::setupUI() {
    const double w = static_cast<double>(ZQCScreenWidth());
    setWidth(*this, w);
    setWidth(*contentView(), w);
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    // If the content view is still shorter than kGap here, the clamp keeps a negative height out
    // of the frames below. The flexible heights let the card grow with the row afterwards.
    const double cardHeight = std::max(0.0, height(*contentView()) - kGap);

    // Later subviews are drawn over earlier ones, so the order of these blocks is the stacking:
    // card ground at the back, holiday picture above it, thread content on top. The null checks
    // keep a second call from adding the views twice.
    if (!among_bg_view_) {
        among_bg_view_ = ui::ImageView::create({0, 0, w, cardHeight});
        among_bg_view_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
        among_bg_view_->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
        contentView()->addSubview(among_bg_view_);
    }
    if (!colorEggImageView_) {
        colorEggImageView_ = ui::ImageView::create({0, 0, w + 2, 45.5});
        contentView()->addSubview(colorEggImageView_);
    }
    if (!contentBKGView_) {
        contentBKGView_ = ui::View::create({0, 0, w, cardHeight});
        contentBKGView_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
        contentBKGView_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(contentBKGView_);
    }
    // The content view is placed from the bottom of the top view, so the top view has to be made
    // first.
    setupCellTopView();
    setupCellContentView();
    setupOtherComponents();
    addObservers();
}

void ZQCFrsCell::setupCellTopView() {
    if (cellTopView_)
        return;
    cellTopView_ = ZQCFrsCellTopView::create({0, 0, width(*contentBKGView_), ZQCFrsCellTopView::kHeight});
    // The cell owns the top view, so it is handed over as a weak delegate; a strong reference back
    // would keep both alive for good.
    cellTopView_->setDelegate(std::weak_ptr<ZQCCellTopViewDelegate>(std::static_pointer_cast<ZQCFrsCell>(sharedView())));
    contentBKGView_->addSubview(cellTopView_);
}

void ZQCFrsCell::setupCellContentView() {
    if (cellContentView_)
        return;
    // Starts with no height; the frame only fixes its top edge and width until a thread is bound.
    cellContentView_ = ZQCFrsCellContentView::create({0, bottom(*cellTopView_) + 8, width(*contentBKGView_), 0});
    contentBKGView_->addSubview(cellContentView_);
}

void ZQCFrsCell::setupOtherComponents() {
    if (!favorView_) {
        // Both count views start with zero width. placeCounts moves them by their right edges
        // using their current widths, so it is called after they have been given data.
        favorView_ = ZQCFrsFavorView::create({0, 10, 0, 16});
        contentBKGView_->addSubview(favorView_);
    }
    if (!replyView_) {
        replyView_ = ZQCFrsReplyView::create({0, 10, 0, 16});
        contentBKGView_->addSubview(replyView_);
    }
    if (!managerBtn_) {
        managerBtn_ = ui::Button::create(ui::ButtonType::Custom);
        managerBtn_->setTitle(std::string(" 管理"));
        managerBtn_->titleLabel()->setFont(ui::Font::systemFont(12));
        managerBtn_->setTitleColor(ZQCResColor::contColorForKey("C"));
        managerBtn_->setImage(ZQCSkinImage::imageForKey("btn_manage_n"));
        if (auto pressed = ZQCSkinImage::imageForKey("btn_comment_s"))
            managerBtn_->setBackgroundImage(pressed->resizableImage({14, 5, 14, 5}), ui::ControlState::Highlighted);
        // The button belongs to the cell and holds this handler, so capturing the cell strongly
        // would form a cycle. A tap that arrives after the cell is gone does nothing.
        std::weak_ptr<ZQCFrsCell> weak = std::static_pointer_cast<ZQCFrsCell>(sharedView());
        managerBtn_->addTarget(
            weak,
            [weak](auto&&...) {
                if (auto cell = weak.lock())
                    cell->managerHandler();
            },
            ui::ControlEvent::TouchUpInside);
        // Hidden until setObject finds a thread that this user may manage.
        managerBtn_->setHidden(true);
        contentBKGView_->addSubview(managerBtn_);
    }
}

void ZQCFrsCell::addObservers() {
    std::weak_ptr<ZQCFrsCell> weak = std::static_pointer_cast<ZQCFrsCell>(sharedView());
    // One handler serves both notifications and recognises the bound thread by its id. It holds
    // the cell weakly, so the observation does not prolong the cell's life.
    auto update = [weak](const base::Notification& notification) {
        if (auto cell = weak.lock())
            cell->onFavorDataUpdated(notification);
    };
    auto& centre = base::NotificationCenter::defaultCenter();
    centre.addObserverSafely(weak, kFavorPostNotification, nullptr, update);
    centre.addObserverSafely(weak, kFavorRequestFailedNotification, nullptr, update);
}

void ZQCFrsCell::setFromViewController(const std::shared_ptr<ui::ViewController>& screen) {
    fromViewController_ = screen;
    // Passed on at once as well as in setObject, so a screen set after binding still reaches the
    // content view.
    cellContentView_->setFromViewController(screen);
}

void ZQCFrsCell::setObject(const std::shared_ptr<base::Object>& object) {
    auto item = std::dynamic_pointer_cast<ZQCFrsDataItem>(object);
    // An object of another type is ignored, and the row goes on showing the thread it had.
    if (!item)
        return;
    ZQCTableViewCell::setObject(object);
    contentData_ = item;
    const double rowWidth = width(*contentView());
    // The frames below are cut from the content view's present height, so the row must already
    // have its final size when it is bound.
    const double rowHeight = height(*contentView());

    contentBKGView_->setFrame({0, 0, rowWidth, item->isLastItem ? rowHeight : rowHeight - kGap});
    // among_bg_view_ stops kGap short of the row even for the last thread, where no gap is wanted.
    // The card colour on contentBKGView_ fills that strip; on other rows it stays clear so that
    // the ground behind shows.
    contentBKGView_->setBackgroundColor(item->isLastItem ? ZQCResColor::bgLineColorForKey("D") : ui::Color::clear());
    if (item->needShowColorEgg) {
        colorEggImageView_->setHidden(false);
        if (auto egg = ZQCSkinImage::imageForKey("yangnian"))
            colorEggImageView_->setImage(egg->resizableImage({0, 130, 0, 178}));
        setTop(*contentBKGView_, kColorEggHeight);
        among_bg_view_->setFrame({0, kColorEggHeight, rowWidth, rowHeight - kColorEggHeight - kGap});
    } else {
        colorEggImageView_->setHidden(true);
        setTop(*contentBKGView_, 0);
        among_bg_view_->setFrame({0, 0, rowWidth, rowHeight - kGap});
    }

    // A fresh author record each time, so nothing of the row's previous
    // thread survives a reuse.
    auto author = std::make_shared<ZQCPBTopViewItem>();
    if (item->authorInfo) {
        author->nameShow = item->authorInfo->uNameShow;
        author->profile = item->authorInfo->uPortrait;
        author->userMedals = item->authorInfo->userIconInfoArray;
    }
    // Without a last time the fresh author record simply has no time text.
    if (item->tLastTimeInt)
        author->time = MXPExtension::convertDateIntervalToStringWith(
            base::Value(std::to_string(item->tLastTimeInt->int64Value())));
    author->zshowIcon = item->zshowIcon;
    cellTopView_->bindData(author, 35);
    cellTopView_->bindLBSLocationData(item->locaitonItem);

    cellContentView_->setBarInfo(barInfo_);
    cellContentView_->setFromViewController(fromViewController_);
    cellContentView_->bindData(item);

    // A hot thread shows no favour count. placeCounts skips the hidden view, which leaves the
    // author's name more room.
    if (item->isHotThread) {
        favorView_->setHidden(true);
    } else {
        favorView_->setHidden(false);
        // A missing favour record or number is passed on as an empty value, not as zero, which
        // leaves its display to the favour view.
        const auto& favor = item->favorInfo;
        auto numberOf = [](const std::optional<base::Number>& value) {
            return value ? base::Value(*value) : base::Value();
        };
        favorView_->bindData(base::Dictionary::create(
            {{ZQCFrsFavorView::kFavorCountKey, favor ? numberOf(favor->favorerCount) : base::Value()},
             {ZQCFrsFavorView::kFavoredKey, favor ? numberOf(favor->favoredByMyself) : base::Value()}}));
    }
    // The reply view takes its number under the favour view's count key, so a change to that key
    // affects both views.
    replyView_->bindData(base::Dictionary::create(
        {{ZQCFrsFavorView::kFavorCountKey, item->tReplyNum ? base::Value(*item->tReplyNum) : base::Value()}}));
    // The name gets what the counts leave over, so both counts must be bound before this call, and
    // the author's name as well.
    cellTopView_->adjustNameLabelWithMaxWidth(rowWidth - placeCounts());

    if (showsManagerButton(*item)) {
        managerBtn_->setHidden(false);
        // Sits directly under the content, 20 points from the right edge, so it can only be placed
        // once bindData has given the content view its final height.
        managerBtn_->setFrame({rowWidth - 20 - 46, bottom(*cellContentView_), 46, kManagerButtonHeight});
    } else {
        managerBtn_->setHidden(true);
    }

    // With a netStatus() other than 1, only rows with a rowIndex_ of up to 2 call loadImageNet;
    // the others use the cache. rowIndex_ is read here, so it has to be set before the thread is
    // bound.
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 1 || rowIndex_ <= 2)
        loadImageNet();
    else
        loadImageFromCache();
}

// Lays the visible counts out from the right edge and returns the width they take up, margins
// included. With a reply view 30 wide and a favour view 40 wide, the reply view ends kCountsMargin
// from the edge, the favour view ends 45 + kCountsMargin from it, and the result is 85 +
// kCountsMargin. With both hidden it is just the margin.
double ZQCFrsCell::placeCounts() {
    const double rowWidth = width(*contentView());
    double c = kCountsMargin;
    if (!replyView_->isHidden()) {
        setRight(*replyView_, rowWidth - kCountsMargin);
        c = width(*replyView_) + 15 + kCountsMargin;
    }
    if (!favorView_->isHidden()) {
        setRight(*favorView_, rowWidth - c);
        c += width(*favorView_);
    }
    return c;
}

void ZQCFrsCell::loadImageNet() {
    cellContentView_->loadImageNet();
}

void ZQCFrsCell::loadImageFromCache() {
    cellContentView_->loadImageFromCache();
}

void ZQCFrsCell::loadFromCacheFirst() {
    cellContentView_->loadFromCacheFirst();
}

void ZQCFrsCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}

void ZQCFrsCell::setCommonBackgroundColor() {
    // The base class sets its colours first, so that the ones below have the last word.
    ZQCBaseCell::setCommonBackgroundColor();
    const auto ground = ZQCResColor::bgLineColorForKey("C");
    setBackgroundColor(ground);
    contentView()->setBackgroundColor(ground);
    if (backgroundView())
        backgroundView()->setBackgroundColor(ground);
}

// The base version is not called and the animation flag is ignored: the card's ground changes
// colour at once.
void ZQCFrsCell::setHighlighted(bool highlighted, bool) {
    among_bg_view_->setBackgroundColor(ZQCResColor::bgLineColorForKey(highlighted ? "B" : "D"));
}

void ZQCFrsCell::clickUserPortrait(ZQCImageView&) {
    jumpToUserProfile();
}

void ZQCFrsCell::clickUserName() {
    jumpToUserProfile();
}

void ZQCFrsCell::jumpToUserProfile() {
    auto screen = fromViewController();
    // A thread without an author record has no profile to open. A missing screen does not stop the
    // request; it is then sent with a null navigation controller.
    if (!contentData_ || !contentData_->authorInfo)
        return;
    auto config = ZQCPersonalMessageDataConfig::buildWithNavigationController(
        screen ? screen->navigationController() : nullptr, contentData_->authorInfo->uID, 8,
        barInfo_ ? barInfo_->barName : std::nullopt, nullptr, nullptr, true);
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCPersonalMessageDataConfig::kOpenCommand, base::Value(config)));
}

void ZQCFrsCell::clickMedal() {
    if (bageClicked_)
        return;
    // Blocks a second medal tap that arrives while the page is still being opened. The flag is
    // cleared on the last line, so an early return added in between would leave medals dead for
    // this cell.
    bageClicked_ = true;
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("c10134", 100, {{"obj_type", "3"}});
    const auto& author = contentData_ ? contentData_->authorInfo : nullptr;
    // The tap is logged even if no page follows: a missing author gives an empty id, and without a
    // URL nothing is opened.
    if (auto url = ZQCCellWebPages::medalPanelURL(author ? author->uID.value_or("") : ""))
        ZQCCellWebPages::open(fromViewController(), *url);
    bageClicked_ = false;
}

void ZQCFrsCell::managerHandler() {
    auto owner = delegate();
    if (!owner || !contentData_)
        return;
    // The delegate says which callback it supports, and at most one is called. The first choice
    // receives the thread itself; the other receives only its row number.
    if (owner->answersOnBarManagerInBaOrg())
        owner->onBarManagerInBaOrg(contentData_);
    else if (owner->answersOnBarManager())
        owner->onBarManager(indexPath() ? indexPath()->row() : 0);
}

void ZQCFrsCell::handleActivityButtonTap() {
    if (!contentData_ || !contentData_->actInfo || contentData_->actInfo->empty())
        return;
    // Only the first activity counts, and it needs a URL. Types "1" and "2" are logged under their
    // own event names; any other type opens its page without a log entry.
    auto activity = contentData_->actInfo->items().front().objectAs<ZQCActivityItem>();
    if (!activity || !activity->url || activity->url->empty())
        return;
    if (activity->activityType == "1")
        ZQCNewStatisticLogService::sharedInstance()->logStatEvent("lottery", 100, {{"page", "frs"}});
    else if (activity->activityType == "2")
        ZQCNewStatisticLogService::sharedInstance()->logStatEvent("show_picture", 100, {{"page", "frs"}});
    ZQCCellWebPages::open(fromViewController(), *activity->url);
}

void ZQCFrsCell::onFavorDataUpdated(const base::Notification& notification) {
    std::shared_ptr<ZQCFavorItem> favor;
    // The notification may carry either a favour request, whose original favour record is used, or
    // a favour record directly.
    if (auto request = notification.objectAs<ZQCFavorRequestItem>())
        favor = request->originFavorItem;
    else
        favor = notification.objectAs<ZQCFavorItem>();
    // The explicit check for a thread id matters because two empty optionals compare equal:
    // without it, a favour with no id would match a thread that has none either.
    if (!favor || !contentData_ || !favor->threadId || favor->threadId != contentData_->tID)
        return;
    auto numberOf = [](const std::optional<base::Number>& value) { return value ? base::Value(*value) : base::Value(); };
    favorView_->bindData(base::Dictionary::create({{ZQCFrsFavorView::kFavorCountKey, numberOf(favor->favorerCount)},
                                                   {ZQCFrsFavorView::kFavoredKey, numberOf(favor->favoredByMyself)}}));
    // New numbers can change the width of the favour view, so the counts are aligned to the right
    // edge again.
    placeCounts();
    if (!contentData_->favorInfo)
        contentData_->favorInfo = std::make_shared<ZQCFavorItem>();
    // Written back to the item because setObject reads favorInfo from there; otherwise the old
    // count would return at the next bind. Copying just these two values leaves the rest of the
    // item's favour record untouched.
    contentData_->favorInfo->favorerCount = favor->favorerCount;
    contentData_->favorInfo->favoredByMyself = favor->favoredByMyself;
}
