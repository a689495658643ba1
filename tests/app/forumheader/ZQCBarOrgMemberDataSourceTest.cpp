/*
 * Checks which rows the member data source builds from a page item, in what order, and which cell
 * class and height a row gets. The helpers build pages with or without a standing and groups, and
 * memberRows turns the resulting sections into strings so that a whole layout is compared at once.
 * The first test feeds all its cases to one data source, so the rows left by one case are the
 * starting point of the next.
 */
#include "app/forumheader/ZQCBarOrgMemberDataSource.h"

#include "app/forumheader/ZQCBarOrgMemberCell.h"
#include "app/forumheader/ZQCBarOrgMemberHeaderCell.h"

#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/items/ZQCForumGroupEmptyItem.h"

#include "platform/ui/lists/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes "|" at the start of each section, so section boundaries are compared along with the rows.
// A row of none of the four known types adds nothing to the result.
std::vector<std::string> memberRows(const ZQCTableViewDataSource& dataSource) {
    std::vector<std::string> rows;
    for (const auto& section : dataSource.sections()) {
        rows.push_back("|");
        for (const auto& row : section->items()) {
            if (std::dynamic_pointer_cast<ZQCBarOrgMemberCurrentStatus>(row))
                rows.push_back("status");
            else if (auto group = std::dynamic_pointer_cast<ZQCBarOrgMemberGroupItem>(row))
                rows.push_back(group->memberGroupType.value_or(""));
            else if (auto filler = std::dynamic_pointer_cast<ZQCForumGroupEmptyItem>(row))
                rows.push_back("filler:" + std::to_string(static_cast<int>(filler->emptyViewHeight)));
            else if (std::dynamic_pointer_cast<ZQCBaOrgItem>(row))
                rows.push_back("top");
        }
    }
    return rows;
}

// A count of 0 gives a group with an empty list and the number "0", not a group without a list.
std::shared_ptr<ZQCBarOrgMemberGroupItem> memberGroup(const char* type, size_t members) {
    auto group = std::make_shared<ZQCBarOrgMemberGroupItem>();
    group->memberGroupType = type;
    group->memberGroupNum = std::to_string(members);
    group->memberGroupList = base::Array::create();
    for (size_t i = 0; i < members; ++i)
        group->memberGroupList->add(base::Value(std::make_shared<ZQCBarOrgMemberInfoItem>()));
    return group;
}

// Without groups the section array stays null. That differs from an array holding one memberless
// group, and the data source treats the two differently.
std::shared_ptr<ZQCBarOrgMemberItem> memberPage(bool status, std::vector<std::shared_ptr<ZQCBarOrgMemberGroupItem>> groups) {
    auto item = std::make_shared<ZQCBarOrgMemberItem>();
    if (status)
        item->currentStatus = std::make_shared<ZQCBarOrgMemberCurrentStatus>();
    if (!groups.empty()) {
        item->barOrgSectionArr = base::Array::create();
        for (auto& group : groups)
            item->barOrgSectionArr->add(base::Value(std::move(group)));
    }
    return item;
}

TEST(ZQCBarOrgMemberDataSource, RowsAreTheStandingAndTheGroupsWithMembers) {
    struct Case {
        const char* name;
        std::shared_ptr<ZQCBarOrgMemberItem> item;
        std::vector<std::string> rows;
    };
    // The order of the cases matters. The two "keeps the rows" cases expect what "status only"
    // left behind, because a page with neither part, or no page, changes nothing. The last case
    // does have a section array, so the rows are rebuilt; its only group has no members and is
    // dropped, which leaves a section without even the top row.
    const Case kCases[] = {
        {"status and groups",
         memberPage(true, {memberGroup("bawu_吧务团队", 2), memberGroup("star_明星", 0), memberGroup("fans_粉丝", 7)}),
         {"|", "top", "status", "bawu_吧务团队", "fans_粉丝"}},
        {"groups only", memberPage(false, {memberGroup("bawu_吧务团队", 1)}), {"|", "top", "bawu_吧务团队"}},
        {"status only", memberPage(true, {}), {"|", "top", "status"}},
        {"neither keeps the rows", memberPage(false, {}), {"|", "top", "status"}},
        {"nothing keeps the rows", nullptr, {"|", "top", "status"}},
        {"only empty groups", memberPage(false, {memberGroup("star_明星", 0)}), {"|"}},
    };
    auto dataSource = ZQCBarOrgMemberDataSource::create();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        dataSource->setBarOrgMemberItem(c.item);
        EXPECT_EQ(memberRows(*dataSource), c.rows);
    }
}

TEST(ZQCBarOrgMemberDataSource, TheFillerGoesAtTheEndOnceAndNeverWithoutHeight) {
    auto dataSource = ZQCBarOrgMemberDataSource::create();
    // On a data source that holds nothing yet, a height of 0 or below must not even create a
    // section for the filler to sit in.
    dataSource->setBarOrgMemberEmptyItemWithHeight(0);
    dataSource->setBarOrgMemberEmptyItemWithHeight(-120) ;
    EXPECT_TRUE(dataSource->sections().empty()) << "a negative height would make a negative row";
    dataSource->setBarOrgMemberItem(memberPage(true, {memberGroup("bawu_吧务团队", 1)}));
    dataSource->setBarOrgMemberEmptyItemWithHeight(300);
    // The filler of 300 is already there, so this call is ignored: the result is neither a second
    // filler nor one resized to 200.
    dataSource->setBarOrgMemberEmptyItemWithHeight(200);
    EXPECT_EQ(memberRows(*dataSource), (std::vector<std::string>{"|", "top", "status", "bawu_吧务团队", "filler:300"}));
}

TEST(ZQCBarOrgMemberDataSource, EachRowGetsItsCell) {
    auto dataSource = ZQCBarOrgMemberDataSource::create();
    auto table = ui::TableView::create({0, 0, 320, 480}, ui::TableViewStyle::Plain);
    auto item = memberPage(true, {memberGroup("bawu_吧务团队", 1)});
    // Addresses are compared, which works because cellClass returns a reference to the same object
    // each time for a given cell class.
    EXPECT_EQ(&dataSource->cellClassForObject(*table, item->currentStatus.get()),
              &ZQCBarOrgMemberHeaderCell::cellClass());
    auto group = (*item->barOrgSectionArr)[0].object();
    EXPECT_EQ(&dataSource->cellClassForObject(*table, group.get()), &ZQCBarOrgMemberCell::cellClass());
    EXPECT_EQ(ZQCBarOrgMemberCell::tableViewRowHeightForObject(table.get(), group.get()), 145);
    // The page item is not a group, so the group cell answers with height 0 instead of its usual
    // 145.
    EXPECT_EQ(ZQCBarOrgMemberCell::tableViewRowHeightForObject(table.get(), item.get()), 0);
}

// The type is split at underscores and the second piece is taken, so "a_b_c" gives "b" and not
// "b_c". With no underscore, or nothing after it, the title is an empty string.
TEST(ZQCBarOrgMemberCell, TheGroupTitleIsTheSecondWordOfItsType) {
    EXPECT_EQ(ZQCBarOrgMemberCell::groupTitleOfType("bawu_吧务团队"), "吧务团队");
    EXPECT_EQ(ZQCBarOrgMemberCell::groupTitleOfType("a_b_c"), "b");
    EXPECT_EQ(ZQCBarOrgMemberCell::groupTitleOfType("bawu"), "");
    EXPECT_EQ(ZQCBarOrgMemberCell::groupTitleOfType("bawu_"), "");
}

} // namespace
