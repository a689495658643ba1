// The thread page's spine: its bus commands, the push (or the kept page of
// the same thread), construction, the view's life cycle, leaving with the
// reading-mark prompt, the history record and teardown.

#include "app/thread/ZQCPBViewController.h"

#include "app/reply/ZQCPbReplyView.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCPbQueryMessageDataConfig.h"
#include "app/models/ZQCLocalConfig.h"
#include "app/models/ZQCUserHistoryModel.h"
#include "app/postactions/ZQCForumManagerController.h"
#include "app/services/ZQCClassName.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCFPSMonitor.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/sharescreens/ZQCForumShareChatContactsViewControllerHolder.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/themes/ZQCPbBubbleBgViewCache.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBImageDownController.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/thread/ZQCPBTopView.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCThreadIdQuery.h"
#include "app/uifoundation/ZQCTipsManager.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/storage/MXPConfig.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/mvc/MXPServerAPIError.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/MenuController.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextView.h"

namespace {

// Opens thread pages and carries a page through showing, covering and leaving. A bus command ends
// in pushPBViewController(), which either pushes a kept page again or builds one through create()
// and fills its model before the push, so that viewDidLoad() finds the thread and view mode ready.
// Leaving runs through returnLastView(), which may put a prompt in between, and ends in popSelf().
// Delegates, observers and delayed steps hold the page weakly, so none of these keeps it alive,
// and the destructor detaches what is left. The kept-page slot and its keyboard state are shared
// between pages through ZQCPBCachedManager.
constexpr const char* kMarkPromptFormat = "本次阅读到%s楼，是否更新标记？";
constexpr const char* kMarkPromptCancel = "返回";
constexpr const char* kMarkPromptConfirm = "确定";
constexpr const char* kGestureReturnStat = "PB_gesture_return";
constexpr const char* kBarNameClickStat = "pb_barname_click";
constexpr const char* kVisitSourceEvent = "c10077";
constexpr int32_t kPbSpineStatType = 2;
constexpr int32_t kPbSpineEventStatType = 100;
// This and the next name are compared with the class name of the screen on top of the stack, so
// renaming either class silently switches off the branch that depends on it.
constexpr const char* kStoredThreadsScreen = "ZQCPersonMarksViewController";
constexpr const char* kForumContainerScreen = "ZQCSideViewController";
// The first-load animation: its size and how far above the centre it sits.
constexpr double kLoadingWidth = 50;
constexpr double kLoadingHeight = 80;
constexpr double kLoadingRaise = 70;
constexpr int64_t kPerfSubType = 100;

// Puts the floor number in the place of the two characters "%s": floor "12" gives
// "本次阅读到12楼，是否更新标记？". The format must keep its "%s", since find() would otherwise return npos and
// replace() would throw.
std::string pbSpineMarkPrompt(const std::string& floor) {
    std::string text = kMarkPromptFormat;
    text.replace(text.find("%s"), 2, floor);
    return text;
}

// The thread page a query names: the typed thread-id question or the page
// question; nothing when the page has gone.
std::shared_ptr<ZQCPBViewController> pbSpineQueriedPage(const std::shared_ptr<MXPRequestMessage>& message) {
    if (auto query = message->dataConfig.objectAs<ZQCPbQueryMessageDataConfig>())
        return std::dynamic_pointer_cast<ZQCPBViewController>(query->pbViewController.lock());
    // Tried second, for askers that send the typed question. A message with neither kind of config
    // falls through to nullptr, the same result as a page that has gone.
    if (auto query = message->dataConfig.objectAs<ZQCThreadIdQuery>())
        return std::dynamic_pointer_cast<ZQCPBViewController>(query->pbViewController.lock());
    return nullptr;
}

std::shared_ptr<MXPResponsedMessage> pbSpineAnswer(const std::shared_ptr<MXPRequestMessage>& message,
                                                   std::shared_ptr<base::Dictionary> info) {
    return std::make_shared<MXPCustomResponsedMessage>(
        message, base::Value(ZQCBaseMessageDataConfig::buildWithDataInfo(std::move(info))));
}

std::shared_ptr<MXPCustomMessageTaskConfig> pbSpineTask(int64_t cmd, MXPMessageTaskBlock block) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(cmd, std::move(block));
    task->isSynchronized = true;
    return task;
}

} // namespace

// No shared_ptr owns the object yet while this runs, so the work that hands out references to the
// page waits for setUp().
ZQCPBViewController::ZQCPBViewController()
    : pbModel_(ZQCPBModel::create()), userHistoryModel_(ZQCUserHistoryModel::create()),
      configForViewMode_(std::make_unique<MXPConfig>(kConfigForViewModeNameSpace)),
      performLogRecordItem_(std::make_unique<ZQCViewPerformRecordItem>()),
      forumManagerController_(ZQCForumManagerController::create()), replayView_(ZQCPbReplyView::create()) {
}

std::shared_ptr<ZQCPBViewController> ZQCPBViewController::create() {
    // The constructor is protected, which std::make_shared cannot reach, hence the plain new.
    // setUp() has to come after this line because it takes weak and shared references to the page.
    std::shared_ptr<ZQCPBViewController> screen(new ZQCPBViewController());
    screen->setUp();
    return screen;
}

void ZQCPBViewController::setUp() {
    // The record's id is the next log id (taken by the record itself).
    performLogRecordItem_->subType = kPerfSubType;
    isHaveGoin_ = false;
    // The screen shows failures itself.
    pbModel_->setShowToastOnError(false);
    userHistoryModel_->setShowToastOnError(false);
    setPBModelReturnBlock();
    // Copies two display switches from the synced settings into the configuration bridge. Before
    // the settings or their notice part exist, the bridge keeps the values it has.
    if (const auto& sync = ZQCSyncSettings::getInstance(); sync && sync->noticeConfig) {
        ZQCConfigBridge::setPbAbstractOnStat(sync->noticeConfig->abstractOnStatus);
        ZQCConfigBridge::setPbTitleOnStat(sync->noticeConfig->titleShow);
    }
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    replayView_->setFatherViewController(weak);
    replayView_->setDelegate(weak);
    pbTableView_ = ZQCPullingRefreshTableView::create({});
    pbTableView_->setDataSource(weak);
    pbTableView_->setDelegate(weak);
    // The destructor undoes this with a raw pointer, since a shared one can no longer be made by
    // then.
    ZQCResManager::sharedInstance()->addDelegate(
        std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this)));
    observeApplicationNotifications();
}

void ZQCPBViewController::observeApplicationNotifications() {
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    // Heard from creation to release; the tokens go with the screen.
    auto observe = [this, weak](const char* name, void (ZQCPBViewController::*handler)(const base::Notification&)) {
        observers_.push_back(base::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [weak, handler](const base::Notification& notification) {
                if (auto self = weak.lock())
                    ((*self).*handler)(notification);
            }));
    };
    // The same for handlers that take no notification; a member pointer of one form does not
    // convert to the other.
    auto observePlain = [this, weak](const char* name, void (ZQCPBViewController::*handler)()) {
        observers_.push_back(base::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [weak, handler](const base::Notification&) {
                if (auto self = weak.lock())
                    ((*self).*handler)();
            }));
    };
    observe(kUpdateMarksNotification, &ZQCPBViewController::updateConfigForMarks);
    observe(kFavorPostNotification, &ZQCPBViewController::onFavorPostNotification);
    observe(kFavorRequestFailedNotification, &ZQCPBViewController::onFavorRequestFailedNotification);
    observe(kFontManagerNotification, &ZQCPBViewController::fontDownloadFinishNotification);
    observePlain(kShouldCleanPBCacheNotification, &ZQCPBViewController::cleanPBCache);
    observePlain(kOldVCodeIsPresentNotification, &ZQCPBViewController::onOldVCodeIsPresent);
    observePlain(kVisitorModeChangedNotification, &ZQCPBViewController::onVisitorModeChanged);
    observe(kNewsInfoDidSelectNotification, &ZQCPBViewController::didSelectPBNewsInfo);
}

// Runs when the last strong reference goes, so weak references to the page have already expired.
// What remains is to stop the collaborators that may outlive it: their delegates are cleared,
// timers invalidated and the model's request cancelled.
ZQCPBViewController::~ZQCPBViewController() {
    if (alertView_) {
        alertView_->setDelegate(nullptr);
        alertView_.reset();
    }
    ZQCResManager::sharedInstance()->removeDelegate(this);
    observers_.clear();
    visibleObservers_.clear();
    cancelDelayedSteps();
    // The flag makes the resource log a one-time record. It is raised before the call, and a page
    // that already wrote its log skips this at teardown.
    if (!performLogRecordItem_->isResourceLogRecorded) {
        performLogRecordItem_->isResourceLogRecorded = true;
        startResourceLoadStatics();
    }
    if (internetTip_)
        internetTip_->dismiss(false);
    if (pbLoadMoreCell_)
        pbLoadMoreCell_->setDelegate({});
    if (pbTableView_) {
        pbTableView_->setDataSource({});
        pbTableView_->setDelegate({});
        pbTableView_->setPullingDelegate({});
    }
    if (replayView_) {
        replayView_->setIsCancleUpload(true);
        replayView_->setFatherViewController({});
        replayView_->setDelegate({});
    }
    if (nodataHintView_)
        nodataHintView_->setDelegate({});
    if (forumShareUIComponent_)
        forumShareUIComponent_->setDelegate({});
    if (shareViewControllerHolder_)
        shareViewControllerHolder_->setDelegate({});
    // No answer reaches a screen that has gone.
    pbModel_->cancel();
    ZQCPbBubbleBgViewCache::sharedInstance().clearAll();
    ZQCFPSMonitor::sharedInstance()->disable();
}

// --- Opening ---

void ZQCPBViewController::registerTasks(MXPMessageManager& bus) {
    bus.registerTaskConfig(pbSpineTask(
        kOpenCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            auto config = message->dataConfig.objectAs<ZQCPbMessageDataConfig>();
            // Without parameters: an all-zero record, read as ascending.
            PBConfig record = config ? config->pbConfig : PBConfig{};
            // pushPBViewController() turns mode 0 into kViewModeAscending, so a bare open command
            // shows the thread in ascending order.
            if (!config)
                record.pbViewMode = 0;
            auto navigation = config ? config->navigationController.lock() : nullptr;
            if (navigation) {
                if (auto top = std::dynamic_pointer_cast<ZQCPBViewController>(navigation->topViewController()))
                    top->pbModel()->setSource(std::string(kStoreThreadSource));
            }
            pushPBViewController(navigation, config ? config->themeID : std::nullopt,
                                 config ? config->postID : std::nullopt, &record);
            // The open command gives no response; the sender cannot get the page from it.
            return nullptr;
        }));
    bus.registerTaskConfig(
        pbSpineTask(kForumNameCommand,
                    [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                        auto page = pbSpineQueriedPage(message);
                        // No page means no response at all, whereas a page whose list has no name
                        // yet answers with a dictionary lacking the key. Askers have to handle
                        // both.
                        if (!page)
                            return nullptr;
                        auto info = base::Dictionary::create();
                        if (const auto& list = page->pbModel()->pbListItem(); list && list->barName)
                            info->set(ZQCPbQueryMessageDataConfig::kForumNameKey, *list->barName);
                        return pbSpineAnswer(message, info);
                    }));
    bus.registerTaskConfig(
        pbSpineTask(kThreadIdCommand,
                    [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                        auto page = pbSpineQueriedPage(message);
                        if (!page)
                            return nullptr;
                        auto info = base::Dictionary::create();
                        if (const auto& id = page->pbModel()->themeID())
                            info->set("threadId", *id);
                        // The phone sheet's typed question reads the dictionary itself.
                        if (message->dataConfig.objectAs<ZQCThreadIdQuery>())
                            return std::make_shared<MXPCustomResponsedMessage>(message, base::Value(info));
                        return pbSpineAnswer(message, info);
                    }));
    bus.registerTaskConfig(pbSpineTask(
        kCanPostCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            auto page = pbSpineQueriedPage(message);
            if (!page)
                return nullptr;
            auto info = base::Dictionary::create();
            // A thread that has not said it takes replies (no page yet, no
            // flag) takes none, as the floor page decides.
            const auto& list = page->pbModel()->pbListItem();
            // Asking has a visible effect: a refusal shows the forbidding text, or an empty one
            // while no list is loaded. The answer then carries "0"; when posting is allowed the
            // key is simply absent, so askers must read a missing key as yes.
            if (!list || base::longLongValue(list->ifpost.value_or("")) == 0) {
                ZQCProgressHUD::showErrorWithStatus(list ? list->forbidInfo.value_or("") : "");
                info->set(ZQCPbQueryMessageDataConfig::kCanSendContentKey, "0");
            }
            return pbSpineAnswer(message, info);
        }));
    bus.registerTaskConfig(
        pbSpineTask(kNavigationButtonsCommand,
                    [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                        auto page = pbSpineQueriedPage(message);
                        auto query = message->dataConfig.objectAs<ZQCPbQueryMessageDataConfig>();
                        // The reply box sends "1" or "0".
                        if (page && query && query->dataInfo)
                            page->setButtonAtNavigationBar(
                                MXPExtension::boolAtPath(query->dataInfo, ZQCPbQueryMessageDataConfig::kEnableKey));
                        return nullptr;
                    }));
}

std::shared_ptr<ZQCPBViewController>
ZQCPBViewController::pushPBViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                          const std::optional<std::string>& themeID,
                                          const std::optional<std::string>& postID, const PBConfig* config) {
    // Taken before anything is built, so the creation time that viewDidLoad() works out includes
    // making the page and its model, not just loading the view.
    const double stamp = base::Clock::current().absoluteTime();
    const PBConfig record = config ? *config : defaultPBConfig;
    // A record without a mode falls back to ascending: 0 becomes 1, while 4 (descending) or 6
    // (descending, starter only) pass through unchanged.
    const int64_t viewMode = record.pbViewMode == 0 ? kViewModeAscending : record.pbViewMode;

    // The kept page answers to the id it was stored under; an open of the
    // same thread names that id.
    auto& kept = *ZQCPBCachedManager::sharedInstance();
    std::shared_ptr<const std::string> threadKey;
    // The slot compares ids by object identity, so equal text in a new string would not match.
    // When the texts agree, the slot's own object is used; otherwise a new one is made, which
    // cannot match and leads to a new page.
    if (themeID)
        threadKey = kept.threadID() && *kept.threadID() == *themeID ? kept.threadID()
                                                                    : std::make_shared<const std::string>(*themeID);
    // A page found here comes back as it was left: `postID` and the fields of `config` are not
    // applied to it, so its view mode and loaded floors stay.
    if (auto cached = std::dynamic_pointer_cast<ZQCPBViewController>(kept.pbCachedWithThreadID(threadKey))) {
        // A kept page that still has a parent is already on a stack and is returned without a
        // second push.
        if (navigation && !cached->parentViewController())
            navigation->pushViewController(cached, true);
        return cached;
    }

    auto page = create();
    page->performLogRecordItem_->startTime = stamp;
    if (record.stType)
        page->stType_ = record.stType;
    page->pbViewMode_ = viewMode;
    page->isFrsGoin_ = record.isFrsGoin;
    page->isHotGoin_ = record.isHotGoin;
    // The page holds the very object used for the look-up, so that threadKey() later hands out the
    // same identity.
    page->cachedThreadID_ = threadKey;
    auto& model = *page->pbModel_;
    model.setThemeID(themeID);
    model.setIsFinePost(record.isFinePost);
    model.setTopPostFlag(record.topPostFlag);
    model.setIsTopNoticePost(record.isTopNoticePost);
    model.setIsLivePost(record.isLivePost);
    model.setPbViewMode(viewMode);
    model.setStorePostID(postID);
    // Has to be read before the push, after which the top would be the new page itself.
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (top && ZQCClassName(*top) == kStoredThreadsScreen)
        model.setSource(std::string(kStoreThreadSource));
    else
        model.setSource(std::nullopt);
    if (!navigation)
        return page;
    navigation->pushViewController(page, true);
    // The first match wins, in this order: a record that is both a top post and a fine post gets
    // "置顶贴".
    const char* kind = record.topPostFlag != 0  ? "置顶贴"
                       : record.isFinePost      ? "精华贴"
                       : record.isTopNoticePost ? "公告贴"
                       : record.isLivePost      ? "直播贴"
                                                : "主题贴";
    if (page->pbTitleView_)
        page->pbTitleView_->setText(kind);
    // Covers a view that loads after the push: if the title label does not exist yet,
    // viewDidLoad() sets the text from this field. If the push already loaded the view, the lines
    // above have set it.
    page->threadKind_ = kind;
    return page;
}

// --- Life cycle ---

void ZQCPBViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    const auto self = std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this));
    forumManagerController_->setNavigationController(navigationController());
    forumManagerController_->setFromFloor(false);
    // Has to precede the check below, which passes the scan direction to the more menu made here.
    setupCompanionControllers();
    if (pbMoreController_) {
        // The mode is a set of bits, so each is tested by mask: 6 is 4 + 2 and counts as
        // descending, 3 is 2 + 1 and counts as ascending. The request's st type reaches the model
        // only in the ascending case.
        if (pbViewMode_ & kViewModeDescending)
            pbMoreController_->setIsDescendScan(true);
        else if (pbViewMode_ & kViewModeAscending)
            pbModel_->setStType(stType_);
    }
    setupSubviews();
    topID_.reset();
    hasMore_ = false;
    previousStarredFloorId_.reset();
    layoutNavigationBar();
    setNavigationBarEnabled(false);
    if (pbTitleView_ && threadKind_)
        pbTitleView_->setText(*threadKind_);
    setPBThemeView(pbModel_);
    showInternetAccessViewInPB();

    if (pbModel_->storePostID() && pbModel_->getFromCache() && pbModel_->isFirstRequest()) {
        // The stored copy first; the network request waits one turn so the
        // copy is laid out and drawn before it starts.
        pbDataReturnWithModel(pbModel_, pbViewMode_, true);
        setReplyInfo();
        std::weak_ptr<ZQCPBViewController> weak = self;
        base::RunLoop::main().post([weak] {
            auto page = weak.lock();
            if (!page)
                return;
            // Offline, the table's loading state is ended here because no request will follow to
            // end it. The failure page appears only when the model has no list, so a stored copy
            // already on screen stays.
            if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
                if (page->pbTableView_)
                    page->pbTableView_->tableViewDidFinishedLoading();
                page->updateNodatahintViewStatus(page->modelErrorText("usermsg"));
                return;
            }
            page->pbModel_->gotoFirstPage();
            if (!page->pbModel_->storePostID() && page->pbTableView_)
                page->pbTableView_->launchRefreshing();
        });
    } else {
        const auto bounds = view()->bounds();
        loadingIndicator_ = ZQCLoadingView::create({0, 0, kLoadingWidth, kLoadingHeight});
        // In a view of 320 by 568 the centre falls at (160, 284 - 70 = 214), so the animation
        // covers 135 to 185 across and 174 to 254 down.
        loadingIndicator_->setCenter({bounds.width() / 2, bounds.height() / 2 - kLoadingRaise});
        view()->addSubview(loadingIndicator_);
        loadingIndicator_->startAnimation();
        // A page not yet given its thread asks for nothing.
        if (pbModel_->themeID())
            pbModel_->gotoFirstPage();
    }
    performLogRecordItem_->viewCreateTime = base::Clock::current().absoluteTime() - performLogRecordItem_->startTime;
}

void ZQCPBViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    if (navigation) {
        navigation->setNavigationBarHidden(false);
        // The title is white on the skin's top bar.
        ZQCNavigationBarSkin::applyTo(*navigation->navigationBar());
    }
    // Frame-rate measuring resumes on each appearance until the record has its full sample;
    // viewWillDisappear() stops it again.
    if (!performLogRecordItem_->fluencyLogData().sampleEnded())
        ZQCFPSMonitor::sharedInstance()->enable();
    if (favorcontroller_ && favorcontroller_->favorPanel()) {
        const auto& panel = favorcontroller_->favorPanel();
        auto frame = panel->frame();
        // Puts the favourites panel back on the bottom edge in case the view's height has changed:
        // a panel 200 high in a view 568 high gets y = 368.
        frame.origin.y = view()->bounds().height() - frame.height();
        panel->setFrame(frame);
    }
    popToBack_ = false;
    if (replayView_) {
        // Restores the keyboard state that viewDidDisappear() stored. It lives in the shared
        // manager, so the value may come from another thread page.
        if (ZQCPBCachedManager::sharedInstance()->keyBoardAppear())
            replayView_->beginEditting();
        else
            replayView_->cancelKeyBoard(true);
    }
    if (navigation)
        navigation->setNavigationBarHidden(false, true);
    ui::Application::shared().setStatusBarHidden(false);
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    auto& center = base::NotificationCenter::defaultCenter();
    // Dropping the old tokens first keeps two appearances without a disappearance between them
    // from registering the same observer twice.
    visibleObservers_.clear();
    visibleObservers_.push_back(
        center.addObserver(ui::kApplicationDidEnterBackgroundNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->showStatusBar();
        }));
    visibleObservers_.push_back(
        center.addObserver(kAppearAccessInternetNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->showInternetAccessViewInPB();
        }));
    if (ui::Application::shared().statusBarStyle() != ui::StatusBarStyle::LightContent)
        ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
}

void ZQCPBViewController::viewDidAppear(bool animated) {
    ZQCSlideBackViewController::viewDidAppear(animated);
    // The user left in the middle of writing, so the reply box gets its own text back together
    // with the thread starter's id, if the list is loaded. Clearing the flag makes this happen
    // once per such departure.
    if (isLeaveWithInput_ && replayView_) {
        std::optional<std::string> text;
        if (replayView_->growingTextView())
            text = replayView_->growingTextView()->text();
        const auto& list = pbModel_->pbListItem();
        replayView_->setReplyContent(text, list ? list->floorOwnerId : std::nullopt, std::nullopt, std::nullopt, true);
        replayView_->setHidden(false);
        isLeaveWithInput_ = false;
    }
    // The forum wins when both flags are set, and a page opened from elsewhere logs nothing. The
    // event is sent on each appearance, so coming back from a covering screen counts again.
    const char* source = isFrsGoin_ ? "1" : isHotGoin_ ? "2" : nullptr;
    if (source)
        ZQCNewStatisticLogService::sharedInstance()->logStatEvent(kVisitSourceEvent, kPbSpineEventStatType,
                                                                  {{"obj_source", source}});
}

void ZQCPBViewController::viewWillDisappear(bool animated) {
    ZQCVoicePlayer::stop();
    ZQCFPSMonitor::sharedInstance()->disable();
    ZQCTipsManager::sharedInstance()->hideCellTip();
    if (pbMoreController_)
        pbMoreController_->dismissShare();
    if (replayView_)
        replayView_->onSuperViewWillDisappear();
    auto& center = base::NotificationCenter::defaultCenter();
    // Skipped when the user leaves in the middle of a reply, as viewDidAppear() will then restore
    // the text itself.
    if (!isLeaveWithInput_)
        center.post(kReplyCacheNotification);
    center.post(kSaveShowLogNotification);
    if (ui::MenuController::shared().isMenuVisible())
        ui::MenuController::shared().setMenuVisible(false, false);
    ZQCSlideBackViewController::viewWillDisappear(animated);
    if (pbMoreController_)
        pbMoreController_->clickMorePbOtherRegion(false);
    visibleObservers_.clear();
    ZQCProgressHUD::dismiss();
    // Done here while the rows are still on screen, because the floor to record is taken from the
    // visible cells.
    saveToHistory();
}

void ZQCPBViewController::viewDidDisappear(bool animated) {
    auto navigation = navigationController();
    auto top = navigation ? navigation->topViewController() : nullptr;
    // The forum container being on top means the page was left for it, whichever way that
    // happened, so the clean-up and its return statistic run here.
    if (top && ZQCClassName(*top) == kForumContainerScreen)
        cleanBeforeReturn();
    // Read after the clean-up above, which asks the reply box to close its keyboard; the stored
    // state therefore reflects that request.
    const bool keyboard = replayView_ && replayView_->isEditing();
    ZQCPBCachedManager::sharedInstance()->cachePBKeyBoardState(keyboard);
    // A screen off every stack runs none of its delayed steps.
    if (!parentViewController())
        cancelDelayedSteps();
    ZQCSlideBackViewController::viewDidDisappear(animated);
}

void ZQCPBViewController::cleanBeforeReturn() {
    ZQCSlideBackViewController::cleanBeforeReturn();
    ZQCNewStatisticLogService::sharedInstance()->logStat(kGestureReturnStat, kPbSpineStatType);
    if (replayView_)
        replayView_->cancelKeyBoard(true);
    dismissOnScreenFavoriteAndCommentBtn(true);
}

void ZQCPBViewController::startSliderWithIOS7Gesture() {
    dismissOnScreenFavoriteAndCommentBtn(true);
}

// --- Leaving ---

void ZQCPBViewController::returnLastView() {
    const bool stored = pbMoreController_ && pbMoreController_->isFavoriated();
    // The order of the conditions matters: shouldShowTipForUpdateStorePost() fills in the two ids
    // that the rest of the test reads.
    if (stored && shouldShowTipForUpdateStorePost() && postIDToUpdate_ && !postIDToUpdate_->empty() &&
        floorIDToUpdate_ && !floorIDToUpdate_->empty()) {
        alertView_ = MXPAlertView::create("", pbSpineMarkPrompt(*floorIDToUpdate_),
                                          std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this)),
                                          kMarkPromptCancel, {base::Value(kMarkPromptConfirm)});
        alertView_->show();
        // The page stays on screen behind the prompt; alertViewClickedButtonAtIndex() does the
        // leaving.
        return;
    }
    popSelf();
}

// More than a question: on true it stores the post id and floor number that the prompt shows and
// the confirmation uses. On false both fields keep their earlier values, so callers must check the
// result first.
bool ZQCPBViewController::shouldShowTipForUpdateStorePost() {
    if (!pbTableView_)
        return false;
    const auto cells = pbTableView_->visibleCells();
    if (cells.empty())
        return false;
    std::shared_ptr<ZQCPBCell> lowest;
    // Walks up from the bottom row past rows that are not floors. With floors 7, 8 and 9 visible
    // above a promotion row, floor 9 is taken.
    for (auto it = cells.rbegin(); it != cells.rend() && !lowest; ++it)
        lowest = std::dynamic_pointer_cast<ZQCPBCell>(*it);
    if (!lowest)
        return false;
    const auto& list = pbModel_->pbListItem();
    const auto path = pbTableView_->indexPathForCell(*lowest);
    // The table's rows can be out of step with the model's list, so the row is checked against the
    // list's present length before it is used as an index.
    if (!list || !list->items || !path || path->row() < 0 || static_cast<size_t>(path->row()) >= list->items->count())
        return false;
    auto floor = (*list->items)[static_cast<size_t>(path->row())].objectAs<ZQCPBCellItem>();
    if (!floor)
        return false;
    // The mark already sits on this floor, so there is nothing to offer. Two missing ids also
    // compare equal and give no prompt.
    if (floor->iPostID == previousStarredFloorId_)
        return false;
    postIDToUpdate_ = floor->iPostID;
    floorIDToUpdate_ = floor->iFloorNum;
    return true;
}

void ZQCPBViewController::alertViewClickedButtonAtIndex(ui::AlertView& /*alert*/, long buttonIndex) {
    // Index 1 is the confirm button, anything else counts as going back. Either choice leaves the
    // page, but only confirming moves the mark and lets cleanPBCache() drop the kept page later.
    if (buttonIndex == 1) {
        shouldCleanPBCache_ = true;
        starTheFloor(postIDToUpdate_.value_or(""));
    } else {
        postIDToUpdate_.reset();
        floorIDToUpdate_.reset();
    }
    popSelf();
}

void ZQCPBViewController::cleanPBCache() {
    // Unless the user accepted a new mark on this page, the notification leaves the kept page
    // alone.
    if (shouldCleanPBCache_)
        ZQCPBCachedManager::sharedInstance()->cleanCachedPB();
}

void ZQCPBViewController::resoureManagerDelegate() {
    // Unlike cleanPBCache(), this drops the kept page without looking at shouldCleanPBCache_.
    ZQCPBCachedManager::sharedInstance()->cleanCachedPB();
}

void ZQCPBViewController::fontDownloadFinishNotification(const base::Notification& /*notification*/) {
    // The signatures are rebuilt first because the header and the rows redrawn after it would
    // otherwise still use the old ones.
    pbModel_->reloadSignatureVO();
    setPBThemeView(pbModel_);
    reloadLogic();
}

void ZQCPBViewController::saveToHistory() {
    if (ZQCLocalConfig::sharedInstance()->isClosedHistory)
        return;
    // History records the floor nearest the top of the screen, while the reading mark uses the
    // lowest visible one. With no floor on screen, nothing is recorded.
    auto cell = currentVisibleCell();
    auto floor = cell ? cell->iPbCellItem() : nullptr;
    if (!floor)
        return;
    // setUserHistoryModel() can leave the field empty. The replacement gets the same silent error
    // setting as in setUp().
    if (!userHistoryModel_) {
        userHistoryModel_ = ZQCUserHistoryModel::create();
        userHistoryModel_->setShowToastOnError(false);
    }
    const auto& list = pbModel_->pbListItem();
    userHistoryModel_->addHistory(pbModel_->themeID(), list ? list->barName : std::nullopt,
                                  list ? list->postTitle : std::nullopt, floor->iPostID);
}

void ZQCPBViewController::gotoFrsView() {
    ZQCNewStatisticLogService::sharedInstance()->logStat(kBarNameClickStat, kPbSpineStatType);
    base::NotificationCenter::defaultCenter().post(kWebViewReturnLastNotification);
    const auto& list = pbModel_->pbListItem();
    // The click statistic and the notification above go out even when the forum name is unknown;
    // only the move to the forum is dropped.
    if (!list || !list->barName || list->barName->empty())
        return;
    auto navigation = navigationController();
    // The page was opened from the forum, so going back one screen reaches it without opening a
    // second copy.
    if (isFrsGoin_) {
        if (navigation)
            navigation->popViewController(true);
        return;
    }
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCFrsMessageDataConfig::kOpenCommand, base::Value(ZQCFrsMessageDataConfig::buildWithNavigationController(
                                                   navigation, list->barName, std::nullopt, true))));
}

// --- Delayed steps ---

void ZQCPBViewController::popSelf() {
    auto navigation = navigationController();
    // Only this screen leaves: never another that was pushed over it.
    if (navigation && navigation->topViewController().get() == this)
        navigation->popViewController(true);
}

// The weak capture lets the page be released while the timer waits. With the mark prompt the
// delayed step may stop at the alert instead of leaving. Timers that have fired stay in the list
// until cancelDelayedSteps() empties it.
void ZQCPBViewController::popSelfAfter(double seconds, bool withMarkPrompt) {
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    delayedSteps_.push_back(base::RunLoop::main().performAfter(seconds, [weak, withMarkPrompt] {
        if (auto self = weak.lock()) {
            if (withMarkPrompt)
                self->returnLastView();
            else
                self->popSelf();
        }
    }));
}

void ZQCPBViewController::cancelDelayedSteps() {
    for (const auto& timer : delayedSteps_)
        if (timer)
            timer->invalidate();
    delayedSteps_.clear();
}

std::string ZQCPBViewController::modelErrorText(const char* key) const {
    const auto& error = pbModel_->error();
    if (!error || !error->userInfo())
        return std::string();
    // The server's message for the user, else its message.
    for (const char* name : {key, MXPServerAPIError::kErrmsgKey}) {
        const base::Value& value = error->userInfo()->lookup(name);
        if (value.string() && !value.string()->empty())
            return *value.string();
    }
    return std::string();
}

std::shared_ptr<const std::string> ZQCPBViewController::threadKey() {
    // Made once and then reused, because a fresh string on each call would have a new identity and
    // miss the slot. While the model has no thread id the result is null, and the next call tries
    // again.
    if (!cachedThreadID_ && pbModel_->themeID())
        cachedThreadID_ = std::make_shared<const std::string>(*pbModel_->themeID());
    return cachedThreadID_;
}
