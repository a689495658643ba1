/*
 * Puts the forum manager's bottom sheet, in its class-choosing and ban forms, into a test window
 * and checks its geometry, its rows, the chosen row and what its delegate hears. The sheets come
 * from one helper that sets kind, data, delegate and height before the subviews are built; the
 * tests then act on them by injected touches or by calling the handlers directly. A recording
 * delegate keeps what OK hands over, and the visible rows are read back from the table's own
 * buttons. The snapshot fixture at the end reuses the same setup to draw a ban sheet.
 */
#include "app/postactions/ZQCForumManagerView.h"

#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ManagerChoices : public MZQCForumManagerViewDelegate {
public:
    // One switch serves both answers... queries. Set to false, the delegate stays attached but
    // declines both calls, which is how a test checks that OK then reports nothing.
    bool answers = true;
    std::vector<std::shared_ptr<ZQCFrsGoodClassifyItem>> classes;
    std::vector<int64_t> days;
    // Holds the dictionary of the latest ban. Comparing it with the one given to the sheet
    // compares pointers, so a copy with equal contents would fail.
    std::shared_ptr<base::Dictionary> bannedDic;

    bool answersDoTouchs() const override { return answers; }
    void doTouchs(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) override { classes.push_back(goodClass); }
    bool answersBannedWihtDay() const override { return answers; }
    void bannedWihtDay(int64_t day, const std::shared_ptr<base::Dictionary>& dic) override {
        days.push_back(day);
        bannedDic = dic;
    }
};

// Builds classes with ids "0", "1" and so on, named from a fixed table. The table has six names,
// so count must not exceed 6; zero gives an empty array, not null.
std::shared_ptr<base::Array> goodClasses(size_t count) {
    const char* names[] = {"全部", "风光", "人像", "街拍", "器材", "夜景"};
    auto list = base::Array::create();
    for (size_t i = 0; i < count; ++i) {
        auto item = std::make_shared<ZQCFrsGoodClassifyItem>();
        item->classId = std::to_string(i);
        item->className = names[i];
        list->add(base::Value(item));
    }
    return list;
}

// The big_manager flag decides how many ban lengths the sheet offers: three for an owner, one for
// an assistant.
std::shared_ptr<base::Dictionary> banData(bool owner) {
    return base::Dictionary::create({{"name", "路人甲"}, {"big_manager", owner}});
}

class ForumManagerViewTest : public zqtest::ScreenTest {
protected:
    // A sheet set up as its owners do, shown in the window.
    std::shared_ptr<ZQCForumManagerView> shown(int32_t type, std::shared_ptr<base::Array> classes,
                                               std::shared_ptr<base::Dictionary> ban = nullptr) {
        auto sheet = ZQCForumManagerView::create(ui::Screen::main().bounds());
        sheet->setManagerType(type);
        sheet->setGoodList(std::move(classes));
        sheet->setBannedDic(std::move(ban));
        sheet->setDeletate(choices_);
        // An arbitrary row of the owner's list; it comes back as the text "17" in the index of the
        // class that OK hands over.
        sheet->setFatherSelectRow(17);
        // The height depends on the number of classes or the kind of manager, so it is worked out
        // after both data setters and stored before the subviews are laid out.
        sheet->setSubViewHeiht(sheet->calculateViewHeightWithViewType(type));
        sheet->initSubViewsWithViewType(type);
        window_->addSubview(sheet);
        // Timed work is run out before the layout, so that the frames a test reads have settled.
        time_.runUntilIdle();
        window_->layoutIfNeeded();
        return sheet;
    }

    // The row buttons shown, by row: title and whether it is painted chosen.
    static std::vector<std::pair<std::string, bool>> shownRows(ZQCForumManagerView& sheet) {
        // Reads the state from what is painted, not from selectedRow: a white title means chosen.
        // A row without a cell, or whose last content subview is not a button, is left out, so it
        // shows up as a shorter list in the comparison.
        auto& table = *sheet.managerTableView();
        table.layoutIfNeeded();
        std::vector<std::pair<std::string, bool>> rows;
        for (const auto& path : table.indexPathsForVisibleRows()) {
            auto cell = table.cellForRow(path);
            auto button =
                cell ? std::dynamic_pointer_cast<ui::Button>(cell->contentView()->subviews().back()) : nullptr;
            if (button)
                rows.emplace_back(button->currentTitle().value_or(""),
                                  button->currentTitleColor() == ui::Color::opaqueWhite());
        }
        return rows;
    }

    std::shared_ptr<ManagerChoices> choices_ = std::make_shared<ManagerChoices>();
    ui::TouchInjector touches_;
};

// Rows are 55 points high. Three classes give 95 + 3 * 55 = 260, while five would give 370 and are
// cut to 280. The owner's ban has two rows more than the assistant's: 169 + 2 * 55 = 279, just
// under the cap.
TEST_F(ForumManagerViewTest, PanelHeightByKindCappedAt280WithTheListUnderTheTitle) {
    struct Case {
        const char* name;
        int32_t type;
        size_t classes;
        bool owner;
        double height;
    };
    const Case cases[] = {
        {"no class", ZQCForumManagerView::kGoodType, 0, false, 95},
        {"three classes", ZQCForumManagerView::kGoodType, 3, false, 260},
        {"five classes", ZQCForumManagerView::kGoodType, 5, false, 280},
        {"owner's ban", ZQCForumManagerView::kBanType, 0, true, 279},
        {"assistant's ban", ZQCForumManagerView::kBanType, 0, false, 169},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = shown(c.type, goodClasses(c.classes), banData(c.owner));
        EXPECT_EQ(sheet->subViewHeiht(), c.height);
        // The title takes the top 43 points and the table the rest, so a panel of 260 leaves a
        // table 217 high.
        EXPECT_EQ(sheet->tableViewRect(), ui::Rect(0, 43, 768, c.height - 43));
        // At the bottom, reaching 10 points below it; the rest closes it.
        EXPECT_EQ(sheet->managerSubView()->frame(), ui::Rect(0, 1024 - c.height, 768, c.height + 10));
        // The closing button ends exactly where the panel begins. For a height of 260 both meet at
        // y = 764, with neither a gap nor an overlap.
        EXPECT_EQ(sheet->dismissButton()->frame(), ui::Rect(0, 0, 768, 1024 - c.height));
        EXPECT_EQ(sheet->titleLabel()->text(), c.type == ZQCForumManagerView::kGoodType ? "设置精华贴" : "封禁操作");
        // The sheet is taken off before the next case adds another to the same window.
        sheet->removeSelfView();
    }
}

// The first row starts out chosen in all three sheets, so OK has an answer even if nobody taps a
// row.
TEST_F(ForumManagerViewTest, RowsAreTheClassesOrTheBanLengths) {
    auto good = shown(ZQCForumManagerView::kGoodType, goodClasses(3));
    EXPECT_EQ(shownRows(*good),
              (std::vector<std::pair<std::string, bool>>{{"全部", true}, {"风光", false}, {"人像", false}}));
    auto owner = shown(ZQCForumManagerView::kBanType, nullptr, banData(true));
    EXPECT_EQ(shownRows(*owner),
              (std::vector<std::pair<std::string, bool>>{{"1天", true}, {"3天", false}, {"10天", false}}));
    auto assistant = shown(ZQCForumManagerView::kBanType, nullptr, banData(false));
    EXPECT_EQ(shownRows(*assistant), (std::vector<std::pair<std::string, bool>>{{"1天", true}}));
}

TEST_F(ForumManagerViewTest, ATappedRowIsTheOnlyOneHighlightedAfterScrolling) {
    auto sheet = shown(ZQCForumManagerView::kGoodType, goodClasses(6));
    auto& table = *sheet->managerTableView();
    // The second row's middle, in screen points.
    const auto rowMiddle = table.convertPointToView({100, 37 + 55 + 27}, nullptr);
    touches_.tap(rowMiddle);
    EXPECT_EQ(sheet->selectedRow(), 1);
    // Six rows need 330 points but the table is 237 high. Going to the end and back makes it lay
    // out rows anew, so a highlight that lived in a reused cell instead of following selectedRow
    // would turn up on the wrong row.
    table.setContentOffset({0, table.contentSize().height - table.bounds().size.height}, false);
    table.layoutIfNeeded();
    table.setContentOffset({0, 0}, false);
    for (const auto& [title, chosen] : shownRows(*sheet))
        EXPECT_EQ(chosen, title == "风光") << title;
}

TEST_F(ForumManagerViewTest, OkHandsTheChosenClassWithTheOwnersRowAndCloses) {
    auto classes = goodClasses(3);
    auto sheet = shown(ZQCForumManagerView::kGoodType, classes);
    // The first row starts 37 points down in the table. The third therefore spans 147 to 202, and
    // y = 37 + 110 + 27 = 174 falls in its middle.
    touches_.tap(sheet->managerTableView()->convertPointToView({100, 37 + 2 * 55 + 27}, nullptr));
    touches_.tap(sheet->certainButton()->convertPointToView({15, 16}, nullptr));
    ASSERT_EQ(choices_->classes.size(), 1u);
    // The delegate gets the very item of the list, not a copy, so the index written into it is
    // visible through the list as well.
    EXPECT_EQ(choices_->classes[0], (*classes)[2].objectAs<ZQCFrsGoodClassifyItem>());
    EXPECT_EQ(choices_->classes[0]->index, "17");
    // Row 2 was tapped, yet the selection is back at the first row once OK has been handled.
    EXPECT_EQ(sheet->selectedRow(), 0);
    EXPECT_FALSE(sheet->superview()) << "OK closes the sheet";
}

TEST_F(ForumManagerViewTest, OkBansForTheChosenLength) {
    struct Case {
        const char* name;
        bool owner;
        long row;
        // A list rather than one number, so that a ban reported twice fails as well as one with
        // the wrong length.
        std::vector<int64_t> days;
    };
    const Case cases[] = {
        {"owner, third row", true, 2, {10}},
        {"owner, first row", true, 0, {1}},
        {"assistant", false, 0, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate is shared by all cases; without clearing, the second would still see the
        // first one's 10.
        choices_->days.clear();
        auto ban = banData(c.owner);
        auto sheet = shown(ZQCForumManagerView::kBanType, nullptr, ban);
        // Calls the table's row handler directly instead of tapping. Row 2 is the third length, so
        // the owner's first case must report 10 days.
        sheet->didSelectRow(*sheet->managerTableView(), ui::IndexPath::forRow(c.row, 0));
        sheet->certainButtonClick();
        EXPECT_EQ(choices_->days, c.days);
        EXPECT_EQ(choices_->bannedDic, ban);
        EXPECT_FALSE(sheet->superview());
    }
}

TEST_F(ForumManagerViewTest, ClosingOrADelegateThatDoesNotAnswerTellsNobody) {
    auto closed = shown(ZQCForumManagerView::kGoodType, goodClasses(3));
    touches_.tap(closed->closeButton()->convertPointToView({15, 16}, nullptr));
    EXPECT_FALSE(closed->superview());
    auto outside = shown(ZQCForumManagerView::kBanType, nullptr, banData(true));
    // An owner's ban panel is 279 high and starts at y = 745, so this point lies on the closing
    // button above it.
    touches_.tap({300, 100});
    EXPECT_FALSE(outside->superview()) << "a tap above the panel closes it";

    choices_->answers = false;
    auto unanswered = shown(ZQCForumManagerView::kGoodType, goodClasses(3));
    unanswered->certainButtonClick();
    EXPECT_FALSE(unanswered->superview());
    // Nothing is cleared between the three sheets, so these checks cover the close button and the
    // outside tap as well as the unanswered OK.
    EXPECT_TRUE(choices_->classes.empty());
    EXPECT_TRUE(choices_->days.empty());
}

class ForumManagerViewSnapshotTest : public zqtest::SnapshotTest<ForumManagerViewTest> {
protected:
    ForumManagerViewSnapshotTest() : SnapshotTest("postactions") {}
};

TEST_F(ForumManagerViewSnapshotTest, OwnersBanSheet) {
    auto sheet = shown(ZQCForumManagerView::kBanType, nullptr, banData(true));
    // The second row is chosen so that the picture shows a selection other than the one the sheet
    // starts with.
    sheet->didSelectRow(*sheet->managerTableView(), ui::IndexPath::forRow(1, 0));
    shoot("forum_manager_ban_sheet");
}

} // namespace
