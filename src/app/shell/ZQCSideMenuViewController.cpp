#include "app/shell/ZQCSideMenuViewController.h"

#include "app/shell/ZQCSideMenuManager.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableView.h"
#include "mxp/core/MXPLog.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr uint64_t kMenuItemStyle = 3;
constexpr int kMenuStatType = 2;
constexpr double kPortraitSide = 71;
constexpr double kNameTopGap = 10;
constexpr double kNameHeight = 20;
constexpr double kButtonWidth = 100;
constexpr double kButtonHeight = 45;
constexpr double kButtonBottomInset = 7;
constexpr double kSettingLeftInset = 24;
constexpr double kNightLeftInset = 117;
constexpr double kButtonIconSide = 20;
constexpr double kButtonIconInset = 5;
constexpr double kNormalTitleAlpha = 0.6;

// The screens the rows open.
constexpr int64_t kOpenStoredThreads = 3000009;
constexpr int64_t kOpenHistory = 3000005;
constexpr int64_t kOpenMemberCenter = 3000007;
constexpr int64_t kOpenAccountManage = 3000019;
constexpr int64_t kOpenSettings = 3000014;

struct MenuRow {
    int section;
    const char* identifier;
    const char* title;
    const char* icon;
};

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

double ZQCSideMenuCell::tableViewRowHeightForObject(ui::TableView* /*tableView*/, const base::Object* object) {
    return object && object->isKindOf<ZQCSideMenuItem>() ? ZQCSideMenuViewController::kRowHeight : 0;
}

void ZQCSideMenuCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
}

void ZQCSideMenuCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    if (const auto& title = cellTitle()) {
        title->setFont(ZQCResFont::fontForKey("C"));
        title->setTextColor(ZQCResColor::contColorForKey("G"));
    }
}

const ZQCTableViewCellClass& ZQCSideMenuDataSource::cellClassForObject(ui::TableView& tableView,
                                                                       const base::Object* object) {
    if (object && object->isKindOf<ZQCSideMenuItem>())
        return ZQCSideMenuCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}

void ZQCSideMenuDataSource::updateDataSource() {
    auto& sections = mutableSections();
    sections.clear();
    const auto counters = ZQCNewMessageManager::getInstance();
    for (const auto& row : kRows) {
        while (static_cast<int>(sections.size()) <= row.section)
            sections.push_back(ZQCTableViewSectionObject::create());
        auto item = menuItem(row);
        const std::string identifier = row.identifier;
        if (identifier == "FriendCell")
            item->isBadge = needShowNewFriendRedPoint();
        else if (identifier == "FavorCell")
            item->isBadge = menuUserLoggedIn() && counters->bookmarkNum() > 0;
        else if (identifier == "MemberCell")
            item->isShowNew = ZQCNewMessageManager::isShowVIPCenterBadge();
        if (item->isBadge)
            item->itemAccessoryImage = ZQCSkinImage::imageForKey("icon_news_list_prompt");
        else if (item->isShowNew)
            item->itemAccessoryImage = ZQCSkinImage::imageForKey("icon_new");
        sections[static_cast<size_t>(row.section)]->items().push_back(item);
    }
}

void ZQCSideMenuDataSource::setFriendCellRedPoint(bool show) {
    for (const auto& section : sections()) {
        for (const auto& object : section->items()) {
            auto item = std::dynamic_pointer_cast<ZQCSideMenuItem>(object);
            if (item && item->itemIdentifier == "FriendCell") {
                item->isBadge = show;
                item->itemAccessoryImage = show ? ZQCSkinImage::imageForKey("icon_news_list_prompt") : nullptr;
                return;
            }
        }
    }
}

bool ZQCSideMenuDataSource::needShowNewFriendRedPoint() {
    return ZQCNewMessageManager::getInstance()->myNewFriendNum() > 0;
}

std::shared_ptr<ZQCSideMenuViewController> ZQCSideMenuViewController::create() {
    return ZQCTableViewController::create<ZQCSideMenuViewController>(ui::TableViewStyle::Plain);
}

void ZQCSideMenuViewController::createDataSource() {
    setDataSource(std::make_shared<ZQCSideMenuDataSource>());
}

ZQCTableOperations ZQCSideMenuViewController::answeredOperations() const {
    return ZQCTableViewController::answeredOperations() | ZQCTableOperationDidSelectObject;
}

void ZQCSideMenuViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clear());
    layoutHeader();
    const auto bounds = view()->bounds();
    const double tableTop = kHeaderTop + kHeaderHeight + 1;
    tableView()->setFrame({0, tableTop, bounds.size.width, bounds.size.height - tableTop});
    tableView()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView()->setBackgroundColor(ui::Color::clear());
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setScrollsToTop(false);
    layoutBottomButtons();
}

void ZQCSideMenuViewController::layoutHeader() {
    const double width = view()->bounds().size.width - kHeaderRightInset;
    headerView_ = ui::View::create({0, kHeaderTop, width, kHeaderHeight});
    view()->addSubview(headerView_);
    const double left = width * 0.35;
    portraitImageView_ = ui::ImageView::create(ui::Rect(left, 0, kPortraitSide, kPortraitSide));
    portraitImageView_->setImage(ZQCSkinImage::imageForKey("avatar_poto_defaul140"));
    portraitImageView_->layer().setCornerRadius(kPortraitSide / 2);
    portraitImageView_->layer().setMasksToBounds(true);
    portraitImageView_->layer().setBorderWidth(1);
    portraitImageView_->layer().setBorderColor(ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content, 0.6));
    headerView_->addSubview(portraitImageView_);

    nameLabel_ =
        ui::Label::create({left + kPortraitSide / 2 - width / 4, kPortraitSide + kNameTopGap, width / 2, kNameHeight});
    nameLabel_->setFont(ZQCResFont::fontForKey("B"));
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    headerView_->addSubview(nameLabel_);
    refreshHeader();
}

void ZQCSideMenuViewController::refreshHeader() {
    auto account = ZQCAccountSettings::sharedSettings();
    nameLabel_->setText(account->getUserName().value_or(""));
    nameLabel_->setTextColor(ui::Color::opaqueWhite());
}

void ZQCSideMenuViewController::layoutBottomButtons() {
    const auto bounds = view()->bounds();
    const double top = bounds.size.height - kButtonBottomInset - kButtonHeight;
    auto makeButton = [&](double left, const char* title, const char* icon) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {left, top, kButtonWidth, kButtonHeight});
        button->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
        button->setTitle(title);
        button->titleLabel()->setFont(ZQCResFont::fontForKey("C"));
        button->setTitleColor(ZQCResColor::colorForKey("D", ZQCResColor::ColorType::Content, kNormalTitleAlpha));
        auto iconView = ui::ImageView::create(
            ui::Rect(kButtonIconInset, (kButtonHeight - kButtonIconSide) / 2, kButtonIconSide, kButtonIconSide));
        iconView->setImage(ZQCSkinImage::imageForKey(icon));
        button->addSubview(iconView);
        view()->addSubview(button);
        return button;
    };
    settingButton_ = makeButton(kSettingLeftInset, "设置", "icon_home_setting");
    settingButton_->addTarget(
        base::weakFrom(*this),
        [this](auto&&...) {
            logMenuStat("sidebar_bottom_settings");
            ZQCNewMessageManager::updateSettingBadge();
            openByCommand(kOpenSettings);
        },
        ui::ControlEvent::TouchUpInside);
    // Only the day skin exists so far, so the switch offers the night.
    nightModelButton_ = makeButton(kNightLeftInset, "夜间", "icon_home_night_n");
    nightModelButton_->addTarget(
        base::weakFrom(*this), [](auto&&...) { logMenuStat("sidebar_bottom_nightmode"); },
        ui::ControlEvent::TouchUpInside);
}

void ZQCSideMenuViewController::sideMenuDidShow() {
    if (isViewLoaded())
        refreshHeader();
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
            source->setFriendCellRedPoint(false);
        tableView()->reloadData();
        if (auto menu = std::dynamic_pointer_cast<ZQCSideMenuManager>(sideMenuViewController(*this)))
            menu->hideMenuViewController();
        MXP_INFO("the contacts screen is not built yet; nothing opens");
    } else if (identifier == "FavorCell") {
        logMenuStat("sidebar_my_favorate");
        openByCommand(kOpenStoredThreads);
    } else if (identifier == "HistoryCell") {
        logMenuStat("sidebar_my_history");
        openByCommand(kOpenHistory);
    } else if (identifier == "MemberCell") {
        logMenuStat("sidebar_member_center");
        logMenuStat("consume_32");
        ZQCNewMessageManager::updateVIPCenterBadge();
        openByCommand(kOpenMemberCenter);
    } else if (identifier == "AccountCell") {
        logMenuStat("sidebar_account_manage");
        openByCommand(kOpenAccountManage);
    }
}

void ZQCSideMenuViewController::openByCommand(int64_t command) {
    if (auto menu = std::dynamic_pointer_cast<ZQCSideMenuManager>(sideMenuViewController(*this)))
        menu->hideMenuViewController();
    // The bus says in the log when no screen serves the command yet.
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(command, base::Value()));
}
