#include "app/thread/ZQCPBViewController.h"

#include "app/postactions/ZQCFavorController.h"
#include "app/postactions/ZQCForumManagerController.h"
#include "app/thread/ZQCPBModel.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"

ZQCPBViewController::ZQCPBViewController()
    : pbModel_(ZQCPBModel::create()), forumManagerController_(ZQCForumManagerController::create()),
      configForViewMode_(std::make_unique<MXPConfig>(kConfigForViewModeNameSpace)) {
}

ZQCPBViewController::~ZQCPBViewController() = default;

std::shared_ptr<ZQCPBViewController> ZQCPBViewController::create() {
    std::shared_ptr<ZQCPBViewController> screen(new ZQCPBViewController());
    screen->setUp();
    return screen;
}

void ZQCPBViewController::setUp() {
}

void ZQCPBViewController::pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& /*model*/, int64_t /*pbStatus*/) {
}
void ZQCPBViewController::setButtonAtNavigationBar(bool show) {
    navigationButtonsShown_ = show;
}
void ZQCPBViewController::setPBThemeView(const std::shared_ptr<ZQCPBModel>& /*model*/) {
}
void ZQCPBViewController::layoutNavigationBar() {
}
void ZQCPBViewController::returnLastView() {
}
bool ZQCPBViewController::checkVisitorModeStatus() const {
    return false;
}
void ZQCPBViewController::displayImageWithInfo(const std::shared_ptr<base::Dictionary>& /*info*/, bool /*interior*/,
                                               const std::shared_ptr<ui::View>& /*animationView*/) {
}
void ZQCPBViewController::clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& /*element*/) {
}
void ZQCPBViewController::clickXiaoYingVideo(const std::string& /*link*/) {
}
void ZQCPBViewController::clickXiaoYingTail(const std::string& /*link*/) {
}
void ZQCPBViewController::clickBgBubbleWithPostId(const std::string& /*postID*/) {
}
void ZQCPBViewController::reloadRow(const std::shared_ptr<base::Object>& /*item*/, int64_t /*index*/) {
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
void ZQCPBViewController::dismissOnScreenFavoriteAndCommentBtn(bool /*animated*/) {
}
void ZQCPBViewController::gotoFrsView() {
}
void ZQCPBViewController::loadToTop() {
}
void ZQCPBViewController::loadPre() {
}
void ZQCPBViewController::returnFromFloorAfterReplyedOrDeleted(const std::shared_ptr<ZQCFloorListItem>& /*floor*/,
                                                               const std::optional<std::string>& /*postID*/) {
}

void ZQCPBViewController::topButtonClick() {
}
void ZQCPBViewController::liveButtonClick() {
}
void ZQCPBViewController::goodButtonClick() {
}
void ZQCPBViewController::setForumManager() {
}
void ZQCPBViewController::managerButtonClick(const std::shared_ptr<ui::Button>& /*sender*/,
                                             const std::optional<std::string>& /*floorID*/, int64_t /*floorIndex*/) {
}
void ZQCPBViewController::setupFavorController() {
}

void ZQCPBViewController::updateConfigForMarks(const base::Notification& /*notification*/) {
}
void ZQCPBViewController::onFavorPostNotification(const base::Notification& /*notification*/) {
}
void ZQCPBViewController::onFavorRequestFailedNotification(const base::Notification& /*notification*/) {
}
void ZQCPBViewController::updateDataWithFavorItem(const std::shared_ptr<ZQCFavorItem>& /*favor*/) {
}
void ZQCPBViewController::onOldVCodeIsPresent() {
}
void ZQCPBViewController::onVisitorModeChanged() {
}
void ZQCPBViewController::didSelectPBNewsInfo(const base::Notification& /*notification*/) {
}

void ZQCPBViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
}
void ZQCPBViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
}
