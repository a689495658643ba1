#include "app/thread/ZQCPBViewController.h"

#include "app/composer/ZQCPbReplyView.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/postactions/ZQCForumManagerController.h"
#include "app/thread/ZQCPBModel.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/thread/ZQCPBImageDownController.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/thread/ZQCPBTopView.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/items/ZQCPBAddPostItem.h"

#include "mxp/core/storage/MXPConfig.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"

ZQCPBViewController::ZQCPBViewController()
    : pbModel_(ZQCPBModel::create()), configForViewMode_(std::make_unique<MXPConfig>(kConfigForViewModeNameSpace)),
      performLogRecordItem_(std::make_unique<ZQCViewPerformRecordItem>()),
      forumManagerController_(ZQCForumManagerController::create()), replayView_(ZQCPbReplyView::create()) {
}

ZQCPBViewController::~ZQCPBViewController() = default;

std::shared_ptr<ZQCPBViewController> ZQCPBViewController::create() {
    std::shared_ptr<ZQCPBViewController> screen(new ZQCPBViewController());
    screen->setUp();
    return screen;
}

void ZQCPBViewController::setUp() {
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    pbModel_->setPBCompletionBlock([weak](const std::shared_ptr<ZQCPBModel>& model) {
        auto self = weak.lock();
        if (!self)
            return;
        ZQCProgressHUD::dismiss();
        self->pbModel_->setIsLoadingData(false);
        self->pbDataReturnWithModel(model, self->pbViewMode_);
    });
    replayView_->setFatherViewController(weak);
    pbTableView_ = ZQCPullingRefreshTableView::create({});

    // Heard from creation to release; the tokens go with the screen.
    auto observe = [this, weak](const char* name, void (ZQCPBViewController::*handler)(const base::Notification&)) {
        observers_.push_back(base::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [weak, handler](const base::Notification& notification) {
                if (auto self = weak.lock())
                    ((*self).*handler)(notification);
            }));
    };
    observe(kUpdateMarksNotification, &ZQCPBViewController::updateConfigForMarks);
    observe(kFavorPostNotification, &ZQCPBViewController::onFavorPostNotification);
    observe(kFavorRequestFailedNotification, &ZQCPBViewController::onFavorRequestFailedNotification);
    observe(kNewsInfoDidSelectNotification, &ZQCPBViewController::didSelectPBNewsInfo);
    observers_.push_back(base::NotificationCenter::defaultCenter().addObserver(kOldVCodeIsPresentNotification, nullptr,
                                                                               [weak](const base::Notification&) {
                                                                                   if (auto self = weak.lock())
                                                                                       self->onOldVCodeIsPresent();
                                                                               }));
    observers_.push_back(base::NotificationCenter::defaultCenter().addObserver(kVisitorModeChangedNotification, nullptr,
                                                                               [weak](const base::Notification&) {
                                                                                   if (auto self = weak.lock())
                                                                                       self->onVisitorModeChanged();
                                                                               }));
}

void ZQCPBViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    visibleObservers_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        kAppearAccessInternetNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->showInternetAccessViewInPB();
        }));
}

void ZQCPBViewController::viewWillDisappear(bool animated) {
    visibleObservers_.clear();
    ZQCSlideBackViewController::viewWillDisappear(animated);
}

void ZQCPBViewController::pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& model, int64_t pbStatus) {
    pbDataReturnWithModel(model, pbStatus, false);
}

void ZQCPBViewController::pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& model, int64_t /*pbStatus*/,
                                                bool /*isFromCache*/) {
    if (pbTableView_)
        pbTableView_->tableViewDidFinishedLoading();
    if (!model)
        return;
    if (pbTableView_)
        pbTableView_->reloadData();
    setForumManager();
    setupFavorController();
}

void ZQCPBViewController::registerTasks(MXPMessageManager& /*bus*/) {
}

std::shared_ptr<ZQCPBViewController>
ZQCPBViewController::pushPBViewController(const std::shared_ptr<ui::NavigationController>& /*navigation*/,
                                          const std::optional<std::string>& /*themeID*/,
                                          const std::optional<std::string>& /*postID*/, const PBConfig* /*config*/) {
    return nullptr;
}

void ZQCPBViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
}

void ZQCPBViewController::viewDidAppear(bool animated) {
    ZQCSlideBackViewController::viewDidAppear(animated);
}

void ZQCPBViewController::viewDidDisappear(bool animated) {
    ZQCSlideBackViewController::viewDidDisappear(animated);
}

void ZQCPBViewController::cleanBeforeReturn() {
    ZQCSlideBackViewController::cleanBeforeReturn();
}

void ZQCPBViewController::startSliderWithIOS7Gesture() {
}

void ZQCPBViewController::returnLastView() {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void ZQCPBViewController::alertViewClickedButtonAtIndex(ui::AlertView& /*alert*/, long /*buttonIndex*/) {
}

bool ZQCPBViewController::shouldShowTipForUpdateStorePost() {
    return false;
}

void ZQCPBViewController::cleanPBCache() {
}

void ZQCPBViewController::resoureManagerDelegate() {
}

void ZQCPBViewController::fontDownloadFinishNotification(const base::Notification& /*notification*/) {
}

void ZQCPBViewController::saveToHistory() {
}

void ZQCPBViewController::gotoFrsView() {
}

void ZQCPBViewController::setPBModelReturnBlock() {
}

void ZQCPBViewController::reloadLogic() {
}

void ZQCPBViewController::isShowAppendButton(const std::shared_ptr<ZQCPBModel>& /*model*/, int64_t /*pbStatus*/) {
}

void ZQCPBViewController::loadMore() {
}

void ZQCPBViewController::loadPre() {
}

void ZQCPBViewController::loadToTop() {
}

void ZQCPBViewController::pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView& /*table*/) {
}

void ZQCPBViewController::deleteDownloadMoreBtn() {
}

void ZQCPBViewController::pbFloorOwnerClick(const std::shared_ptr<ui::Button>& /*sender*/) {
}

void ZQCPBViewController::appendButtonClick(const std::shared_ptr<ui::Button>& /*sender*/) {
}

void ZQCPBViewController::pbCancleRequest() {
}

bool ZQCPBViewController::checkVisitorModeStatus() const {
    return false;
}

void ZQCPBViewController::refreshBtnClickInAccessInternetTip() {
}

void ZQCPBViewController::detailBtnClickInAccessInternetTip() {
    ZQCSlideBackViewController::detailBtnClickInAccessInternetTip();
}

void ZQCPBViewController::clickNoDataViewButton() {
}

void ZQCPBViewController::pbVisitorCellTouched() {
}

void ZQCPBViewController::pbLoadMoreCellTouched() {
}
