/*
 * A table that acts as its own platform delegate and passes what it hears to a second delegate,
 * zqDelegate(). Where that delegate answers an object-level operation, the table looks up the row
 * or section object in its data source and hands it over; otherwise it uses the plain index-based
 * call or a default. Row heights come from the cell class that the data source names for the
 * object. The two pull-to-refresh controls are made together on first use, and their actions reach
 * the same delegate.
 */
#include "app/uifoundation/ZQCTableView.h"

#include "app/cells/ZQCTableViewCellClass.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"
#include "app/widgets/ZQCScrollPullToRefresh.h"

std::shared_ptr<ZQCTableView> ZQCTableView::create(const ui::Rect& frame, ui::TableViewStyle style) {
    auto table = std::shared_ptr<ZQCTableView>(new ZQCTableView(frame, style));
    // Has to wait until the table is owned by a shared_ptr, so the constructor cannot do it.
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(table));
    return table;
}

ZQCTableView::ZQCTableView(const ui::Rect& frame, ui::TableViewStyle style) : ui::TableView(frame, style) {
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    setSeparatorColor(ui::Color::clear());
    setShowsVerticalScrollIndicator(true);
    setShowsHorizontalScrollIndicator(false);
    // These zeros are what heightForHeader() and heightForFooter() fall back to, so sections have
    // no header or footer space unless someone asks for it.
    setSectionHeaderHeight(0);
    setSectionFooterHeight(0);
}

// The controls are handed out as shared pointers and may outlive the table, so their actions are
// emptied here. A data source that is still alive loses its link back to the table.
ZQCTableView::~ZQCTableView() {
    if (pullDownView_)
        pullDownView_->setActionHandler({});
    if (pullUpView_)
        pullUpView_->setActionHandler({});
    if (auto dataSource = zqDataSource_.lock())
        dataSource->setTableViewController({});
}

void ZQCTableView::setZqDataSource(const std::shared_ptr<ZQCTableViewDataSource>& dataSource) {
    // Both links are compared, so a data source replaced through the platform setter alone is put
    // back by calling this again with the same object.
    if (zqDataSource_.lock() == dataSource && this->dataSource() == dataSource)
        return;
    // Held weakly: the caller must keep the data source alive. Once it is gone, the lookups below
    // fall back to null objects or the default row height.
    zqDataSource_ = dataSource;
    setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(dataSource));
}

const std::shared_ptr<ZQCScrollPullToRefresh>& ZQCTableView::pullDownToRefreshView() {
    makePullControls();
    return pullDownView_;
}

const std::shared_ptr<ZQCScrollPullToRefresh>& ZQCTableView::pullUpToRefreshView() {
    makePullControls();
    return pullUpView_;
}

// One check covers both controls, as they are only made as a pair. Needs a table owned by a
// shared_ptr, so it must not be reached from the constructor.
void ZQCTableView::makePullControls() {
    if (pullDownView_)
        return;
    auto self = std::static_pointer_cast<ui::ScrollView>(base::sharedFrom(static_cast<ui::View&>(*this)));
    pullDownView_ = ZQCScrollPullToRefresh::create(ZQCScrollPullToRefresh::Position::Top, self);
    pullUpView_ = ZQCScrollPullToRefresh::create(ZQCScrollPullToRefresh::Position::Bottom, self);
    ZQCScrollPullToRefresh::pair(pullDownView_, pullUpView_);
}

// Reports the top control only; loading at the bottom does not count. Like the other calls on the
// controls, it creates them if need be.
bool ZQCTableView::isRefreshing() {
    return pullDownToRefreshView()->isRefreshing();
}

void ZQCTableView::setPullAction(const std::shared_ptr<ZQCScrollPullToRefresh>& control, bool needed, bool down) {
    if (!needed) {
        control->setActionHandler({});
        return;
    }
    // The weak reference keeps the table and its control from owning each other. The delegate is
    // looked up when the pull fires, so one set or replaced later still gets the action; with no
    // table or delegate the pull calls nobody.
    control->setActionHandler([weak = base::weakFrom(static_cast<ui::View&>(*this)), down] {
        auto table = std::static_pointer_cast<ZQCTableView>(weak.lock());
        auto delegate = table ? table->zqDelegate() : nullptr;
        if (!delegate)
            return;
        if (down)
            delegate->pullDownToRefreshAction();
        else
            delegate->pullUpToRefreshAction();
    });
}

void ZQCTableView::setIsNeedPullDownToRefreshAction(bool needed) {
    // Returning on an unchanged value also avoids creating the controls for a table that never
    // asks for them.
    if (needsPullDown_ == needed)
        return;
    needsPullDown_ = needed;
    setPullAction(pullDownToRefreshView(), needed, true);
}

void ZQCTableView::setIsNeedPullUpToRefreshAction(bool needed) {
    if (needsPullUp_ == needed)
        return;
    needsPullUp_ = needed;
    setPullAction(pullUpToRefreshView(), needed, false);
}

void ZQCTableView::triggerRefresh() {
    pullDownToRefreshView()->triggerRefresh();
}

void ZQCTableView::stopPullDownToRefreshAnimation() {
    pullDownToRefreshView()->stopAnimating();
}

void ZQCTableView::stopPullUpToRefreshAnimation() {
    pullUpToRefreshView()->stopAnimating();
}

// Gives null for a lost data source, a negative section or one past the end, and the callers below
// pass that null on. A delegate answering the section operations must accept it.
std::shared_ptr<ZQCTableViewSectionObject> ZQCTableView::sectionObject(long section) const {
    auto dataSource = zqDataSource_.lock();
    if (!dataSource || section < 0 || static_cast<size_t>(section) >= dataSource->sections().size())
        return nullptr;
    return dataSource->sections()[static_cast<size_t>(section)];
}

// The height is asked of the object's cell class, not of a cell. Without a data source every row
// gets the table's rowHeight().
double ZQCTableView::heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto dataSource = zqDataSource_.lock();
    if (!dataSource)
        return rowHeight();
    auto object = dataSource->objectForRowAtIndexPath(tableView, indexPath);
    return dataSource->cellClassForObject(tableView, object.get()).rowHeightForObject(&tableView, object.get());
}

// The two routes differ in what happens to the selection: the object route clears it here after
// the delegate returns, while the plain route leaves the row selected for the delegate to deal
// with.
void ZQCTableView::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto delegate = zqDelegate();
    if (!delegate)
        return;
    if (!delegate->answers(ZQCTableOperationDidSelectObject)) {
        delegate->didSelectRow(tableView, indexPath);
        return;
    }
    auto dataSource = zqDataSource_.lock();
    // The delegate is told of the tap even if the data source is gone; the object is then null.
    delegate->didSelectObject(dataSource ? dataSource->objectForRowAtIndexPath(tableView, indexPath) : nullptr,
                              indexPath);
    deselectRow(indexPath, true);
}

// Tries the section-object operation, then the delegate's plain height, then the table's own
// value. The answers checks matter: without them a delegate's unanswered method would be called
// and the table's value never used.
double ZQCTableView::heightForHeader(ui::TableView& tableView, long section) {
    auto delegate = zqDelegate();
    if (delegate && delegate->answers(ZQCTableOperationHeaderViewHeightForSectionObject))
        return delegate->headerViewHeightForSectionObject(sectionObject(section), section);
    if (delegate && delegate->answersHeightForHeader())
        return delegate->heightForHeader(tableView, section);
    return sectionHeaderHeight();
}

// Same order as for headers, with sectionFooterHeight() as the last resort.
double ZQCTableView::heightForFooter(ui::TableView& tableView, long section) {
    auto delegate = zqDelegate();
    if (delegate && delegate->answers(ZQCTableOperationFooterViewHeightForSectionObject))
        return delegate->footerViewHeightForSectionObject(sectionObject(section), section);
    if (delegate && delegate->answersHeightForFooter())
        return delegate->heightForFooter(tableView, section);
    return sectionFooterHeight();
}

// Independent of heightForHeader(): a delegate that supplies a view but answers neither height
// call leaves the header at sectionHeaderHeight(), which starts at 0.
std::shared_ptr<ui::View> ZQCTableView::viewForHeader(ui::TableView& tableView, long section) {
    auto delegate = zqDelegate();
    if (!delegate)
        return nullptr;
    if (delegate->answers(ZQCTableOperationHeaderViewForSectionObject))
        return delegate->headerViewForSectionObject(sectionObject(section), section);
    // Unlike the height, this has no answers check, so the delegate's own default decides when it
    // supplies no view.
    return delegate->viewForHeader(tableView, section);
}

// Footers follow the header rule, and likewise need a height of their own from the delegate or the
// table.
std::shared_ptr<ui::View> ZQCTableView::viewForFooter(ui::TableView& tableView, long section) {
    auto delegate = zqDelegate();
    if (!delegate)
        return nullptr;
    if (delegate->answers(ZQCTableOperationFooterViewForSectionObject))
        return delegate->footerViewForSectionObject(sectionObject(section), section);
    return delegate->viewForFooter(tableView, section);
}

// Rows have no editing style unless the delegate explicitly answers for them.
ui::TableViewCellEditingStyle ZQCTableView::editingStyleForRow(ui::TableView& tableView,
                                                               const ui::IndexPath& indexPath) {
    auto delegate = zqDelegate();
    if (delegate && delegate->answersEditingStyleForRow())
        return delegate->editingStyleForRow(tableView, indexPath);
    return ui::TableViewCellEditingStyle::None;
}

// The default title also applies when a delegate is set but does not answer this call.
std::string ZQCTableView::titleForDeleteConfirmationButton(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto delegate = zqDelegate();
    if (delegate && delegate->answersTitleForDeleteConfirmationButton())
        return delegate->titleForDeleteConfirmationButton(tableView, indexPath);
    return kDefaultDeleteConfirmationTitle;
}

// From here on most callbacks are forwarded unchanged and dropped when there is no delegate. Those
// that return a value name their own default.
void ZQCTableView::willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) {
    if (auto delegate = zqDelegate())
        delegate->willDisplayCell(tableView, cell, indexPath);
}

void ZQCTableView::accessoryButtonTapped(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (auto delegate = zqDelegate())
        delegate->accessoryButtonTapped(tableView, indexPath);
}

// Without a delegate the same path is returned, so the selection goes ahead as asked.
std::optional<ui::IndexPath> ZQCTableView::willSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto delegate = zqDelegate();
    return delegate ? delegate->willSelectRow(tableView, indexPath) : indexPath;
}

// Deselection is likewise let through unchanged when nobody is there to decide.
std::optional<ui::IndexPath> ZQCTableView::willDeselectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto delegate = zqDelegate();
    return delegate ? delegate->willDeselectRow(tableView, indexPath) : indexPath;
}

void ZQCTableView::didDeselectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (auto delegate = zqDelegate())
        delegate->didDeselectRow(tableView, indexPath);
}

// Without a delegate rows do indent while editing.
bool ZQCTableView::shouldIndentWhileEditingRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto delegate = zqDelegate();
    return delegate ? delegate->shouldIndentWhileEditingRow(tableView, indexPath) : true;
}

void ZQCTableView::willBeginEditingRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (auto delegate = zqDelegate())
        delegate->willBeginEditingRow(tableView, indexPath);
}

void ZQCTableView::didEndEditingRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (auto delegate = zqDelegate())
        delegate->didEndEditingRow(tableView, indexPath);
}

void ZQCTableView::didHighlightRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (auto delegate = zqDelegate())
        delegate->didHighlightRow(tableView, indexPath);
}

// Only forwards; the pull controls get nothing from here and are told of a drag in
// didEndDragging().
void ZQCTableView::didScroll(ui::ScrollView& scrollView) {
    if (auto delegate = zqDelegate())
        delegate->didScroll(scrollView);
}

void ZQCTableView::willBeginDragging(ui::ScrollView& scrollView) {
    if (auto delegate = zqDelegate())
        delegate->willBeginDragging(scrollView);
}

// The target offset is passed on by reference, so a change made by the delegate reaches the
// caller.
void ZQCTableView::willEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetContentOffset) {
    if (auto delegate = zqDelegate())
        delegate->willEndDragging(scrollView, velocity, targetContentOffset);
}

// The controls see the end of the drag before the delegate does. Each is told only while its
// action is switched on, which also keeps the getters from creating controls for a table without
// pull actions.
void ZQCTableView::didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    if (needsPullDown_)
        pullDownToRefreshView()->scrollViewDidEndDragging(scrollView);
    if (needsPullUp_)
        pullUpToRefreshView()->scrollViewDidEndDragging(scrollView);
    if (auto delegate = zqDelegate())
        delegate->didEndDragging(scrollView, willDecelerate);
}

void ZQCTableView::willBeginDecelerating(ui::ScrollView& scrollView) {
    if (auto delegate = zqDelegate())
        delegate->willBeginDecelerating(scrollView);
}

void ZQCTableView::didEndDecelerating(ui::ScrollView& scrollView) {
    if (auto delegate = zqDelegate())
        delegate->didEndDecelerating(scrollView);
}

void ZQCTableView::didEndScrollingAnimation(ui::ScrollView& scrollView) {
    if (auto delegate = zqDelegate())
        delegate->didEndScrollingAnimation(scrollView);
}

// No delegate means no view to zoom.
std::shared_ptr<ui::View> ZQCTableView::viewForZooming(ui::ScrollView& scrollView) {
    auto delegate = zqDelegate();
    return delegate ? delegate->viewForZooming(scrollView) : nullptr;
}

void ZQCTableView::willBeginZooming(ui::ScrollView& scrollView, ui::View* view) {
    if (auto delegate = zqDelegate())
        delegate->willBeginZooming(scrollView, view);
}

void ZQCTableView::didZoom(ui::ScrollView& scrollView) {
    if (auto delegate = zqDelegate())
        delegate->didZoom(scrollView);
}

void ZQCTableView::didEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) {
    if (auto delegate = zqDelegate())
        delegate->didEndZooming(scrollView, view, scale);
}

// Scrolling to the top is allowed unless a delegate refuses it.
bool ZQCTableView::shouldScrollToTop(ui::ScrollView& scrollView) {
    auto delegate = zqDelegate();
    return delegate ? delegate->shouldScrollToTop(scrollView) : true;
}

void ZQCTableView::didScrollToTop(ui::ScrollView& scrollView) {
    if (auto delegate = zqDelegate())
        delegate->didScrollToTop(scrollView);
}
