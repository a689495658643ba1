// The thread page's furniture: navigation bar, header, table set-up, floor
// marks, the failure page and the no-network tip.

#include "app/thread/ZQCPBViewController.h"

#include "app/thread/ZQCPBImageDownController.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "platform/ui/view/View.h"

void ZQCPBViewController::setupSubviews() {
    if (!pbTableView_)
        return;
    const auto self = std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this));
    pbTableView_->setFrame(view()->bounds());
    pbTableView_->setDataSource(self);
    pbTableView_->setDelegate(self);
    pbTableView_->setPullingDelegate(self);
    view()->addSubview(pbTableView_);
}

void ZQCPBViewController::layoutNavigationBar() {
    layoutNavigationBar(false);
}

void ZQCPBViewController::layoutNavigationBar(bool /*withAppend*/) {
}

void ZQCPBViewController::setNavigationBarEnabled(bool /*enabled*/) {
}

void ZQCPBViewController::setPBThemeView(const std::shared_ptr<ZQCPBModel>& /*model*/) {
    // The title area is the table's header: measuring it again redraws it.
    if (pbTableView_)
        pbTableView_->setTableHeaderView(pbTableView_->tableHeaderView());
}

void ZQCPBViewController::setPBStatus(int64_t /*status*/) {
}

void ZQCPBViewController::showStatusBar() {
}

void ZQCPBViewController::showInternetAccessViewInPB() {
    showAccessInternetTipInEmptyView(false);
}

void ZQCPBViewController::updateNodatahintViewStatus(const std::optional<std::string>& /*message*/) {
}

std::shared_ptr<ui::TableViewCell> ZQCPBViewController::getLoadingCell() {
    auto cell = ZQCPBLoadMoreCell::createWithStyle(ui::TableViewCellStyle::Default);
    cell->setDelegate(std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this)));
    pbLoadMoreCell_ = cell;
    return cell;
}

std::shared_ptr<ui::TableViewCell> ZQCPBViewController::getVisitorCell() {
    auto cell = ZQCPBVisitorCell::createWithStyle(ui::TableViewCellStyle::Default);
    cell->setDelegate(std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this)));
    return cell;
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

void ZQCPBViewController::setupCompanionControllers() {
    const auto self = std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this));
    pbMoreController_ = ZQCPBMoreController::create(self);
    pbImageDowntroller_ = ZQCPBImageDownController::create(self);
}
