/*
 * Turns the side bar's state dictionary into table sections and rows, and names the cell class
 * that draws them. Each update builds all sections anew in a fixed order and hands them over in
 * one go, so no row object survives an update. Sections 2, 3 and 4 are added even when empty,
 * while 1, 5 and 6 depend on the state. Reloading the table is left to the caller.
 */
#include "app/forumheader/ZQCFrsSideBarDataSource.h"

#include "app/forumheader/ZQCFrsSideBarCell.h"
#include "app/forumheader/ZQCFrsSideBarItem.h"

#include "platform/base/StringNumbers.h"

namespace {

// A state value read as the platform reads a flag: a number or a text of a
// number, non-zero.
bool sideBarFlag(const base::Value& value) {
    // Both forms occur: the view controller stores "1" or "0" as text for most rows, but an
    // integer for kFollowing.
    if (const auto* text = value.string())
        return base::longLongValue(*text) != 0;
    return value.int64Value() != 0;
}

std::shared_ptr<ZQCFrsSideBarItem> sideBarRow(const char* identifier, std::string title) {
    auto item = std::make_shared<ZQCFrsSideBarItem>();
    item->itemIdentifier = identifier;
    item->itemTitle = std::move(title);
    return item;
}

std::shared_ptr<ZQCTableViewSectionObject> sideBarSection(const char* identifier) {
    auto section = ZQCTableViewSectionObject::create();
    section->identifier = identifier;
    return section;
}

} // namespace

void ZQCFrsSideBarDataSource::updateDataSource(const base::Dictionary& state) {
    using Self = ZQCFrsSideBarDataSource;
    Sections sections;
    // This section comes first when present, so it shifts the index of all later ones: the
    // recommendations are at index 4 with it and at index 3 without it.
    if (auto exp = state.lookup(kExp).dictionary()) {
        auto section = sideBarSection("SideBarSection1");
        auto row = sideBarRow(kExp, "");
        row->expDic = exp;
        section->items().push_back(row);
        sections.push_back(section);
    }

    auto extras = sideBarSection("SideBarSection2");
    if (auto group = state.lookup(kGroup).dictionary()) {
        auto row = sideBarRow(kGroup, "本吧群组");
        row->groupDic = group;
        extras->items().push_back(row);
    }
    // Only the type is tested here, so the text "0" would also give a row; the view controller
    // stores this key only for a non-zero value.
    if (const auto* game = state.find(kGame); game && game->string()) {
        auto row = sideBarRow(kGame, "本吧游戏");
        row->hasGame = *game->string();
        extras->items().push_back(row);
    }
    if (auto activities = state.lookup(kActivity).array()) {
        for (const auto& value : *activities) {
            auto activity = value.objectAs<ZQCStarActivityItem>();
            // Entries that are not activity items are skipped, and the rest keep their order.
            if (!activity)
                continue;
            auto row = sideBarRow(kActivity, activity->title.value_or(""));
            row->starActivity = activity;
            extras->items().push_back(row);
        }
    }
    // Added with or without rows, which keeps the indexes of the following sections independent of
    // groups, game and activities.
    sections.push_back(extras);

    const std::string selected = state.get(kSelectedIdentifier).stringOr();
    auto lists = sideBarSection("SideBarSection3");
    for (auto [identifier, title] : {std::pair{Self::kFeeds, "全部动态"}, std::pair{Self::kGoods, "精品区"}}) {
        if (!sideBarFlag(state.get(identifier)))
            continue;
        auto row = sideBarRow(identifier, title);
        // Compares a std::string with the key, so the characters count and not the pointers. One
        // stored identifier means at most one of the two lists is selected.
        row->selected = selected == identifier;
        lists->items().push_back(row);
    }
    sections.push_back(lists);

    auto entries = sideBarSection("SideBarSection4");
    for (auto [identifier, title] : {std::pair{Self::kHistory, "浏览历史"}, std::pair{Self::kForumDetails, "吧资料"},
                                     std::pair{Self::kForumManager, "吧务中心"}, std::pair{Self::kAbstract, "摘要模式"}}) {
        if (sideBarFlag(state.get(identifier)))
            entries->items().push_back(sideBarRow(identifier, title));
    }
    sections.push_back(entries);

    // Tests for the array and not for its content: an empty array still adds a section without
    // rows. Entries that are not dictionaries are dropped.
    if (auto recommended = state.lookup(kRecommend).array()) {
        auto section = sideBarSection("SideBarSection5");
        for (const auto& value : *recommended) {
            auto forum = value.dictionary();
            if (!forum)
                continue;
            auto row = sideBarRow(kRecommend, forum->get("name").stringOr());
            row->recommendDic = forum;
            section->items().push_back(row);
        }
        sections.push_back(section);
    }

    if (sideBarFlag(state.get(kFollowing))) {
        auto section = sideBarSection("SideBarSection6");
        auto row = sideBarRow(kFollowing, "取消关注");
        // Keeps the number itself beside the row, although the row exists only when the flag is
        // set.
        row->isLike = base::Number(state.get(kFollowing).int64Value());
        section->items().push_back(row);
        sections.push_back(section);
    }
    // Replaces the previous sections as a whole, so a row held from before the update is no longer
    // part of the table.
    setSections(std::move(sections));
}

const ZQCTableViewCellClass& ZQCFrsSideBarDataSource::cellClassForObject(ui::TableView& tableView,
                                                                         const base::Object* object) {
    // The same type test as in the cell's height method; the two must agree so that a side-bar row
    // gets both its cell and its height.
    if (object && object->isKindOf<ZQCFrsSideBarItem>())
        return ZQCFrsSideBarCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
