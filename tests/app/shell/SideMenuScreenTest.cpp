// The side menu screen through touches: its header, rows, settings button,
// night switch and badges.
#include "app/shell/ShellTestSupport.h"

#include "app/login/ZQCPAQILoginViewController.h"

#include "app/cells/ZQCMedalBannerView.h"
#include "app/cells/ZQCZShowIcon.h"
#include "app/imstore/ZQCIMService.h"
#include "app/support/IMStoreTestDB.h"
#include "app/items/ZQCIconInfo.h"
#include "app/items/ZQCMemberInfo.h"
#include "app/items/ZQCUserProfileItem.h"
#include "app/messageconfig/ZQCAccountManageMessageDataConfig.h"
#include "app/messageconfig/ZQCScreenCommands.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/messageconfig/ZQCUserHistoryMessageDataConfig.h"
#include "app/models/ZQCPersonalInfoModel.h"
#include "app/settings/ZQCSyncNotifications.h"
#include "app/support/TestLogin.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCRoundProgressIndicator.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/storage/MXPConfig.h"
#include "mxp/message/MXPMessageManager.h"

#include "platform/base/NotificationCenter.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// Each case starts with the side menu already open over the content, and drives it by touches at
// screen points. The commands that would open other screens are caught in opened_, so a case
// checks which screen was asked for, and with what settings, without that screen being built.
class SideMenuScreenTest : public zqtest::ShellTest {
protected:
    // The menu of a user who has not logged in: started as a visitor, so
    // that no login page covers the tree, then out of visitor mode.
    SideMenuScreenTest() : ShellTest(Start::kVisitor) {
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        // The shared managers are reset only after the base constructor has built the tree, so the
        // menu has to be added as a delegate again below. Without that a skin change would not
        // reach it.
        ZQCResManager::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        // Restore the screen's registrations (fresh above) as the menu's own.
        ZQCResManager::sharedInstance()->addDelegate(
            std::shared_ptr<ZQCResManagerDelegate>(menu(), static_cast<ZQCResManagerDelegate*>(menu().get())));
        window_->makeKeyAndVisible();
        // These commands belong to the rows and the settings button that the cases tap. A new
        // command needs an entry here, or its tap will leave nothing in opened_.
        for (int64_t command : {ZQCPersonalMessageDataConfig::kOpenCommand, int64_t{3000009},
                                ZQCUserHistoryMessageDataConfig::kOpenCommand, int64_t{3000007}, int64_t{3000014},
                                ZQCAccountManageMessageDataConfig::kOpenCommand}) {
            MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
                command, [this, command](const std::shared_ptr<MXPRequestMessage>& request) {
                    // The command is kept beside its config because several screens use a bare
                    // number and have no config class of their own to tell them apart.
                    opened_.push_back({command, request->dataConfig.objectAs<ZQCBaseMessageDataConfig>()});
                    return std::shared_ptr<MXPResponsedMessage>();
                }));
        }
        // The menu is shown and its transition run to the end here, so a case can tap at once. A
        // case whose tap closes the menu must present it again before the next tap on it.
        sideMenu_->presentLeftMenuViewController();
        time_.advance(1);
    }
    ~SideMenuScreenTest() override {
        // The handlers from the constructor capture this fixture, so the stock registrations are
        // put back while it still exists. This body runs before the base destructor, which takes
        // the tree down afterwards.
        ZQCScreenCommands::registerUnbuiltScreens(*MXPMessageManager::sharedInstance());
        ZQCResManager::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        ZQCProgressHUD::resetForTesting();
    }

    std::shared_ptr<ZQCSideMenuViewController> menu() const { return sideMenu_->sideMenuScreen(); }
    const std::shared_ptr<ZQCSideMenuHeaderView>& header() const { return menu()->headerView(); }
    void tapView(const std::shared_ptr<ui::View>& view) {
        // The view's centre is converted to window coordinates and touched there, so the touch
        // finds its target as a finger would. A view that is covered or not yet laid out will not
        // get it.
        touches_.tap(view->convertPointToView(view->bounds().center(), nullptr));
        // Virtual time moves on so that what the tap started, such as the menu closing, is over
        // when the helper returns.
        time_.advance(1);
    }
    // The visible row cell titled `title`.
    std::shared_ptr<ZQCSideMenuCell> row(const std::string& title) {
        // Only cells on screen are searched, and the title must match exactly. Cells of another
        // class, or without a title, are passed over.
        for (const auto& cell : menu()->tableView()->visibleCells()) {
            auto menuCell = std::dynamic_pointer_cast<ZQCSideMenuCell>(cell);
            if (menuCell && menuCell->cellTitle() && menuCell->cellTitle()->text() == title)
                return menuCell;
        }
        // Null means that no visible row has the title; a row scrolled out of sight gives the same
        // answer as one that does not exist.
        return nullptr;
    }
    void tapRow(const std::string& title) {
        auto cell = row(title);
        // A failed ASSERT leaves only this helper, not the calling case. The case goes on, and its
        // own check of opened_ then stops it.
        ASSERT_TRUE(cell) << title;
        tapView(cell);
    }
    // Builds a profile as the server's answer would fill it, with flags as strings: member true
    // becomes isMem "1" and also brings the member picture, while false leaves payMemberInfo
    // unset.
    static std::shared_ptr<ZQCUserProfileItem> profile(const char* uid, const char* name, const char* sex, bool member,
                                                       int medals) {
        auto user = std::make_shared<ZQCUserItem>();
        user->uID = uid;
        user->uNameShow = name;
        user->uSex = sex;
        user->isMem = member ? "1" : "0";
        if (member) {
            user->payMemberInfo = std::make_shared<ZQCMemberInfo>();
            user->payMemberInfo->picURL = "https://img.example.com/member.png";
        }
        // The array exists even for zero medals, so the header meets an empty list and not a null
        // one. With medals = 3 it holds medal0.png to medal2.png.
        user->userIconInfoArray = base::Array::create();
        for (int i = 0; i < medals; ++i) {
            auto medal = std::make_shared<ZQCIconInfo>();
            medal->icon = "https://img.example.com/medal" + std::to_string(i) + ".png";
            user->userIconInfoArray->add(base::Value(medal));
        }
        auto item = std::make_shared<ZQCUserProfileItem>();
        item->user = user;
        return item;
    }
    static void announce(const std::shared_ptr<ZQCUserProfileItem>& item) {
        // The profile travels as the notification's object, so the menu is reached without any
        // request to a server.
        base::NotificationCenter::defaultCenter().post(ZQCPersonalInfoModel::kProfileUpdatedNotification, item);
    }

    // The open requests in the order they came. Cases that expect exactly one entry either make a
    // single tap or clear the list first.
    std::vector<std::pair<int64_t, std::shared_ptr<ZQCBaseMessageDataConfig>>> opened_;
};

// Three profiles are announced in turn: a member's with everything set, a stranger's that must be
// ignored, and then the same user's with no name, sex picture, membership or medals. The last must
// undo what the first one showed.
TEST_F(SideMenuScreenTest, TheHeaderShowsTheUsersProfileAndOnlyTheirs) {
    // The stored login comes before the announcement, because the header takes a profile only when
    // its uid is that of the logged-in user.
    zqtest::TestLogin login("8001");
    announce(profile("8001", "旅行的猫", "2", true, 3));
    EXPECT_EQ(header()->nameLabel()->text(), "旅行的猫");
    EXPECT_EQ(header()->nameLabel()->textColor(), ZQCResColor::contColorForKey("H"));
    EXPECT_FALSE(header()->zshowIcon()->isHidden());
    EXPECT_TRUE(header()->sexImageView()->image());
    EXPECT_FALSE(header()->medalBanner()->isHidden());
    EXPECT_FALSE(menu()->loadPersonalInfoFailed());
    // The name sits under the portrait, the icons beside it, the medals below.
    window_->layoutIfNeeded();
    // The frames are read only after the layout pass above, since the name's width, and with it
    // the places of the icons, depends on the text just set.
    const auto portrait = header()->portraitButton()->frame();
    const auto name = header()->nameLabel()->frame();
    EXPECT_NEAR(name.midX(), portrait.midX(), 0.5);
    EXPECT_EQ(name.minY(), portrait.maxY() + ZQCSideMenuHeaderView::kNameGap);
    EXPECT_EQ(header()->sexImageView()->frame().minX(), name.maxX() + ZQCSideMenuHeaderView::kIconGap);
    EXPECT_EQ(header()->zshowIcon()->frame().maxX(), name.minX() - ZQCSideMenuHeaderView::kIconGap);
    EXPECT_EQ(header()->medalBanner()->frame().minY(), name.maxY() + ZQCSideMenuHeaderView::kMedalGap);
    // A radius of half the side makes the square portrait a circle.
    EXPECT_EQ(header()->portraitButton()->layer().cornerRadius(), ZQCSideMenuHeaderView::kPortraitSide / 2);
    // Another user's profile changes nothing; a non-member hides the icon.
    announce(profile("9999", "别人", "1", false, 0));
    EXPECT_EQ(header()->nameLabel()->text(), "旅行的猫");
    announce(profile("8001", "", "0", false, 0));
    EXPECT_TRUE(header()->zshowIcon()->isHidden());
    EXPECT_FALSE(header()->sexImageView()->image());
    // No display name: the account's.
    EXPECT_EQ(header()->nameLabel()->text(), ZQCAccountSettings::sharedSettings()->getUserName().value_or(""));
    // The colour key moves from H to G with this profile, so the header sets the colour anew on
    // each accepted profile and does not keep the member's.
    EXPECT_EQ(header()->nameLabel()->textColor(), ZQCResColor::contColorForKey("G"));
}

TEST_F(SideMenuScreenTest, AFailedProfileLoadSaysSoAndIsTriedAgain) {
    zqtest::TestLogin login("8001");
    // A membership bought: the profile is asked for again; there is no
    // server here, so the load fails.
    base::NotificationCenter::defaultCenter().post(ZQCTabBarController::kOpenVipSuccessNotification);
    // The failure comes back asynchronously, so the loop is run until nothing is left to do; a
    // fixed step could end too early.
    time_.runUntilIdle();
    EXPECT_TRUE(menu()->loadPersonalInfoFailed());
    // The failure shows in two places: the flag on the menu and the toast for the user.
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCSideMenuViewController::kLoadFailedToast);
}

TEST_F(SideMenuScreenTest, ThePortraitOpensThePersonalPageOrTheLoginPage) {
    // Logged out, browsing as a visitor: the passport's login page comes
    // over the menu, which stays.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    tapView(header()->portraitButton());
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(sideMenu_->isLeftMenuShowing());
    // The login page is presented in a navigation stack of its own by the side menu manager, and
    // not pushed on the content's navigation, which is why the menu is still showing underneath.
    auto loginStack = std::dynamic_pointer_cast<ui::NavigationController>(sideMenu_->presentedViewController());
    ASSERT_TRUE(loginStack);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCPAQILoginViewController>(loginStack->topViewController()));
    // The login page has to be gone before the second half, or the next tap would land on it and
    // not on the portrait.
    loginStack->dismissViewController(false);
    time_.advance(1);
    zqtest::TestLogin login("8001");
    // Both conditions change, a stored login and no visitor mode, before the same button is tapped
    // again.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
    tapView(header()->portraitButton());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].first, ZQCPersonalMessageDataConfig::kOpenCommand);
    auto config = std::dynamic_pointer_cast<ZQCPersonalMessageDataConfig>(opened_[0].second);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->userID, "8001");
    // The config holds its navigation controller weakly, so it is locked for the comparison. It
    // must be the content's navigation, as the page opens there and not on the menu.
    EXPECT_EQ(config->navigationController.lock(), shellNavigation_);
    EXPECT_FALSE(config->pushAnimated);
    EXPECT_FALSE(sideMenu_->isLeftMenuShowing());
}

TEST_F(SideMenuScreenTest, RowsOpenTheirScreensOnTheContentWithoutAnimation) {
    zqtest::TestLogin login("8001");
    struct Case {
        const char* title;
        int64_t command;
    };
    const Case cases[] = {
        {"我的收藏", 3000009},
        {"浏览历史", ZQCUserHistoryMessageDataConfig::kOpenCommand},
        {"会员中心", 3000007},
        {"帐号管理", ZQCAccountManageMessageDataConfig::kOpenCommand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Cleared on each pass, so that the size of 1 below counts this row's request alone.
        opened_.clear();
        // The row tapped in the pass before closed the menu, so it is opened again. On the first
        // pass it is already open.
        sideMenu_->presentLeftMenuViewController();
        time_.advance(1);
        tapRow(c.title);
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_[0].first, c.command);
        EXPECT_EQ(opened_[0].second->navigationController.lock(), shellNavigation_);
        EXPECT_FALSE(opened_[0].second->pushAnimated);
        EXPECT_FALSE(sideMenu_->isLeftMenuShowing());
        // Only the history row sends this config, so for the other three the cast gives null and
        // the extra checks are skipped.
        if (auto history = std::dynamic_pointer_cast<ZQCUserHistoryMessageDataConfig>(opened_[0].second)) {
            EXPECT_EQ(history->sourceType, 1);
            EXPECT_EQ(history->dateFilter, 0);
        }
    }
    // The member centre's new mark stays off once seen.
    EXPECT_FALSE(ZQCNewMessageManager::isShowVIPCenterBadge());
}

TEST_F(SideMenuScreenTest, AccountsWithoutAStoredLoginAskToAddOne) {
    // The fixture is out of visitor mode and this case makes no TestLogin, so the row finds no
    // account to manage and asks with a sheet.
    tapRow("帐号管理");
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), ZQCSideMenuViewController::kAddAccountTitle);
    EXPECT_TRUE(opened_.empty());
    // Either answer leaves the menu open; nothing opens on the content.
    sheets[0]->dismissWithClickedButtonIndex(sheets[0]->cancelButtonIndex(), false);
    time_.advance(1);
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
    EXPECT_TRUE(sideMenu_->isLeftMenuShowing());
    EXPECT_TRUE(opened_.empty());
}

TEST_F(SideMenuScreenTest, TheNightSwitchSwitchesTheSkinBothWays) {
    // The day colour is taken before the first tap as the yardstick: it must differ at night and
    // be the same again after the second tap.
    const auto dayTitle = menu()->settingButton()->titleColorForState(ui::ControlState::Normal);
    tapView(menu()->nightModelButton());
    EXPECT_EQ(ZQCResManager::sharedInstance()->bundleName(), ZQCResManager::kNightBundleName);
    // The button names the skin that the next tap brings, not the present one: "日间" is day, shown
    // while the night skin is on.
    EXPECT_EQ(menu()->nightModelButton()->titleForState(ui::ControlState::Normal), "日间");
    // The choice is kept for the next launch.
    EXPECT_EQ(MXPConfig(ZQCResManager::kConfigNameSpace).stringForKey(ZQCResManager::kCacheKey),
              ZQCResManager::kNightBundleName);
    EXPECT_NE(menu()->settingButton()->titleColorForState(ui::ControlState::Normal), dayTitle);
    // Each matching record adds 1 and each other record adds 0. The base constructor emptied the
    // records, so one tap must give exactly 1; the count is taken before the second tap.
    size_t taps = 0;
    for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
        taps += record.text == "sidebar_bottom_nightmode";
    EXPECT_EQ(taps, 1u);
    tapView(menu()->nightModelButton());
    EXPECT_EQ(ZQCResManager::sharedInstance()->bundleName(), ZQCResManager::kDefaultBundleName);
    EXPECT_EQ(menu()->nightModelButton()->titleForState(ui::ControlState::Normal), "夜间");
    EXPECT_EQ(menu()->settingButton()->titleColorForState(ui::ControlState::Normal), dayTitle);
}

TEST_F(SideMenuScreenTest, APackDownloadShowsItsProgressOnTheSwitch) {
    // Status and progress go in the notification's dictionary, with no object, under the keys that
    // the menu reads.
    auto post = [](int64_t status, double progress) {
        base::NotificationCenter::defaultCenter().post(
            ZQCSideMenuViewController::kResDownloadProgressNotification, nullptr,
            base::Dictionary::create({{"resDownloadStatus", status}, {"progress", progress}}));
    };
    // With status 2 the ring shows the given share, here 0.4, and the switch is locked.
    post(2, 0.4);
    EXPECT_FALSE(menu()->progressIndicator()->isHidden());
    EXPECT_DOUBLE_EQ(menu()->progressIndicator()->progress(), 0.4);
    EXPECT_FALSE(menu()->nightModelButton()->isEnabled());
    // A real touch on the locked switch must do nothing, so the skin is still the default one.
    tapView(menu()->nightModelButton());
    EXPECT_EQ(ZQCResManager::sharedInstance()->bundleName(), ZQCResManager::kDefaultBundleName);
    // Status 3 ends the display. The progress posted is 1 but the ring must read 0, so that the
    // next download does not start from a full ring.
    post(3, 1);
    EXPECT_TRUE(menu()->progressIndicator()->isHidden());
    EXPECT_EQ(menu()->progressIndicator()->progress(), 0);
    EXPECT_TRUE(menu()->nightModelButton()->isEnabled());
}

TEST_F(SideMenuScreenTest, BadgesFollowTheCountersAndGoWhenSeen) {
    zqtest::TestLogin login("8001");
    // The settings dot: a new version announced and not yet seen.
    EXPECT_TRUE(menu()->settingBadge()->isHidden());
    // The value is stored before the notification is posted, because the notification carries
    // nothing and the menu has to look the state up.
    MXPConfig("UpdateInfo").setObject("0", "setup_update").ensureOk();
    base::NotificationCenter::defaultCenter().post(kZQCSettingUpdateNoticeNotification);
    EXPECT_FALSE(menu()->settingBadge()->isHidden());
    tapView(menu()->settingButton());
    EXPECT_TRUE(menu()->settingBadge()->isHidden());
    EXPECT_FALSE(ZQCNewMessageManager::isShowSettingBadge());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].first, 3000014);
    // The friends dot: a new friend request, cleared by the tap on the row.
    sideMenu_->presentLeftMenuViewController();
    time_.advance(1);
    zqtest::IMStoreTestDB store;
    // The recount below reads the store, so the unread request must be in it first.
    store.insert("zq_newfriend_list", base::Dictionary::create({{"uid", "3003"}, {"unread", 1}}));
    ZQCNewMessageManager::getInstance()->updateTotalMessageCount();
    time_.advance(1);
    ASSERT_TRUE(row("我的好友"));
    EXPECT_FALSE(row("我的好友")->redBadge()->isHidden());
    tapRow("我的好友");
    // The tap may have taken the row off the screen, so a missing row is accepted as well as one
    // whose dot is hidden.
    EXPECT_TRUE(row("我的好友") == nullptr || row("我的好友")->redBadge()->isHidden());
    // The personal page's dot: new gifts.
    auto counters = ZQCNewMessageManager::getInstance();
    counters->setAtMeReminder(true);
    // Mentions are "0" and gifts "2", so the dot can only come from the gifts.
    counters->setMessageCounts(base::Value(base::Dictionary::create({{"atme", "0"}, {"gift", "2"}})));
    time_.advance(1);
    EXPECT_FALSE(header()->headBadge()->isHidden());
}

TEST_F(SideMenuScreenTest, TheMedalsOpenTheMedalPageOnce) {
    zqtest::TestLogin login("8001");
    announce(profile("8001", "旅行的猫", "1", false, 2));
    // The banner gets its place from this layout. Without it the tap's point would be worked out
    // from an old frame.
    window_->layoutIfNeeded();
    tapView(header()->medalBanner());
    auto top = std::dynamic_pointer_cast<ZQCWebViewController>(shellNavigation_->topViewController());
    ASSERT_TRUE(top);
    // Through the web page's address check, which carries the page escaped.
    EXPECT_NE(top->url().find("mo%2Fq%2Ficon%2FpanelIcon%3Fuser_id%3D8001"), std::string::npos) << top->url();
    std::vector<std::pair<std::string, std::string>> params = {{"obj_type", "4"}};
    // Checked with ASSERT because back() on an empty list is undefined. Events, which have a key
    // and parameters, are kept apart from the plain text records.
    ASSERT_FALSE(ZQCNewStatisticLogService::sharedInstance()->events().empty());
    EXPECT_EQ(ZQCNewStatisticLogService::sharedInstance()->events().back().key, "c10134");
    EXPECT_EQ(ZQCNewStatisticLogService::sharedInstance()->events().back().extraParams, params);
    EXPECT_FALSE(sideMenu_->isLeftMenuShowing());
}

} // namespace
