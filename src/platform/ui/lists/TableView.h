#pragma once

#include "platform/ui/lists/CellReusePool.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/lists/TableViewRowData.h"
#include "platform/ui/lists/TableViewUpdate.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

class SwipeGestureRecognizer;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

// A scrolling list of rows in sections, asked of a data source and a
// delegate (both held weakly).
//
// Loading (on the first layout or query after a data source is set, and at
// once on reloadData()) asks, in this order: numberOfSections; numberOfRows
// for every section; then section by section the header height (the
// delegate's, or the title's presence), the footer height, and the height of
// every row. Only then are cells made, and only for the rows in view; a cell
// that scrolls out waits for reuse under its identifier. Cells follow the
// content offset at once.
//
// Row changes (insert, delete, move, reload) take effect at once or at
// endUpdates(); the animation is not shown. The data source must already
// reflect them: when its counts disagree with the changes the table reloads
// everything. Selection and visible cells follow the rows to their new
// places; reloaded rows lose their selection.
//
// A tap on a row selects it through the delegate; a swipe to the left shows
// the delete confirmation of a row that may be deleted, whose button commits
// the deletion. While editing, a row dragged by its reorder control moves
// where the finger lifts (the row does not follow the finger on the way). Headers scroll with their sections in both
// styles. The section index titles are kept for whoever draws them.
class TableView : public ScrollView {
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kDefaultSectionHeaderHeight = 22;
    static constexpr double kDefaultSectionFooterHeight = 22;
    // The platform's button title in the app's language.
    static constexpr const char* kDefaultDeleteConfirmationTitle = "删除";

    using CellFactory = CellReusePool<TableViewCell>::Factory;

    static std::shared_ptr<TableView> create(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    // Also the scroll view's delegate.
    std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style) { separatorStyle_ = style; }
    const std::optional<Color>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const std::optional<Color>& color) { separatorColor_ = color; }
    const std::optional<Color>& sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(const std::optional<Color>& color) { sectionIndexColor_ = color; }
    const std::optional<Color>& sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
    void setSectionIndexBackgroundColor(const std::optional<Color>& color) { sectionIndexBackgroundColor_ = color; }
    // From the data source, at each load.
    const std::vector<std::string>& sectionIndexTitles() const { return sectionIndexTitles_; }

    // Above the first section and below the last; their heights are their own.
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(const std::shared_ptr<View>& view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(const std::shared_ptr<View>& view);

    // Data.
    void reloadData();
    long numberOfSections();
    long numberOfRows(long section);
    void insertSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    void reloadSections(const std::vector<long>& sections, TableViewRowAnimation animation);
    void moveSection(long from, long to);
    void insertRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
    void deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
    void reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
    void moveRow(const IndexPath& from, const IndexPath& to);
    // Changes between the two apply together at the outermost endUpdates().
    void beginUpdates();
    void endUpdates();

    // Reuse: a cell waiting under `identifier` (after its prepareForReuse()),
    // else a new one from the factory registered for it, else none.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    void registerClass(CellFactory factory, const std::string& identifier);

    // Geometry, in content coordinates; the null rectangle for what does not
    // exist.
    Rect rectForSection(long section);
    Rect rectForHeaderInSection(long section);
    Rect rectForFooterInSection(long section);
    Rect rectForRow(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    std::vector<IndexPath> indexPathsForRowsInRect(const Rect& rect);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // Cells of the rows in view only.
    std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::shared_ptr<View> headerViewForSection(long section);
    std::shared_ptr<View> footerViewForSection(long section);
    void scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Selection. Selecting from code tells the delegate nothing.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    // None deselects every row.
    void selectRow(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);

    // Editing.
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);
    std::optional<IndexPath> indexPathShowingDeleteConfirmation() const { return confirmingRow_; }

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

protected:
    TableView(const Rect& frame, TableViewStyle style);

    void installGestureRecognizers() override;
    void contentOffsetDidChange() override;

private:
    friend class TableViewCell;

    void loadIfNeeded();
    // Rows per section, from the data source.
    std::vector<long> askRowCounts();
    void loadRowData(const std::vector<long>& rowCounts);
    double defaultSupplementaryHeight(long section, bool header);
    void placeSections();
    void applyUpdate(const TableViewUpdate& update);
    void record(const std::function<void(TableViewUpdate&)>& change);

    void tile();
    void showCell(const IndexPath& indexPath);
    void recycle(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell);
    void recycleAllCells();
    void tileSupplementary(std::map<long, std::shared_ptr<View>>& shown, bool headers);
    void configureEditing(TableViewCell& cell, const IndexPath& indexPath);

    void selectByTouch(const IndexPath& indexPath);
    void deselectByTouch(const IndexPath& indexPath);
    void setCellSelected(const IndexPath& indexPath, bool selected, bool animated);
    void swiped(SwipeGestureRecognizer& swipe);
    void showDeleteConfirmation(const IndexPath& indexPath, bool bySwipe);
    void hideDeleteConfirmation();
    void editingControlTapped(TableViewCell& cell);
    void deleteConfirmed(TableViewCell& cell);
    void reorderDragged(TableViewCell& cell, PanGestureRecognizer& pan);
    TableViewCellEditingStyle editingStyleForRow(const IndexPath& indexPath);
    bool rowDeletes(const IndexPath& indexPath);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_ = kDefaultSectionHeaderHeight;
    double sectionFooterHeight_ = kDefaultSectionFooterHeight;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    std::optional<Color> separatorColor_;
    std::optional<Color> sectionIndexColor_;
    std::optional<Color> sectionIndexBackgroundColor_;
    std::vector<std::string> sectionIndexTitles_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;

    TableViewRowData rows_;
    bool loaded_ = false;
    int updateDepth_ = 0;
    TableViewUpdate pendingUpdate_;

    VisibleCells<TableViewCell> visibleCells_;
    std::map<long, std::shared_ptr<View>> visibleHeaders_;
    std::map<long, std::shared_ptr<View>> visibleFooters_;
    CellReusePool<TableViewCell> reusePool_;
    bool tiling_ = false;

    std::set<IndexPath> selected_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;
    std::optional<IndexPath> confirmingRow_;
    std::string confirmationTitle_;
    std::optional<IndexPath> touchedRow_;
    std::optional<IndexPath> reorderingRow_;
    std::shared_ptr<SwipeGestureRecognizer> swipe_;
};

} // namespace ui
