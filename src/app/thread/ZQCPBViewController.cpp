#include "app/thread/ZQCPBViewController.h"

#include "app/composer/ZQCPbReplyView.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/postactions/ZQCForumManagerController.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/thread/ZQCPBModel.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"

ZQCPBViewController::ZQCPBViewController()
    : pbModel_(ZQCPBModel::create()), forumManagerController_(ZQCForumManagerController::create()),
      replayView_(ZQCPbReplyView::create()),
      configForViewMode_(std::make_unique<MXPConfig>(kConfigForViewModeNameSpace)) {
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
    replayView_->setDelegate(weak);
    pbTableView_ = ZQCPullingRefreshTableView::create({});
    pbTableView_->setDataSource(weak);
    pbTableView_->setDelegate(weak);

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
    accessInternetObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kAppearAccessInternetNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->showAccessInternetTipInEmptyView(false);
        });
}

void ZQCPBViewController::viewWillDisappear(bool animated) {
    accessInternetObserver_.reset();
    ZQCSlideBackViewController::viewWillDisappear(animated);
}

void ZQCPBViewController::pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& model, int64_t /*pbStatus*/) {
    if (pbTableView_)
        pbTableView_->tableViewDidFinishedLoading();
    if (!model)
        return;
    if (pbTableView_)
        pbTableView_->reloadData();
    setForumManager();
    setupFavorController();
}

void ZQCPBViewController::setButtonAtNavigationBar(bool show) {
    navigationButtonsShown_ = show;
}

void ZQCPBViewController::setPBThemeView(const std::shared_ptr<ZQCPBModel>& /*model*/) {
    // The title area is the table's header: measuring it again redraws it.
    if (pbTableView_)
        pbTableView_->setTableHeaderView(pbTableView_->tableHeaderView());
}

void ZQCPBViewController::layoutNavigationBar() {
}

void ZQCPBViewController::returnLastView() {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

bool ZQCPBViewController::checkVisitorModeStatus() const {
    return false;
}
void ZQCPBViewController::setTheFloorStarred(const std::string& /*postID*/) {
}
void ZQCPBViewController::setTheFloorUnstarred(const std::string& /*postID*/) {
}
void ZQCPBViewController::starTheFloor(const std::string& /*postID*/) {
}
void ZQCPBViewController::unstarTheFloor(const std::string& /*postID*/) {
}
void ZQCPBViewController::showTheUnStarredFloor(const std::shared_ptr<base::Object>& /*floor*/, bool /*animated*/) {
}
void ZQCPBViewController::gotoFrsView() {
}
void ZQCPBViewController::loadToTop() {
}
void ZQCPBViewController::loadPre() {
}
