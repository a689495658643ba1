#include "app/forum/ZQCBaOrgViewController.h"

#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"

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
    auto threads = std::dynamic_pointer_cast<ZQCBaOrgDataSource>(dataSource());
    const ui::Point remembered = threads ? threads->recordContentOffset() : ui::Point{};
    list->setContentOffset(isOverTop_ && remembered.y != 0 ? remembered : currentContentOffset(), false);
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
    if (auto threads = std::dynamic_pointer_cast<ZQCBaOrgDataSource>(dataSource()))
        threads->setRecordContentOffset(list->contentOffset());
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
