/*
 * Checks how a list of hot threads is turned into table rows, and when a filler row is added below
 * them. A helper flattens the sections into words, so that the order of rows, the last-thread flag
 * and the filler height are compared in one step. The bind tests cover replacing, ignoring and
 * clearing a list, and the last test calls the filler step directly. Expected heights are worked
 * out from the real screen height, at 150 for a thread.
 */
#include "app/forumheader/ZQCHotThreadDataSource.h"

#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/utils/ZQCScreenSize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row as a word: "top", "thread", "last" (the last thread) or
// "filler:<height>".
std::vector<std::string> hotRows(const ZQCTableViewDataSource& dataSource) {
    // A "|" opens each section, so an empty result means no section at all, and a second section
    // would show up as a second bar. Spacers with another key become "?", while a row of an
    // unknown type adds no word.
    std::vector<std::string> rows;
    for (const auto& section : dataSource.sections()) {
        rows.push_back("|");
        for (const auto& row : section->items()) {
            if (auto thread = std::dynamic_pointer_cast<ZQCFrsDataItem>(row))
                rows.push_back(thread->isLastItem ? "last" : "thread");
            else if (auto filler = std::dynamic_pointer_cast<ZQCForumGroupEmptyItem>(row))
                rows.push_back("filler:" + std::to_string(static_cast<int>(filler->emptyViewHeight)));
            else if (auto spacer = std::dynamic_pointer_cast<ZQCBaOrgItem>(row))
                rows.push_back(spacer->itemIdentifier.value_or("?") == "topEmptyKey" ? "top" : "?");
        }
    }
    return rows;
}

// With isMutable false the array is a fixed one; the data source treats that as a list to ignore.
std::shared_ptr<base::Array> hotThreads(size_t count, bool isMutable = true) {
    auto list = base::Array::create(isMutable);
    for (size_t i = 0; i < count; ++i)
        list->add(base::Value(std::make_shared<ZQCFrsDataItem>()));
    return list;
}

TEST(ZQCHotThreadDataSource, RowsFollowTheThreadListAndPadAShortListToTheScreen) {
    const int height = static_cast<int>(ZQCScreenHeight());
    ASSERT_GT(height, 300);
    struct Case {
        size_t threads;
        std::vector<std::string> rows;
    };
    // Seven threads take 7 * 150 = 1050, which may or may not fill the screen. On a height of 1024
    // the rest is -26 and no filler is expected; on 1366 it is 316.
    const int sevenFill = height - 7 * 150;
    std::vector<std::string> seven{"|", "top", "thread", "thread", "thread", "thread", "thread", "thread", "last"};
    if (sevenFill > 0)
        seven.push_back("filler:" + std::to_string(sevenFill));
    // With no threads the top spacer is missing too and the filler takes the whole height. The top
    // spacer is not counted in the sum: one thread leaves height - 150. Ten threads take 1500, and
    // that row expects no filler, so it holds for screens up to that height.
    const Case kCases[] = {
        {0, {"|", "filler:" + std::to_string(height)}},
        {1, {"|", "top", "last", "filler:" + std::to_string(height - 150)}},
        {2, {"|", "top", "thread", "last", "filler:" + std::to_string(height - 300)}},
        {7, seven},
        {10, {"|", "top", "thread", "thread", "thread", "thread", "thread", "thread", "thread", "thread", "thread", "last"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.threads);
        auto dataSource = ZQCHotThreadDataSource::create();
        // Three threads are bound first so that the second bind has rows to replace; had it
        // appended, the case of one thread would show four.
        dataSource->bindHotThreadData(hotThreads(3));
        dataSource->bindHotThreadData(hotThreads(c.threads));
        EXPECT_EQ(hotRows(*dataSource), c.rows);
    }
}

TEST(ZQCHotThreadDataSource, AFixedListIsIgnoredAndClearingRemovesEverySection) {
    auto dataSource = ZQCHotThreadDataSource::create();
    dataSource->bindHotThreadData(hotThreads(10));
    const auto before = hotRows(*dataSource);
    // Neither a fixed list nor a null one may touch the rows, so the ten threads bound before must
    // still be there, and only the explicit clear removes them.
    dataSource->bindHotThreadData(hotThreads(2, false));
    dataSource->bindHotThreadData(nullptr);
    EXPECT_EQ(hotRows(*dataSource), before);
    dataSource->clearHotThreadData();
    EXPECT_TRUE(dataSource->sections().empty());
}

TEST(ZQCHotThreadDataSource, AFillerIsAddedOnceAndNeverWithoutHeight) {
    struct Case {
        const char* name;
        std::vector<double> heights;
        std::vector<std::string> rows;
    };
    // Heights of 0 and below create not even a section. In the last case 80 comes first and stays:
    // the 50 that follows neither adds a row nor changes the height.
    const Case kCases[] = {
        {"none", {0, -40}, {}},
        {"one", {80}, {"|", "filler:80"}},
        {"twice in a row", {80, 50}, {"|", "filler:80"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto dataSource = ZQCHotThreadDataSource::create();
        for (double height : c.heights)
            dataSource->appendEmptyBaOrgData(height);
        EXPECT_EQ(hotRows(*dataSource), c.rows);
    }
    auto full = ZQCHotThreadDataSource::create();
    full->bindHotThreadData(hotThreads(10));
    full->appendEmptyBaOrgData(30);
    // Ten threads leave a thread as the last row, so here the filler is accepted; it is an
    // existing filler at the end that blocks another.
    EXPECT_EQ(hotRows(*full).back(), "filler:30");
}

} // namespace
