/*
 * Moves the user between the tabs of a forum page and from there to other pages. A tapped tab
 * becomes currentTab_ and is handed to its own handler, with unknown ids treated as web tabs.
 * Scrolling decides whether the floating copy of the tab menu shows, and the group menu is
 * attached according to that state. Choices in the side panel open a page, add a shortcut or load
 * another forum into this same page, after which the panel is toggled. Callbacks from the web tab
 * arrive at the page and are passed on to expandWebDelegate_.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCBaOrgExpandCell.h"
#include "app/forum/ZQCBaOrgExpandDataSource.h"
#include "app/forum/ZQCBaOrgExpandWebDelegate.h"
#include "app/forum/ZQCBaOrgTabButton.h"
#include "app/forum/ZQCBaOrgTabMenuView.h"
#include "app/forumheader/ZQCFRSForumSideItem.h"
#include "app/forumheader/ZQCFRSGoodAreaViewController.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsRecommendForumItem.h"
#include "app/messageconfig/ZQCCreateGroupMessageDataConfig.h"
#include "app/messageconfig/ZQCForumDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCMessageMessageDataConfig.h"
#include "app/messageconfig/ZQCNewNotifyMessageDataConfig.h"
#include "app/messageconfig/ZQCSettingBrowseSelectMessageDataConfig.h"
#include "app/messageconfig/ZQCUserHistoryMessageDataConfig.h"
#include "app/items/ZQCCreateGroupFlowStartItem.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/AddToScreenHelper.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/utils/NSStringUtils.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/DispatchQueue.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/view/PanGestureRecognizer.h"

namespace {

constexpr int32_t kFrsNavStatType = 2;

// Tab ids arrive as optional text and are turned into numbers so that the switch on the tab can
// compare them.
int64_t frsNavTabId(const ZQCBaOrgTabButton& button) {
    return NSStringUtils::getIntValue(base::Value(button.tabId.value_or("")));
}

// Strips blanks at both ends. For "  ab " the first kept index is 2 and the last is 3, so
// substr(2, 2) gives "ab". Text made up of blanks returns early, because npos cannot be used as a
// start.
std::string frsNavTrimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

// Leftovers of the previous tab (buttons, empty-list view, loading sheet) are cleared before the
// new tab's handler runs, so what that handler puts up is not wiped out again.
void ZQCBaOrgViewController::didSelectTabButton(ui::Button& button) {
    auto* tab = dynamic_cast<ZQCBaOrgTabButton*>(&button);
    if (!tab)
        return;
    const int64_t id = frsNavTabId(*tab);
    // The refresh and send buttons belong to the thread tab.
    for (const auto& threadsOnly : {refreshButton_, sendButton_}) {
        if (threadsOnly)
            threadsOnly->setHidden(id != kThreadsTab);
    }
    hiddenTabEmotionView();
    if (noGroupListDataView_)
        noGroupListDataView_->setHidden(true);
    // Either sign of loading is enough: a visible background or a spinner still turning.
    if ((tabIndicatorBGView_ && !tabIndicatorBGView_->isHidden()) || (tabIndicator_ && tabIndicator_->isAnimating()))
        clearTabLoadingView();
    // showSubMenu reads this to refuse the group menu on other tabs.
    currentTab_ = id;
    switch (id) {
    case kThreadsTab:
        handleFrsThreadClicked();
        break;
    case kHotTab:
        handleHotThreadClicked();
        break;
    case kMembersTab:
        handleBaMemberClicked();
        break;
    case kGroupsTab:
        handleGroupClicked();
        break;
    default:
        // Ids outside the four fixed tabs come from tabs that are configured at run time, so the
        // button itself is passed along to say what to open.
        handleExpandClicked(*tab);
        break;
    }
    ZQCNewStatisticLogService::sharedInstance()->logStat("c10074", kFrsNavStatType);
}

void ZQCBaOrgViewController::didSelectTabMenuButton(ui::Button& button) {
    // Both menus show the same choice, whichever of them was tapped.
    for (const auto& menu : {tabMenu_, topTabMenu_}) {
        if (menu)
            menu->syncStatus(button);
    }
}

// The group menu has to sit right under whichever tab menu is in view. Under the floating menu it
// is a child of the page and stays put; under the inline menu it is a child of the table and
// scrolls with it.
void ZQCBaOrgViewController::showSubMenu(bool isShow, long, ui::Button&) {
    if (currentTab_ != kGroupsTab || !forumGroupMenuListView_)
        return;
    if (!isShow) {
        forumGroupMenuListView_->hideMenuList();
        return;
    }
    auto frame = forumGroupMenuListView_->frame();
    forumGroupMenuListView_->removeFromSuperview();
    if (topTabMenu_ && !topTabMenu_->isHidden()) {
        frame.origin.y = topTabMenu_->frame().maxY();
        forumGroupMenuListView_->setFrame(frame);
        view()->addSubview(forumGroupMenuListView_);
    } else {
        // The inline menu's frame is relative to its superview, so that view's own offset is
        // added: a bottom edge of 40 inside a header at 160 gives 200.
        frame.origin.y = tabMenu_->frame().maxY() + (tabMenu_->superview() ? tabMenu_->superview()->frame().origin.y : 0);
        forumGroupMenuListView_->setFrame(frame);
        tableView()->addSubview(forumGroupMenuListView_);
    }
    forumGroupMenuListView_->showMenuList();
}

// Closes the drop-down of the visible tab menu as well as the group list, since either may be
// open.
void ZQCBaOrgViewController::menuListHide() {
    if (auto menu = visibleTabMenu())
        menu->hideMenuListFromOut();
    if (forumGroupMenuListView_)
        forumGroupMenuListView_->hideMenuList();
}

// Menu entries map to consecutive type values. Index 0 is kHotGroups when the flag is set and
// kRecommendGroups otherwise, and index 1 is the value after that. A negative index, or one that
// runs past kOfficialGroups, gives 0.
int64_t ZQCBaOrgViewController::groupTypeForMenuIndex(long index, bool wonderfulRecommendation) {
    const long first = wonderfulRecommendation ? kHotGroups : kRecommendGroups;
    if (index < 0 || first + index > kOfficialGroups)
        return 0;
    return first + index;
}

void ZQCBaOrgViewController::subMenuDidSelected(long index) {
    // An index out of range is not stopped here: its 0 goes to the model as the group type.
    const int64_t type = groupTypeForMenuIndex(index, frsModel_->wonderfulRecommendation());
    if (forumGroupModel_)
        forumGroupModel_->getFirstPageForumGroupListWithGroupType(static_cast<int32_t>(type));
}

void ZQCBaOrgViewController::didScroll(ui::ScrollView& scrollView) {
    recordOffset_ = scrollView.contentOffset().y;
    // Worked out on each scroll because the header's height can change. With a header of 300 and a
    // menu of 40 the limit is 260: at 260 the floating menu is hidden, at 261 it may show.
    tabMenuOffset_ = tableViewHeaderHeight_ - kTabMenuHeight;
    if (topTabMenu_) {
        // Before the first answer of a page never refreshed by hand, the
        // floating menu keeps its state: the rows are not there yet.
        if (recordOffset_ <= tabMenuOffset_)
            topTabMenu_->setHidden(true);
        else if (!(firstStartRefreshing_ && firstLoading_))
            topTabMenu_->setHidden(false);
    }
    // When the code itself moves the list, the menu above still follows, but the tip stays up and
    // the offset is not recorded as the user's position.
    if (isSettingContentOffset_)
        return;
    dissmissExperienceView();
    recordContentOffset();
}

void ZQCBaOrgViewController::initSideViewController() {
    sideVC_ = ZQCFRSSideViewController::create(1, kSideSlideLength);
    sideVC_->setDelegate(std::static_pointer_cast<ZQCFRSSideViewControllerDelegate>(self()));
    sideVC_->setFromNav(navigationController());
    sideVC_->view()->setFrame(view()->bounds());
    view()->addSubview(sideVC_->view());
    // The page keeps the recognizer, and the recognizer keeps this handler, so a strong capture
    // would form a cycle.
    auto weak = weakSelf();
    panGesture_ = ui::PanGestureRecognizer::create(weak, [weak](ui::PanGestureRecognizer& pan) {
        if (auto page = weak.lock())
            page->panDetected(pan);
    });
    // Makes gestureRecognizerShouldBegin decide which drags reach the panel.
    panGesture_->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self()));
    view()->addGestureRecognizer(panGesture_);
}

void ZQCBaOrgViewController::panDetected(ui::PanGestureRecognizer& pan) {
    // Visitors cannot drag the panel, even though the recognizer itself may begin.
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode() || !sideVC_)
        return;
    sideVC_->panDetected(pan);
}

bool ZQCBaOrgViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!canShowSideVC_ || !pan || !sideVC_ || !sideVC_->contentView())
        return false;
    const double windowWidth = static_cast<double>(ZQCScreenWidth());
    const double left = sideVC_->contentView()->frame().origin.x;
    const double towards = pan->translationInView(view().get()).x;
    // The panel is closed when its content starts at or beyond the window's right edge. In a
    // window 320 wide, a left edge of 320 accepts a leftward drag to open, and a left edge of 60
    // accepts a rightward drag to close. Drags the other way, or with no sideways movement, are
    // refused.
    return (towards < 0 && left >= windowWidth) || (towards > 0 && left < windowWidth);
}

// Closing the panel is a rightward drag, the same direction as the system's swipe back, so that
// swipe is off while the panel shows.
void ZQCBaOrgViewController::sideBarIsShow(bool shown) {
    screenEdgeGesturedEnable(!shown);
}

void ZQCBaOrgViewController::screenEdgeGesturedEnable(bool enabled) {
    // The interactive pop recognizer came with iOS 7, so it must not be touched when this check
    // fails.
    if (!Hardware::isIOS7())
        return;
    if (auto navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setEnabled(enabled);
}

std::string ZQCBaOrgViewController::managerCenterAddress(const std::string& server, const std::string& forumName,
                                                         const std::string& forumId) {
    std::string address = server;
    // Trailing slashes are dropped so that "host" and "host/" lead to the same address.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    address += kManagerCenterPath;
    // The query is added when both values hold more than blanks; one alone adds nothing. Trimming
    // serves this test, and the values themselves are encoded untrimmed.
    if (!frsNavTrimmed(forumName).empty() && !frsNavTrimmed(forumId).empty())
        address += "?fn=" + ZQCWebNavigation::queryComponent(forumName) +
                   "&fid=" + ZQCWebNavigation::queryComponent(forumId);
    return address;
}

// While the search page is on top, the page beneath gives up sliding back and scrolling to top;
// passing false restores both.
void ZQCBaOrgViewController::searchPageCovers(bool covers) {
    setSlideBackEnabled(!covers);
    if (tableView())
        tableView()->setScrollsToTop(!covers);
}

// A null item returns at once and leaves the panel as it is. Any other item, even of an unknown
// type, ends in toggleSideAfterDelay.
void ZQCBaOrgViewController::sideMenuClicked(const std::shared_ptr<ZQCFRSSideItem>& item) {
    if (!item)
        return;
    auto& log = *ZQCNewStatisticLogService::sharedInstance();
    auto navigation = navigationController();
    const auto forumName = frsModel_->baName();
    // Shared by the cases that open a page by message: the configuration travels inside the
    // request, and the command picks the receiver.
    const auto open = [this](int64_t command, const std::shared_ptr<ZQCBaseMessageDataConfig>& config) {
        sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(command, base::Value(config)));
    };
    switch (item->sideType) {
    case ZQCFRSSideItem::kGoodArea:
        ZQCFRSGoodAreaViewController::pushFRSGoodAreaViewController(navigation, forumName);
        break;
    case ZQCFRSSideItem::kHistory:
        open(ZQCUserHistoryMessageDataConfig::kOpenCommand,
             ZQCUserHistoryMessageDataConfig::buildWithNavigationController(navigation, 0, forumName, 0));
        // The list jumps to the top without animation once the request has been sent.
        if (tableView())
            tableView()->setContentOffset({0, 0}, false);
        break;
    case ZQCFRSSideItem::kForumInfo:
        log.logStat("side_2_sub", kFrsNavStatType);
        open(ZQCForumDetailMessageDataConfig::kOpenCommand,
             ZQCForumDetailMessageDataConfig::buildWithNavigationController(navigation, answerForumId(),
                                                                            answerForumName(), 0));
        break;
    case ZQCFRSSideItem::kMessage: {
        log.logStat("FRS_slider_message", kFrsNavStatType);
        // Sent on the shared bus itself, without the page's tag.
        auto config = ZQCMessageMessageDataConfig::buildWithNavigationController(navigation, 0);
        MXPMessageManager::sharedInstance()->sendRequestMessage(
            std::make_shared<MXPCustomRequestMessage>(ZQCMessageMessageDataConfig::kOpenCommand, base::Value(config)));
        break;
    }
    case ZQCFRSSideItem::kNotify:
        open(ZQCNewNotifyMessageDataConfig::kOpenCommand,
             ZQCNewNotifyMessageDataConfig::buildWithNavigationController(navigation, 0));
        break;
    case ZQCFRSSideItem::kAddToDesktop: {
        log.logStat("frs_addscreen_click", kFrsNavStatType);
        const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
        // Before the forum's answer has arrived there is no avatar, and an empty string is passed
        // instead.
        const auto avatar = answer && answer->barInfo ? answer->barInfo->avatar.value_or("") : std::string();
        AddToScreenHelper::openAddToScreenOnSafari(forumName.value_or(""), avatar);
        break;
    }
    case ZQCFRSSideItem::kAbstract:
        // Set before leaving, so that coming back from the browse settings can reload the page
        // with the new choice.
        isNeedRefreshWhenViewAppear_ = true;
        open(ZQCSettingBrowseSelectMessageDataConfig::kOpenCommand,
             ZQCSettingBrowseSelectMessageDataConfig::buildWithNavigationController(navigation, 2, true));
        break;
    case ZQCFRSSideItem::kBarManager:
        ZQCFrsHeaderLinks::openWebPage(
            navigation, managerCenterAddress(ZQCServerConfig::forumServer(), forumName.value_or(""), answerForumId()));
        break;
    case ZQCFRSSideItem::kOtherForum:
        // The item must be a forum item that carries its forum; otherwise nothing loads and the
        // panel just toggles.
        if (auto forum = std::dynamic_pointer_cast<ZQCFRSForumSideItem>(item); forum && forum->forumItem)
            switchToLikedForum(forum->forumItem->forumName.value_or(""), forum->forumItem->param);
        break;
    default:
        break;
    }
    toggleSideAfterDelay();
}

// Loads the other forum into this page and its model instead of pushing a new page. With no
// network or an empty name nothing is touched, so the current forum stays usable.
void ZQCBaOrgViewController::switchToLikedForum(const std::string& forumName, const std::optional<std::string>& param) {
    if (ZQCCannotAccessInternetTip::internetNotAccessible() || forumName.empty())
        return;
    // The order matters, since each view brought forward covers the one before: the side panel
    // ends on top, then the navigation background, then the refresh button.
    for (const auto& front : std::initializer_list<std::shared_ptr<ui::View>>{
             refreshButton_, navigationBgView_, sideVC_ ? sideVC_->view() : nullptr}) {
        if (front)
            view()->bringSubviewToFront(front);
    }
    addRefreshAnimation();
    for (const std::shared_ptr<ui::View>& shown :
         std::initializer_list<std::shared_ptr<ui::View>>{refreshImageView_, refreshButton_}) {
        if (shown) {
            // Both are reset because a view with zero alpha stays invisible even when it is not
            // hidden.
            shown->setHidden(false);
            shown->setAlpha(1);
        }
    }
    // The name a pull-down asks for changes only once the new forum's
    // answer has been handled.
    frsModel_->setBaName(forumName);
    // The source and parameter must be in the model before getNormalData sends the request, or it
    // would go out with the previous values.
    frsModel_->setStType_SideBar(std::string("sidebar"));
    frsModel_->setStParam(param);
    frsModel_->getNormalData();
    clearEmotionPromptView();
    dissmissExperienceView();
}

void ZQCBaOrgViewController::toggleSideAfterDelay() {
    // The block holds the page strongly, so the page lives at least until the delay is over. The
    // panel is checked inside the block because it may be gone by then.
    base::DispatchQueue::main()->after(kSideToggleDelay, [page = self()] {
        if (!page->sideVC_)
            return;
        page->view()->bringSubviewToFront(page->sideVC_->view());
        // This flips the panel's current state rather than closing it, so calling the method twice
        // brings the panel back to where it was.
        page->sideVC_->showHideSidebar();
        page->sideVC_->scrollerTableViewToTop();
    });
}

void ZQCBaOrgViewController::startCreatingGroup() {
    ZQCProgressHUD::dismiss();
    const auto list = forumGroupModel_ ? forumGroupModel_->groupListIDL() : nullptr;
    // If the group list has not been loaded, the permission is passed as null and the flow still
    // starts.
    auto item = ZQCCreateGroupFlowStartItem::createGroupFlowStartItemWithForumID(answerForumId(),
                                                                                 list ? list->groupPerm : nullptr);
    item->fromEntrance = "mygp";
    auto config = ZQCCreateGroupMessageDataConfig::buildWithNavigationController(navigationController(), item);
    sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCCreateGroupMessageDataConfig::kOpenCommand, base::Value(config)));
}

// Reaches the cells on screen at the time of the call. A web cell that appears later needs another
// call before the page receives its callbacks.
void ZQCBaOrgViewController::wireExpandCells() {
    auto list = tableView();
    if (!list)
        return;
    auto delegate = std::static_pointer_cast<ui::WebViewDelegate>(self());
    for (const auto& cell : list->visibleCells()) {
        if (auto web = std::dynamic_pointer_cast<ZQCBaOrgExpandCell>(cell))
            web->setWebDelegate(delegate);
    }
}

bool ZQCBaOrgViewController::webViewShouldStartLoadWithRequest(ui::WebView& view, const ui::WebRequest& request,
                                                               ui::WebViewNavigationType type) {
    // Only the tab's addresses load; links go where the tab's rules say.
    return expandWebDelegate_ && expandWebDelegate_->webViewShouldStartLoadWithRequest(view, request, type);
}

void ZQCBaOrgViewController::webViewDidFinishLoad(ui::WebView& view) {
    // A load can finish after the user has moved to another tab; it is ignored then, so that it
    // cannot clear the loading sheet of the new tab.
    if (!expandWebDelegate_ || dataSource() != expandDataSource_)
        return;
    // Read before the call is passed on, because the delegate may mark the load as succeeded, and
    // a first load would then look like a later one.
    const bool first = !expandWebDelegate_->isLoadedSucceed();
    expandWebDelegate_->webViewDidFinishLoad(view);
    // The loading sheet goes after the first load even when the page fits
    // the row and the row is not measured again.
    if (first)
        clearTabLoadingView();
}

void ZQCBaOrgViewController::webViewDidFailLoadWithError(ui::WebView& view, const base::Error& error) {
    // Unlike a finished load, a failure is passed on whichever tab is showing.
    if (expandWebDelegate_)
        expandWebDelegate_->webViewDidFailLoadWithError(view, error);
}
