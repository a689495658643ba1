/*
 * Checks how a collection view lays out, shows, reuses and selects its items. The flow layout is
 * first tested alone, by passing sizes to place() and comparing the frames. The remaining tests
 * put a view in a window, with one object serving as data source and delegate: it supplies cells
 * and sizes, may refuse a selection, and logs what was selected. Each cell carries its item number
 * as a tag, so a reused cell shows whether it was filled again.
 */
#include "support/UiTestFixture.h"

#include "platform/ui/lists/CollectionView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::IndexPath;
using ui::Point;
using ui::Rect;
using ui::Size;

namespace {

TEST(CollectionViewFlowLayout, PlacesItemsInSpreadLines) {
    using Direction = ui::CollectionViewScrollDirection;
    struct Case {
        const char* name;
        Direction direction;
        Size view;
        ui::EdgeInsets inset;
        double header;
        std::vector<std::vector<Size>> sizes;
        std::vector<std::vector<Rect>> frames;
        Size content;
    };
    // Space left on a line goes between its items: 320 less two insets of 10 and three items of 90
    // leaves 30, so two gaps of 15 and x = 10, 115, 220. An item alone on its line is centred
    // instead, at (320 − 90) / 2 = 115. Lines lie 10 apart. In the horizontal case the same rules
    // work down the columns: 200 − 160 leaves a gap of 40, so y = 0 and 120.
    const Case kCases[] = {
        {"a full line spreads to the insets",
         Direction::Vertical,
         {320, 480},
         {10, 10, 10, 10},
         0,
         {{{90, 90}, {90, 90}, {90, 90}}},
         {{Rect(10, 10, 90, 90), Rect(115, 10, 90, 90), Rect(220, 10, 90, 90)}},
         {320, 110}},
        {"a lone item is centred",
         Direction::Vertical,
         {320, 480},
         {10, 10, 10, 10},
         0,
         {{{90, 90}, {90, 90}, {90, 90}, {90, 90}}},
         {{Rect(10, 10, 90, 90), Rect(115, 10, 90, 90), Rect(220, 10, 90, 90), Rect(115, 110, 90, 90)}},
         {320, 210}},
        {"items sit centred across their line",
         Direction::Vertical,
         {220, 480},
         {},
         0,
         {{{100, 40}, {100, 60}, {220, 20}}},
         {{Rect(0, 10, 100, 40), Rect(120, 0, 100, 60), Rect(0, 70, 220, 20)}},
         {220, 90}},
        {"horizontal flow fills columns",
         Direction::Horizontal,
         {480, 200},
         {},
         0,
         {{{80, 80}, {80, 80}, {80, 80}}},
         {{Rect(0, 0, 80, 80), Rect(0, 120, 80, 80), Rect(90, 60, 80, 80)}},
         {170, 200}},
        {"sections with headers, one empty",
         Direction::Vertical,
         {100, 480},
         {5, 5, 5, 5},
         30,
         {{{50, 50}}, {}, {{50, 50}}},
         {{Rect(25, 35, 50, 50)}, {}, {Rect(25, 155, 50, 50)}},
         {100, 210}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto layout = ui::CollectionViewFlowLayout::create();
        layout->setScrollDirection(c.direction);
        layout->setSectionInset(c.inset);
        // The same extent is given for both axes. With a header of 30 and insets of 5, the first
        // item starts at 35 and its section ends at 90. The empty section adds its header but no
        // insets, up to 120, so the third section's item starts at 120 + 30 + 5 = 155.
        layout->setHeaderReferenceSize({c.header, c.header});
        auto placement = layout->place(c.sizes, c.view);
        EXPECT_EQ(placement.items, c.frames);
        EXPECT_EQ(placement.contentSize, c.content);
    }
}

class Tiles : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    long numberOfItems(ui::CollectionView&, long) override { return count; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const IndexPath& path) override {
        auto cell = view.dequeueReusableCell("tile");
        cell->setTag(path.item());
        return cell;
    }
    // With no sizes given the layout's own item size applies. Once `sizes` is filled it needs an
    // entry for each item, as sizeForItem indexes it unchecked.
    bool answersSizeForItem() const override { return !sizes.empty(); }
    Size sizeForItem(ui::CollectionView&, const IndexPath& path) override { return sizes[path.item()]; }
    bool shouldSelectItem(ui::CollectionView&, const IndexPath& path) override { return path.item() != refused; }
    void didSelectItem(ui::CollectionView&, const IndexPath& path) override {
        log.push_back("select " + std::to_string(path.item()));
    }
    void didDeselectItem(ui::CollectionView&, const IndexPath& path) override {
        log.push_back("deselect " + std::to_string(path.item()));
    }

    long count = 100;
    // Items count from 0, so -1 refuses none.
    long refused = -1;
    std::vector<Size> sizes;
    std::vector<std::string> log;
};

class CollectionViewTest : public zqtest::UiTest {
protected:
    CollectionViewTest() {
        auto layout = ui::CollectionViewFlowLayout::create();
        layout->setItemSize({100, 100});
        view = ui::CollectionView::create(Rect(0, 0, 320, 480), layout);
        view->registerClass(
            [this](const std::string& identifier) {
                // Counts cells built, not cells handed out; a reused cell doesn't pass through
                // here. Comparing it with the number of items shown proves the reuse.
                ++made;
                return ui::CollectionViewCell::create(identifier);
            },
            "tile");
        view->setDataSource(tiles);
        view->setDelegate(tiles);
        window_->addSubview(view);
        // Lets pending layout run, so that a test starts with its cells in place.
        time_.runUntilIdle();
    }

    // Drops the section, which is enough here because the tests use section 0.
    std::vector<long> visibleItems() {
        std::vector<long> items;
        for (const auto& path : view->indexPathsForVisibleItems())
            items.push_back(path.item());
        return items;
    }

    std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();
    std::shared_ptr<ui::CollectionView> view;
    int made = 0;
};

TEST_F(CollectionViewTest, ShowsAndReusesTheItemsInView) {
    // Three to a row, rows 110 points apart: rows 0 to 4 meet the first 480.
    EXPECT_EQ(view->contentSize(), (Size{320, 34 * 110 - 10}));
    EXPECT_EQ(visibleItems().size(), 15u);
    EXPECT_EQ(view->cellForItem({0, 4})->frame(), Rect(110, 110, 100, 100));

    // Moves in small steps so that rows leave and enter gradually, as in a real scroll. At 1100
    // row 10 is the first in view, and items 30 to 44 are shown.
    for (double y = 0; y <= 1100; y += 10)
        view->setContentOffset({0, y});
    auto items = visibleItems();
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items.front(), 30);
    EXPECT_EQ(items.back(), 44);
    // At most six rows meet the view at once: at offset 90 it reaches from 90 to 570 and touches
    // rows 0 to 5. That makes 18 cells, however far it scrolls.
    EXPECT_LE(made, 18);
    EXPECT_EQ(view->cellForItem({0, 31})->tag(), 31);
}

TEST_F(CollectionViewTest, AsksTheDelegateForSizes) {
    tiles->count = 2;
    tiles->sizes = {{320, 200}, {150, 150}};
    view->reloadData();
    EXPECT_EQ(view->frameForItem({0, 0}), Rect(0, 0, 320, 200));
    // The first item takes the whole width, so the second is alone on the next line: x = (320 −
    // 150) / 2 = 85 and y = 200 + 10.
    EXPECT_EQ(view->frameForItem({0, 1}), Rect(85, 210, 150, 150));
}

TEST_F(CollectionViewTest, TapSelectsOneItemThroughTheDelegate) {
    tiles->refused = 2;
    // The taps land on items 0, 4 and 2. The old item is deselected before the new one is
    // reported, and the refused tap on item 2 logs nothing and leaves item 4 selected.
    touches_.tap({50, 50});
    touches_.tap({160, 160});
    touches_.tap({270, 50});
    EXPECT_EQ(tiles->log, (std::vector<std::string>{"select 0", "deselect 0", "select 4"}));
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 4}}));
    EXPECT_TRUE(view->cellForItem({0, 4})->isSelected());
    EXPECT_FALSE(view->cellForItem({0, 0})->isSelected());
}

} // namespace
