/*
 * Drives a table view with simulated touches and a controlled clock, and checks it against a data
 * source and delegate that log the calls they get. A test fills the model, connects it to the
 * table, acts through touches or table calls, then compares visible rows, frames, selection or the
 * log. The model is edited first and the table is told afterwards which rows changed. Rows are 44
 * points high unless a test says otherwise, so the 320 × 440 table fits ten.
 */
#include "support/UiTestFixture.h"

#include "platform/ui/controls/Control.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCellDeleteConfirmationControl.h"
#include "platform/ui/lists/TableViewCellEditControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using ui::IndexPath;
using ui::Point;
using ui::Rect;

namespace {

// Gives "section.row", such as "0.2"; log entries and expected values share this form, so they
// must change together.
std::string name(const IndexPath& path) {
    return std::to_string(path.section()) + "." + std::to_string(path.row());
}

class CountingCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CountingCell> create(const std::string& identifier) {
        return std::shared_ptr<CountingCell>(new CountingCell(identifier));
    }
    void prepareForReuse() override { ++reuses; }
    int reuses = 0;

protected:
    explicit CountingCell(const std::string& identifier) : TableViewCell(ui::TableViewCellStyle::Default, identifier) {}
};

// Rows named by the model; every question the table asks is written down.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    long numberOfSections(ui::TableView&) override {
        log.push_back("sections");
        return static_cast<long>(model.size());
    }
    long numberOfRows(ui::TableView&, long section) override {
        log.push_back("rows " + std::to_string(section));
        return static_cast<long>(model[section].size());
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const IndexPath& path) override {
        log.push_back("cell " + name(path));
        // A cell is made only when the table has none to give back. The static cast below holds
        // because cells under "row" come from this method alone.
        auto cell = table.dequeueReusableCell("row");
        if (!cell) {
            cell = CountingCell::create("row");
            made.push_back(std::static_pointer_cast<CountingCell>(cell));
        }
        // Set on reused cells too, as they may still carry the tag of a former row. The tag
        // records the row at the time of asking: a cell that slides up after a deletion keeps its
        // old number.
        cell->setTag(static_cast<long>(path.row()));
        // Only a request: the handle stays away while `answersMoveRow` is false.
        cell->setShowsReorderControl(true);
        return cell;
    }
    std::optional<std::string> titleForHeader(ui::TableView&, long section) override {
        // Sections past the end of `titles` have no header, so a test that leaves it empty gets
        // rows starting at 0.
        return section < static_cast<long>(titles.size()) ? std::optional(titles[section]) : std::nullopt;
    }
    bool answersCommitEditingStyle() const override { return deletes; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle, const IndexPath& path) override {
        log.push_back("commit " + name(path));
        // The model loses the row before the table is told. In the other order the table would
        // compare its change with a count that is still the old one.
        model[path.section()].erase(model[path.section()].begin() + path.row());
        table.deleteRows({path}, ui::TableViewRowAnimation::Automatic);
    }

    bool answersMoveRow() const override { return moves; }
    void moveRow(ui::TableView&, const IndexPath& from, const IndexPath& to) override {
        log.push_back("move " + name(from) + " " + name(to));
        auto& rows = model[from.section()];
        // Copied out before the erase. `to` counts positions after the removal: moving row 1 to 4
        // takes it out, then inserts it at index 4 of the shorter list. The table isn't told,
        // since this call comes from it.
        std::string moved = rows[from.row()];
        rows.erase(rows.begin() + from.row());
        model[to.section()].insert(model[to.section()].begin() + to.row(), moved);
    }

    bool answersHeightForRow() const override { return !heights.empty(); }
    double heightForRow(ui::TableView&, const IndexPath& path) override {
        log.push_back("height " + name(path));
        // Repeats the heights down a section: with {30, 50} rows 0, 1 and 2 get 30, 50 and 30. An
        // empty list would make this a modulo by zero; `answersHeightForRow` says no in that case.
        return heights[path.row() % heights.size()];
    }
    std::optional<IndexPath> willSelectRow(ui::TableView&, const IndexPath& path) override {
        log.push_back("willSelect " + name(path));
        return refuseSelection ? std::nullopt : std::optional(path);
    }
    void didSelectRow(ui::TableView&, const IndexPath& path) override { log.push_back("didSelect " + name(path)); }
    std::optional<IndexPath> willDeselectRow(ui::TableView&, const IndexPath& path) override {
        log.push_back("willDeselect " + name(path));
        return path;
    }
    void didDeselectRow(ui::TableView&, const IndexPath& path) override { log.push_back("didDeselect " + name(path)); }
    void willBeginEditingRow(ui::TableView&, const IndexPath& path) override {
        log.push_back("willBeginEditing " + name(path));
    }
    void didEndEditingRow(ui::TableView&, const IndexPath& path) override {
        log.push_back("didEndEditing " + name(path));
    }
    void didEndDisplayingCell(ui::TableView&, ui::TableViewCell&, const IndexPath&) override { ++endedDisplaying; }

    // The log entries that start with `prefix`.
    std::vector<std::string> entries(const std::string& prefix) const {
        std::vector<std::string> found;
        std::copy_if(log.begin(), log.end(), std::back_inserter(found),
                     [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        return found;
    }

    std::vector<std::vector<std::string>> model;
    std::vector<std::string> titles;
    std::vector<double> heights;
    bool deletes = true;
    bool moves = false;
    bool refuseSelection = false;
    std::vector<std::string> log;
    // Shares ownership of the cells, so their reuse counts can be read after they leave the table.
    std::vector<std::shared_ptr<CountingCell>> made;
    int endedDisplaying = 0;
};

// The first subview of `view` of type T, as callers look for a cell's controls.
template <class T> std::shared_ptr<T> subviewOfType(const ui::View& view) {
    for (const auto& subview : view.subviews()) {
        if (auto found = std::dynamic_pointer_cast<T>(subview))
            return found;
    }
    return nullptr;
}

std::vector<std::string> numbered(int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back("row " + std::to_string(i));
    return rows;
}

class TableViewTest : public zqtest::UiTest {
protected:
    // The table starts without a data source, so a test can change the model, titles, heights or
    // row height before `connect` causes the first load.
    TableViewTest() {
        rows->model = {numbered(100)};
        table = ui::TableView::create(Rect(0, 0, 320, 440));
        window_->addSubview(table);
    }

    void connect() {
        table->setDataSource(rows);
        table->setDelegate(rows);
        time_.runUntilIdle();
    }

    std::vector<std::string> visibleRows() {
        std::vector<std::string> names;
        for (const auto& path : table->indexPathsForVisibleRows())
            names.push_back(name(path));
        return names;
    }

    // The screen point at the middle of a row.
    Point centreOf(const IndexPath& path) {
        // Uses the current scroll offset and row positions, so take the point after `connect`, and
        // again after anything that moves rows. At offset 0 row 0.2 spans 88 to 132, with its
        // centre at 110.
        Rect rect = table->convertRectToView(table->rectForRow(path), nullptr);
        return rect.center();
    }

    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<ui::TableView> table;
};

TEST_F(TableViewTest, AsksEveryHeightBeforeMakingAnyCell) {
    rows->model = {numbered(2), numbered(3)};
    rows->heights = {30, 50};
    connect();
    auto firstCell = std::find(rows->log.begin(), rows->log.end(), "cell 0.0");
    ASSERT_NE(firstCell, rows->log.end());
    // Everything logged before the first cell: counts, then heights in row order. The heights
    // start again from 30 in each section, so the total is 30 + 50 + 30 + 50 + 30 = 190 and the
    // last row starts at 160.
    EXPECT_EQ(std::vector<std::string>(rows->log.begin(), firstCell),
              (std::vector<std::string>{"sections", "rows 0", "rows 1", "height 0.0", "height 0.1", "height 1.0",
                                        "height 1.1", "height 1.2"}));
    EXPECT_EQ(table->rectForRow({1, 2}), Rect(0, 160, 320, 30));
    EXPECT_EQ(table->contentSize(), (ui::Size{320, 190}));
}

// An empty height list makes the delegate answer no, so the row height applies throughout: row 3
// starts at 3 × 60 = 180 and 100 rows take 6000.
TEST_F(TableViewTest, WithoutHeightAnswersRowsTakeTheRowHeight) {
    table->setRowHeight(60);
    connect();
    EXPECT_TRUE(rows->entries("height").empty());
    EXPECT_EQ(table->rectForRow({0, 3}), Rect(0, 180, 320, 60));
    EXPECT_EQ(table->contentSize().height, 6000);
}

TEST_F(TableViewTest, ShowsTheRowsUnderTheOffset) {
    rows->model = {numbered(10), numbered(30)};
    rows->titles = {"A", "B"};
    connect();
    struct Case {
        const char* name;
        double offset;
        std::string first;
        std::string last;
        size_t count;
    };
    // Section 0: header 0–22, rows 22–462; section 1: header 462–484, rows from 484.
    const Case kCases[] = {
        {"top", 0, "0.0", "0.9", 10},
        {"a row's edge", 22, "0.0", "0.9", 10},
        {"across the header", 440, "0.9", "1.8", 10},
        {"half rows", 506, "1.0", "1.10", 11},
        {"end", 1364, "1.20", "1.29", 10},
    };
    // Offset 506 cuts row 1.0 (484 to 528) and row 1.10 (924 to 968) in half, so eleven rows show.
    // The last offset is the content height less the view: 484 + 30 × 44 − 440 = 1364.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        table->setContentOffset({0, c.offset});
        auto names = visibleRows();
        ASSERT_EQ(names.size(), c.count);
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
        for (const auto& cell : table->visibleCells()) {
            EXPECT_EQ(cell->superview(), table);
            EXPECT_EQ(cell->frame(), table->rectForRow(*table->indexPathForCell(*cell)));
        }
    }
    // 470 lies in the second header, which belongs to no row; 484 is that header's end and already
    // counts as row 1.0.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 470}), std::nullopt);
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 484}), (IndexPath{1, 0}));
}

TEST_F(TableViewTest, ScrollingReusesAHandfulOfCells) {
    connect();
    // Steps of 7 are well under a row, so rows leave and enter one at a time. The last step is
    // 3955 of 3960, which still shows row 99, from 4356.
    for (double y = 0; y <= table->maximumContentOffset().y; y += 7)
        table->setContentOffset({0, y});
    EXPECT_EQ(visibleRows().back(), "0.99");
    // Ten rows fit; one more while a row is cut at each edge.
    EXPECT_LE(rows->made.size(), 12u);
    int reuses = 0;
    for (const auto& cell : rows->made)
        reuses += cell->reuses;
    // A request for a cell is answered by a new one or a reused one, so those that made no cell
    // must have reused one.
    EXPECT_EQ(reuses, static_cast<int>(rows->entries("cell").size() - rows->made.size()));
    EXPECT_GT(rows->endedDisplaying, 80);
}

TEST_F(TableViewTest, FlickingThroughTheListAlsoReuses) {
    connect();
    // Five swipes move the finger 1500 points in total; the clock runs after each so that any
    // motion left over can play out.
    for (int i = 0; i < 5; ++i) {
        touches_.swipe({160, 400}, {160, 100});
        time_.advance(5);
    }
    EXPECT_GT(table->contentOffset().y, 1000);
    EXPECT_LE(rows->made.size(), 12u);
}

TEST_F(TableViewTest, ScrollsARowIntoPlace) {
    connect();
    struct Case {
        const char* name;
        ui::TableViewScrollPosition position;
        long row;
        double offset;
    };
    // The cases share one table and run in order, and the `None` ones depend on the offset left
    // behind. From 3960, row 60 is above and becomes the top at 60 × 44 = 2640; row 65 lies inside
    // 2640 to 3080 and moves nothing; row 80 ends at 3564 and is brought to the bottom, at 3564 −
    // 440 = 3124.
    const Case kCases[] = {
        {"top", ui::TableViewScrollPosition::Top, 50, 2200},
        {"middle", ui::TableViewScrollPosition::Middle, 50, 2222 - 220},
        {"bottom", ui::TableViewScrollPosition::Bottom, 50, 2244 - 440},
        {"top of the last rows stops at the end", ui::TableViewScrollPosition::Top, 98, 4400 - 440},
        {"none when above", ui::TableViewScrollPosition::None, 60, 2640},
        {"none when in view", ui::TableViewScrollPosition::None, 65, 2640},
        {"none when below", ui::TableViewScrollPosition::None, 80, 3564 - 440},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        table->scrollToRow({0, c.row}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset);
        EXPECT_NE(table->cellForRow({0, c.row}), nullptr);
    }
}

TEST_F(TableViewTest, TapSelectsThroughTheDelegate) {
    connect();
    touches_.tap(centreOf({0, 2}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());
    touches_.tap(centreOf({0, 5}));
    // The last four entries belong to the second tap. The new row is asked about before the old
    // one is given up, so a refusal can leave the old selection alone.
    EXPECT_EQ(std::vector<std::string>(rows->log.end() - 4, rows->log.end()),
              (std::vector<std::string>{"willSelect 0.5", "willDeselect 0.2", "didDeselect 0.2", "didSelect 0.5"}));
    EXPECT_FALSE(table->cellForRow({0, 2})->isSelected());

    rows->refuseSelection = true;
    touches_.tap(centreOf({0, 7}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 5}}));
}

TEST_F(TableViewTest, DragScrollsWithoutSelecting) {
    connect();
    touches_.drag(centreOf({0, 5}), {160, 100});
    time_.advance(5);
    EXPECT_TRUE(rows->entries("willSelect").empty());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    for (const auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->isHighlighted());
}

TEST_F(TableViewTest, SwipeShowsTheDeleteButtonWhichCommitsTheDeletion) {
    rows->model = {numbered(5)};
    connect();
    Point middle = centreOf({0, 2});
    touches_.swipe(middle, {middle.x - 120, middle.y});
    auto cell = table->cellForRow({0, 2});
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    EXPECT_EQ(cell->deleteConfirmationTitle(), ui::TableView::kDefaultDeleteConfirmationTitle);
    EXPECT_EQ(table->contentOffset(), (Point{0, 0}));

    // Leaves only what the tap on the button causes.
    rows->log.clear();
    auto button = cell->deleteConfirmationControl();
    touches_.tap(button->convertRectToView(button->bounds(), nullptr).center());
    EXPECT_EQ(rows->entries("commit"), (std::vector<std::string>{"commit 0.2"}));
    EXPECT_EQ(rows->entries("didEndEditing"), (std::vector<std::string>{"didEndEditing 0.2"}));
    EXPECT_LT(std::find(rows->log.begin(), rows->log.end(), "commit 0.2"),
              std::find(rows->log.begin(), rows->log.end(), "didEndEditing 0.2"));
    EXPECT_EQ(table->numberOfRows(0), 4);
    // Tag 3 shows that the cell made for row 3 slid up to row 2; one asked for anew would have tag
    // 2.
    EXPECT_EQ(table->cellForRow({0, 2})->tag(), 3);
    EXPECT_EQ(table->cellForRow({0, 4}), nullptr);
}

TEST_F(TableViewTest, TapElsewhereDismissesTheDeleteButton) {
    rows->model = {numbered(5)};
    connect();
    Point middle = centreOf({0, 1});
    touches_.swipe(middle, {middle.x - 120, middle.y});
    touches_.tap(centreOf({0, 3}));
    EXPECT_FALSE(table->cellForRow({0, 1})->showingDeleteConfirmation());
    EXPECT_TRUE(rows->entries("commit").empty());
    // The tap is used up by dismissing the button; row 3 isn't even asked about.
    EXPECT_TRUE(rows->entries("willSelect").empty());
    EXPECT_EQ(rows->entries("didEndEditing"), (std::vector<std::string>{"didEndEditing 0.1"}));

    // Without a commit to send the row cannot be swiped away.
    rows->deletes = false;
    touches_.swipe(middle, {middle.x - 120, middle.y});
    EXPECT_FALSE(table->cellForRow({0, 1})->showingDeleteConfirmation());
}

TEST_F(TableViewTest, SelectionAndCellsFollowRowChanges) {
    // The steps build on each other: the selected row 3 becomes 4 by the insertion at 1, stays 4
    // when row 6 goes, is moved to 0, and becomes 1 when the batch inserts above it.
    struct Step {
        const char* name;
        std::function<void(std::vector<std::string>&, ui::TableView&)> change;
        std::optional<IndexPath> selected;
    };
    const auto none = ui::TableViewRowAnimation::None;
    const Step kSteps[] = {
        {"insert above",
         [&](auto& m, auto& t) {
             m.insert(m.begin() + 1, "new");
             t.insertRows({{0, 1}}, none);
         },
         IndexPath{0, 4}},
        {"delete below",
         [&](auto& m, auto& t) {
             m.erase(m.begin() + 6);
             t.deleteRows({{0, 6}}, none);
         },
         IndexPath{0, 4}},
        {"move it up",
         [&](auto& m, auto& t) {
             // Rotating the first five entries brings index 4 to the front and pushes 0 to 3 down
             // by one, which matches the move the table is told of.
             std::rotate(m.begin(), m.begin() + 4, m.begin() + 5);
             t.moveRow({0, 4}, {0, 0});
         },
         IndexPath{0, 0}},
        {"batch",
         [&](auto& m, auto& t) {
             t.beginUpdates();
             // The batch removes one row and adds one, so the count at `endUpdates` is unchanged;
             // the deletion at 2 lies below the selected row.
             m.erase(m.begin() + 2);
             t.deleteRows({{0, 2}}, none);
             m.insert(m.begin(), "first");
             t.insertRows({{0, 0}}, none);
             t.endUpdates();
         },
         IndexPath{0, 1}},
        {"reload loses it",
         [&](auto&, auto& t) {
             t.reloadRows({{0, 1}}, none);
         },
         std::nullopt},
    };
    rows->model = {numbered(8)};
    connect();
    table->selectRow(IndexPath{0, 3}, false, ui::TableViewScrollPosition::None);
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.name);
        // Text and cell are taken before the change. Finding both at the new index afterwards
        // shows that the selection followed its row and that the cell was kept, not replaced.
        std::string selectedText =
            table->indexPathForSelectedRow() ? rows->model[0][table->indexPathForSelectedRow()->row()] : std::string();
        auto selectedCell =
            table->indexPathForSelectedRow() ? table->cellForRow(*table->indexPathForSelectedRow()) : nullptr;
        step.change(rows->model[0], *table);
        EXPECT_EQ(table->indexPathForSelectedRow(), step.selected);
        EXPECT_EQ(table->numberOfRows(0), static_cast<long>(rows->model[0].size()));
        if (step.selected) {
            EXPECT_EQ(rows->model[0][step.selected->row()], selectedText);
            EXPECT_EQ(table->cellForRow(*step.selected), selectedCell);
            EXPECT_TRUE(selectedCell->isSelected());
        }
        for (const auto& cell : table->visibleCells())
            EXPECT_EQ(cell->frame(), table->rectForRow(*table->indexPathForCell(*cell)));
    }
}

TEST_F(TableViewTest, ChangesThatDisagreeWithTheDataSourceReloadEverything) {
    rows->model = {numbered(8)};
    connect();
    // Three rows leave the model but the table is told of one: 8 − 1 = 7 doesn't match the 5 it is
    // given, so it has to load again.
    rows->model[0].erase(rows->model[0].begin(), rows->model[0].begin() + 3);
    table->deleteRows({{0, 0}}, ui::TableViewRowAnimation::Fade);
    EXPECT_EQ(table->numberOfRows(0), 5);
    EXPECT_EQ(visibleRows().size(), 5u);
}

TEST_F(TableViewTest, EditingShowsControlsByTheRowsAnswers) {
    rows->model = {numbered(3)};
    connect();
    table->setEditing(true);
    // Run before frames are read, so that the content view has reached its indentation.
    time_.runUntilIdle();
    auto cell = table->cellForRow({0, 0});
    EXPECT_TRUE(cell->isEditing());
    EXPECT_EQ(cell->editingStyle(), ui::TableViewCellEditingStyle::Delete);
    ASSERT_NE(cell->editingControl(), nullptr);
    EXPECT_EQ(cell->reorderControl(), nullptr);
    EXPECT_EQ(cell->contentView()->frame().x(), ui::TableViewCell::kEditingIndentation);

    // The minus button brings the delete button; that commits as a swipe does.
    auto control = subviewOfType<ui::TableViewCellEditControl>(*cell);
    ASSERT_EQ(control, cell->editingControl());
    EXPECT_EQ(control->signLabel()->text(), "−");
    touches_.tap(control->convertRectToView(control->bounds(), nullptr).center());
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    time_.runUntilIdle();
    auto button = subviewOfType<ui::TableViewCellDeleteConfirmationControl>(*cell);
    ASSERT_EQ(button, cell->deleteConfirmationControl());
    EXPECT_EQ(button->titleLabel()->text(), ui::TableView::kDefaultDeleteConfirmationTitle);
    // The button sits at the right end of the row: 320 − 82 = 238.
    EXPECT_EQ(button->frame(), Rect(238, 0, 82, 44));
    touches_.tap(button->convertRectToView(button->bounds(), nullptr).center());
    EXPECT_EQ(rows->entries("commit"), (std::vector<std::string>{"commit 0.0"}));
    // The per-row call isn't made while the whole table is in editing mode.
    EXPECT_TRUE(rows->entries("willBeginEditing").empty());

    table->setEditing(false);
    time_.runUntilIdle();
    EXPECT_EQ(table->cellForRow({0, 0})->editingControl(), nullptr);
    EXPECT_EQ(table->cellForRow({0, 0})->contentView()->frame().x(), 0);
}

TEST_F(TableViewTest, ReorderControlMovesTheRowWhereTheFingerLifts) {
    rows->model = {numbered(20)};
    rows->moves = true;
    connect();
    table->setEditing(true);
    time_.runUntilIdle();
    auto cell = table->cellForRow({0, 1});
    auto handle = cell->reorderControl();
    ASSERT_NE(handle, nullptr);
    // Only the y changes during the drag, from the middle of row 1 to the middle of row 4, where
    // lifting the finger sets the target.
    Point from = handle->convertRectToView(handle->bounds(), nullptr).center();
    touches_.drag(from, {from.x, centreOf({0, 4}).y});
    time_.advance(5);
    EXPECT_EQ(rows->entries("move"), (std::vector<std::string>{"move 0.1 0.4"}));
    // The same cell object ends up at the new place. Twenty rows take 880 points, so the list
    // could scroll; the drag must still leave it at 0.
    EXPECT_EQ(table->cellForRow({0, 4}), cell);
    EXPECT_EQ(table->contentOffset(), (Point{0, 0}));

    // Without a move to send there is no handle.
    rows->moves = false;
    table->setEditing(false);
    // Editing is left and entered again so that the changed answer reaches the row's cell.
    table->setEditing(true);
    time_.runUntilIdle();
    EXPECT_EQ(table->cellForRow({0, 1})->reorderControl(), nullptr);
}

} // namespace
