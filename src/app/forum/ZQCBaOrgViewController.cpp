/*
 * Runs the forum page from the message that opens it to its destruction. A push stores the forum
 * name and start time before the screen is shown, because loading the view hands the name to
 * frsModel_ and starts the requests. The model's completion ends the refresh animations, draws
 * success or failure and writes the timing record. After that currentTab_ and the installed data
 * source decide which model a pull refreshes or extends, and the prompt methods turn the model's
 * error state into text, picture and button.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/forum/ZQCBaOrgExpandDataSource.h"
#include "app/forum/ZQCBaOrgExpandWebDelegate.h"
#include "app/forum/ZQCFrsMyPostModel.h"
#include "app/forumheader/ZQCBarOrgMemberDataSource.h"
#include "app/forumheader/ZQCBarOrgMemberModel.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/forumheader/ZQCHotThreadDataSource.h"
#include "app/forumheader/ZQCHotThreadModel.h"
#include "app/groups/ZQCForumGroupListDataSource.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/services/ZQCAntiStat.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCRateGuideManager.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCLoadingView.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"

std::shared_ptr<ZQCBaOrgViewController> ZQCBaOrgViewController::create() {
    auto page = ZQCTableViewController::create<ZQCBaOrgViewController>(ui::TableViewStyle::Plain);
    page->createNotification();
    // The header takes the page itself as all four of its delegates, which needs a page already
    // owned by a shared pointer, so this cannot move into a constructor.
    page->pageHeader_.setDelegates({page, page, page, page});
    copyNoticeSwitches();
    return page;
}

// Without a stored notice config the switches keep their present values. It runs when a page is
// created and again when a page reappears with a refresh pending.
void ZQCBaOrgViewController::copyNoticeSwitches() {
    const auto& config = ZQCSyncSettings::getInstance()->noticeConfig;
    if (!config)
        return;
    ZQCConfigBridge::setFrsAbstractOnStat(config->abstractOnStatus);
    ZQCConfigBridge::setFrsTitleOnStat(config->titleShow);
}

void ZQCBaOrgViewController::registerTasks(MXPMessageManager& bus) {
    auto open = std::make_shared<MXPCustomMessageTaskConfig>(
        kOpenCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            if (auto config = message->dataConfig.objectAs<ZQCBaseMessageDataConfig>()) {
                auto frs = std::dynamic_pointer_cast<ZQCFrsMessageDataConfig>(config);
                // The forum name is taken only from a forum config that has one; another kind of
                // config opens the page with an empty name.
                pushBaOrgViewController(config->navigationController.lock(),
                                        frs && frs->forumName ? *frs->forumName : std::string());
            }
            return nullptr;
        });
    auto relay = std::make_shared<MXPCustomMessageTaskConfig>(
        kRelayCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            // This command does no work of its own: it answers the request with a response that
            // holds an empty value.
            return std::make_shared<MXPCustomResponsedMessage>(message, base::Value());
        });
    auto openOrReturn = std::make_shared<MXPCustomMessageTaskConfig>(
        kReturnCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            auto config = message->dataConfig.objectAs<ZQCBaseMessageDataConfig>();
            if (!config || !config->dataInfo)
                return nullptr;
            // The navigation controller travels in the config's own slot:
            // a data dictionary holds no screens.
            auto navigation = config->navigationController.lock();
            const std::string forum = MXPExtension::stringAtPath(config->dataInfo, "forumName", "");
            if (!navigation)
                return nullptr;
            const auto screens = navigation->viewControllers();
            // A forum that is already open is returned to instead of being pushed again: with a
            // list, the forum "cats" and a thread on the stack, a request for "cats" pops the
            // thread. The first match in stack order wins. A stack of one screen is not searched,
            // so there a new page is pushed.
            if (screens.size() >= 2) {
                for (const auto& screen : screens) {
                    auto page = std::dynamic_pointer_cast<ZQCBaOrgViewController>(screen);
                    if (page && page->frsModel() && page->frsModel()->baName().value_or("") == forum) {
                        navigation->popToViewController(page, true);
                        return nullptr;
                    }
                }
            }
            pushBaOrgViewController(navigation, forum);
            return nullptr;
        });
    for (const auto& task : {open, relay, openOrReturn}) {
        // The tasks must be marked as synchronous before the bus receives them.
        task->isSynchronized = true;
        bus.registerTaskConfig(task);
    }
}

void ZQCBaOrgViewController::pushBaOrgViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                     const std::string& forum) {
    pushBaOrgViewController(navigation, forum, true);
}

void ZQCBaOrgViewController::pushBaOrgViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                     const std::string& forum, bool animated) {
    pushBaOrgViewController(navigation, forum, std::nullopt, animated);
}

std::shared_ptr<ZQCBaOrgViewController>
ZQCBaOrgViewController::pushBaOrgViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                const std::string& forum, std::optional<std::string> stType,
                                                bool animated) {
    // Without a navigation controller no page is created, and the caller must be ready for a null
    // result.
    if (!navigation)
        return nullptr;
    // The clock is read before create(), so the time spent building the page counts in every
    // duration measured from startTime.
    const double now = base::Clock::current().absoluteTime();
    auto page = create();
    page->performRecordItem_->startTime = now;
    // These fields are filled before the push, since viewDidLoad() reads forumName_ and a refresh
    // of the threads tab reads barNameRefreshed_.
    page->forumName_ = forum;
    page->barNameRefreshed_ = forum;
    page->stType_ = std::move(stType);
    page->canShowSideVC_ = false;
    navigation->pushViewController(page, animated);
    return page;
}

ZQCBaOrgViewController::~ZQCBaOrgViewController() {
    // The notification observers are held by the page's weak handle and
    // end with it.
    logResourceLoadOnce();
    // A page whose view never loaded has not run setupFrsModel(), so the models are tested before
    // use. Requests are cancelled and delegates cleared so that no late answer is delivered to a
    // page being destroyed.
    if (frsModel_) {
        frsModel_->cancel();
        frsModel_->setDelegate({});
    }
    if (frsMyPostModel_)
        frsMyPostModel_->cancel();
    if (hotModel_)
        hotModel_->cancel();
    if (barOrgMemberModel_)
        barOrgMemberModel_->cancel();
    pageHeader_.cancelRecommendLike();
    if (forumGroupModel_)
        forumGroupModel_->setDelegate({});
    for (const auto& button : {backButton_, sendButton_, sideButton_, refreshButton_}) {
        if (button)
            button->removeTarget(nullptr);
    }
    // A thread page kept for reuse does not outlive the forum page.
    ZQCPBCachedManager::sharedInstance()->cleanCachedPB();
}

std::shared_ptr<ZQCBaOrgViewController> ZQCBaOrgViewController::self() {
    // The shared handle is obtained through the ui::ViewController base and then cast back to this
    // class, which is the object's real type.
    return std::static_pointer_cast<ZQCBaOrgViewController>(base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

std::weak_ptr<ZQCBaOrgViewController> ZQCBaOrgViewController::weakSelf() {
    return self();
}

void ZQCBaOrgViewController::createDataSource() {
    // The table starts with a data source of its own, a different object from baOrgDataSource_.
    // pullUpToRefreshAction() therefore tests for the threads tab by type and not by pointer,
    // which covers both.
    setDataSource(ZQCBaOrgDataSource::create());
    baOrgDataSource_ = ZQCBaOrgDataSource::create();
    hotThreadDataSource_ = ZQCHotThreadDataSource::create();
    barOrgMemberDataSource_ = ZQCBarOrgMemberDataSource::create();
    expandDataSource_ = ZQCBaOrgExpandDataSource::create();
    groupListDataSource_ = ZQCForumGroupListDataSource::create();
}

void ZQCBaOrgViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    layoutUI();
    setupFrsModel();
    onNewMessage();
    varInit();
    antiStat_ = std::make_shared<ZQCAntiStat>();
    // This spans from just before the page was created to the end of the setup above: a start at
    // 100.0 and a clock of 100.2 give 0.2 seconds.
    performRecordItem_->viewCreateTime = base::Clock::current().absoluteTime() - performRecordItem_->startTime;
    // With a cached answer the user sees its threads at once and a refresh then brings newer ones;
    // pulling is enabled here without waiting for a request to end. Without one the loading
    // indicator covers the empty page until the refresh answers.
    if (frsModel_->getFromCache()) {
        handleData();
        setIsNeedPullDownToRefreshAction(true);
        triggerRefresh();
    } else {
        if (loadingIndicator_)
            loadingIndicator_->startAnimation();
        if (refreshButton_)
            refreshButton_->setHidden(true);
        frsModel_->refresh();
    }
    initSideViewController();
    handleListeners();
}

void ZQCBaOrgViewController::varInit() {
    refreshAfterManage_ = false;
    isNeedRefreshWhenViewAppear_ = false;
    // The first refresh of the threads tab is the page's own opening one. While this is true,
    // pullDownToRefreshAction() leaves a playing voice alone.
    firstStartRefreshing_ = true;
    firstLoading_ = true;
    currentTab_ = kThreadsTab;
}

void ZQCBaOrgViewController::setupFrsModel() {
    frsModel_ = ZQCFrsModel::create();
    frsModel_->setDelegate(std::static_pointer_cast<FrsDataModelDelegate>(self()));
    frsModel_->setShowToastOnError(false);
    // The name has to reach the model before the first page is requested below.
    frsModel_->setBaName(forumName_);
    // The model lives no longer than the page and is cancelled with it, so
    // its completion never reaches a page that is gone.
    frsModel_->setCompletionBlock([weak = weakSelf()] {
        // The model is owned by the page, so a strong handle in its completion would keep both
        // alive for ever.
        if (auto page = weak.lock())
            page->onFrsRequestEnd();
    });
    frsModel_->getFrsList(1);
}

// One completion serves both a refresh and the loading of a further page, so both animations are
// stopped whichever was running.
void ZQCBaOrgViewController::onFrsRequestEnd() {
    setIsNeedPullDownToRefreshAction(true);
    stopPullDownToRefreshAnimation();
    stopPullUpToRefreshAnimation();
    const double noted = base::Clock::current().absoluteTime();
    if (frsModel_->isNetworkRequestSuccessful())
        requestFrsSuccess();
    else
        requestFrsFail();
    const double now = base::Clock::current().absoluteTime();
    // Drawing time covers only the success or failure handling, white time everything since the
    // page was opened: opened at 10.0, answered at 11.2 and drawn at 11.5 gives 0.3 and 1.5.
    performRecordItem_->drawTime = now - noted;
    performRecordItem_->whiteTime = now - performRecordItem_->startTime;
    writePerformanceRecord(frsModel_->isNetworkRequestSuccessful());
    // The flags are reset last, after the request's result has been read for both the drawing and
    // the record.
    frsModel_->resetProcessFlag();
}

void ZQCBaOrgViewController::viewWillAppear(bool animated) {
    ZQCTableViewController::viewWillAppear(animated);
    setFluencySampling(true);
    // A refresh asked for while the page was out of sight is made up here. The flag is cleared
    // first so it happens once, and the switches are copied before the rows are rebuilt.
    if (isNeedRefreshWhenViewAppear_) {
        isNeedRefreshWhenViewAppear_ = false;
        copyNoticeSwitches();
        reloadTableView();
    }
    dissmissExperienceView();
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    if (sideVC_)
        sideVC_->setFromNav(navigationController());
    // This pairs with invalidateTimers() in viewWillDisappear(): the header's timers run only
    // while the page is on show.
    pageHeader_.restartScrollTimers();
}

void ZQCBaOrgViewController::viewDidAppear(bool animated) {
    ZQCTableViewController::viewDidAppear(animated);
    ZQCRateGuideManager::sharedInstance()->deployRateGuide();
}

void ZQCBaOrgViewController::viewWillDisappear(bool animated) {
    if (loadingIndicator_ && loadingIndicator_->isAnimating())
        loadingIndicator_->stopAnimation("", false);
    ZQCVoicePlayer::stop();
    setFluencySampling(false);
    base::NotificationCenter::defaultCenter().post(kSaveShowLogNotification);
    refreshSpinning_ = false;
    // The page hides the navigation bar for itself alone, so the next screen gets it back here.
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    pageHeader_.invalidateTimers();
    ZQCTableViewController::viewWillDisappear(animated);
}

void ZQCBaOrgViewController::reloadTableView() {
    // The items are marked before the reload, so that the rows being rebuilt do not reuse what was
    // worked out under earlier settings.
    if (frsModel_)
        frsModel_->setAllItemNeedRefresh();
    if (tableView())
        tableView()->reloadData();
}

void ZQCBaOrgViewController::pullDownToRefreshAction() {
    isPullDownRefresh_ = true;
    if (!firstStartRefreshing_)
        ZQCVoicePlayer::stop();
    switch (currentTab_) {
    case kThreadsTab:
        hiddenBarRecommend();
        // A refresh goes back to the forum's own name and drops the side bar's source type, so
        // that neither is left over from an earlier request.
        frsModel_->setBaName(barNameRefreshed_);
        frsModel_->setStType_SideBar(std::nullopt);
        frsModel_->refresh();
        firstStartRefreshing_ = false;
        addRefreshAnimation();
        break;
    case kHotTab:
        if (hotModel_)
            hotModel_->triggerRefresh(frsModel_->frsData());
        break;
    case kMembersTab:
        if (barOrgMemberModel_)
            barOrgMemberModel_->getBarOrgMemberData();
        break;
    case kGroupsTab:
        // The group list to fetch follows the forum's answer: wonderful groups' flag set asks for
        // kHotGroups, otherwise kRecommendGroups, starting again at the first page.
        if (forumGroupModel_)
            forumGroupModel_->getFirstPageForumGroupListWithGroupType(
                static_cast<int32_t>(frsModel_->wonderfulRecommendation() ? kHotGroups : kRecommendGroups));
        break;
    default:
        if (dataSource() == expandDataSource_) {
            // The flag is cleared before the reload. Otherwise the tab's own address would be
            // judged as a link the user followed, and the new page would be neither measured nor
            // reported as loaded.
            if (expandWebDelegate_)
                expandWebDelegate_->setIsLoadedSucceed(false);
            expandDataSource_->bindExpandBaOrgData(expandUrl_);
            reloadExpandData();
            showTabLoadingView();
            // No model request runs for a web tab, so no completion would end the pull animation;
            // the tab's loading view takes over from it.
            stopPullDownToRefreshAnimation();
        }
        break;
    }
}

// The installed data source, not currentTab_, picks what is extended. Hot threads ask for the page
// after the current one, so page 2 leads to 3. The member list and web tabs have no further pages
// here, and a pull on them does nothing.
void ZQCBaOrgViewController::pullUpToRefreshAction() {
    const auto current = dataSource();
    if (std::dynamic_pointer_cast<ZQCBaOrgDataSource>(current))
        frsModel_->mergeNextPage();
    else if (current && current == hotThreadDataSource_ && hotModel_)
        hotModel_->loadHotThread(1, frsModel_->frsData(), hotModel_->currentPage() + 1);
    else if (current && current == groupListDataSource_ && forumGroupModel_)
        forumGroupModel_->getNextForumGroupListDataWithGroupType(forumGroupModel_->currentType());
}

void ZQCBaOrgViewController::loadMore() {
    frsModel_->mergeNextPage();
}

void ZQCBaOrgViewController::loadMoreWithoutInternetTip() {
    frsModel_->mergeNextPage();
}

void ZQCBaOrgViewController::frsDataHasUpdated() {
    reloadFrsThreadData();
}

// The stored list is rebuilt instead of changed in place: the forum's old entry is left out and a
// new one with "0" goes to the end. Hiding A in [A "1", B "0"] stores [B "0", A "0"]. Without a
// stored list the new entry is the only one.
void ZQCBaOrgViewController::hidePromotion() {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    const std::string forumId = answer && answer->barInfo ? answer->barInfo->barId.value_or("") : "";
    auto& defaults = base::UserDefaults::standard();
    auto list = base::Array::create();
    bool removed = false;
    if (auto stored = defaults.array(kPromotionListKey)) {
        for (const auto& entry : *stored) {
            auto dict = entry.dictionary();
            // Only the first entry of this forum is dropped; entries of other forums, and values
            // that are no dictionaries, are carried over unchanged.
            if (!removed && dict && MXPExtension::stringAtPath(dict, "forumId", "") == forumId) {
                removed = true;
                continue;
            }
            list->add(entry);
        }
    }
    auto entry = base::Dictionary::create();
    entry->set("forumId", forumId);
    entry->set("showPromotion", "0");
    list->add(base::Value(entry));
    (void)defaults.setObject(kPromotionListKey, base::Value(list));
}

bool ZQCBaOrgViewController::isKnownForum() const {
    return frsModel_ && frsModel_->isKnownForum();
}

// No error is reported as long as the model or its server call does not exist, which callers
// cannot tell from a call that went well.
std::optional<base::Error> ZQCBaOrgViewController::modelError() const {
    if (!frsModel_ || !frsModel_->serverApi())
        return std::nullopt;
    return frsModel_->serverApi()->error();
}

// A server error keeps the service's message for the user under "errmsg"
// (its own text, or the fallback one when it sent none).
std::string ZQCBaOrgViewController::modelErrorText(const char* key) const {
    if (!frsModel_)
        return std::string();
    return frsModel_->errorText(key, std::string_view(key) == "usermsg" ? "errmsg" : nullptr);
}

std::optional<unsigned> ZQCBaOrgViewController::emotionPromptStyle() {
    if (isKnownForum())
        return 2;
    // A missing forum is settled before the message is looked at, so it gets style 1 even when the
    // server sent a text. Other failures get 2 with a message and 1 without.
    if (frsModel_->isMissingForum())
        return 1;
    return modelErrorText("usermsg").empty() ? 1 : 2;
}

std::shared_ptr<const ui::Image> ZQCBaOrgViewController::emotionPromptImage() {
    return ZQCSkinImage::imageForKey(isKnownForum() ? "emotion05" : "emotion06");
}

// A known forum reaches this prompt only for lack of threads, so it gets the text for an empty
// forum. Otherwise the server's message comes first, and the network text stands in when there is
// none.
std::optional<std::string> ZQCBaOrgViewController::hintTitleText() {
    if (isKnownForum())
        return std::string(kEmptyForumText);
    const auto message = modelErrorText("usermsg");
    return message.empty() ? std::string(kNetworkErrorText) : message;
}

// A missing forum offers its creation, and a failure without a server message offers a retry. A
// known forum or a failure with a message gets an empty title.
std::optional<std::string> ZQCBaOrgViewController::hintButtonTitleText() {
    if (isKnownForum())
        return std::string();
    if (frsModel_->isMissingForum())
        return std::string(kCreateForumButton);
    return modelErrorText("errmsg").empty() ? std::string(kRetryButton) : std::string();
}

void ZQCBaOrgViewController::handleHintButtonClicked() {
    // The same test chose the button's title, so the tap does what the button says. Creation is
    // left to whoever observes the notification, which carries the forum's name under "kz" and the
    // error, if there is one, as its object.
    if (frsModel_->isMissingForum()) {
        auto info = base::Dictionary::create();
        info->set("kz", frsModel_->baName().value_or(""));
        auto error = modelError();
        base::NotificationCenter::defaultCenter().post(kCreateForumNotification,
                                                       error ? std::make_shared<base::Error>(*error) : nullptr, info);
        return;
    }
    // The prompt is removed before the retry starts, and the indicator is raised above the other
    // views so that it can be seen.
    clearEmotionPromptView();
    if (loadingIndicator_) {
        view()->bringSubviewToFront(loadingIndicator_);
        loadingIndicator_->startAnimation();
    }
    frsModel_->refresh();
}
