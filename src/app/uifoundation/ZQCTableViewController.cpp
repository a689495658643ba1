/*
 * Runs a list screen: it owns the list view, the data source and the empty-state views, and ties
 * them together. The data source is made right after construction, while the list view waits for
 * viewDidLoad and then receives the data source and the screen as its delegate. Refresh calls are
 * forwarded to the list view and do nothing until it exists. The empty state sits in an opaque
 * cover added to the list view, and both are put up and taken down together.
 */
#include "app/uifoundation/ZQCTableViewController.h"

#include "app/uifoundation/ZQCExceptionView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "platform/base/Utf16.h"

namespace {

std::shared_ptr<ZQCTableViewController> sharedListScreen(ZQCTableViewController& screen) {
    return std::static_pointer_cast<ZQCTableViewController>(base::sharedFrom(static_cast<ui::ViewController&>(screen)));
}

} // namespace

// Runs after the constructor because createDataSource() is virtual: called from the constructor,
// it would not reach the subclass's override. The back reference also needs the shared pointer
// that create() has made by then.
void ZQCTableViewController::finishCreation() {
    createDataSource();
    if (dataSource_)
        dataSource_->setTableViewController(sharedListScreen(*this));
}

ZQCTableViewController::~ZQCTableViewController() {
    if (tableView_) {
        // The list view is shared and may outlive the screen, so its pull controls are switched
        // off and its links cut here.
        tableView_->setIsNeedPullDownToRefreshAction(false);
        tableView_->setIsNeedPullUpToRefreshAction(false);
        tableView_->setDelegate({});
        tableView_->setZqDataSource(nullptr);
        tableView_->setZqDelegate({});
    }
    if (dataSource_)
        dataSource_->setTableViewController({});
}

void ZQCTableViewController::setDataSource(const std::shared_ptr<ZQCTableViewDataSource>& dataSource) {
    if (dataSource_ == dataSource)
        return;
    // The list view holds its data source only weakly; this member is what keeps it alive.
    dataSource_ = dataSource;
    // Before the view loads there is no list view to update; createTableView() hands over the
    // stored data source later.
    if (tableView_)
        tableView_->setZqDataSource(dataSource_);
}

void ZQCTableViewController::createTableView() {
    if (tableView_)
        return;
    auto screenView = view();
    tableView_ = ZQCTableView::create(screenView->bounds(), tableViewStyle_);
    tableView_->setZqDataSource(dataSource_);
    tableView_->setZqDelegate(std::static_pointer_cast<ZQCTableViewDelegate>(sharedListScreen(*this)));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    screenView->addSubview(tableView_);
}

void ZQCTableViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    createTableView();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
}

void ZQCTableViewController::viewWillDisappear(bool animated) {
    // Ends row editing without animation before the base class handles the disappearance.
    if (tableView_)
        tableView_->setEditing(false, false);
    ZQCSlideBackViewController::viewWillDisappear(animated);
}

bool ZQCTableViewController::isNeedPullDownToRefreshAction() const {
    return tableView_ && tableView_->isNeedPullDownToRefreshAction();
}

// The value is stored only in the list view, so a call made before createTableView() has run is
// dropped, not remembered.
void ZQCTableViewController::setIsNeedPullDownToRefreshAction(bool needed) {
    if (tableView_)
        tableView_->setIsNeedPullDownToRefreshAction(needed);
}

bool ZQCTableViewController::isNeedPullUpToRefreshAction() const {
    return tableView_ && tableView_->isNeedPullUpToRefreshAction();
}

void ZQCTableViewController::setIsNeedPullUpToRefreshAction(bool needed) {
    if (tableView_)
        tableView_->setIsNeedPullUpToRefreshAction(needed);
}

void ZQCTableViewController::triggerRefresh() {
    if (tableView_)
        tableView_->triggerRefresh();
}

void ZQCTableViewController::stopPullDownToRefreshAnimation() {
    if (tableView_)
        tableView_->stopPullDownToRefreshAnimation();
}

void ZQCTableViewController::stopPullUpToRefreshAnimation() {
    if (tableView_)
        tableView_->stopPullUpToRefreshAnimation();
}

void ZQCTableViewController::showEmpty(bool show) {
    if (!show) {
        setEmptyView(nullptr);
        return;
    }
    if (!dataSource_)
        return;
    auto title = dataSource_->titleForEmpty();
    auto image = dataSource_->imageForEmpty();
    auto titleRect = dataSource_->titleForEmptyRect();
    auto imageRect = dataSource_->imageForEmptyRect();
    // An empty title counts as none. With a title of "" and no picture nothing new is built, and
    // an empty view already showing stays; a picture alone is enough.
    bool hasTitle = title && base::utf16Length(*title) > 0;
    if (!hasTitle && !image)
        return;
    setEmptyView(ZQCExceptionView::create(title.value_or(""), image, titleRect, imageRect));
}

void ZQCTableViewController::setEmptyView(const std::shared_ptr<ui::View>& view) {
    if (emptyView_ == view)
        return;
    // When one empty view replaces another, only the inner view changes and the cover stays;
    // passing null removes the cover too.
    if (emptyView_)
        emptyView_->removeFromSuperview();
    emptyView_ = view;
    if (emptyView_)
        addToWatermarkView(emptyView_);
    else
        resetWatermarkView();
}

void ZQCTableViewController::addToWatermarkView(const std::shared_ptr<ui::View>& view) {
    // The cover is built once and reused until resetWatermarkView() drops it. Its opaque white
    // background hides the rows beneath.
    if (!tableWatermarkView_) {
        tableWatermarkView_ = ui::View::create(this->view()->bounds());
        tableWatermarkView_->setBackgroundColor(ui::Color::opaqueWhite());
        tableWatermarkView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        if (tableView_)
            tableView_->addSubview(tableWatermarkView_);
    }
    view->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableWatermarkView_->addSubview(view);
}

void ZQCTableViewController::resetWatermarkView() {
    if (!tableWatermarkView_)
        return;
    tableWatermarkView_->removeFromSuperview();
    tableWatermarkView_.reset();
}
