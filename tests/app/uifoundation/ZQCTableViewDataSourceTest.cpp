/*
 * Checks the answers a list data source gives about its sections, rows, titles and cells, by
 * calling its table methods directly and comparing the results with the section objects behind
 * them. Most cases build their sections first, load a table from them through one shared helper,
 * and then pass that table along with each question. The last case puts recording subclasses in
 * place of the data source and the screen, so that an edit can be followed from the table's call
 * to the data source's hook and on to the screen.
 */
#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "app/uifoundation/ListTestSupport.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using zqtest::listItem;
using zqtest::titledSections;

class ListModelTest : public zqtest::ScreenTest {
protected:
    // A table loaded from the data source.
    std::shared_ptr<ui::TableView> tableFor(const std::shared_ptr<ZQCTableViewDataSource>& dataSource) {
        auto table = ui::TableView::create({0, 0, 768, 600});
        // The source has to be set before the reload, because the reload is what asks it for
        // sections and rows.
        table->setDataSource(dataSource);
        table->reloadData();
        return table;
    }
};

TEST_F(ListModelTest, WithoutSectionsEveryAnswerIsEmpty) {
    auto dataSource = ZQCTableViewDataSource::create();
    auto table = tableFor(dataSource);
    // With no sections at all, section 0 is already out of range, so the calls below must answer
    // 0, null or no value instead of indexing an empty list.
    EXPECT_EQ(dataSource->numberOfSections(*table), 0);
    EXPECT_EQ(dataSource->numberOfRows(*table, 0), 0);
    EXPECT_EQ(dataSource->objectForRowAtIndexPath(*table, {0, 0}), nullptr);
    EXPECT_EQ(dataSource->titleForHeader(*table, 0), std::nullopt);
    EXPECT_EQ(dataSource->titleForFooter(*table, 0), std::nullopt);
    EXPECT_EQ(dataSource->firstSectionItems(), nullptr);
    EXPECT_EQ(dataSource->sectionForIdentifier("any"), nullptr);

    auto unset = ZQCTableViewSectionObject::create();
    // The table is not reloaded after this. The questions go straight to the data source, so the
    // new section counts at once.
    dataSource->mutableSections().push_back(unset);
    // The count is asked before items() is called, so the 0 comes from a section whose list the
    // test has not touched yet.
    EXPECT_EQ(dataSource->numberOfRows(*table, 0), 0);
    // There is now one section, so index 1 is the first one past the end.
    EXPECT_EQ(dataSource->numberOfRows(*table, 1), 0) << "beyond the sections";
    EXPECT_TRUE(unset->items().empty()) << "reading creates the list";
    EXPECT_NE(unset->sharedItems(), nullptr);
}

TEST_F(ListModelTest, SectionsAreFoundByTheLastIdentifierAndTitledAsTheyAre) {
    auto dataSource = titledSections({{"a"}, {"b"}, {"c"}});
    auto& sections = dataSource->mutableSections();
    // Two sections share one identifier on purpose. The lookup must answer the later of them, here
    // index 2 and not index 0.
    sections[0]->identifier = sections[2]->identifier = "hot";
    // Header and footer both get an empty string but are answered differently: the header comes
    // back as an empty string, the footer as no value.
    sections[0]->headerTitle = "";
    sections[0]->footerTitle = "";
    sections[1]->footerTitle = "尾";
    auto table = tableFor(dataSource);

    EXPECT_EQ(dataSource->sectionForIdentifier("hot"), sections[2]);
    EXPECT_EQ(dataSource->titleForHeader(*table, 0), std::optional<std::string>(""));
    EXPECT_EQ(dataSource->titleForFooter(*table, 0), std::nullopt) << "an empty footer is none";
    EXPECT_EQ(dataSource->titleForFooter(*table, 1), std::optional<std::string>("尾"));
}

TEST_F(ListModelTest, FirstSectionItemsAreHeldNotCopied) {
    auto empty = ZQCTableViewDataSource::create();
    auto items = std::make_shared<ZQCTableItems>();
    empty->setFirstSectionItems(items);
    // Setting the items of a source without sections creates the section that holds them.
    ASSERT_EQ(empty->sections().size(), 1u);
    // The item is added to the caller's own list after the call. A count of 1 on the next line
    // therefore shows that both sides hold the same list, where a copy would still count 0.
    items->push_back(listItem("later"));
    EXPECT_EQ(empty->firstSectionItems()->size(), 1u);

    auto several = titledSections({{"a", "b"}, {"c"}});
    // Replaces the items of section 0 only: its two items give way to an empty list, while section
    // 1 keeps its single item and the number of sections stays 2.
    several->setFirstSectionItems(std::make_shared<ZQCTableItems>());
    ASSERT_EQ(several->sections().size(), 2u);
    EXPECT_TRUE(several->firstSectionItems()->empty());
    EXPECT_EQ(several->sections()[1]->itemCount(), 1u);
}

TEST_F(ListModelTest, CellsMarkTheFirstAndLastItemOfTheirSection) {
    auto dataSource = titledSections({{"only"}, {"a", "b", "c"}});
    auto table = tableFor(dataSource);
    struct Case {
        ui::IndexPath path;
        bool first, last;
    };
    // The single row of section 0 is both first and last. In section 1, with three rows, row 0 is
    // only first, row 1 is neither and row 2 is only last.
    const Case kCases[] = {{{0, 0}, true, true}, {{1, 0}, true, false}, {{1, 1}, false, false}, {{1, 2}, false, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.path.section() << "," << c.path.row());
        auto cell = std::dynamic_pointer_cast<ZQCTableViewCell>(dataSource->cellForRow(*table, c.path));
        // A failed assertion leaves the whole test, so the remaining paths are not tried. The
        // trace above names the path that failed.
        ASSERT_NE(cell, nullptr);
        // The flags are read through the object bound to the cell, so the check covers the binding
        // too. The static cast requires that object to be a ZQCTableViewItem.
        auto item = std::static_pointer_cast<ZQCTableViewItem>(cell->object());
        EXPECT_EQ(item->isFirstItemInSection, c.first);
        EXPECT_EQ(item->isLastItemInSection, c.last);
        EXPECT_EQ(cell->indexPath(), c.path);
        EXPECT_EQ(cell->reuseIdentifier(), "ZQCTableViewCell");
    }
}

TEST_F(ListModelTest, ListStyleIsAppliedOnlyToANewCellAndOtherObjectsBindPlainly) {
    // The 3 given here is the style expected back from the cell of row 0.
    auto dataSource = titledSections({{"styled"}}, 3);
    auto plainObject = std::make_shared<base::Object>();
    // A bare base::Object carries no title or style. It is added before the table loads, so it
    // becomes row 1 behind the styled item.
    dataSource->sections()[0]->items().push_back(plainObject);
    auto table = tableFor(dataSource);

    auto styled = std::dynamic_pointer_cast<ZQCTableViewCell>(dataSource->cellForRow(*table, {0, 0}));
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->cellStyle(), 3u);
    EXPECT_EQ(styled->cellTitle()->text(), "styled");

    auto plain = std::dynamic_pointer_cast<ZQCTableViewCell>(dataSource->cellForRow(*table, {0, 1}));
    ASSERT_NE(plain, nullptr);
    // An object that is not a list item leaves the cell at style 0 and without a title label.
    EXPECT_EQ(plain->cellStyle(), 0u);
    EXPECT_EQ(plain->cellTitle(), nullptr);
    EXPECT_EQ(plain->object(), plainObject) << "bound although not an item";
}

// Records the hooks and the screen's hearing of them.
class EditingDataSource : public ZQCTableViewDataSource {
public:
    // The mask decides what the source declares. With 0 both overrides still exist but count as
    // not answered, which is the case without the hooks.
    explicit EditingDataSource(ZQCTableOperations answered) : answered_(answered) {}
    ZQCTableOperations answeredOperations() const override { return answered_; }
    void commitEditingStyleForObject(ui::TableView&, ui::TableViewCellEditingStyle,
                                     const std::shared_ptr<base::Object>& object, const ui::IndexPath&) override {
        // A null object is recorded as well, so the length of the list equals the number of calls.
        committed.push_back(object);
    }
    void moveObject(ui::TableView&, const std::shared_ptr<base::Object>& from, const ui::IndexPath&,
                    const std::shared_ptr<base::Object>& to, const ui::IndexPath&) override {
        moved.push_back({from, to});
    }
    std::vector<std::shared_ptr<base::Object>> committed;
    std::vector<std::pair<std::shared_ptr<base::Object>, std::shared_ptr<base::Object>>> moved;

private:
    ZQCTableOperations answered_;
};

// Keeps edits and moves in one list in the order they arrive, so a test can check their sequence
// too. Of a move only the moved object is kept.
class EditHearingScreen : public ZQCTableViewController {
public:
    void didEditObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&,
                       ui::TableViewCellEditingStyle) override {
        heard.push_back(object);
    }
    void didMoveObject(const std::shared_ptr<base::Object>& from, const ui::IndexPath&,
                       const std::shared_ptr<base::Object>&, const ui::IndexPath&) override {
        heard.push_back(from);
    }
    std::vector<std::shared_ptr<base::Object>> heard;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    // Lets the base class's create build this class even where the inherited constructors are not
    // public.
    friend class ZQCTableViewController;
};

TEST_F(ListModelTest, EditsAndMovesReachTheModelAndTheScreenOnlyThroughTheHooks) {
    // Both passes make the same calls. Only the mask differs, so any difference in the results
    // comes from what the source declares.
    for (bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "with the hooks" : "without the hooks");
        auto screen = ZQCTableViewController::create<EditHearingScreen>(ui::TableViewStyle::Plain);
        auto dataSource = std::make_shared<EditingDataSource>(
            answers ? ZQCTableOperationCommitEditingStyleForObject | ZQCTableOperationMoveObject : 0);
        auto source = std::make_shared<ZQCTableItems>(ZQCTableItems{listItem("a"), listItem("b")});
        dataSource->setFirstSectionItems(source);
        // Ties the source to the screen that is to hear of the edits. Without this link the screen
        // would have nothing to record in either pass.
        dataSource->setTableViewController(screen);
        auto table = tableFor(dataSource);
        EXPECT_EQ(dataSource->answersCommitEditingStyle(), answers);
        EXPECT_EQ(dataSource->answersMoveRow(), answers);

        dataSource->commitEditingStyle(*table, ui::TableViewCellEditingStyle::Delete, {0, 1});
        // There is no section 3, so the hook and the screen are still called, but with a null
        // object.
        dataSource->commitEditingStyle(*table, ui::TableViewCellEditingStyle::Delete, {3, 0});
        dataSource->moveRow(*table, {0, 0}, {0, 1});
        if (!answers) {
            EXPECT_TRUE(dataSource->committed.empty());
            EXPECT_TRUE(dataSource->moved.empty());
            EXPECT_TRUE(screen->heard.empty());
            // Skips the checks below, which read the first recorded move and would have none to
            // read.
            continue;
        }
        // The hooks only record and leave the items in place, so index 1 is still "b" and index 0
        // still "a" after the delete and the move.
        EXPECT_EQ(dataSource->committed, (std::vector<std::shared_ptr<base::Object>>{(*source)[1], nullptr}));
        ASSERT_EQ(dataSource->moved.size(), 1u);
        EXPECT_EQ(dataSource->moved[0].first, (*source)[0]);
        EXPECT_EQ(dataSource->moved[0].second, (*source)[1]);
        // The screen hears in call order: the deleted "b", the null of the missing row, then the
        // moved "a".
        EXPECT_EQ(screen->heard, (std::vector<std::shared_ptr<base::Object>>{(*source)[1], nullptr, (*source)[0]}));
    }
}

} // namespace
