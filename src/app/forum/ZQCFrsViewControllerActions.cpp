/*
 * Handles what the user does on the older forum page: the bar buttons, the horizontal pan, the
 * side panel's menu, the fixed top row and the video clips in thread rows. Handlers that need
 * forum data read the model's current answer when they run and cope with its absence. Other
 * screens are mostly opened by posting a command message that carries a config object and the
 * navigation controller. The side panel ties several parts together: the menu button toggles it,
 * pans drag it, a menu choice closes it after a delay, and its visibility switches the
 * navigation's back swipe off and on.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/forum/ZQCFrsPageActions.h"
#include "app/forum/ZQCFrsPageBar.h"
#include "app/forumheader/ZQCFRSGoodAreaViewController.h"
#include "app/forumheader/ZQCFRSSideItem.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsMediaItem.h"
#include "app/items/ZQCFrsRecommendForumItem.h"
#include "app/items/ZQCFrsTopNotice.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/messageconfig/ZQCForumDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCMessageMessageDataConfig.h"
#include "app/messageconfig/ZQCSendThreadMessageDataConfig.h"
#include "app/messageconfig/ZQCSettingBrowseSelectMessageDataConfig.h"
#include "app/messageconfig/ZQCUserHistoryMessageDataConfig.h"
#include "app/services/ZQCAntiStat.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/utils/NSStringUtils.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/StringUtils.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

void ZQCFrsViewController::onRefresh() {
    // Leaving before the flag is set keeps a load already under way from being marked as a
    // pull-down refresh.
    if (frsModel_->isLoading())
        return;
    // Set before the table is told to refresh, so code run from that call already sees the flag.
    isPullDownRefresh_ = true;
    if (tableView_)
        tableView_->launchRefreshing();
    ZQCNewStatisticLogService::sharedInstance()->logStat("frs_refresh_click", 2);
}

void ZQCFrsViewController::onMenu() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("FRS_more_btn_click", 2);
    const auto answer = frsModel_->frsData();
    // With nullptr as the other branch the conditional yields a temporary, and binding it to a
    // const reference keeps it alive until the method ends.
    const auto& recommended = answer && answer->barInfo ? answer->barInfo->recommendForum : nullptr;
    if (recommended) {
        // The first recommendation of a known source names the panel's log.
        for (const auto& entry : *recommended) {
            // An entry of another type or without a param counts as empty text and is passed over.
            // Params "5", "1", "0" in that order log st_param=1 and stop there, so one tap sends
            // at most one such log.
            auto forum = entry.objectAs<ZQCFrsRecommendForumItem>();
            const std::string param = forum ? forum->param.value_or("") : "";
            if (param == "0" || param == "1") {
                ZQCNewStatisticLogService::sharedInstance()->logStat("sidebar_show&st_param=" + param, 2);
                break;
            }
        }
    }
    if (canShowSideVC_ && sideVC_)
        sideVC_->showHideSidebar();
}

// The checks run in a fixed order: a visitor goes to login, and without an answer nothing happens.
// If ifpost permits posting, a system block shows its alert and otherwise the composer opens. If
// ifpost refuses, the answer's own antiStat decides between login and an error text.
void ZQCFrsViewController::onSendThread() {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode()) {
        forceLogin();
        return;
    }
    const auto answer = frsModel_->frsData();
    if (!answer)
        return;
    const auto& anti = answer->antiStat;
    // ifpost arrives as text and is parsed to a number: "1" permits posting and "0" does not.
    const bool mayPost = NSStringUtils::getIntValue(base::Value(answer->ifpost.value_or(""))) != 0;
    if (mayPost) {
        if (antiStat_ && antiStat_->isSystemBlocked()) {
            // The page has several base classes, so it is cast to the delegate base the alert
            // expects.
            antiStat_->invokeAlertViewWithViewController(std::static_pointer_cast<ui::AlertViewDelegate>(self()),
                                                         antiStat_->hasChance() ? ZQCAntiStat::kBlockedWithChance
                                                                                : ZQCAntiStat::kBlockedWithoutChance);
            return;
        }
        const auto& forum = answer->barInfo;
        auto config = std::make_shared<ZQCSendThreadMessageDataConfig>();
        // Held weakly, so the config travelling with the message does not keep the page alive.
        config->fatherViewController = weakSelf();
        // The account's current token, never one kept with a cached page.
        config->setFid(forum ? forum->barId : std::nullopt, forum ? forum->barName : std::nullopt,
                       ZQCAccountSettings::sharedSettings()->getUserZQS());
        if (forum)
            config->setPostPrefix(forum->isHasPostPre, forum->prefixMode, forum->prefixType, forum->prefixText);
        config->setBubbleUrl(answer->bubbleUrl, answer->bubbleFormat, answer->bubbleEndtime);
        // A missing enabledSendVoice counts as false, so voice threads stay off unless the answer
        // turns them on.
        config->enabledSendVoiceThread = answer->enabledSendVoice && answer->enabledSendVoice->boolValue();
        config->canSendVoiceThreadTips = answer->disabledSendVoiceTips;
        config->navigationController = navigationController();
        ZQCNewStatisticLogService::sharedInstance()->logStat("frs_send_text", 2);
        sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(ZQCSendThreadMessageDataConfig::kOpenCommand,
                                                                     base::Value(config)));
        return;
    }
    // Only the value 1 leads to login. With any other flag, or none, forbidInfo is shown, or a
    // general error text when it is empty or absent.
    if (anti && anti->forbidFlag && anti->forbidFlag->int64Value() == 1) {
        forceLogin();
        return;
    }
    const std::string reason = anti ? anti->forbidInfo.value_or("") : "";
    ZQCProgressHUD::showErrorWithStatus(reason.empty() ? "出错了！稍后再试一试。" : reason);
}

void ZQCFrsViewController::onNewMessage() {
    if (noticeImageView_)
        ZQCFrsPageBar::showUnreadCount(*noticeImageView_);
}

void ZQCFrsViewController::panDetected(ui::PanGestureRecognizer& pan) {
    // Visitors are stopped here and not in gestureRecognizerShouldBegin, so a visitor's pan may
    // begin but moves nothing.
    if (sideVC_ && !ZQCAccountSettings::sharedSettings()->isVisitorMode())
        sideVC_->panDetected(pan);
}

bool ZQCFrsViewController::panMayBegin(bool canShowSide, double translationX, double panelLeft, double windowWidth) {
    if (!canShowSide)
        return false;
    // With a window 320 wide, a panel whose left edge is at 320 is closed, so a translation of -5
    // begins and 5 does not. With the edge at 58 the panel is open and the reverse holds. A
    // translation of 0 begins in neither state.
    const bool closed = panelLeft >= windowWidth;
    return closed ? translationX < 0 : translationX > 0;
}

bool ZQCFrsViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    // Any recognizer that is not a pan is refused, so another kind that uses this page as its
    // delegate would never begin.
    if (!pan || !sideVC_ || !sideVC_->contentView())
        return false;
    return panMayBegin(canShowSideVC_, pan->translationInView(view().get()).x, sideVC_->contentView()->frame().origin.x,
                       static_cast<double>(ZQCScreenWidth()));
}

void ZQCFrsViewController::sideBarIsShow(bool shown) {
    // The back swipe also runs rightwards, like the pan that closes the panel, so it is off while
    // the panel is shown. The recognizer belongs to the navigation controller, which other pages
    // share, so hiding the panel must report false here to turn it on again.
    if (auto navigation = navigationController())
        if (auto pop = navigation->interactivePopGestureRecognizer())
            pop->setEnabled(!shown);
}

void ZQCFrsViewController::gotoHistory() {
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCUserHistoryMessageDataConfig::kOpenCommand,
        base::Value(ZQCUserHistoryMessageDataConfig::buildWithNavigationController(navigationController(), 0,
                                                                                   frsModel_->baName(), 0))));
    // The list jumps to its top without animation, after the history request has been sent.
    if (tableView_)
        tableView_->setContentOffset({0, 0}, false);
}

void ZQCFrsViewController::gotoForumDetail() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("side_2_sub", 2);
    const auto answer = frsModel_->frsData();
    const auto& forum = answer ? answer->barInfo : nullptr;
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCForumDetailMessageDataConfig::kOpenCommand,
        base::Value(ZQCForumDetailMessageDataConfig::buildWithNavigationController(
            navigationController(), forum ? forum->barId : std::nullopt, forum ? forum->barName : std::nullopt, 0))));
}

std::string ZQCFrsViewController::managerCenterURL(const std::string& forumName, const std::string& forumId) {
    // As the live page builds it.
    return ZQCBaOrgViewController::managerCenterAddress(ZQCServerConfig::forumServer(), forumName, forumId);
}

// A null item returns at once and leaves the panel as it is. Every other item, even of a type the
// switch does not handle, reaches the delayed close at the end, so a new case should break rather
// than return.
void ZQCFrsViewController::sideMenuClicked(const std::shared_ptr<ZQCFRSSideItem>& item) {
    if (!item)
        return;
    const auto answer = frsModel_->frsData();
    const auto& forum = answer ? answer->barInfo : nullptr;
    auto& log = *ZQCNewStatisticLogService::sharedInstance();
    switch (item->sideType) {
    case 0:
        ZQCFRSGoodAreaViewController::pushFRSGoodAreaViewController(navigationController(),
                                                                    frsModel_->baName().value_or(""));
        break;
    case 1:
        gotoHistory();
        break;
    case 2:
        gotoForumDetail();
        break;
    case 3:
        log.logStat("FRS_slider_message", 2);
        MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCMessageMessageDataConfig::kOpenCommand,
            base::Value(ZQCMessageMessageDataConfig::buildWithNavigationController(navigationController(), 0))));
        break;
    case 6:
        // The list is laid out again with the chosen abstract mode on return.
        isNeedRefreshWhenViewAppear_ = true;
        sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCSettingBrowseSelectMessageDataConfig::kOpenCommand,
            base::Value(ZQCSettingBrowseSelectMessageDataConfig::buildWithNavigationController(navigationController(),
                                                                                               2, true))));
        break;
    case 8:
        // Missing forum data becomes empty strings, because managerCenterURL takes plain strings.
        ZQCWebViewController::pushWebViewController(
            navigationController(),
            managerCenterURL(forum ? forum->barName.value_or("") : "", forum ? forum->barId.value_or("") : ""));
        break;
    default:
        // The notices page and the desktop shortcut are not screens of this
        // program; the night row's own switch changes the skin.
        break;
    }
    // The block holds the page weakly, so a page closed during the 0.8 seconds is not kept alive,
    // and both page and panel are checked again when it runs.
    base::DispatchQueue::main()->after(kSideCloseDelay, [weak = weakSelf()] {
        auto page = weak.lock();
        if (!page || !page->sideVC_)
            return;
        page->view()->bringSubviewToFront(page->sideVC_->view());
        // showHideSidebar is a toggle. Without this check, a panel the user had already closed
        // during the delay would open again.
        if (page->sideVC_->isSidebarShown())
            page->sideVC_->showHideSidebar();
        page->sideVC_->scrollerTableViewToTop();
    });
}

void ZQCFrsViewController::topCellLabelClick(int64_t tag) {
    const auto answer = frsModel_->frsData();
    const ZQCFrsPageActions actions(*this, frsModel_);
    bool opened = false;
    // The tag carries two ranges: values below kThreadTagBase mean the notice, and kThreadTagBase
    // + n means entry n of the top list, counted from 0.
    if (tag < ZQCTopCell::kThreadTagBase) {
        const auto& notice = answer ? answer->topNotice : nullptr;
        const std::string link = notice ? notice->titleLink.value_or("") : "";
        const auto colon = link.find(':');
        // This page follows only a thread link; a link without a kind is
        // not even read.
        if (colon == std::string::npos)
            return;
        // The whole text before the first colon must equal "pb": "pb:12" opens the notice, while
        // "pbx:12" does not. The notice cannot be null here, since a missing one gives an empty
        // link, which has no colon and has already returned.
        if (link.compare(0, colon, "pb") == 0) {
            opened = actions.openNotice(*notice);
        } else {
            // Other kinds of link open no page. The notice is only recorded as read, and opened is
            // set so that the row is redrawn.
            FrsReaderRecord::sharedFrsReaderRecord()->addToHasRead(notice->reserveID);
            opened = true;
        }
    } else {
        const auto& top = frsModel_->topList();
        const auto index = static_cast<size_t>(tag - ZQCTopCell::kThreadTagBase);
        // The bounds check covers a tag that no longer matches the list, for example when the
        // model's top list has become shorter since the row was drawn.
        auto thread = top && index < top->count() ? (*top)[index].objectAs<ZQCFrsDataItem>() : nullptr;
        if (thread)
            opened = actions.openTopThread(*thread);
    }
    // The row shows the title in the read colour.
    if (opened && tableView_)
        tableView_->reloadRows({ui::IndexPath(0, 0)}, ui::TableViewRowAnimation::None);
}

// MARK: - Clips

void ZQCFrsViewController::xiaoYingVideoPlayClick(const base::Value& clip) {
    const auto media = clip.objectAs<ZQCFrsMediaItem>();
    if (!media || !media->vsrc || media->vsrc->empty())
        return;
    // The kit gets a page address and reports the playable one through requestSourceURLResult. The
    // delegate is passed weakly, so a pending request does not keep the page alive.
    ZQCXiaoYingManager::sharedInstance()->kit()->requestVideoSourceURLFromPageURL(
        *media->vsrc, std::weak_ptr<XiaoYingSourceURLDelegate>(self()));
}

void ZQCFrsViewController::requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) {
    // A player is presented only when the result is 0 and the address is not empty; otherwise the
    // tap ends without a message.
    if (result != 0 || !sourceURL || sourceURL->empty())
        return;
    presentViewController(media::MoviePlayerViewController::create(*sourceURL), true);
}
