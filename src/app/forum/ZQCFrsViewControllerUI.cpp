/*
 * Builds the forum page's views and dresses them in the current skin: the navigation bar, the
 * pull-to-refresh table, the refresh button, the special rows and the table header. layoutUI makes
 * the table first, then the bar, which also sets the table's final frame, and then the button.
 * Rows and headers are reused and take fresh data from the model when they are asked for. The
 * table header is a container that stacks an optional banner above a star or ordinary forum
 * header. resoureManagerDelegate applies the skin again to views that already exist.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCFrsGameCell.h"
#include "app/forum/ZQCFrsPageActions.h"
#include "app/forum/ZQCFrsPageBar.h"
#include "app/forumheader/ZQCFrsBannerView.h"
#include "app/forumheader/ZQCFrsBarServiceCell.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/items/ZQCActivityHeadImgItem.h"
#include "app/items/ZQCActivityHeadInfo.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/NSStringUtils.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kOlderBarHeight = ZQCFrsPageBar::kHeight;
constexpr double kOlderStatusShift = ZQCFrsPageBar::kStatusShift;
// Lets olderPageRow find the button again inside a reused cell.
constexpr long kPageButtonTag = 101;
constexpr double kSmallBannerHeight = 45;
constexpr double kLargeBannerHeight = 54;

// The disabled full-width button of the loading and end rows.
std::shared_ptr<ui::Button> olderPageButton(const char* title) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, static_cast<double>(ZQCScreenWidth()), 44});
    button->titleLabel()->setFont(ui::Font::boldSystemFont(14));
    button->setTitle(std::string(title));
    button->setTag(kPageButtonTag);
    button->setUserInteractionEnabled(false);
    return button;
}

} // namespace

// The shared lower edge of the bar: the table, the empty-state prompt and the no-internet tip are
// placed from it. With a height of 44 and a shift of 20 it would be 64 on iOS 7 and 44 otherwise.
double ZQCFrsViewController::navigationBarBottom() const {
    return kOlderBarHeight + (Hardware::isIOS7() ? kOlderStatusShift : 0);
}

void ZQCFrsViewController::layoutUI() {
    // Laid again when visitor mode ends: the earlier pass's views go.
    for (const std::shared_ptr<ui::View>& laid :
         std::initializer_list<std::shared_ptr<ui::View>>{tableView_, navigationBgView_, refreshButton_}) {
        // On the first pass these members are still null. The old empty-list label needs no entry
        // of its own, since it is a subview of the old table and leaves with it.
        if (laid)
            laid->removeFromSuperview();
    }
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    // The full bounds are provisional; layoutNavigationBar narrows the frame once the bar is in
    // place. The table must therefore exist before that call, and adding it first puts the bar and
    // the refresh button above it.
    tableView_ = ZQCPullingRefreshTableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
    tableView_->setPullingDelegate(std::static_pointer_cast<ZQCPullingRefreshTableViewDelegate>(self()));
    ZQCCategory::layoutTableView7Style(*tableView_);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAutoScrollToNextPage(false);
    tableView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    view()->addSubview(tableView_);
    layoutNavigationBar();
    setupRefreshButton();
    // Pull-down refreshes; further threads merge in as the list nears its
    // end rather than through the pull-up footer.
    tableView_->setHeaderOnly(true);
    noThreadLabel_ = createNoThreadLabel();
    tableView_->addSubview(noThreadLabel_);
}

void ZQCFrsViewController::layoutNavigationBar() {
    const double width = view()->bounds().size.width;
    auto weak = weakSelf();
    // Turns a page method into a button action. The page keeps the buttons, so the action holds
    // the page weakly to avoid a cycle, and a tap after the page has gone does nothing.
    const auto action = [weak](void (ZQCFrsViewController::*method)()) {
        return [weak, method](ui::Control&, const ui::Event&) {
            if (auto page = weak.lock())
                ((*page).*method)();
        };
    };
    // The flag is read once, while the bar is built. A later change of mode shows only after the
    // layout is run again.
    const bool visitor = ZQCAccountSettings::sharedSettings()->isVisitorMode();
    auto bar =
        ZQCFrsPageBar::make(width, frsModel_->baName().value_or(""), visitor, {.backLeft = 0, .boldBadgeNumber = true});
    backButton_ = bar.back;
    backButton_->addTarget(weak, action(&ZQCFrsViewController::onBack), ui::ControlEvent::TouchUpInside);
    sendButton_ = bar.send;
    sendButton_->addTarget(weak, action(&ZQCFrsViewController::onSendThread), ui::ControlEvent::TouchUpInside);
    navigationTitleView_ = bar.title;
    navigationView_ = bar.buttons;
    sideButton_ = bar.side;
    // The side button can be absent from the bar, so it is tested before use here and when the
    // skin changes.
    if (sideButton_)
        sideButton_->addTarget(weak, action(&ZQCFrsViewController::onMenu), ui::ControlEvent::TouchUpInside);
    noticeImageView_ = bar.unreadBadge;
    navigationBgView_ = bar.background;
    view()->addSubview(navigationBgView_);
    const double top = navigationBarBottom();
    // The height is reduced by the same amount as the origin moves down, so the table still ends
    // at the bottom of the view: 568 high with the bar ending at 64 leaves 504.
    tableView_->setFrame({0, top, width, view()->bounds().size.height - top});
}

void ZQCFrsViewController::setupRefreshButton() {
    // The vertical place comes from the screen, the horizontal one from the view. On a 320 by 568
    // screen, without the status shift, the 58-point button starts at 255, 483, which leaves 7
    // points to its right and 27 below.
    const double screenHeight = ui::Screen::main().bounds().size.height;
    refreshButton_ = ui::Button::create(
        ui::ButtonType::Custom,
        {view()->bounds().size.width - 65, screenHeight - 85 + (Hardware::isIOS7() ? kOlderStatusShift : 0), 58, 58});
    refreshButton_->setBackgroundImage(ZQCSkinImage::imageForKey("pic_fresh_n"));
    refreshButton_->setBackgroundImage(ZQCSkinImage::imageForKey("pic_fresh_s"), ui::ControlState::Selected);
    // The icon is a view of its own over the button's background, so a skin change has to replace
    // its image separately.
    refreshImageView_ = ui::ImageView::create({0, 0, 58, 58});
    refreshImageView_->setImage(ZQCSkinImage::imageForKey("pic_icon_fresh"));
    refreshButton_->addSubview(refreshImageView_);
    auto weak = weakSelf();
    refreshButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto page = weak.lock())
                page->onRefresh();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(refreshButton_);
}

// Only the flag is set here; onBack clears it when the page is left.
void ZQCFrsViewController::addRefreshAnimation() {
    refreshSpinning_ = true;
}

std::shared_ptr<ui::Label> ZQCFrsViewController::createNoThreadLabel() const {
    const double width = static_cast<double>(ZQCScreenWidth());
    auto label = ui::Label::create({0, 0, width, 16});
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(ZQCResColor::contColorForKey("C"));
    label->setText(kNoThreadText);
    // Setting the centre moves the frame given above: on a 320 by 568 screen the label's top goes
    // from 0 to 276. The measure is the screen, although the label is added to the table.
    label->setCenter({width / 2, static_cast<double>(ZQCScreenHeight()) / 2});
    label->setHidden(true);
    return label;
}

std::shared_ptr<ui::TableViewCell> ZQCFrsViewController::getTopCellAtIndexPath(const ui::IndexPath&) {
    // The cast gives null both when no cell is waiting and when the cell is of another class, and
    // a new one is made in either case. The controller is set just at creation, because a reused
    // cell keeps it.
    auto cell = std::dynamic_pointer_cast<ZQCTopCell>(tableView_->dequeueReusableCell(ZQCTopCell::kReuseIdentifier));
    if (!cell) {
        cell = ZQCTopCell::create();
        cell->setController(std::static_pointer_cast<ZQCTopCellDelegate>(self()));
    }
    const auto answer = frsModel_->frsData();
    // Data is set on each request, since a reused cell still holds what it showed before. The
    // notice is null until an answer has arrived.
    cell->setData(frsModel_->topList(), answer ? answer->topNotice : nullptr, !frsModel_->isGood());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

// Serves one of two cell classes, as serviceRowKind decides from the model. Each has its own reuse
// identifier, so a games cell is not handed out for a service row.
std::shared_ptr<ui::TableViewCell> ZQCFrsViewController::getServiceCellAtIndexPath(const ui::IndexPath&) {
    const auto answer = frsModel_->frsData();
    if (serviceRowKind(*frsModel_) == ServiceRow::Games) {
        auto cell = std::dynamic_pointer_cast<ZQCFrsGameCell>(tableView_->dequeueReusableCell("GameCell"));
        if (!cell)
            cell = std::static_pointer_cast<ZQCFrsGameCell>(ZQCFrsGameCell::cellClass().makeCell(
                ZQCCellInit::platform(ui::TableViewCellStyle::Default, "GameCell")));
        cell->setIsGood(frsModel_->isGood());
        cell->setObject(answer->barInfo);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZQCFrsBarServiceCell>(tableView_->dequeueReusableCell("ServiceCell"));
    if (!cell) {
        cell = std::static_pointer_cast<ZQCFrsBarServiceCell>(ZQCFrsBarServiceCell::cellClass().makeCell(
            ZQCCellInit::platform(ui::TableViewCellStyle::Default, "ServiceCell")));
        // The controller and both blocks are attached once, at creation. The table keeps the cell
        // and the page keeps the table, so the blocks hold the page weakly.
        cell->setController(self());
        // The page's lucky-bag and service-account actions, shared with the
        // live page.
        auto weak = weakSelf();
        cell->setFortuneBagBlock([weak] {
            if (auto page = weak.lock())
                (void)ZQCFrsPageActions(*page, page->frsModel_).fortuneBagCellClick();
        });
        cell->setGconAccountBlock([weak] {
            if (auto page = weak.lock())
                (void)ZQCFrsPageActions(*page, page->frsModel_).gconAccountCellClick();
        });
    }
    cell->bindData(base::Value(serviceRowData(answer.get())), frsModel_->isGood());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

namespace {

// The loading and end rows take the skin's colours each time they are
// handed out, so a skin change reaches rows made earlier.
std::shared_ptr<ui::TableViewCell> olderPageRow(ui::TableView& table, const char* identifier, const char* title) {
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
        // The title is set only when the cell is made. The loading row and the end row therefore
        // need different identifiers, or a reused cell could show the other row's text.
        cell->contentView()->addSubview(olderPageButton(title));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    cell->contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    if (auto button = std::dynamic_pointer_cast<ui::Button>(cell->contentView()->viewWithTag(kPageButtonTag)))
        button->setTitleColor(ZQCResColor::contColorForKey("D"));
    return cell;
}

} // namespace

std::shared_ptr<ui::TableViewCell> ZQCFrsViewController::getLastCell() {
    return olderPageRow(*tableView_, "LastCell", kLastText);
}

std::shared_ptr<ui::TableViewCell> ZQCFrsViewController::getLoadingCell() {
    return olderPageRow(*tableView_, "LoadingPageCell", kLoadingText);
}

// Returns the header for the current answer, bound again on each call. The page header object
// keeps the views between calls, so asking twice usually gives the same view. Before an answer
// arrives the ordinary path is taken with null data.
std::shared_ptr<ZQCFrsHeaderView> ZQCFrsViewController::getForumHeaderView() {
    const auto answer = frsModel_->frsData();
    const auto& head = answer ? answer->activityHeadInfo : nullptr;
    const size_t images = head && head->headImgs ? head->headImgs->count() : 0;
    bool singleUntitled = false;
    if (images == 1) {
        auto first = (*head->headImgs)[0].objectAs<ZQCActivityHeadImgItem>();
        // A lone entry that is not a picture item counts as untitled, just like a picture with a
        // missing or empty title.
        singleUntitled = !first || first->title.value_or("").empty();
    }
    const ui::Rect frame{0, 0, view()->bounds().size.width, kOlderBarHeight};
    // No pictures give 0, a single untitled picture 2, and the rest 1: one titled picture gives 1,
    // and so do three pictures with or without titles.
    const int64_t headType = images == 0 ? 0 : singleUntitled ? 2 : 1;
    std::shared_ptr<ZQCFrsHeaderView> header;
    if (ZQCFrsPageHeader::isStarForum(answer.get())) {
        // A star header made for other activity pictures is made again.
        if (const auto& kept = pageHeader_.starHeaderView(); head && kept) {
            const auto& keptHead = kept->headInfo();
            const size_t keptImages = keptHead && keptHead->headImgs ? keptHead->headImgs->count() : 0;
            // Only the number of pictures is compared with the kept header, so going from 2 to 3
            // drops it. Titles are not compared; a single untitled picture therefore forces a new
            // header each time, in case the kept one was made for a titled picture.
            if (singleUntitled || keptImages != images)
                pageHeader_.dropStarHeader();
        }
        // A star header without pictures is type 3, where an ordinary header would be type 0.
        const auto& star = pageHeader_.starHeader(frame, images == 0 ? 3 : headType);
        star->bindStarData(base::Dictionary::create({{"baInfo", base::Value(answer->barInfo)},
                                                     {"headInfo", base::Value(head)},
                                                     {"starInfo", base::Value(answer->starInfo)}}),
                           answer->isMember);
        header = star;
    } else {
        header = pageHeader_.ordinaryHeader(frame, headType);
        header->setHeadInfo(head);
        header->bindData(answer ? answer->barInfo : nullptr, answer ? answer->isMember : std::nullopt);
    }
    // Set last and on both paths, after the main data has been bound.
    header->setExtensionData(base::Value(headerExtension(answer.get())));
    return header;
}

// Gathers side data for the header. Apart from "group", which is set in all cases, a key is added
// only when its value is present, so a missing key means there is nothing to show for it.
std::shared_ptr<base::Dictionary> ZQCFrsViewController::headerExtension(const ZQCFrsDataListItem* answer) const {
    auto extension = base::Dictionary::create();
    if (frsModel_->baName())
        extension->set("baName", *frsModel_->baName());
    extension->set("group", base::Value(frsModel_->grop()));
    if (!answer)
        return extension;
    if (answer->starInfo && answer->starInfo->ticket)
        extension->set("ticket", base::Value(answer->starInfo->ticket));
    if (const auto& bar = answer->barInfo) {
        // The text is tested as a number but stored as it came: "1" is added as "1", while "0" or
        // a missing value adds no key.
        if (NSStringUtils::getIntValue(base::Value(bar->hasGame.value_or(""))) != 0)
            extension->set("hasGame", *bar->hasGame);
        if (bar->topCode)
            extension->set("topcode", base::Value(bar->topCode));
        if (bar->mNewsInfo)
            extension->set("newsInfo", base::Value(bar->mNewsInfo));
        if (!bar->gameName.value_or("").empty())
            extension->set("gameName", *bar->gameName);
    }
    if (answer->starActivities && !answer->starActivities->empty())
        extension->set("starActivities", base::Value(answer->starActivities));
    return extension;
}

double ZQCFrsViewController::getBannerViewHeight() {
    switch (Resolutions::resolution()) {
    case 1:
    case 2:
        return kSmallBannerHeight;
    case 6:
    case 7:
    case 9:
        // Scales the small height from a 320-point width to the actual one: a width of 375 gives
        // 375 * 45 / 320, about 52.7. The cast to double comes first, so the division keeps its
        // fraction.
        return static_cast<double>(ZQCScreenWidth()) * kSmallBannerHeight / 320;
    default:
        return kLargeBannerHeight;
    }
}

// More than a plain query: it fetches and binds the forum header, and may create it, in order to
// measure it. A header of 120 with a banner of 45 gives 165.
double ZQCFrsViewController::tableHeaderHeight() {
    auto header = getForumHeaderView();
    double height = header ? header->frameHeight() : 0;
    if (need2ShowBanner())
        height += bannerView()->displayHeight();
    return height;
}

// Makes a new container on each call and moves the kept header and banner into it. The total
// height is measured first, because the container is created at its full size.
std::shared_ptr<ui::View> ZQCFrsViewController::getTableHeaderView() {
    const double height = tableHeaderHeight();
    auto container = ui::View::create({0, 0, view()->bounds().size.width, height});
    container->setBackgroundColor(ui::Color::clear());
    auto header = getForumHeaderView();
    // The kept view may still sit in the container of an earlier pass, so it is taken out before
    // being placed in the new one. The banner gets the same treatment.
    header->removeFromSuperview();
    double top = 0;
    if (need2ShowBanner()) {
        const auto banner = bannerView();
        banner->removeFromSuperview();
        top = banner->displayHeight();
        container->addSubview(banner);
    } else {
        // A banner that is no longer wanted is let go instead of being kept for a later pass.
        pageHeader_.releaseBanner();
    }
    auto frame = header->frame();
    // The origin is written even when there is no banner, because a reused header may still carry
    // the offset of an earlier pass that had one.
    frame.origin.y = top;
    header->setFrame(frame);
    container->addSubview(header);
    return container;
}

// Does nothing until both the table and an answer exist, so notification handlers can call it at
// any stage of loading.
void ZQCFrsViewController::placeTableHeader() {
    if (tableView_ && frsModel_->frsData())
        tableView_->setTableHeaderView(getTableHeaderView());
}

void ZQCFrsViewController::showInternetAccessViewInFrs() {
    if (!ZQCCannotAccessInternetTip::internetNotAccessible())
        return;
    if (!cannotAccessInternetTip())
        createCannotAccessInternetTip();
    const auto& tip = cannotAccessInternetTip();
    // The tip is created once and kept, but its offset is set each time it is shown. It goes into
    // the page's own view, so the refresh button is raised again afterwards to stay above it.
    tip->setOffsetY(navigationBarBottom());
    tip->showInView(view());
    if (refreshButton_)
        view()->bringSubviewToFront(refreshButton_);
}

void ZQCFrsViewController::onBack() {
    refreshSpinning_ = false;
    if (auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
        navigation->popViewController(true);
    }
    // Posted whether or not there is a navigation controller to pop from.
    base::NotificationCenter::defaultCenter().post(kRemoveLastIdsNotification);
}

// Runs on the skin-switch event, which can come before the views are built, so they are tested
// before use. The reload makes rows ask for their colours again, which is how the loading and end
// rows change.
void ZQCFrsViewController::resoureManagerDelegate() {
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    if (refreshButton_) {
        refreshButton_->setBackgroundImage(ZQCSkinImage::imageForKey("pic_fresh_n"));
        refreshButton_->setBackgroundImage(ZQCSkinImage::imageForKey("pic_fresh_s"), ui::ControlState::Selected);
        // The image view is created together with the button, so the test on the button covers
        // both.
        refreshImageView_->setImage(ZQCSkinImage::imageForKey("pic_icon_fresh"));
    }
    if (tableView_) {
        tableView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        tableView_->reloadData();
        // placeTableHeader would return early without an answer and leave the old header standing,
        // so that case clears it explicitly.
        if (frsModel_->frsData())
            placeTableHeader();
        else
            tableView_->setTableHeaderView(nullptr);
    }
    // The background is held as a plain view; the cast finds out whether it is an image view and
    // also covers a bar that has not been built yet.
    if (auto bar = std::dynamic_pointer_cast<ui::ImageView>(navigationBgView_))
        bar->setImage(ZQCSkinImage::imageForKey("native_topbar_bj"));
    if (sideButton_)
        sideButton_->setImage(ZQCSkinImage::imageForKey("icon_more_frs_bar"));
    if (sendButton_)
        sendButton_->setImage(ZQCSkinImage::imageForKey("icon_send_frs_bar"));
}
