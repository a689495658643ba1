#pragma once

#include "app/cells/ZQCTableViewCell.h"
#include "app/items/ZQCTableViewItem.h"
#include "app/messageconfig/ZQCAccountManageDelegate.h"
#include "app/shell/ZQCSideMenuHeaderView.h"
#include "app/themes/ZQCResManagerDelegate.h"
#include "app/uifoundation/ZQCTableViewController.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/ui/controls/ActionSheet.h"

#include <memory>

namespace base {
class Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZQCGetUserInfoModel;
class ZQCBaseMessageDataConfig;
class ZQCRoundProgressIndicator;
class ZQCUserProfileItem;

// A row of the side menu: its red dot and its new mark.
class ZQCSideMenuItem : public ZQCTableViewItem {
public:
    bool isBadge = false;
    bool isShowNew = false;
    BASE_OBJECT(ZQCSideMenuItem, ZQCTableViewItem)
};

// A side menu row: icon and title on the menu's background, the red dot and
// the new mark of its item, no separators, 45 points high.
class ZQCSideMenuCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCSideMenuCell)
public:
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    uint64_t tableViewCellSeparatorLocation() override { return 4; }
    void layoutSubviews() override;

    const std::shared_ptr<ui::View>& redBadge() const { return redBadge_; }
    const std::shared_ptr<ui::ImageView>& aNewIcon() const { return aNewIcon_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void extraSetup() override;

private:
    std::shared_ptr<ui::View> redBadge_;
    std::shared_ptr<ui::ImageView> aNewIcon_;
};

// The side menu's rows, their marks read from the unread counters.
class ZQCSideMenuDataSource : public ZQCTableViewDataSource {
public:
    ZQCSideMenuDataSource() { updateDataSource(); }
    void updateDataSource();
    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
    // The friends row's dot from the counters, or off.
    void updateFriendItemBadge();
    void hiddenFriendItemBadge();
    void setFriendCellRedPoint(bool show);
    static bool needShowNewFriendRedPoint();
    static bool firstTimeAccessVIPIntro();
};

// The left menu of the side-menu container: the user's header (portrait,
// name, member icon, sex, medals), the personal rows (friends, favourites,
// history, member centre, accounts), and the settings button and the
// night/day switch at the bottom. A row hides the menu and opens its screen
// by its bus command on the content navigation; the switch changes the
// skin. Badges and the skin follow the notifications. Main thread only.
class ZQCSideMenuViewController final : public ZQCTableViewController,
                                        public ZQCSideMenuHeaderViewDelegate,
                                        public ZQCResManagerDelegate,
                                        public ZQCAccountManageDelegate,
                                        public ui::ActionSheetDelegate {
public:
    static constexpr double kHeaderHeight = 135;
    static constexpr double kHeaderTop = 32;
    static constexpr double kHeaderRightInset = 60;
    static constexpr double kRowHeight = 45;
    static constexpr const char* kLoadFailedToast = "加载个人资料失败！";
    static constexpr const char* kAddAccountTitle = "是否添加你的Nuvex帐号";
    // Posted by the personal pages after the user changed the portrait.
    static constexpr const char* kSetHeaderPhotoNotification = "ZQCSetHeaderPhotoNotification";
    // The skin pack's download, as its manager announces it.
    static constexpr const char* kResDownloadProgressNotification = "kZQCResDownloadProgressNotification";
    static constexpr const char* kMedalPagePath = "mo/q/icon/panelIcon";

    static std::shared_ptr<ZQCSideMenuViewController> create();
    ~ZQCSideMenuViewController() override;

    // The container's reports, forwarded by the tab bar.
    void sideMenuWillShow() {}
    void sideMenuWillHide() {}
    void sideMenuDidShow();
    void sideMenuDidHide();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void createDataSource() override;
    ZQCTableOperations answeredOperations() const override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    std::shared_ptr<ui::View> headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;

    // The header's taps.
    void jumpToPersonalProfile() override;
    void clickMedal() override;
    // The skin changed.
    void resoureManagerDelegate() override;
    // The account management screen changed the logged-in account.
    void loginAccountDidChanged() override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

    // The night/day switch and the settings button.
    void nightModelButtonClicked();
    void goToSettings();

    const std::shared_ptr<ZQCSideMenuHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const;
    const std::shared_ptr<ui::Button>& settingButton() const { return settingButton_; }
    const std::shared_ptr<ui::Button>& nightModelButton() const { return nightModelButton_; }
    const std::shared_ptr<ui::View>& settingBadge() const { return settingBadge_; }
    const std::shared_ptr<ZQCRoundProgressIndicator>& progressIndicator() const { return progressIndicator_; }
    const std::shared_ptr<ZQCGetUserInfoModel>& getUserInfoModel() const { return getUserInfoModel_; }
    bool loadPersonalInfoFailed() const { return loadPersonalInfoFailed_; }

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void observe();
    void layoutHeader();
    void layoutTable();
    void layoutBottomButtons();
    void layoutNightButtonContent();
    void refreshButtonTitleColors();
    void updateSettingBadge();
    void loadPersonalInfo();
    void onUserInfoLoaded();
    void profileUpdated(const base::Notification& notification);
    void resDownloadProgress(const base::Notification& notification);
    void reloadRows();
    void hideMenu();
    void presentLogin();
    void showAddAccountSheet();
    // Sends `command` with `config` on the content navigation, not animated.
    void openOnContent(int64_t command, const std::shared_ptr<ZQCBaseMessageDataConfig>& config);
    std::shared_ptr<ui::NavigationController> contentNavigation() const;

    std::shared_ptr<ZQCSideMenuHeaderView> headerView_;
    std::shared_ptr<ui::Button> settingButton_;
    std::shared_ptr<ui::Button> nightModelButton_;
    std::shared_ptr<ui::ImageView> settingImageView_;
    std::shared_ptr<ui::ImageView> nightModelImageView_;
    std::shared_ptr<ui::View> settingBadge_;
    std::shared_ptr<ZQCRoundProgressIndicator> progressIndicator_;
    std::shared_ptr<ZQCGetUserInfoModel> getUserInfoModel_;
    std::shared_ptr<ui::ActionSheet> addAccountSheet_;
    bool bageClicked_ = false;
    bool loadPersonalInfoFailed_ = false;
    bool observing_ = false;
};
