#include "app/forumheader/ZQCFRSSideViewController.h"

#include "app/forumheader/ZQCFRSSideDataSource.h"
#include "app/forumheader/ZQCFRSSideItem.h"
#include "app/forumheader/ZQCFRSSideViewControllerDelegate.h"

#include "app/items/ZQCLikeForumItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/BTAlert.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringFormat.h"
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

std::shared_ptr<const ui::Image> sideButtonImage(const char* key) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage({20, 5, 20, 5}) : nullptr;
}

} // namespace

std::shared_ptr<ZQCFRSSideViewController> ZQCFRSSideViewController::create(unsigned directionType,
                                                                           double slideLength) {
    auto panel = std::shared_ptr<ZQCFRSSideViewController>(new ZQCFRSSideViewController(directionType, slideLength));
    panel->observeNotifications();
    return panel;
}

ZQCFRSSideViewController::~ZQCFRSSideViewController() {
    if (tableView_) {
        tableView_->setZqDelegate({});
        tableView_->setZqDataSource(nullptr);
    }
}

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
    dataSource_ = ZQCFRSSideDataSource::create();
    setupSubviews();
}

void ZQCFRSSideViewController::setupSubviews() {
    const auto& content = contentView();
    auto background = ui::ImageView::create(view()->bounds());
    background->setImage(ZQCSkinImage::imageForKey("bg_home_960"));
    content->addSubview(background);
    createSearchView();

    const double top = headerView_->frame().maxY() + 7;
    tableView_ = ZQCTableView::create({0, top, kPanelWidth, content->frame().size.height - top},
                                      ui::TableViewStyle::Grouped);
    tableView_->setZqDataSource(dataSource_);
    tableView_->setZqDelegate(std::static_pointer_cast<ZQCTableViewDelegate>(
        std::static_pointer_cast<ZQCFRSSideViewController>(base::sharedFrom(static_cast<ui::ViewController&>(*this)))));
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    content->addSubview(tableView_);

    unlikeButton_ = ui::Button::create(ui::ButtonType::Custom, {16, 0, tableView_->frame().size.width - 32, 40});
    unlikeButton_->setBackgroundImage(sideButtonImage("btn_frs_side_cancel_n"));
    unlikeButton_->setBackgroundImage(sideButtonImage("btn_frs_side_cancel_s"), ui::ControlState::Highlighted);
    unlikeButton_->setTitle("取消关注");
    std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    unlikeButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = std::static_pointer_cast<ZQCFRSSideViewController>(weak.lock()))
                self->unlikeForum();
        },
        ui::ControlEvent::TouchUpInside);
    unlikeButton_->setHidden(true);
    tableView_->addSubview(unlikeButton_);
    tableView_->reloadData();
}

void ZQCFRSSideViewController::createSearchView() {
    headerView_ = ui::View::create({0, 0, kPanelWidth, 64});
    headerView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.3));
    auto box = ui::View::create({16, 28, 230, 30});
    box->setBackgroundColor(ui::Color::rgba(0, 0, 0, 1));
    box->layer().setCornerRadius(4);
    auto icon = ui::ImageView::create({0, 8, 15, 15});
    icon->setImage(ZQCSkinImage::imageForKey("icon_frs_sub_search"));
    auto label = ui::Label::create({0, 7, 0, 0});
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::boldSystemFont(14));
    label->setTextColor(ZQCResColor::contColorForKey("G"));
    label->setAlpha(0.4);
    label->setText("吧内搜索");
    label->sizeToFit();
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
    box->addSubview(button);
    headerView_->addSubview(box);
    contentView()->addSubview(headerView_);
}

void ZQCFRSSideViewController::gotoSearch() {
    // The in-forum search page is its own work still to come.
    MXP_INFO("the in-forum search page is not built yet; nothing opens");
}

void ZQCFRSSideViewController::updateDataSource() {
    if (!dataSource_)
        dataSource_ = ZQCFRSSideDataSource::create();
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
    tableView_->layoutIfNeeded();
    auto frame = unlikeButton_->frame();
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
    // The follow model posts the followed forum's id, the forum header its
    // liked-forum item; only a follow of this panel's forum shows the button.
    std::optional<std::string> followed;
    if (auto id = notification.objectAs<std::string>())
        followed = *id;
    else if (auto liked = notification.objectAs<ZQCLikeForumItem>())
        followed = liked->forumId;
    if (followed && !followed->empty() && followed == forumId_)
        unlikeButton_->setHidden(false);
}

void ZQCFRSSideViewController::onUnfollowSucces(const base::Notification&) {
    if (unlikeButton_)
        unlikeButton_->setHidden(true);
    ZQCProgressHUD::dismiss();
    ZQCProgressHUD::showSuccessWithStatus("取消关注成功", 2);
}

void ZQCFRSSideViewController::unlikeForum() {
    if (!followModel_) {
        followModel_ = ZQCFollowModel::create();
        std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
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
    ZQCProgressHUD::showWithMaskType(kUnfollowHudMask);
    followModel_->unfollow(forumId_, forumName_, std::nullopt);
    // The model sends nothing without the account's token, a forum or while
    // it is busy, and then never answers: the spinner must not stay.
    if (!followModel_->isLoading())
        onUnfollowFailed();
}

void ZQCFRSSideViewController::onUnfollowFinished() {
    // Success shows through the unfollow notification.
    if (followModel_->procState() == MXPServerAPI::kSucceeded && !followModel_->error())
        return;
    onUnfollowFailed();
}

void ZQCFRSSideViewController::onUnfollowFailed() {
    ZQCProgressHUD::dismiss();
    ZQCProgressHUD::showAttentionWithStatus("取消关注失败, 请稍候再试!", 1);
}

void ZQCFRSSideViewController::sidebarDidShown() {
    if (auto delegate = delegate_.lock())
        delegate->sideBarIsShow(true);
}

void ZQCFRSSideViewController::sidebarDidHide() {
    if (auto delegate = delegate_.lock())
        delegate->sideBarIsShow(false);
}

ZQCTableOperations ZQCFRSSideViewController::answeredOperations() const {
    return ZQCTableOperationDidSelectObject | ZQCTableOperationHeaderViewHeightForSectionObject |
           ZQCTableOperationHeaderViewForSectionObject;
}

void ZQCFRSSideViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                               const ui::IndexPath& indexPath) {
    tableView_->deselectRow(indexPath, true);
    auto item = std::dynamic_pointer_cast<ZQCFRSSideItem>(object);
    // The night-mode row switches the skin in its own cell.
    if (!item || item->sideType == ZQCFRSSideItem::kNightMode)
        return;
    if (auto delegate = delegate_.lock())
        delegate->sideMenuClicked(item);
}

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
    auto line = ui::View::create({16, kSectionHeaderHeight - hairline, 230, hairline});
    line->setBackgroundColor(ui::Color::white(1, 0.1));
    header->addSubview(title);
    header->addSubview(line);
    return header;
}
