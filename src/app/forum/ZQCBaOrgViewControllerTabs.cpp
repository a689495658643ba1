#include "app/forum/ZQCBaOrgViewController.h"

#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/lists/ScrollView.h"

void ZQCBaOrgViewController::handleFrsThreadClicked() {
    setDataSource(baOrgDataSource_);
    baOrgDataSource_->bindBaOrgData(frsModel_);
    reloadFrsThreadData();
    setIsNeedPullUpToRefreshAction(frsModel_->has_more());
}

void ZQCBaOrgViewController::reloadFrsThreadData() {
    auto list = tableView();
    if (!list)
        return;
    list->reloadData();
    if (list->contentSize().height < static_cast<double>(ZQCScreenHeight()))
        appendEmptyData();
    const ui::Point remembered = baOrgDataSource_->recordContentOffset();
    list->setContentOffset(isOverTop_ && remembered.y != 0 ? remembered : currentContentOffset(), false);
}

void ZQCBaOrgViewController::didScroll(ui::ScrollView& scrollView) {
    recordOffset_ = scrollView.contentOffset().y;
    tabMenuOffset_ = tableViewHeaderHeight_ - kTabMenuHeight;
    if (!isSettingContentOffset_)
        recordContentOffset();
}

ui::Point ZQCBaOrgViewController::currentContentOffset() const {
    return {0, isOverTop_ ? tabMenuOffset_ : recordOffset_};
}

void ZQCBaOrgViewController::recordContentOffset() {
    auto list = tableView();
    if (!list || list->contentOffset().y == 0 || isPullDownRefresh_)
        return;
    isOverTop_ = recordOffset_ >= tabMenuOffset_;
    if (!isOverTop_)
        return;
    // Each tab keeps its own offset; the other tabs' lists are not built yet.
    if (currentTab_ == kThreadsTab)
        baOrgDataSource_->setRecordContentOffset(list->contentOffset());
}

void ZQCBaOrgViewController::bindEmptyDataSource() {
    if (auto threads = std::dynamic_pointer_cast<ZQCBaOrgDataSource>(dataSource())) {
        threads->appendEmptyBaOrgData(static_cast<double>(ZQCScreenHeight()));
        tableView()->reloadData();
    }
}

void ZQCBaOrgViewController::appendEmptyData() {
    bindEmptyDataSource();
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    const bool star = answer && answer->starInfo && answer->starInfo->hasFrsStar &&
                      answer->starInfo->hasFrsStar->boolValue();
    const double factor = star ? static_cast<double>(1.45f) : static_cast<double>(1.3f);
    tableView()->setContentSize(
        {static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight()) * factor});
}
