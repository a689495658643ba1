/*
 * Runs the forum side panel, from the search box and table to the unfollow request. Four
 * notifications, watched from creation on, refresh the rows or show and hide the unfollow button,
 * while row taps and the panel's opening and closing go to a weakly held delegate. Unfollowing
 * passes from the button to an alert, then to a follow model that is made once and reused. Its
 * success is shown by the forum-deleted notification and its failure by the completion block or
 * the time-out. One search page exists at a time, and endSearch drops it.
 */
#include "app/forumheader/ZQCFRSSideViewController.h"

#include "app/forumheader/ZQCFRSSideDataSource.h"
#include "app/forumheader/ZQCFRSSideItem.h"
#include "app/forumheader/ZQCFRSSideViewControllerDelegate.h"
#include "app/forumheader/ZQCFrsForumEvent.h"
#include "app/forumheader/ZQCFrsSearchPage.h"

#include "app/models/ZQCFollowModel.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/BTAlert.h"
#include "app/widgets/ZQCProgressHUD.h"


#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kPanelWidth = 262;
constexpr double kSectionHeaderHeight = 25;
constexpr long kUnfollowConfirmIndex = 1;
constexpr uint64_t kUnfollowHudMask = 3;
constexpr double kSearchOpenDuration = 0.2;

// Stretches from fixed edge insets, so one picture can fill the wide unfollow button. A missing
// skin image gives null, not a failed call.
std::shared_ptr<const ui::Image> sideButtonImage(const char* key) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage({20, 5, 20, 5}) : nullptr;
}

} // namespace

// Registration happens here and not in the constructor because both steps need the panel to be
// owned by a shared_ptr already. The skin manager can therefore call before the view has loaded.
std::shared_ptr<ZQCFRSSideViewController> ZQCFRSSideViewController::create(unsigned directionType,
                                                                           double slideLength) {
    auto panel = std::shared_ptr<ZQCFRSSideViewController>(new ZQCFRSSideViewController(directionType, slideLength));
    panel->observeNotifications();
    ZQCResManager::sharedInstance()->addDelegate(std::static_pointer_cast<ZQCResManagerDelegate>(panel));
    return panel;
}

// Clears the links that the search page and the table hold to this panel, as either may be held
// elsewhere for longer. Both are null if the view never loaded or no search is open.
ZQCFRSSideViewController::~ZQCFRSSideViewController() {
    ZQCResManager::sharedInstance()->removeDelegate(this);
    if (frsSearchPage_)
        frsSearchPage_->setDelegate({});
    if (tableView_) {
        tableView_->setZqDelegate({});
        tableView_->setZqDataSource(nullptr);
    }
}

// The like and unfollow handlers get notices for whichever forum changed, so they compare it with
// forumId_ themselves. The other two refresh the rows without a check.
void ZQCFRSSideViewController::observeNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<ui::ViewController> owner = base::weakFrom(static_cast<ui::ViewController&>(*this));
    center.addObserverSafely(owner, ZQCReachabilityService::kSwitchAbstractNotification, nullptr,
                             [this](const base::Notification&) { updateAbstract(); });
    center.addObserverSafely(owner, ZQCNewMessageManager::kNewMessageNotification, nullptr,
                             [this](const base::Notification&) { updateUnreadCount(); });
    center.addObserverSafely(owner, ZQCFollowModel::kLikeForumsInfoUpdateNotification, nullptr,
                             [this](const base::Notification& note) { onLikeSuccess(note); });
    center.addObserverSafely(owner, ZQCFollowModel::kLikeForumsInfoDeletedNotification, nullptr,
                             [this](const base::Notification& note) { onUnfollowSucces(note); });
}

void ZQCFRSSideViewController::viewDidLoad() {
    ZQCSlideChildViewController::viewDidLoad();
    // The data source must exist before setupSubviews, which hands it to the table and loads the
    // rows at its end.
    dataSource_ = ZQCFRSSideDataSource::create();
    setupSubviews();
}

// Order matters twice: the background goes in first so that it lies beneath the rest, and the
// search view comes before the table because the table's top is taken from headerView_.
void ZQCFRSSideViewController::setupSubviews() {
    const auto& content = contentView();
    auto background = ui::ImageView::create(view()->bounds());
    background->setImage(ZQCSkinImage::imageForKey("bg_home_960"));
    content->addSubview(background);
    createSearchView();

    // The header is 64 high, so the table starts at 64 + 7 = 71 and takes the rest of the content
    // height.
    const double top = headerView_->frame().maxY() + 7;
    tableView_ = ZQCTableView::create({0, top, kPanelWidth, content->frame().size.height - top},
                                      ui::TableViewStyle::Grouped);
    tableView_->setZqDataSource(dataSource_);
    tableView_->setZqDelegate(std::static_pointer_cast<ZQCTableViewDelegate>(
        std::static_pointer_cast<ZQCFRSSideViewController>(base::sharedFrom(static_cast<ui::ViewController&>(*this)))));
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    content->addSubview(tableView_);

    // With the table 262 wide, the button is 262 - 32 = 230 wide and has 16 points on each side.
    // Its y of 0 is only a start value; resetUnlikeButtonPosition moves it below the rows.
    unlikeButton_ = ui::Button::create(ui::ButtonType::Custom, {16, 0, tableView_->frame().size.width - 32, 40});
    unlikeButton_->setBackgroundImage(sideButtonImage("btn_frs_side_cancel_n"));
    unlikeButton_->setBackgroundImage(sideButtonImage("btn_frs_side_cancel_s"), ui::ControlState::Highlighted);
    unlikeButton_->setTitle("取消关注");
    // The handler holds the panel weakly: the panel owns the button, so a strong capture would
    // form a cycle and neither would be freed.
    std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    unlikeButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = std::static_pointer_cast<ZQCFRSSideViewController>(weak.lock()))
                self->unlikeForum();
        },
        ui::ControlEvent::TouchUpInside);
    unlikeButton_->setHidden(true);
    // A child of the table, not of the content view, so that the button scrolls along with the
    // rows above it.
    tableView_->addSubview(unlikeButton_);
    tableView_->reloadData();
}

void ZQCFRSSideViewController::createSearchView() {
    headerView_ = ui::View::create({0, 0, kPanelWidth, 64});
    headerView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.3));
    auto box = ui::View::create({16, 28, 230, 30});
    box->setBackgroundColor(ui::Color::rgba(0, 0, 0, 1));
    box->layer().setCornerRadius(4);
    // Icon and label are kept as members because a skin change sets the icon's picture and the
    // label's colour again.
    if (!searchIcon_)
        searchIcon_ = ui::ImageView::create({0, 8, 15, 15});
    auto& icon = searchIcon_;
    icon->setImage(ZQCSkinImage::imageForKey("icon_frs_sub_search"));
    searchBarLabel_ = ui::Label::create({0, 7, 0, 0});
    auto& label = searchBarLabel_;
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::boldSystemFont(14));
    label->setTextColor(ZQCResColor::contColorForKey("G"));
    label->setAlpha(0.4);
    label->setText("吧内搜索");
    label->sizeToFit();
    // Centres icon, gap and text as one group in the 230-wide box. For a label 55 wide the group
    // takes 15 + 10 + 55 = 80, so the icon starts at (230 - 80) / 2 = 75 and the label at 75 + 15
    // + 10 = 100. This needs sizeToFit to have run, as the label starts with no width.
    const double left = (box->frame().size.width - (15 + 10 + label->frame().size.width)) / 2;
    icon->setFrame({left, 8, 15, 15});
    auto labelFrame = label->frame();
    labelFrame.origin.x = icon->frame().maxX() + 10;
    label->setFrame(labelFrame);
    auto button = ui::Button::create(ui::ButtonType::Custom, {30, 3, 215, 24});
    std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    button->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = std::static_pointer_cast<ZQCFRSSideViewController>(weak.lock()))
                self->gotoSearch();
        },
        ui::ControlEvent::TouchUpInside);
    box->addSubview(icon);
    box->addSubview(label);
    // Added last, so the clear button lies over the icon and the label and takes their taps.
    box->addSubview(button);
    headerView_->addSubview(box);
    contentView()->addSubview(headerView_);
}

void ZQCFRSSideViewController::gotoSearch() {
    if (isSearching_)
        return;
    // Set before the page is made, and cleared only by endSearch, so further taps are ignored
    // while a search is open.
    isSearching_ = true;
    if (!frsSearchPage_)
        attachSearchView();
    frsSearchPage_->showWithSearchBarAnimation(kSearchOpenDuration);
    // The night skin gets light status bar content, and other skins get the default style.
    ui::Application::shared().setStatusBarStyle(ZQCResManager::sharedInstance()->bundleName() ==
                                                        ZQCResManager::kNightBundleName
                                                    ? ui::StatusBarStyle::LightContent
                                                    : ui::StatusBarStyle::Default);
}

// The page takes the navigation and forum name as they are now. As endSearch discards the page, a
// name set later reaches the next search, not one already open.
void ZQCFRSSideViewController::attachSearchView() {
    const double width = static_cast<double>(ZQCScreenWidth());
    const double height = static_cast<double>(ZQCScreenHeight());
    frsSearchPage_ = ZQCFrsSearchPage::create({0, 0, width, height - 20}, fromNav_, forumName_);
    frsSearchPage_->setDelegate(std::static_pointer_cast<ZQCFrsSearchDelegate>(
        std::static_pointer_cast<ZQCFRSSideViewController>(base::sharedFrom(static_cast<ui::ViewController&>(*this)))));
}

void ZQCFRSSideViewController::endSearch() {
    if (!isSearching_)
        return;
    // The page's link to the panel is cut before the panel's reference is dropped, so a page kept
    // alive elsewhere, for instance by a closing animation, no longer reports here.
    if (frsSearchPage_)
        frsSearchPage_->setDelegate({});
    frsSearchPage_.reset();
    isSearching_ = false;
}

void ZQCFRSSideViewController::updateDataSource() {
    if (!dataSource_)
        dataSource_ = ZQCFRSSideDataSource::create();
    // The flag must be copied before the rebuild, which reads it to decide on the manager row.
    dataSource_->isManager = isForumManager_;
    dataSource_->updateDataSource();
}

void ZQCFRSSideViewController::updateAbstract() {
    if (!dataSource_)
        return;
    dataSource_->updateAbstract();
    tableView_->reloadData();
}

void ZQCFRSSideViewController::updateUnreadCount() {
    if (!dataSource_)
        return;
    dataSource_->updateUnreadCount();
    tableView_->reloadData();
}

void ZQCFRSSideViewController::resetUnlikeButtonPosition(bool liked) {
    if (!unlikeButton_)
        return;
    unlikeButton_->setHidden(!liked);
    // The layout has to be brought up to date first, or contentSize could still describe the rows
    // before the last reload.
    tableView_->layoutIfNeeded();
    auto frame = unlikeButton_->frame();
    // The button sits just past the content, where the table would not normally scroll, and the
    // bottom inset opens that space. With rows 500 high, the 40-high button covers 500 to 540 and
    // the 70-point inset lets the table scroll to 570, leaving 30 below it. onLikeSuccess only
    // unhides the button and relies on the place and inset set here, so both are set for a forum
    // not yet liked too.
    frame.origin.y = tableView_->contentSize().height;
    unlikeButton_->setFrame(frame);
    auto insets = tableView_->contentInset();
    insets.bottom = kUnlikeInset;
    tableView_->setContentInset(insets);
}

void ZQCFRSSideViewController::scrollerTableViewToTop() {
    if (tableView_)
        tableView_->setContentOffset({0, 0}, false);
}

void ZQCFRSSideViewController::onLikeSuccess(const base::Notification& notification) {
    if (!unlikeButton_)
        return;
    // Only a follow of this panel's forum shows the button.
    if (ZQCFrsForumEvent::names(notification, forumId_))
        unlikeButton_->setHidden(false);
}

void ZQCFRSSideViewController::onUnfollowSucces(const base::Notification& notification) {
    // Only an unfollow of this panel's forum.
    if (!ZQCFrsForumEvent::names(notification, forumId_))
        return;
    if (unlikeButton_)
        unlikeButton_->setHidden(true);
    // Takes away the blocking spinner put up by alertViewClickedButtonAtIndex. On success nothing
    // else removes it, because onUnfollowFinished returns without touching it.
    ZQCProgressHUD::dismiss();
    ZQCProgressHUD::showSuccessWithStatus("取消关注成功", 2);
}

// Only asks; the request is sent from alertViewClickedButtonAtIndex once the reader agrees. The
// model is made before the alert because that handler does nothing without one.
void ZQCFRSSideViewController::unlikeForum() {
    if (!followModel_) {
        followModel_ = ZQCFollowModel::create();
        std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
        // The panel owns the model and the model owns this block, so the panel is captured weakly
        // to avoid a cycle.
        followModel_->setCompletionBlock([weak] {
            if (auto self = std::static_pointer_cast<ZQCFRSSideViewController>(weak.lock()))
                self->onUnfollowFinished();
        });
    }
    auto self = std::static_pointer_cast<ZQCFRSSideViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    BTAlert::alertWithTitleAndMsg(base::format("取消关注“%@吧”?", forumName_.value_or("")), "", "否", "是",
                                  std::static_pointer_cast<ui::AlertViewDelegate>(self));
}

void ZQCFRSSideViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long buttonIndex) {
    if (buttonIndex != kUnfollowConfirmIndex || !followModel_)
        return;
    // One request at a time: a second confirmation during a running request is dropped and does
    // not restart the time-out.
    if (followModel_->isLoading())
        return;
    followModel_->unfollow(forumId_, forumName_, std::nullopt);
    // The model sends nothing without the account's token or a forum, and
    // then never answers: the blocking spinner shows only for a request on
    // its way, and leaves at its answer or at the time-out.
    if (!followModel_->isLoading()) {
        onUnfollowFailed();
        return;
    }
    ZQCProgressHUD::showWithMaskType(kUnfollowHudMask);
    // Each request gets its own number, which its timer compares later. If request 1 is answered,
    // onUnfollowFinished raises the counter to 2 and the next request takes 3, so the first timer
    // finds 3 instead of 1 and leaves the newer request alone.
    const uint64_t attempt = ++unfollowAttempt_;
    std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    base::RunLoop::main().performAfter(kUnfollowTimeout, [weak, attempt] {
        auto self = std::static_pointer_cast<ZQCFRSSideViewController>(weak.lock());
        // followModel_ is set before a request can start and is never reset, so it needs no null
        // check here.
        if (!self || attempt != self->unfollowAttempt_ || !self->followModel_->isLoading())
            return;
        // No answer in time: the request is dropped, its completion kept.
        auto completion = self->followModel_->completionBlock();
        self->followModel_->cancel();
        // unlikeForum sets the block only when it first makes the model. Without putting it back
        // after the cancel, a later attempt on the same model would have no way to report its
        // failure.
        self->followModel_->setCompletionBlock(std::move(completion));
        self->onUnfollowFailed();
    });
}

void ZQCFRSSideViewController::onUnfollowFinished() {
    // Makes the pending timer stale, whether the answer was a success or a failure.
    ++unfollowAttempt_;
    // Success shows through the unfollow notification.
    if (followModel_->procState() == MXPServerAPI::kSucceeded && !followModel_->error())
        return;
    onUnfollowFailed();
}

void ZQCFRSSideViewController::onUnfollowFailed() {
    // Also reached when no request was sent, and so without a spinner to remove.
    ZQCProgressHUD::dismiss();
    ZQCProgressHUD::showAttentionWithStatus("取消关注失败, 请稍候再试!", 1);
}

// May run before viewDidLoad, since create registers the panel at once; hence each view is
// checked. Reloading asks the table for its cells again, while the search box and the button are
// redrawn by hand.
void ZQCFRSSideViewController::resoureManagerDelegate() {
    if (tableView_)
        tableView_->reloadData();
    if (searchIcon_)
        searchIcon_->setImage(ZQCSkinImage::imageForKey("icon_frs_sub_search"));
    if (searchBarLabel_)
        searchBarLabel_->setTextColor(ZQCResColor::contColorForKey("G"));
    if (unlikeButton_) {
        unlikeButton_->setBackgroundImage(sideButtonImage("btn_frs_side_cancel_n"));
        unlikeButton_->setBackgroundImage(sideButtonImage("btn_frs_side_cancel_s"), ui::ControlState::Highlighted);
    }
}

void ZQCFRSSideViewController::sidebarDidShown() {
    if (auto delegate = delegate_.lock())
        delegate->sideBarIsShow(true);
}

void ZQCFRSSideViewController::sidebarDidHide() {
    if (auto delegate = delegate_.lock())
        delegate->sideBarIsShow(false);
}

// Names the table calls that this class overrides below. Keep the mask and the overrides in step
// when adding or removing one.
ZQCTableOperations ZQCFRSSideViewController::answeredOperations() const {
    return ZQCTableOperationDidSelectObject | ZQCTableOperationHeaderViewHeightForSectionObject |
           ZQCTableOperationHeaderViewForSectionObject;
}

void ZQCFRSSideViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                               const ui::IndexPath& indexPath) {
    // Done before the checks, so a row that is not passed on, such as night mode, loses its
    // highlight too.
    tableView_->deselectRow(indexPath, true);
    auto item = std::dynamic_pointer_cast<ZQCFRSSideItem>(object);
    // The night-mode row switches the skin in its own cell.
    if (!item || item->sideType == ZQCFRSSideItem::kNightMode)
        return;
    if (auto delegate = delegate_.lock())
        delegate->sideMenuClicked(item);
}

// A null section gets height 0 here and no view in headerViewForSectionObject, so the two answers
// must change together.
double ZQCFRSSideViewController::headerViewHeightForSectionObject(
    const std::shared_ptr<ZQCTableViewSectionObject>& section, long) {
    return section ? kSectionHeaderHeight : 0;
}

std::shared_ptr<ui::View>
ZQCFRSSideViewController::headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section, long) {
    if (!section)
        return nullptr;
    auto header = ui::View::create({0, 0, kPanelWidth, kSectionHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    auto title = ui::Label::create({16, 6.5, kPanelWidth, 12});
    title->setFont(ui::Font::systemFont(12));
    title->setTextColor(ui::Color::white(1, 0.3));
    title->setBackgroundColor(ui::Color::clear());
    title->setText(section->headerTitle.value_or(""));
    const double hairline = ui::Screen::main().hairline();
    // Starts at 16 and is 230 wide, like the search box, and its top is one hairline above the
    // header's lower edge so that it stays inside the 25 points.
    auto line = ui::View::create({16, kSectionHeaderHeight - hairline, 230, hairline});
    line->setBackgroundColor(ui::Color::white(1, 0.1));
    header->addSubview(title);
    header->addSubview(line);
    return header;
}
