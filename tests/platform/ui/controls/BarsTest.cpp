/*
 * Tests the search bar and the toolbar by laying them out at fixed sizes and comparing exact
 * frames, then by touching them and typing on a test keyboard. The search bar's delegate writes
 * each callback into one log, so a long editing session can be checked as a single sequence. The
 * toolbar test adds up item widths, gaps and margins to predict where each view lands.
 */
#include "../TextInputFixture.h"

#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/Toolbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::Rect;

namespace {

// Logs each question before answering it, so a refused request to begin still leaves its
// "should-begin" entry.
class SearchLog : public ui::SearchBarDelegate {
public:
    bool shouldBeginEditing(ui::SearchBar&) override {
        log.push_back("should-begin");
        return allowBegin;
    }
    void didBeginEditing(ui::SearchBar&) override { log.push_back("did-begin"); }
    bool shouldEndEditing(ui::SearchBar&) override {
        log.push_back("should-end");
        return true;
    }
    void didEndEditing(ui::SearchBar&) override { log.push_back("did-end"); }
    void textDidChange(ui::SearchBar&, const std::string& text) override { log.push_back("text:" + text); }
    void searchButtonClicked(ui::SearchBar&) override { log.push_back("search"); }
    void cancelButtonClicked(ui::SearchBar&) override { log.push_back("cancel"); }

    // A test sets this to false to refuse editing; ending is always allowed.
    bool allowBegin = true;
    std::vector<std::string> log;
};

class BarsTest : public zqtest::TextInputTest {};

TEST_F(BarsTest, SearchBarViewsCanBeFoundAndRemoved) {
    auto bar = ui::SearchBar::create(Rect(0, 0, 320, 44));
    ASSERT_EQ(bar->subviews().size(), 1u);
    // Refers to the bar's live container, so the count at the end sees the removal.
    const auto& container = bar->subviews().front();
    std::shared_ptr<ui::SearchBarBackground> found;
    for (const auto& view : container->subviews()) {
        if (auto background = std::dynamic_pointer_cast<ui::SearchBarBackground>(view))
            found = background;
    }
    ASSERT_NE(found, nullptr);
    found->removeFromSuperview();
    // A fresh layout must not put the removed background back: one subview remains.
    bar->layoutIfNeeded();
    EXPECT_EQ(container->subviews().size(), 1u);
}

TEST_F(BarsTest, SearchBarMakesRoomForTheCancelButton) {
    auto bar = ui::SearchBar::create(Rect(0, 0, 320, 44));
    bar->layoutIfNeeded();
    // With margins of 8 the field gets 320 - 16 = 304.
    EXPECT_EQ(bar->searchField()->frame(), Rect(8, 8, 304, 28));
    EXPECT_EQ(bar->cancelButton()->superview(), nullptr);
    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    // "取消" is two 15-point characters: 30 × 15.
    EXPECT_EQ(bar->cancelButton()->frame(), Rect(282, 14.5, 30, 15));
    // The button starts at 320 - 8 - 30 = 282, and the field ends 8 before it: 282 - 8 - 8 = 266.
    // The button is centred in height: (44 - 15) / 2 = 14.5.
    EXPECT_EQ(bar->searchField()->frame(), Rect(8, 8, 266, 28));
    bar->setShowsCancelButton(false);
    EXPECT_EQ(bar->cancelButton()->superview(), nullptr);
}

// Each step adds to one log that is compared only at the end, so the order of the steps matters
// and a step inserted here changes the expected list.
TEST_F(BarsTest, SearchBarTellsItsDelegateWhatTheUserDoesInItsField) {
    auto bar = ui::SearchBar::create(Rect(0, 0, 320, 44));
    auto delegate = std::make_shared<SearchLog>();
    bar->setDelegate(delegate);
    window_->addSubview(bar);
    bar->layoutIfNeeded();
    auto tap = [&](const ui::View& view, ui::Point point) {
        touches_.tap(view.convertPointToView(point, nullptr));
    };

    // A refusal leaves no focus, no editing and no keyboard, and accounts for the first of the two
    // "should-begin" entries.
    delegate->allowBegin = false;
    EXPECT_FALSE(bar->becomeFirstResponder());
    EXPECT_FALSE(bar->isEditing());
    EXPECT_FALSE(keyboard().isVisible());
    delegate->allowBegin = true;
    tap(*bar->searchField(), bar->searchField()->bounds().center());
    EXPECT_TRUE(bar->isFirstResponder());
    EXPECT_TRUE(bar->isEditing());
    EXPECT_EQ(keyboard().input(), bar->searchField());

    // Text set from code is not reported: the log's first text entry already has the typed
    // letters, "from codeab". Those two letters come from one call and make one entry.
    bar->setText("from code");
    keyboard().type("ab");
    keyboard().deleteBackward();
    // Return reports a search but does not end editing, and neither does the cancel button below,
    // since typing still works after it.
    keyboard().pressReturn();
    EXPECT_TRUE(bar->isEditing());
    tap(*bar->searchField(), bar->searchField()->clearButtonRect().center());
    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    tap(*bar->cancelButton(), bar->cancelButton()->bounds().center());
    keyboard().type("再");
    EXPECT_TRUE(bar->resignFirstResponder());
    EXPECT_FALSE(keyboard().isVisible());
    EXPECT_EQ(bar->text(), "再");
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"should-begin", "should-begin", "did-begin", "text:from codeab",
                                                       "text:from codea", "search", "text:", "cancel", "text:再",
                                                       "should-end", "did-end"}));
}

// Four gaps of 8 part the five items, spaces included, and margins of 12 close both ends. The
// flexible space takes the rest, which pushes the custom view against the right margin.
TEST_F(BarsTest, ToolbarSpreadsItemsAroundFlexibleSpace) {
    auto toolbar = ui::Toolbar::create(Rect(0, 980, 768, 44));
    int actions = 0;
    auto owner = std::make_shared<int>(0);
    auto back = ui::BarButtonItem::create("Back"); // 4 × 7.5 = 30 wide at 15 points
    back->setAction(owner, [&](ui::BarButtonItem&) { ++actions; });
    auto space = ui::BarButtonItem::createFlexibleSpace(); // what is left
    auto fixed = ui::BarButtonItem::createFixedSpace(20);  // a fixed gap
    auto share = ui::BarButtonItem::create("Share");       // wider than its title
    share->setWidth(60);
    auto customView = ui::View::create(Rect(0, 0, 40, 30));
    auto custom = ui::BarButtonItem::createWithCustomView(customView);
    toolbar->setItems({back, space, fixed, share, custom});
    window_->addSubview(toolbar);
    toolbar->layoutIfNeeded();

    const auto& views = toolbar->itemViews();
    ASSERT_EQ(views.size(), 5u);
    // Spaces have no view but keep their place in the list, so a view's index matches its item's
    // index.
    EXPECT_EQ(views[1], nullptr);
    EXPECT_EQ(views[2], nullptr);
    EXPECT_EQ(views[4], customView);
    EXPECT_EQ(views[0]->frame(), Rect(12, 14.5, 30, 15));
    // 768 less margins (24), gaps (32) and items (30 + 20 + 60 + 40) leaves 562.
    EXPECT_EQ(views[3]->frame(), Rect(12 + 30 + 8 + 562 + 8 + 20 + 8, 14.5, 60, 15));
    // The custom view keeps its own 40 × 30 size and is centred in height: (44 - 30) / 2 = 7.
    EXPECT_EQ(views[4]->frame(), Rect(768 - 12 - 40, 7, 40, 30));

    // The toolbar starts at y = 980, so 1002 is its middle, and x = 20 falls in the Back item,
    // which spans 12 to 42.
    touches_.tap({20, 1002});
    EXPECT_EQ(actions, 1);
    back->setEnabled(false);
    // Lays out again after disabling, so the second tap meets an up-to-date toolbar; the count
    // staying at 1 shows that the tap was ignored.
    toolbar->setNeedsLayout();
    toolbar->layoutIfNeeded();
    touches_.tap({20, 1002});
    EXPECT_EQ(actions, 1);
}

} // namespace
