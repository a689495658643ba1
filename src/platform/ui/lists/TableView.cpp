/*
 * Turns the answers of a data source and a delegate into the geometry of sections and rows. A load
 * passes from askRowCounts() to loadRowData(), which collects the heights into rows_, and on to
 * placeSections(), which stacks the header view, rows and footer view and sets the content size.
 * The loaded_ flag ties this together: queries and layout load on demand, while changes to heights
 * or the delegate reload only a table already loaded. Layout and offset changes both end in
 * tile().
 */
#include "platform/ui/lists/TableView.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TableView> TableView::create(const Rect& frame, TableViewStyle style) {
    return finishCreating(std::shared_ptr<TableView>(new TableView(frame, style)));
}

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    if (style == TableViewStyle::Grouped) {
        sectionHeaderHeight_ = 10;
        sectionFooterHeight_ = 10;
    }
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // The old source's cells go now, but the new source is asked only at the next layout or query,
    // so a delegate or row height set in between costs no extra load.
    recycleAllCells();
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    auto strong = delegate.lock();
    tableDelegate_ = std::move(delegate);
    // The same object is kept twice, here for table questions and in the base class for scrolling
    // callbacks. Both must change together.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(std::shared_ptr<ScrollViewDelegate>(strong)));
    if (loaded_)
        reloadData();
}

void TableView::setRowHeight(double height) {
    // The assignment has to come first in the condition: the height is stored even before the
    // first load, and only the reload depends on loaded_.
    if (assignIfChanged(rowHeight_, height) && loaded_)
        reloadData();
}

void TableView::setSectionHeaderHeight(double height) {
    if (assignIfChanged(sectionHeaderHeight_, height) && loaded_)
        reloadData();
}

void TableView::setSectionFooterHeight(double height) {
    if (assignIfChanged(sectionFooterHeight_, height) && loaded_)
        reloadData();
}

void TableView::setTableHeaderView(const std::shared_ptr<View>& view) {
    if (tableHeaderView_ == view)
        return;
    if (tableHeaderView_)
        tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = view;
    if (view)
        addSubview(view);
    // Rows only shift here, so their heights stand and the data source is not asked again.
    if (loaded_)
        placeSections();
    setNeedsLayout();
}

void TableView::setTableFooterView(const std::shared_ptr<View>& view) {
    if (tableFooterView_ == view)
        return;
    if (tableFooterView_)
        tableFooterView_->removeFromSuperview();
    tableFooterView_ = view;
    if (view)
        addSubview(view);
    if (loaded_)
        placeSections();
    setNeedsLayout();
}

void TableView::reloadData() {
    auto protector = sharedView();
    hideDeleteConfirmation();
    // Cells and selection belong to the old index paths, so they are dropped before the new counts
    // come in.
    recycleAllCells();
    selected_.clear();
    loadRowData(askRowCounts());
    setNeedsLayout();
}

void TableView::loadIfNeeded() {
    if (!loaded_)
        loadRowData(askRowCounts());
}

std::vector<long> TableView::askRowCounts() {
    auto source = dataSource_.lock();
    if (!source)
        return {};
    // A negative count becomes zero; converted to the vector's unsigned size it would be enormous.
    std::vector<long> counts(std::max(0L, source->numberOfSections(*this)));
    for (size_t section = 0; section < counts.size(); ++section)
        counts[section] = std::max(0L, source->numberOfRows(*this, static_cast<long>(section)));
    return counts;
}

double TableView::defaultSupplementaryHeight(long section, bool header) {
    double height = header ? sectionHeaderHeight_ : sectionFooterHeight_;
    // Grouped tables keep the space even without a title. In a plain table a section without a
    // title gets height 0, and one with a title gets the set height.
    if (style_ == TableViewStyle::Grouped)
        return height;
    auto source = dataSource_.lock();
    if (!source)
        return 0;
    auto title = header ? source->titleForHeader(*this, section) : source->titleForFooter(*this, section);
    return title ? height : 0;
}

void TableView::loadRowData(const std::vector<long>& rowCounts) {
    auto protector = sharedView();
    auto source = dataSource_.lock();
    auto delegate = tableDelegate_.lock();
    // Built aside and handed over whole, so rows_ keeps its previous contents until the last
    // height has been answered.
    std::vector<TableViewRowData::Section> sections(rowCounts.size());
    for (size_t index = 0; index < sections.size(); ++index) {
        long section = static_cast<long>(index);
        auto& data = sections[index];
        data.headerHeight = delegate && delegate->answersHeightForHeader() ? delegate->heightForHeader(*this, section)
                                                                           : defaultSupplementaryHeight(section, true);
        data.footerHeight = delegate && delegate->answersHeightForFooter() ? delegate->heightForFooter(*this, section)
                                                                           : defaultSupplementaryHeight(section, false);
        // Every row starts at the table's own row height, which stands unless the delegate answers
        // for single rows.
        data.rowHeights.resize(rowCounts[index], rowHeight_);
        if (delegate && delegate->answersHeightForRow()) {
            for (long row = 0; row < rowCounts[index]; ++row)
                data.rowHeights[row] = std::max(0.0, delegate->heightForRow(*this, IndexPath(section, row)));
        }
        // Negative heights count as zero, as they do for rows above, so that no section part ends
        // above its own start.
        data.headerHeight = std::max(0.0, data.headerHeight);
        data.footerHeight = std::max(0.0, data.footerHeight);
    }
    sectionIndexTitles_ = source ? source->sectionIndexTitles(*this) : std::vector<std::string>{};
    rows_.setSections(std::move(sections));
    // Set before placeSections(), so that a geometry query arising there finds the table loaded
    // instead of starting another load.
    loaded_ = true;
    placeSections();
}

void TableView::placeSections() {
    const double width = bounds().width();
    double top = 0;
    if (tableHeaderView_) {
        // The two outer views keep their own heights and take the table's width. With a header
        // view of 50, rows totalling 440 and a footer view of 30, the rows start at 50, the footer
        // view at 490, and the content is 520 high.
        top = tableHeaderView_->frame().height();
        tableHeaderView_->setFrame(Rect(0, 0, width, top));
    }
    rows_.setTop(top);
    double bottom = top + rows_.height();
    if (tableFooterView_) {
        double height = tableFooterView_->frame().height();
        tableFooterView_->setFrame(Rect(0, bottom, width, height));
        bottom += height;
    }
    setContentSize({width, bottom});
}

long TableView::numberOfSections() {
    loadIfNeeded();
    return rows_.numberOfSections();
}

long TableView::numberOfRows(long section) {
    loadIfNeeded();
    return rows_.numberOfRows(section);
}

Rect TableView::rectForSection(long section) {
    loadIfNeeded();
    return rows_.rectForSection(section, bounds().width());
}

Rect TableView::rectForHeaderInSection(long section) {
    loadIfNeeded();
    return rows_.rectForHeader(section, bounds().width());
}

Rect TableView::rectForFooterInSection(long section) {
    loadIfNeeded();
    return rows_.rectForFooter(section, bounds().width());
}

Rect TableView::rectForRow(const IndexPath& indexPath) {
    loadIfNeeded();
    return rows_.rectForRow(indexPath, bounds().width());
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    loadIfNeeded();
    // The right edge is exclusive: in a table 320 wide, x = 320 hits no row.
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    return rows_.indexPathAt(point.y);
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) {
    loadIfNeeded();
    return rows_.rowsBetween(rect.minY(), rect.maxY());
}

void TableView::scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    Rect row = rectForRow(indexPath);
    if (row.isNull())
        return;
    if (position == TableViewScrollPosition::None) {
        scrollRectToVisible(row, animated);
        return;
    }
    const EdgeInsets& inset = contentInset();
    // The height left between the insets. With bounds 480 high, insets of 20 above and 40 below,
    // it is 420; a row from 440 to 484 then gives y = 420 for Top, 232 for Middle and 44 for
    // Bottom.
    double visible = bounds().height() - inset.top - inset.bottom;
    double y = position == TableViewScrollPosition::Top      ? row.minY() - inset.top
               : position == TableViewScrollPosition::Middle ? row.midY() - inset.top - visible / 2
                                                             : row.maxY() - inset.top - visible;
    // Rows near either end can't always reach the wanted position; the offset stops at the
    // scrolling limits instead of leaving a gap.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    loadIfNeeded();
    // A new width needs only new placing, since the stored heights are kept as they are.
    if (contentSize().width != bounds().width())
        placeSections();
    tile();
}

void TableView::contentOffsetDidChange() {
    // Tiles directly without requesting a layout, as a new offset changes no width or section
    // position.
    tile();
}

} // namespace ui
