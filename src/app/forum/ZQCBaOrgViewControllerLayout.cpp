/*
 * Lays out the views of a forum page and switches between them as tabs, prompts and loading states
 * change. layoutUI builds the standing views; getTableHeaderView separately stacks banner, forum
 * header and tab menu in a new container and records the total height in tableViewHeaderHeight_.
 * The empty-list prompt and the tab loading sheet are placed by that height, so layoutHeaderView
 * sets the header before it moves them. Taps on the back, refresh, side panel and send buttons are
 * handled here too.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCCellLocation.h"
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/forum/ZQCBaOrgTabMenuView.h"
#include "app/forum/ZQCFrsPageBar.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsRecommendForumItem.h"
#include "app/messageconfig/ZQCSendThreadMessageDataConfig.h"
#include "app/services/ZQCAntiStat.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/message/MXPRequestMessage.h"
#include "app/forumheader/ZQCBarOrgMemberModel.h"
#include "app/groups/ZQCForumGroupListDataSource.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCLoadingView.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kFrsBarHeight = ZQCFrsPageBar::kHeight;
constexpr double kFrsStatusBarShift = ZQCFrsPageBar::kStatusShift;
constexpr double kFrsLoadingWidth = 50;
constexpr double kFrsLoadingHeight = 80;
constexpr double kFrsRefreshSide = 58;
constexpr int32_t kFrsLayoutStatType = 2;

} // namespace

// Lower edge of the bar in the page's view. The table, the floating tab menu and the failure
// prompt start at this line.
double ZQCBaOrgViewController::navigationBarBottom() const {
    return kFrsBarHeight + (Hardware::isIOS7() ? kFrsStatusBarShift : 0);
}

// The layout methods overwrite these pointers, so the old views have to leave their superviews
// while they can still be reached. noGroupListDataView_ and the tab loading sheet are not listed
// because they are created once and reused. On the first pass the pointers are null and skipped.
void ZQCBaOrgViewController::removeLaidViews() {
    for (const std::shared_ptr<ui::View>& laid : std::initializer_list<std::shared_ptr<ui::View>>{
             navigationBgView_, refreshButton_, loadingIndicator_, listEmotionView_, tabMenu_, topTabMenu_,
             forumGroupMenuListView_}) {
        if (laid)
            laid->removeFromSuperview();
    }
}

// Later subviews lie over earlier ones, so the loading indicator comes after the bar, the refresh
// button and the floating menu. No table header is set here: tabMenu_ has no parent until
// getTableHeaderView gives it one.
void ZQCBaOrgViewController::layoutUI() {
    // Laid again when visitor mode ends: the views of the earlier pass go,
    // so no stale bar or button stays under the new ones.
    removeLaidViews();
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    layoutNavigationBar();
    layoutBackgroundView();
    layoutRefreshButton();
    addRefreshAnimation();
    layoutTabMenuView();
    layoutTopTabMenuView();
    layoutMenuList();
    layoutLoadingView();
    createEmotionPromptView();
    layoutListEmotionView();
    createNoGroupListDataView();
    // The side panel stays above whatever a later pass lays.
    if (sideVC_)
        view()->bringSubviewToFront(sideVC_->view());
}

void ZQCBaOrgViewController::layoutNavigationBar() {
    auto weak = weakSelf();
    // Turns a member function into a tap handler that holds the page weakly, so buttons owned by
    // the page do not keep it alive in turn.
    const auto action = [weak](void (ZQCBaOrgViewController::*method)()) {
        return [weak, method](ui::Control&, const ui::Event&) {
            if (auto page = weak.lock())
                ((*page).*method)();
        };
    };
    const bool visitor = ZQCAccountSettings::sharedSettings()->isVisitorMode();
    auto bar = ZQCFrsPageBar::make(view()->bounds().size.width, forumName_, visitor, {});
    backButton_ = bar.back;
    backButton_->addTarget(weak, action(&ZQCBaOrgViewController::onBack), ui::ControlEvent::TouchUpInside);
    sendButton_ = bar.send;
    sendButton_->addTarget(weak, action(&ZQCBaOrgViewController::onSendThread), ui::ControlEvent::TouchUpInside);
    navigationTitleView_ = bar.title;
    navigationView_ = bar.buttons;
    sideButton_ = bar.side;
    // The bar can come without a side button, in which case onMenu has no tap to answer.
    if (sideButton_)
        sideButton_->addTarget(weak, action(&ZQCBaOrgViewController::onMenu), ui::ControlEvent::TouchUpInside);
    noticeImageView_ = bar.unreadBadge;
    navigationBgView_ = bar.background;
    view()->addSubview(navigationBgView_);
}

void ZQCBaOrgViewController::layoutBackgroundView() {
    auto list = tableView();
    if (!list)
        return;
    const double top = navigationBarBottom();
    // The table takes the space below the bar: a view height of 568 and a bar bottom of 64 leave
    // 504.
    list->setFrame({0, top, view()->bounds().size.width, view()->bounds().size.height - top});
    // Pulling down is switched off; the reader refreshes with the button from layoutRefreshButton.
    list->setIsNeedPullDownToRefreshAction(false);
    ZQCCategory::layoutTableView7Style(*list);
    list->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    list->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    ZQCCellLocation::cleanLineWhenNotFullScreen(*list);
}

void ZQCBaOrgViewController::layoutRefreshButton() {
    const double screenHeight = ui::Screen::main().bounds().size.height;
    // On a 320 by 568 screen without the status bar shift the button sits at (255, 483), leaving 7
    // points to its right and 27 below. The height is taken from the screen, the width from the
    // page's view.
    refreshButton_ =
        ui::Button::create(ui::ButtonType::Custom, {view()->bounds().size.width - 65,
                                                    screenHeight - 85 + (Hardware::isIOS7() ? kFrsStatusBarShift : 0),
                                                    kFrsRefreshSide, kFrsRefreshSide});
    refreshButton_->setBackgroundImage(ZQCSkinImage::imageForKey("pic_fresh_n"));
    refreshButton_->setBackgroundImage(ZQCSkinImage::imageForKey("pic_fresh_s"), ui::ControlState::Selected);
    auto weak = weakSelf();
    refreshButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto page = weak.lock())
                page->onRefresh();
        },
        ui::ControlEvent::TouchUpInside);
    refreshImageView_ = ui::ImageView::create({0, 0, kFrsRefreshSide, kFrsRefreshSide});
    refreshImageView_->setImage(ZQCSkinImage::imageForKey("pic_icon_fresh"));
    refreshButton_->addSubview(refreshImageView_);
    view()->addSubview(refreshButton_);
}

// Raises the flag that stopLoadingAnimations and onBack lower.
void ZQCBaOrgViewController::addRefreshAnimation() {
    refreshSpinning_ = true;
}

void ZQCBaOrgViewController::layoutLoadingView() {
    const auto bounds = view()->bounds();
    // Centred, then lifted by 10: in a 320 by 568 view the origin is (135, 234).
    loadingIndicator_ = ZQCLoadingView::create({(bounds.size.width - kFrsLoadingWidth) / 2,
                                                (bounds.size.height - kFrsLoadingHeight) / 2 - 10, kFrsLoadingWidth,
                                                kFrsLoadingHeight});
    view()->addSubview(loadingIndicator_);
}

// Belongs to the table, so it scrolls with the rows. The y of 0 is provisional, as
// layoutHeaderView moves it below the header. It stays hidden until a tab turns out to be empty.
void ZQCBaOrgViewController::layoutListEmotionView() {
    listEmotionView_ = ZQCEmotionPromptView::create();
    listEmotionView_->setFrame({0, 0, static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight())});
    listEmotionView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    listEmotionView_->setEmotionPromptStyle(2);
    listEmotionView_->setEmotionPromptImage(ZQCSkinImage::imageForKey("emotion05"));
    listEmotionView_->setHintTitleText(std::string("暂无内容"));
    listEmotionView_->setDelegate(std::static_pointer_cast<ZQCEmotionPromptViewDelegate>(self()));
    listEmotionView_->setHidden(true);
    if (tableView())
        tableView()->addSubview(listEmotionView_);
}

// Marks the end of a load: requestFrsSuccess calls it at once, requestFrsFail after a delay. From
// then on the send button works and onMenu may open the side panel.
void ZQCBaOrgViewController::stopLoadingAnimations() {
    refreshSpinning_ = false;
    if (sendButton_)
        sendButton_->setEnabled(true);
    canShowSideVC_ = true;
}

// More than a calculation: it fetches and binds the forum header and may create the banner. On a
// 320 wide screen a shown banner adds 45.
double ZQCBaOrgViewController::tableHeaderHeight() {
    double height = forumHeaderViewHeight(*getForumHeaderView()) + kTabMenuHeight;
    if (need2ShowBanner())
        height += bannerViewHeight();
    return height;
}

// Returns a new container for each call, with the existing parts moved into it. tabMenu_ is used
// without a null test, so layoutTabMenuView must have run before.
std::shared_ptr<ui::View> ZQCBaOrgViewController::getTableHeaderView() {
    // Measured first, since this may create the banner, which the loop below then finds.
    const double height = tableHeaderHeight();
    auto container = ui::View::create({0, 0, view()->bounds().size.width, height});
    container->setBackgroundColor(ui::Color::clear());
    auto header = getForumHeaderView();
    const double headerHeight = forumHeaderViewHeight(*header);
    // A part may still sit in the container of the previous pass, so it is detached before being
    // placed in the new one.
    for (const std::shared_ptr<ui::View>& part :
         std::initializer_list<std::shared_ptr<ui::View>>{pageHeader_.bannerView(), header, tabMenu_}) {
        if (part)
            part->removeFromSuperview();
    }
    tableViewHeaderHeight_ = height;
    double top = 0;
    // The parts are stacked by their lower edges. On a 320 wide screen the forum header starts at
    // 45 under a banner and at 0 without one, and the tab menu follows at the header's lower edge.
    if (need2ShowBanner()) {
        const auto& banner = pageHeader_.bannerView();
        banner->setAlpha(1);
        banner->setFrame({0, 0, view()->bounds().size.width, bannerViewHeight()});
        container->addSubview(banner);
        top = banner->frame().maxY();
    }
    auto frame = header->frame();
    frame.origin.y = top;
    frame.size.height = headerHeight;
    header->setFrame(frame);
    container->addSubview(header);
    auto menuFrame = tabMenu_->frame();
    menuFrame.origin.y = header->frame().maxY();
    tabMenu_->setFrame(menuFrame);
    container->addSubview(tabMenu_);
    return container;
}

void ZQCBaOrgViewController::layoutHeaderView() {
    if (!tableView())
        return;
    tableView()->setTableHeaderView(getTableHeaderView());
    if (listEmotionView_) {
        auto frame = listEmotionView_->frame();
        frame.origin.y = tableViewHeaderHeight_;
        listEmotionView_->setFrame(frame);
    }
    layoutTabLoadingView();
}

// The prompt from the base class is moved below the bar, so the bar's buttons are not covered. The
// side panel is raised last, otherwise the prompt could lie over it.
void ZQCBaOrgViewController::showEmotionPromptView() {
    ZQCTableViewController::showEmotionPromptView();
    if (auto prompt = emotionPromptView()) {
        auto frame = prompt->frame();
        frame.origin.y = navigationBarBottom();
        prompt->setFrame(frame);
    }
    if (sideVC_)
        view()->bringSubviewToFront(sideVC_->view());
}

// Unlike showEmotionPromptView, this puts the prompt inside the table under the header, so the
// tabs can still be used. Pulling up is switched off because an empty tab has no further page to
// fetch.
void ZQCBaOrgViewController::showTabEmotionPromptView() {
    setIsNeedPullUpToRefreshAction(false);
    appendEmptyData();
    if (listEmotionView_ && tableView()) {
        listEmotionView_->setHidden(false);
        tableView()->bringSubviewToFront(listEmotionView_);
    }
}

void ZQCBaOrgViewController::hiddenTabEmotionView() {
    if (listEmotionView_)
        listEmotionView_->setHidden(true);
}

void ZQCBaOrgViewController::onBack() {
    refreshSpinning_ = false;
    if (auto navigation = navigationController())
        navigation->popViewController(true);
    // Sent even when there is no navigation controller to pop.
    base::NotificationCenter::defaultCenter().post(kRemoveLastIdsNotification);
}

// Taps during a load are ignored, so quick repeats do not stack requests. The flags are set before
// triggerRefresh, and isPullDownRefresh_ later makes requestFrsSuccess copy the notice switches.
void ZQCBaOrgViewController::onRefresh() {
    if (frsModel_->isLoading())
        return;
    isPullDownRefresh_ = true;
    isOverTop_ = false;
    // Drops the recorded scroll position, so it does not outlive the rows it was taken from.
    baOrgDataSource_->setRecordContentOffset({0, 0});
    triggerRefresh();
}

void ZQCBaOrgViewController::onMenu() {
    auto& log = *ZQCNewStatisticLogService::sharedInstance();
    log.logStat("FRS_more_btn_click", kFrsLayoutStatType);
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    if (answer && answer->barInfo && answer->barInfo->recommendForum) {
        // The first entry whose param is "0" or "1" is logged, for instance as
        // sidebar_show&st_param=1, and the rest are not looked at. This happens whether or not the
        // panel opens below.
        for (const auto& entry : *answer->barInfo->recommendForum) {
            auto forum = entry.objectAs<ZQCFrsRecommendForumItem>();
            const std::string param = forum ? forum->param.value_or("") : "";
            if (param == "0" || param == "1") {
                log.logStat("sidebar_show&st_param=" + param, kFrsLayoutStatType);
                break;
            }
        }
    }
    // While canShowSideVC_ is false a tap is logged but opens nothing; stopLoadingAnimations sets
    // it to true when a load ends.
    if (canShowSideVC_ && sideVC_) {
        view()->bringSubviewToFront(sideVC_->view());
        sideVC_->showHideSidebar();
    }
}

// Falls back to the copy in the table header, which is null until layoutTabMenuView has run.
std::shared_ptr<ZQCBaOrgTabMenuView> ZQCBaOrgViewController::visibleTabMenu() const {
    return topTabMenu_ && !topTabMenu_->isHidden() ? topTabMenu_ : tabMenu_;
}

// This copy is part of the table header and scrolls with it, so it is not added to the page's view
// here. At a width of 320 the last argument is about 71.1.
void ZQCBaOrgViewController::layoutTabMenuView() {
    const double width = static_cast<double>(ZQCScreenWidth());
    tabMenu_ = ZQCBaOrgTabMenuView::create({0, 0, width, kTabMenuHeight}, width / 4.5);
    tabMenu_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    tabMenu_->setSmDeleagte(std::static_pointer_cast<ZQCScrollMenuViewDelegate>(self()));
    tabMenu_->setCurrentScene(1);
}

// Matches the header's copy in width, delegate and scene, but hangs on the page itself under the
// bar, where scrolling the table does not move it. It starts hidden, so visibleTabMenu returns the
// other copy at first.
void ZQCBaOrgViewController::layoutTopTabMenuView() {
    const double width = static_cast<double>(ZQCScreenWidth());
    topTabMenu_ = ZQCBaOrgTabMenuView::create({0, navigationBarBottom(), width, kTabMenuHeight}, width / 4.5);
    topTabMenu_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    topTabMenu_->setSmDeleagte(std::static_pointer_cast<ZQCScrollMenuViewDelegate>(self()));
    topTabMenu_->setCurrentScene(1);
    topTabMenu_->setHidden(true);
    view()->addSubview(topTabMenu_);
    view()->bringSubviewToFront(topTabMenu_);
}

void ZQCBaOrgViewController::layoutMenuList() {
    const double menuBottom = kTabMenuHeight;
    // The height is what the screen has left under the bar and the tab menu. The list gets no
    // parent here.
    forumGroupMenuListView_ =
        ZQCMenuListView::create({0, menuBottom, static_cast<double>(ZQCScreenWidth()),
                                 static_cast<double>(ZQCScreenHeight()) - navigationBarBottom() - menuBottom});
    forumGroupMenuListView_->setDelegate(std::static_pointer_cast<ZQCMenuListViewDelegate>(self()));
}

void ZQCBaOrgViewController::addMenuListItems() {
    std::vector<std::shared_ptr<ZQCMenuItem>> items;
    // Left out when the model has a wonderful recommendation, which leaves two entries instead of
    // three. layoutMenuList must have run, as the list view is used unchecked below.
    if (!frsModel_->wonderfulRecommendation())
        items.push_back(std::make_shared<ZQCMenuItem>(ZQCMenuItem{"推荐加入", true}));
    items.push_back(std::make_shared<ZQCMenuItem>(ZQCMenuItem{"热门排行", false}));
    items.push_back(std::make_shared<ZQCMenuItem>(ZQCMenuItem{"官方群组", false}));
    forumGroupMenuListView_->bindMenuItems(items);
}

// Creates the sheet and its indicator on first use and later just moves them, so it can run with
// each header layout.
void ZQCBaOrgViewController::layoutTabLoadingView() {
    auto list = tableView();
    if (!list)
        return;
    const double screenHeight = static_cast<double>(ZQCScreenHeight());
    if (!tabIndicatorBGView_) {
        // One and a half screens high, 852 on a 568 high screen, so the rows under the header stay
        // covered when the table is scrolled some way.
        tabIndicatorBGView_ =
            ui::View::create({0, tableViewHeaderHeight_, static_cast<double>(ZQCScreenWidth()), screenHeight * 1.5});
        tabIndicatorBGView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        tabIndicatorBGView_->setHidden(true);
        list->addSubview(tabIndicatorBGView_);
    }
    auto frame = tabIndicatorBGView_->frame();
    frame.origin.y = tableViewHeaderHeight_;
    tabIndicatorBGView_->setFrame(frame);
    // The indicator runs only while the sheet shows (showTabLoadingView).
    if (!tabIndicator_) {
        tabIndicator_ = ZQCLoadingView::create({0, 0, kFrsLoadingWidth, kFrsLoadingHeight});
        tabIndicatorBGView_->addSubview(tabIndicator_);
    }
    // The position is relative to the sheet. With a screen height of 568 and a header of 200 the y
    // is (568 - 200) * 0.5 - 80 = 104, so the indicator ends at the middle of the area under the
    // header.
    tabIndicator_->setFrame({(frame.size.width - kFrsLoadingWidth) / 2,
                             (screenHeight - tableViewHeaderHeight_) * 0.5 - kFrsLoadingHeight, kFrsLoadingWidth,
                             kFrsLoadingHeight});
}

void ZQCBaOrgViewController::showTabLoadingView() {
    // On the hot tab with isOverTop_ set, no sheet is shown and the rows stay visible.
    if (currentTab_ == kHotTab && isOverTop_)
        return;
    // Makes the sheet if needed. Without a table nothing is made, which the next test catches; the
    // indicator is created along with the sheet and needs no test of its own.
    layoutTabLoadingView();
    if (!tabIndicatorBGView_)
        return;
    tabIndicator_->startAnimation();
    tabIndicatorBGView_->setHidden(false);
    tableView()->bringSubviewToFront(tabIndicatorBGView_);
}

void ZQCBaOrgViewController::clearTabLoadingView() {
    if (tabIndicator_)
        tabIndicator_->stopAnimation("finish", false);
    if (tabIndicatorBGView_)
        tabIndicatorBGView_->setHidden(true);
}

// Later layoutUI passes keep the existing view. The y of 41 lasts until showNoGroupListDataView
// sets the real header height.
void ZQCBaOrgViewController::createNoGroupListDataView() {
    if (noGroupListDataView_ || !tableView())
        return;
    noGroupListDataView_ = ZQCNOGroupListDataView::create(
        {0, 41, static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight())});
    noGroupListDataView_->setCreateGroupDelegate(std::static_pointer_cast<ZQCNOGroupListDataViewDelegate>(self()));
    noGroupListDataView_->setHidden(true);
    tableView()->addSubview(noGroupListDataView_);
}

// Shown only while the group list feeds the table; after a change of tab it would cover rows of
// another source.
void ZQCBaOrgViewController::showNoGroupListDataView() {
    if (!noGroupListDataView_ || !groupListDataSource_ || dataSource() != groupListDataSource_)
        return;
    auto frame = noGroupListDataView_->frame();
    // Measured afresh instead of read from tableViewHeaderHeight_, so the view fits the header's
    // present parts.
    frame.origin.y = tableHeaderHeight();
    noGroupListDataView_->setFrame(frame);
    noGroupListDataView_->setHidden(false);
    tableView()->bringSubviewToFront(noGroupListDataView_);
}

// A status or at least one section counts as content, and a missing member item counts as empty.
// The same call hides the prompt again once content has come.
void ZQCBaOrgViewController::showBarOrgMemberEmotion() {
    const auto member = barOrgMemberModel_ ? barOrgMemberModel_->orgMemberItem() : nullptr;
    const bool hasContent =
        member && (member->currentStatus || (member->barOrgSectionArr && !member->barOrgSectionArr->empty()));
    if (!listEmotionView_)
        return;
    listEmotionView_->setHidden(hasContent);
    if (!hasContent && tableView())
        tableView()->bringSubviewToFront(listEmotionView_);
}

// Decides step by step: visitors and pages without an answer stop at once, a nonzero ifpost leads
// past the block check to the composer, and zero leads to a message with the reason.
void ZQCBaOrgViewController::onSendThread() {
    // Visitors are sent to registration, which is not built yet: they get
    // nothing here.
    auto& account = *ZQCAccountSettings::sharedSettings();
    if (account.isVisitorMode())
        return;
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    if (!answer)
        return;
    if (NSStringUtils::getIntValue(base::Value(answer->ifpost.value_or(""))) != 0) {
        // antiStat_ holds the state handleData took from the latest answer. The last argument is 1
        // when hasChance() is true and 2 otherwise; either way no composer opens.
        if (antiStat_ && antiStat_->isSystemBlocked()) {
            antiStat_->invokeAlertViewWithViewController(std::static_pointer_cast<ui::AlertViewDelegate>(self()),
                                                         antiStat_->hasChance() ? 1 : 2);
            return;
        }
        // The composer is opened by message, not by a direct call, so what it needs from the page
        // and the answer travels in this config.
        auto config = std::make_shared<ZQCSendThreadMessageDataConfig>();
        config->fatherViewController = self();
        const auto forum = answer->barInfo;
        config->setFid(forum ? forum->barId : std::nullopt, forum ? forum->barName : std::nullopt,
                       account.getUserZQS());
        // Without barInfo the id and name stay unset and no prefix is configured.
        if (forum)
            config->setPostPrefix(forum->isHasPostPre, forum->prefixMode, forum->prefixType, forum->prefixText);
        config->setBubbleUrl(answer->bubbleUrl, answer->bubbleFormat, answer->bubbleEndtime);
        // A missing enabledSendVoice counts as false, so voice threads are off.
        config->enabledSendVoiceThread = answer->enabledSendVoice && answer->enabledSendVoice->boolValue();
        config->canSendVoiceThreadTips = answer->disabledSendVoiceTips;
        config->isUsingTail = NSStringUtils::getIntValue(base::Value(answer->tailIsSelected.value_or(""))) != 0;
        config->navigationController = navigationController();
        ZQCNewStatisticLogService::sharedInstance()->logStat("frs_send_text", kFrsLayoutStatType);
        sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(ZQCSendThreadMessageDataConfig::kOpenCommand,
                                                                     base::Value(config)));
        return;
    }
    // A reader the service asks to register first: registration is not
    // built yet.
    if (answer->antiStat && answer->antiStat->forbidFlag && answer->antiStat->forbidFlag->int64Value() == 1)
        return;
    // An empty or missing reason is replaced by a general text, so the reader does not get a blank
    // message.
    const std::string reason = answer->forbid_info.value_or("");
    ZQCProgressHUD::showErrorWithStatus(reason.empty() ? "出错了！稍后再试一试。" : reason);
}
