/*
 * Shows the side menu and turns taps in it into opened screens. Loading the view builds the
 * header, the table and the bottom buttons, then prepares the user info model whose completion
 * fills the header. The data source works out the dots and "new" marks from the message manager
 * whenever the rows are rebuilt. Notifications registered at creation trigger those rebuilds,
 * possibly before a view exists. Taps that open a screen close the menu first and use the
 * content's navigation controller; where a login must come first, the menu stays.
 * loadPersonalInfoFailed_ remembers between events that the user's data is still to be loaded.
 */
#include "app/shell/ZQCSideMenuViewController.h"

#include "app/shell/ZQCBadgeDot.h"
#include "app/shell/ZQCLoginScreens.h"
#include "app/shell/ZQCScreenOpening.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCTabBarController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCUserProfileItem.h"
#include "app/messageconfig/ZQCAccountManageMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/messageconfig/ZQCUserHistoryMessageDataConfig.h"
#include "app/models/ZQCGetUserInfoModel.h"
#include "app/models/ZQCPersonalInfoManager.h"
#include "app/models/ZQCPersonalInfoModel.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/settings/ZQCSyncNotifications.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCRoundProgressIndicator.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr uint64_t kMenuItemStyle = 3;
constexpr int kMenuStatType = 2;
constexpr double kButtonWidth = 100;
constexpr double kButtonHeight = 45;
constexpr double kButtonBottomInset = 7;
constexpr double kSettingLeftInset = 24;
constexpr double kNightLeftInset = 117;
constexpr double kButtonIconSide = 20;
constexpr double kButtonIconInset = 5;
constexpr double kSettingDotLeft = 18;
constexpr double kSettingDotTop = 11;
constexpr double kProgressSide = 24;
constexpr double kNormalTitleAlpha = 0.6;
constexpr double kHighlightedTitleAlpha = 0.36;
constexpr double kProgressTintAlpha = 0.4;
constexpr double kSectionLineLeft = 24;
constexpr double kSectionLineAlpha = 0.3;
constexpr double kSectionLineWidthInset = 61;
// Rows.
constexpr double kRowIconLeft = 24;
constexpr double kRowIconSide = 20;
constexpr double kRowTitleGap = 12;
constexpr double kRowSelectedAlpha = 0.2;
constexpr double kNewIconLeft = 130;
constexpr double kNewIconWidth = 30;
constexpr double kNewIconHeight = 16;
constexpr double kRowDotShareOnPad = 0.65;
constexpr double kRowDotRightInset = 90;
constexpr double kRowDotRightInsetPhone6 = 107;
constexpr double kRowDotRightInsetPlus = 122;

// The screens the rows and buttons open.
constexpr int64_t kOpenStoredThreads = 3000009;
constexpr int64_t kOpenMemberCenter = 3000007;
constexpr int64_t kOpenSettings = 3000014;
// The skin pack's download is running.
constexpr int64_t kResDownloading = 2;

// The identifier is the key the rest of the code compares; title and icon are only shown. The
// fields are plain pointers, so they must point at literals or other storage that outlives the
// table.
struct MenuRow {
    int section;
    const char* identifier;
    const char* title;
    const char* icon;
};

// Rows appear in this order within their section. The identifiers are compared as text in
// updateDataSource, setFriendCellRedPoint and didSelectObject, so renaming one here means renaming
// it there, or the row loses its mark or its action without an error.
constexpr MenuRow kRows[] = {
    {0, "FriendCell", "我的好友", "icon_home_friends"},  {0, "FavorCell", "我的收藏", "icon_home_collect"},
    {0, "HistoryCell", "浏览历史", "icon_home_history"}, {0, "MemberCell", "会员中心", "icon_home_center"},
    {1, "AccountCell", "帐号管理", "icon_home_change"},
};

void logMenuStat(const std::string& key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, kMenuStatType);
}

bool menuUserLoggedIn() {
    return ZQCAccountSettings::checkLogin();
}

std::shared_ptr<ZQCSideMenuItem> menuItem(const MenuRow& row) {
    auto item = std::make_shared<ZQCSideMenuItem>();
    item->itemStyle = kMenuItemStyle;
    item->itemIdentifier = row.identifier;
    item->itemTitle = row.title;
    item->itemImage = ZQCSkinImage::imageForKey(row.icon);
    return item;
}

} // namespace

// An object that is null or no menu item gets height 0, so it takes no room in the table.
double ZQCSideMenuCell::tableViewRowHeightForObject(ui::TableView* /*tableView*/, const base::Object* object) {
    return object && object->isKindOf<ZQCSideMenuItem>() ? ZQCSideMenuViewController::kRowHeight : 0;
}

void ZQCSideMenuCell::extraSetup() {
    // setObject calls this on every binding, and a reused cell already has its marks. Both views
    // are made together, so testing the dot alone is enough, and setObject may use either pointer
    // afterwards.
    if (redBadge_)
        return;
    redBadge_ = ZQCBadgeDot::create(0, 0);
    contentView()->addSubview(redBadge_);
    aNewIcon_ = ui::ImageView::create(ui::Rect(kNewIconLeft, 0, kNewIconWidth, kNewIconHeight));
    aNewIcon_->setImage(ZQCSkinImage::imageForKey("icon_new"));
    aNewIcon_->setHidden(true);
    contentView()->addSubview(aNewIcon_);
}

void ZQCSideMenuCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    extraSetup();
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    // The selection view is made anew on each binding, so a table reload after a skin switch also
    // brings its tint up to date.
    auto selected = ui::View::create();
    selected->setBackgroundColor(ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content, kRowSelectedAlpha));
    setSelectedBackgroundView(selected);
    auto item = std::dynamic_pointer_cast<ZQCSideMenuItem>(object);
    // Both marks are set either way on every binding. A cell that last showed a dot would
    // otherwise carry it over to the next row it is reused for.
    redBadge_->setHidden(!item || !item->isBadge);
    aNewIcon_->setHidden(!item || !item->isShowNew);
    setNeedsLayout();
}

void ZQCSideMenuCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    const auto box = contentView()->bounds();
    if (const auto& icon = cellImageView())
        icon->setFrame(ui::Rect(kRowIconLeft, (box.height() - kRowIconSide) / 2, kRowIconSide, kRowIconSide));
    if (const auto& title = cellTitle()) {
        title->setFont(ZQCResFont::fontForKey("C"));
        title->setTextColor(ZQCResColor::contColorForKey("G"));
        // The title starts at 24 + 20 + 12 = 56 and is 130 - 56 = 74 wide, so it ends exactly
        // where the "new" icon begins. Moving kNewIconLeft therefore changes the title's width as
        // well.
        const double left = kRowIconLeft + kRowIconSide + kRowTitleGap;
        const double height = title->font().lineHeight();
        title->setFrame(ui::Rect(left, (box.height() - height) / 2, kNewIconLeft - left, height));
    }
    if (redBadge_) {
        // The insets place the dot's right edge: in a row 320 wide it lies at 320 - 90 = 230. The
        // iPad's share places the left edge instead, at 0.65 * 768 = 499.2 in a row 768 wide. The
        // device tests run in order, so the first that holds decides.
        double x = box.width() - kRowDotRightInset - ZQCBadgeDot::kSide;
        if (Hardware::isIpad())
            x = kRowDotShareOnPad * box.maxX();
        else if (Hardware::isIphone6Normal() || Hardware::isIphone6PlusBig())
            x = box.width() - kRowDotRightInsetPhone6 - ZQCBadgeDot::kSide;
        else if (Hardware::isIphone6PlusNormal())
            x = box.width() - kRowDotRightInsetPlus - ZQCBadgeDot::kSide;
        redBadge_->setFrame(
            ui::Rect(x, (box.height() - ZQCBadgeDot::kSide) / 2, ZQCBadgeDot::kSide, ZQCBadgeDot::kSide));
        ZQCBadgeDot::recolor(*redBadge_);
    }
    if (aNewIcon_)
        aNewIcon_->setFrame(ui::Rect(kNewIconLeft, (box.height() - kNewIconHeight) / 2, kNewIconWidth, kNewIconHeight));
}

const ZQCTableViewCellClass& ZQCSideMenuDataSource::cellClassForObject(ui::TableView& tableView,
                                                                       const base::Object* object) {
    // Objects other than menu items fall through to the base class's choice of cell.
    if (object && object->isKindOf<ZQCSideMenuItem>())
        return ZQCSideMenuCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}

// Rebuilds all items rather than patching them, so each flag is read afresh from the managers.
// Items held from before the call are no longer in the table, and a dot hidden only on its item
// comes back if the manager still reports something new.
void ZQCSideMenuDataSource::updateDataSource() {
    auto& sections = mutableSections();
    sections.clear();
    for (const auto& row : kRows) {
        // Sections are added until the row's index exists: the first row creates section 0 and
        // "AccountCell" creates section 1. A gap in the numbers of kRows would leave an empty
        // section, which still gets its header line.
        while (static_cast<int>(sections.size()) <= row.section)
            sections.push_back(ZQCTableViewSectionObject::create());
        auto item = menuItem(row);
        const std::string identifier = row.identifier;
        // The bookmark dot needs a login as well as a count above zero, so a count left while
        // nobody is logged in shows nothing. Rows not named here keep the item's default flags.
        if (identifier == "FriendCell")
            item->isBadge = needShowNewFriendRedPoint();
        else if (identifier == "FavorCell")
            item->isBadge = menuUserLoggedIn() && ZQCNewMessageManager::getInstance()->bookmarkNum() > 0;
        else if (identifier == "MemberCell")
            item->isShowNew = firstTimeAccessVIPIntro();
        sections[static_cast<size_t>(row.section)]->items().push_back(item);
    }
}

void ZQCSideMenuDataSource::updateFriendItemBadge() {
    setFriendCellRedPoint(needShowNewFriendRedPoint());
}

void ZQCSideMenuDataSource::hiddenFriendItemBadge() {
    setFriendCellRedPoint(false);
}

// Changes the item only; the cell follows when the table is reloaded, which the callers in the
// menu screen do afterwards. The search stops at the first match, since kRows holds one friend
// row, and does nothing when the sections are still empty.
void ZQCSideMenuDataSource::setFriendCellRedPoint(bool show) {
    for (const auto& section : sections()) {
        for (const auto& object : section->items()) {
            auto item = std::dynamic_pointer_cast<ZQCSideMenuItem>(object);
            if (item && item->itemIdentifier == "FriendCell") {
                item->isBadge = show;
                return;
            }
        }
    }
}

bool ZQCSideMenuDataSource::needShowNewFriendRedPoint() {
    return ZQCNewMessageManager::getInstance()->myNewFriendNum() > 0;
}

bool ZQCSideMenuDataSource::firstTimeAccessVIPIntro() {
    return ZQCNewMessageManager::isShowVIPCenterBadge();
}

std::shared_ptr<ZQCSideMenuViewController> ZQCSideMenuViewController::create() {
    auto screen = ZQCTableViewController::create<ZQCSideMenuViewController>(ui::TableViewStyle::Plain);
    // Registration needs a weak reference to the screen, which exists only once a shared pointer
    // owns it, so this cannot move into the constructor.
    screen->observe();
    // The pointer shares the screen's ownership while pointing at its delegate base. The
    // destructor does the unregistering, so it would never run if the manager kept this as an
    // owning pointer.
    ZQCResManager::sharedInstance()->addDelegate(
        std::shared_ptr<ZQCResManagerDelegate>(screen, static_cast<ZQCResManagerDelegate*>(screen.get())));
    return screen;
}

ZQCSideMenuViewController::~ZQCSideMenuViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(base::weakFrom(*this)));
    ZQCResManager::sharedInstance()->removeDelegate(this);
    // The header and the model are made in viewDidLoad, so a menu that was never opened is
    // destroyed without either.
    if (headerView_)
        headerView_->setDelegate({});
    if (getUserInfoModel_)
        getUserInfoModel_->cancel();
}

void ZQCSideMenuViewController::observe() {
    // A second registration would make every notification run its handler twice, so the flag lets
    // only the first call through.
    if (observing_)
        return;
    observing_ = true;
    auto& center = base::NotificationCenter::defaultCenter();
    auto owner = base::weakFrom(*this);
    // These three can change what the row flags depend on, the login, the profile or the
    // bookmarks, so they share one handler that rebuilds all rows.
    for (const char* name :
         {ZQCAccountSettings::kAccountInfoUpdateNotification, ZQCPersonalInfoModel::kPersonInfoChangedNotification,
          ZQCNewMessageManager::kBookMarkUpdateNotification}) {
        center.addObserverSafely(owner, name, nullptr, [this](const base::Notification&) { reloadRows(); });
    }
    center.addObserverSafely(owner, ZQCPersonalInfoModel::kProfileUpdatedNotification, nullptr,
                             [this](const base::Notification& notification) { profileUpdated(notification); });
    center.addObserverSafely(owner, kZQCSettingUpdateNoticeNotification, nullptr,
                             [this](const base::Notification&) { updateSettingBadge(); });
    center.addObserverSafely(owner, ZQCNewMessageManager::kNewMessageNotification, nullptr,
                             [this](const base::Notification&) {
                                 if (headerView_)
                                     headerView_->updateHeaderViewBadge();
                             });
    // Only the friend row is concerned, so its flag is changed in place instead of rebuilding the
    // rows. The item is updated even while no view is loaded; only the reload needs the table.
    center.addObserverSafely(owner, ZQCNewMessageManager::kNewFriendNotification, nullptr,
                             [this](const base::Notification&) {
                                 if (auto source = std::dynamic_pointer_cast<ZQCSideMenuDataSource>(dataSource()))
                                     source->updateFriendItemBadge();
                                 if (isViewLoaded())
                                     tableView()->reloadData();
                             });
    // Nothing is fetched here. The flag marks the user's data as out of date, and viewDidLoad
    // loads it when it finds the flag set.
    center.addObserverSafely(owner, kSetHeaderPhotoNotification, nullptr,
                             [this](const base::Notification&) { loadPersonalInfoFailed_ = true; });
    center.addObserverSafely(owner, kResDownloadProgressNotification, nullptr,
                             [this](const base::Notification& notification) { resDownloadProgress(notification); });
    center.addObserverSafely(
        owner, ZQCTabBarController::kOpenVipSuccessNotification, nullptr, [this](const base::Notification&) {
            // The server is asked directly, without the cache that loadPersonalInfo tries first,
            // since a cached user would predate the purchase. If the view has not loaded there is
            // no model yet, and the flag alone leaves the work to viewDidLoad. A successful answer
            // clears it in onUserInfoLoaded.
            loadPersonalInfoFailed_ = true;
            if (getUserInfoModel_)
                getUserInfoModel_->getUserInfoByUid(ZQCAccountSettings::sharedSettings()->getUserUID());
            reloadRows();
        });
}

void ZQCSideMenuViewController::createDataSource() {
    setDataSource(std::make_shared<ZQCSideMenuDataSource>());
}

// The base's bits plus one for each of the three table callbacks overridden below: the selection,
// the section header's height and its view. Keep the mask in step with the overrides.
ZQCTableOperations ZQCSideMenuViewController::answeredOperations() const {
    return ZQCTableViewController::answeredOperations() | ZQCTableOperationDidSelectObject |
           ZQCTableOperationHeaderViewHeightForSectionObject | ZQCTableOperationHeaderViewForSectionObject;
}

// Needs a loaded view, because the header is created in viewDidLoad.
const std::shared_ptr<ui::Label>& ZQCSideMenuViewController::nameLabel() const {
    return headerView_->nameLabel();
}

void ZQCSideMenuViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clear());
    layoutHeader();
    layoutTable();
    layoutBottomButtons();
    createDataSource();
    tableView()->setScrollsToTop(false);
    getUserInfoModel_ = ZQCGetUserInfoModel::create();
    // The screen owns the model and the model owns this block, so a strong capture would keep both
    // alive for good. The header already exists by now, which is why onUserInfoLoaded uses it
    // without a test. profileUpdated runs the same block by hand.
    getUserInfoModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->onUserInfoLoaded();
    });
    // Comes last because it needs the model and its block in place: an answer arriving before the
    // block was set would not reach the header.
    if (menuUserLoggedIn() && loadPersonalInfoFailed_)
        loadPersonalInfo();
}

void ZQCSideMenuViewController::viewWillAppear(bool animated) {
    ZQCTableViewController::viewWillAppear(animated);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

// The cache comes first, and a hit ends the load without a request. On a miss the server is asked
// unless the network status is 0, which is taken as no connection. Then only the flag is set, and
// the user sees no failure message, unlike after a request that fails.
void ZQCSideMenuViewController::loadPersonalInfo() {
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (getUserInfoModel_->loadFromCache(uid))
        return;
    if (ZQCReachabilityService::sharedInstance()->netStatus() != 0)
        getUserInfoModel_->getUserInfoByUid(uid);
    else
        loadPersonalInfoFailed_ = true;
}

void ZQCSideMenuViewController::onUserInfoLoaded() {
    // A success may still carry no reply, and the header is then given a null user. That counts as
    // loaded all the same, so the flag is cleared.
    if (getUserInfoModel_->isNetworkRequestSuccessful()) {
        const auto& reply = getUserInfoModel_->userInfoIDL();
        headerView_->bindUserInfoModelWithItem(reply ? reply->user : nullptr);
        loadPersonalInfoFailed_ = false;
    } else {
        loadPersonalInfoFailed_ = true;
        ZQCProgressHUD::showAttentionWithStatus(kLoadFailedToast);
    }
}

void ZQCSideMenuViewController::profileUpdated(const base::Notification& notification) {
    auto profile = notification.objectAs<ZQCUserProfileItem>();
    if (!profile)
        return;
    // Set before the checks below, so that a profile changed while the model does not exist yet is
    // still picked up by viewDidLoad. When the update goes through, the completion block clears it
    // again.
    loadPersonalInfoFailed_ = true;
    // The conditional makes a temporary optional, which the const reference keeps alive to the end
    // of the method. The test for an empty uid is needed besides the comparison: two empty
    // optionals are equal, so a profile without a uid would otherwise match an account without
    // one.
    const auto& uid = profile->user ? profile->user->uID : std::nullopt;
    if (!uid || uid != ZQCAccountSettings::sharedSettings()->getUserUID() || !getUserInfoModel_)
        return;
    // Puts the profile into the model as if it were a server reply, then merges the user's fields
    // into it. The merge needs the reply that the first call leaves in userInfoIDL.
    getUserInfoModel_->loadUserInfoFromProfileItem(profile);
    ZQCPersonalInfoManager::sharedInstance()->updateUserItem(getUserInfoModel_->userInfoIDL()->user, profile->user);
    // The completion block asks the model whether its request succeeded. Clearing the error and
    // setting the state make it take the success branch; traces of an earlier failed request could
    // otherwise lead to the failure toast.
    getUserInfoModel_->setError(std::nullopt);
    getUserInfoModel_->setProcState(MXPServerAPI::kSucceeded);
    if (const auto& block = getUserInfoModel_->completionBlock())
        block();
}

void ZQCSideMenuViewController::layoutHeader() {
    // The header stops short of the right edge by its inset, and the flexible width keeps that
    // inset when the view is resized.
    const double width = view()->bounds().size.width - kHeaderRightInset;
    headerView_ = ZQCSideMenuHeaderView::create(ui::Rect(0, kHeaderTop, width, kHeaderHeight));
    headerView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // The pointer shares ownership with this controller but points at its delegate base. The
    // header stores it weakly, so the two do not keep each other alive.
    headerView_->setDelegate(std::shared_ptr<ZQCSideMenuHeaderViewDelegate>(
        sharedController(), static_cast<ZQCSideMenuHeaderViewDelegate*>(this)));
    view()->addSubview(headerView_);
}

void ZQCSideMenuViewController::layoutTable() {
    const auto bounds = view()->bounds();
    // The table starts one point below the header and runs to the bottom edge, so its last 45 + 7
    // = 52 points share their place with the bottom buttons. Both flexible sizes keep the top
    // fixed and let the height grow with the view.
    const double tableTop = kHeaderTop + kHeaderHeight + 1;
    tableView()->setFrame({0, tableTop, bounds.size.width, bounds.size.height - tableTop});
    tableView()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView()->setBackgroundColor(ui::Color::clear());
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // No lines under the rows.
    if (!tableView()->tableFooterView())
        tableView()->setTableFooterView(ui::View::create());
}

void ZQCSideMenuViewController::layoutBottomButtons() {
    const auto bounds = view()->bounds();
    // In a view 568 high the buttons start at 568 - 7 - 45 = 516. The flexible top margin keeps
    // the 7 points below them when the height changes.
    const double top = bounds.size.height - kButtonBottomInset - kButtonHeight;
    auto makeButton = [&](double left, const char* title, std::shared_ptr<ui::ImageView>& icon) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {left, top, kButtonWidth, kButtonHeight});
        button->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
        button->setTitle(title);
        button->titleLabel()->setFont(ZQCResFont::fontForKey("C"));
        button->titleLabel()->setBackgroundColor(ui::Color::clear());
        // The icon is handed back through the reference parameter, so the caller's member is
        // filled before the button is returned. It sits at 5 from the left and (45 - 20) / 2 =
        // 12.5 from the top.
        icon = ui::ImageView::create(
            ui::Rect(kButtonIconInset, (kButtonHeight - kButtonIconSide) / 2, kButtonIconSide, kButtonIconSide));
        // With interaction off, a tap on the picture reaches the button underneath.
        icon->setUserInteractionEnabled(false);
        button->addSubview(icon);
        view()->addSubview(button);
        return button;
    };
    settingButton_ = makeButton(kSettingLeftInset, "设置", settingImageView_);
    settingImageView_->setImage(ZQCSkinImage::imageForKey("icon_home_setting"));
    // The icon spans 5 to 25 across and starts 12.5 down, so a dot at 18, 11 sits on its upper
    // right corner. It is added after the icon and therefore drawn over it.
    settingBadge_ = ZQCBadgeDot::create(kSettingDotLeft, kSettingDotTop);
    settingButton_->addSubview(settingBadge_);
    settingButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { goToSettings(); }, ui::ControlEvent::TouchUpInside);

    nightModelButton_ = makeButton(kNightLeftInset, "夜间", nightModelImageView_);
    // The ring is centred on the icon, so it needs the frame makeButton has just set. The icon's
    // centre is 15, 22.5, which puts a ring of 24 at 3, 10.5, two points beyond the icon on each
    // side.
    const auto icon = nightModelImageView_->frame();
    progressIndicator_ = ZQCRoundProgressIndicator::create(
        ui::Rect(icon.midX() - kProgressSide / 2, icon.midY() - kProgressSide / 2, kProgressSide, kProgressSide));
    const auto tint = ZQCResColor::colorForKey("A", ZQCResColor::ColorType::LinkTip, kProgressTintAlpha, true);
    progressIndicator_->setBackgroundTintColor(tint);
    progressIndicator_->setProgressTintColor(tint);
    progressIndicator_->setUserInteractionEnabled(false);
    progressIndicator_->setHidden(true);
    nightModelButton_->addSubview(progressIndicator_);
    nightModelButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { nightModelButtonClicked(); }, ui::ControlEvent::TouchUpInside);
    // These need both buttons and the dot, so they come last. The night button's title given above
    // is only a start: layoutNightButtonContent sets title and picture by the current skin.
    refreshButtonTitleColors();
    layoutNightButtonContent();
    updateSettingBadge();
}

// The buttons keep the colours they are given, so this runs again after every skin switch. Both
// buttons must exist.
void ZQCSideMenuViewController::refreshButtonTitleColors() {
    for (const auto& button : {settingButton_, nightModelButton_}) {
        button->setTitleColor(ZQCResColor::colorForKey("D", ZQCResColor::ColorType::Content, kNormalTitleAlpha));
        button->setTitleColor(ZQCResColor::colorForKey("D", ZQCResColor::ColorType::Content, kHighlightedTitleAlpha),
                              ui::ControlState::Highlighted);
    }
}

void ZQCSideMenuViewController::layoutNightButtonContent() {
    // The button names the mode a tap leads to, not the current one: under the default skin it
    // offers night, under any other skin day.
    const bool day = ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kDefaultBundleName;
    nightModelButton_->setTitle(day ? "夜间" : "日间");
    nightModelImageView_->setImage(ZQCSkinImage::imageForKey(day ? "icon_home_night_n" : "icon_home_sunlight_n"));
}

void ZQCSideMenuViewController::updateSettingBadge() {
    // The settings notification may arrive before the view is loaded, when there is no dot yet;
    // layoutBottomButtons calls this again once there is.
    if (settingBadge_)
        settingBadge_->setHidden(!ZQCNewMessageManager::isShowSettingBadge());
}

double ZQCSideMenuViewController::headerViewHeightForSectionObject(
    const std::shared_ptr<ZQCTableViewSectionObject>& /*section*/, long index) {
    // The first section has no header, and each later one is one screen pixel high. The test on
    // the index must match the one in headerViewForSectionObject, or a line would lose its room or
    // leave an empty gap.
    return index == 0 ? 0 : ZQCSideMenuHeaderView::hairline();
}

std::shared_ptr<ui::View>
ZQCSideMenuViewController::headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& /*section*/,
                                                      long index) {
    if (index == 0)
        return nullptr;
    // On a screen 320 wide this gives 320 - 61 = 259. The line starts at 24 and so ends at 283, 37
    // points short of the screen's edge.
    const double width = ui::Screen::main().bounds().size.width - kSectionLineWidthInset;
    auto header = ui::View::create(ui::Rect(0, 0, width, ZQCSideMenuHeaderView::hairline()));
    header->setBackgroundColor(ui::Color::clear());
    auto line = ui::View::create(ui::Rect(kSectionLineLeft, 0, width, ZQCSideMenuHeaderView::hairline()));
    line->setBackgroundColor(ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content, kSectionLineAlpha));
    header->addSubview(line);
    return header;
}

void ZQCSideMenuViewController::reloadRows() {
    // The items are rebuilt first, as the reload reads them. Before the view has loaded there may
    // be no data source; the cast then gives null and the call does nothing.
    if (auto source = std::dynamic_pointer_cast<ZQCSideMenuDataSource>(dataSource()))
        source->updateDataSource();
    if (isViewLoaded())
        tableView()->reloadData();
}

void ZQCSideMenuViewController::sideMenuDidShow() {
    if (headerView_)
        headerView_->validatePortraitImageView();
}

void ZQCSideMenuViewController::sideMenuDidHide() {
    if (auto menu = std::dynamic_pointer_cast<ZQCSideMenuManager>(sideMenuViewController(*this)))
        menu->tabBarController()->validateProfileImageView();
}

// The menu is not itself on the content's stack, so screens it opens must go through the
// container's content controller. Null when the menu has no container or the content is of another
// type.
std::shared_ptr<ui::NavigationController> ZQCSideMenuViewController::contentNavigation() const {
    auto menu = sideMenuViewController(*this);
    return menu ? std::dynamic_pointer_cast<ui::NavigationController>(menu->contentViewController()) : nullptr;
}

void ZQCSideMenuViewController::hideMenu() {
    if (auto menu = sideMenuViewController(*this))
        menu->hideMenuViewController();
}

void ZQCSideMenuViewController::presentLogin() {
    // The menu stays open behind the login page.
    ZQCLoginScreens::presentLogin(sharedController());
}

void ZQCSideMenuViewController::openOnContent(int64_t command,
                                              const std::shared_ptr<ZQCBaseMessageDataConfig>& config) {
    // Fills in the navigation controller for every caller, which is why the config builders below
    // are passed null for it. Whatever a caller set here is overwritten, as is the animation flag.
    config->navigationController = contentNavigation();
    config->pushAnimated = false;
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(command, base::Value(config)));
}

void ZQCSideMenuViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                                const ui::IndexPath& /*indexPath*/) {
    auto item = std::dynamic_pointer_cast<ZQCSideMenuItem>(object);
    if (!item || !item->itemIdentifier)
        return;
    const std::string& identifier = *item->itemIdentifier;
    if (identifier == "FriendCell") {
        logMenuStat("sidebar_my_friend");
        if (auto source = std::dynamic_pointer_cast<ZQCSideMenuDataSource>(dataSource()))
            source->hiddenFriendItemBadge();
        tableView()->reloadData();
        hideMenu();
        ZQCScreenOpening::logNotBuilt("the contacts screen");
    } else if (identifier == "FavorCell") {
        // The login check comes before the statistic and before closing the menu, so a tap without
        // a login is not counted and the menu stays as it was.
        if (!menuUserLoggedIn()) {
            presentLogin();
            return;
        }
        logMenuStat("sidebar_my_favorate");
        hideMenu();
        openOnContent(kOpenStoredThreads, std::make_shared<ZQCBaseMessageDataConfig>());
    } else if (identifier == "HistoryCell") {
        logMenuStat("sidebar_my_history");
        hideMenu();
        openOnContent(ZQCUserHistoryMessageDataConfig::kOpenCommand,
                      ZQCUserHistoryMessageDataConfig::buildWithNavigationController(nullptr, 0, std::nullopt, 1));
    } else if (identifier == "MemberCell") {
        logMenuStat("sidebar_member_center");
        logMenuStat("consume_32");
        // The item is cleared for the reload that follows, and the manager is told as well,
        // because the next rebuild of the rows asks it again and not the old item.
        item->isShowNew = false;
        ZQCNewMessageManager::updateVIPCenterBadge();
        tableView()->reloadData();
        hideMenu();
        openOnContent(kOpenMemberCenter, std::make_shared<ZQCBaseMessageDataConfig>());
    } else if (identifier == "AccountCell") {
        // With no account stored there is nothing to manage, so the sheet offers to add one. The
        // menu stays open, and no statistic is logged.
        if (ZQCAccountSettings::sharedSettings()->userLoginList().empty()) {
            showAddAccountSheet();
            return;
        }
        logMenuStat("sidebar_account_manage");
        hideMenu();
        openOnContent(ZQCAccountManageMessageDataConfig::kOpenCommand,
                      ZQCAccountManageMessageDataConfig::buildWithNavigationController(
                          nullptr, std::shared_ptr<ZQCAccountManageDelegate>(
                                       sharedController(), static_cast<ZQCAccountManageDelegate*>(this))));
    }
}

void ZQCSideMenuViewController::showAddAccountSheet() {
    // The sheet is kept in a member so that the click handler can recognise it; a new sheet
    // replaces the one before.
    addAccountSheet_ = ui::ActionSheet::create(
        kAddAccountTitle,
        std::shared_ptr<ui::ActionSheetDelegate>(sharedController(), static_cast<ui::ActionSheetDelegate*>(this)),
        "取消", {}, {"是"});
    ZQCSafe::safeShowInView(*addAccountSheet_, view());
}

void ZQCSideMenuViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // Compared by address, so clicks from any other sheet are ignored. Besides cancel the sheet
    // has the single button "是", so any other index means yes.
    if (&sheet == addAccountSheet_.get() && buttonIndex != sheet.cancelButtonIndex())
        presentLogin();
}

void ZQCSideMenuViewController::jumpToPersonalProfile() {
    if (!menuUserLoggedIn()) {
        presentLogin();
        return;
    }
    // Reached only with a login, so the uid handed to the config below is that of the logged-in
    // account.
    logMenuStat("myself_sidebar_avatar");
    hideMenu();
    auto config = ZQCPersonalMessageDataConfig::buildWithNavigationController(
        nullptr, ZQCAccountSettings::sharedSettings()->getUserUID(), 0, std::nullopt, nullptr, nullptr, false);
    openOnContent(ZQCPersonalMessageDataConfig::kOpenCommand, config);
}

void ZQCSideMenuViewController::clickMedal() {
    if (bageClicked_)
        return;
    // The flag is set only while this method runs and keeps a nested call from pushing the page
    // twice. Any early return added below must clear it, or the medals would stop answering.
    bageClicked_ = true;
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("c10134", 100, {{"obj_type", "4"}});
    hideMenu();
    // The uid becomes the query's value: "42" gives "?user_id=42", and without a uid the address
    // ends in "?user_id=".
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
    ZQCWebViewController::pushWebViewController(contentNavigation(),
                                                ZQCWebConfig::forumWebUrl() + kMedalPagePath + "?user_id=" + uid);
    bageClicked_ = false;
}

void ZQCSideMenuViewController::goToSettings() {
    logMenuStat("sidebar_bottom_settings");
    // Hides the dot at once and tells the manager too, since updateSettingBadge decides from the
    // manager's answer the next time it runs.
    settingBadge_->setHidden(true);
    ZQCNewMessageManager::updateSettingBadge();
    hideMenu();
    openOnContent(kOpenSettings, std::make_shared<ZQCBaseMessageDataConfig>());
}

void ZQCSideMenuViewController::nightModelButtonClicked() {
    logMenuStat("sidebar_bottom_nightmode");
    auto& skins = *ZQCResManager::sharedInstance();
    // Read before the switch, so it describes the skin being left: the default goes to night, and
    // any other goes back to the default. The callback holds the screen weakly, as the switch may
    // finish after it is gone. On failure the button keeps its old title and picture.
    const bool day = skins.bundleName() == ZQCResManager::kDefaultBundleName;
    skins.changeStyle(day ? ZQCResManager::kNightBundleName : ZQCResManager::kDefaultBundleName,
                      [weak = base::weakFrom(*this)](bool success, const std::optional<base::Error>&) {
                          if (auto self = weak.lock(); self && success && self->nightModelButton_)
                              self->layoutNightButtonContent();
                      });
}

void ZQCSideMenuViewController::resDownloadProgress(const base::Notification& notification) {
    if (!nightModelButton_)
        return;
    // While the download runs the ring shows its progress and the button is off, so no second
    // switch can be started from here. Every other status, finished or failed alike, turns the
    // button back on and empties the ring for the next download.
    if (notification.userInfoValue("resDownloadStatus").int64Value() == kResDownloading) {
        progressIndicator_->setHidden(false);
        progressIndicator_->setProgress(notification.userInfoValue("progress").doubleValue());
        nightModelButton_->setEnabled(false);
    } else {
        nightModelButton_->setEnabled(true);
        progressIndicator_->setHidden(true);
        progressIndicator_->setProgress(0);
    }
}

void ZQCSideMenuViewController::resoureManagerDelegate() {
    // Before the view is loaded there is nothing to recolour; viewDidLoad builds everything from
    // the skin current at that time.
    if (!isViewLoaded())
        return;
    // Reloading binds the cells again, which renews their colours. The buttons and the dot are not
    // part of the table and are updated one by one.
    tableView()->reloadData();
    refreshButtonTitleColors();
    layoutNightButtonContent();
    ZQCBadgeDot::recolor(*settingBadge_);
    headerView_->setNeedsLayout();
}

void ZQCSideMenuViewController::loginAccountDidChanged() {
    auto model = ZQCPersonalInfoModel::create();
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    // Reads the cache only and sends no request. On a miss the profile stays null, and so does the
    // user, which leaves the header with its placeholder and gives the tab bar an empty picture
    // address.
    model->loadFromCache(uid);
    const auto& profile = model->profile();
    // The shared pointer is copied, so the user does not depend on the profile reference into the
    // local model.
    auto user = profile ? profile->user : nullptr;
    if (headerView_)
        headerView_->updateHeaderViewWithCacheUserItem(user);
    if (auto menu = std::dynamic_pointer_cast<ZQCSideMenuManager>(sideMenuViewController(*this)))
        menu->tabBarController()->setProfileImage(user ? user->uPhotoURL() : std::string());
}
