/*
 * Turns a team answer into table sections and tells the table which cell class draws each row.
 * setModeWithItem first prunes the answer, then builds one section per group from what is left, so
 * counts and pairs cover the same members. The row types it creates are the ones
 * cellClassForObject tests for; a new row type needs a branch there too.
 */
#include "app/forumheader/ZQCBarOrgManagerDataSource.h"

#include "app/forumheader/ZQCBarOrgManagerCells.h"
#include "app/forumheader/ZQCBarOrgManagerItems.h"

#include "app/items/ZQCBarOrgManagerGroupList.h"
#include "app/items/ZQCBarOrgManagerListItem.h"

void ZQCBarOrgManagerDataSource::resetDataSourceWithItem(ZQCBarOrgManagerListItem& team) {
    if (!team.bawuTeamInfo)
        return;
    for (const auto& value : *team.bawuTeamInfo) {
        auto group = value.objectAs<ZQCBarOrgManagerGroupList>();
        if (!group || !group->roleInfoList)
            continue;
        // Erases in place, so the caller's answer itself changes. Entries that are no member at
        // all go too, which leaves only real members with a name for the pairing.
        std::erase_if(group->roleInfoList->items(), [](const base::Value& entry) {
            auto member = entry.objectAs<ZQCBarOrgManagerInfo>();
            return !member || !member->userName || member->userName->empty();
        });
    }
}

void ZQCBarOrgManagerDataSource::setModeWithItem(const std::shared_ptr<ZQCBarOrgManagerListItem>& team) {
    if (!team)
        return;
    resetDataSourceWithItem(*team);
    Sections sections;
    if (team->bawuTeamInfo) {
        for (const auto& value : *team->bawuTeamInfo) {
            auto group = value.objectAs<ZQCBarOrgManagerGroupList>();
            if (!group)
                continue;
            auto section = ZQCTableViewSectionObject::create();
            auto header = std::make_shared<ZQCBarOrgManagerHeaderItem>();
            header->sectionTitle = group->roleName;
            // Read after the pruning. A group without a list counts 0 and still gets its header
            // and spacer, with no member rows between.
            const size_t count = group->roleInfoList ? group->roleInfoList->count() : 0;
            header->sectionMemberNum = std::to_string(count);
            section->items().push_back(header);
            // Five members give rows at i = 0, 2 and 4: (0, 1), (2, 3) and (4, none), since 4 + 1
            // is not below 5.
            for (size_t i = 0; i < count; i += 2) {
                auto row = std::make_shared<ZQCBarOrgManagerCellItem>();
                row->leftSubViewItem = (*group->roleInfoList)[i].objectAs<ZQCBarOrgManagerInfo>();
                if (i + 1 < count)
                    row->rightSubViewItem = (*group->roleInfoList)[i + 1].objectAs<ZQCBarOrgManagerInfo>();
                section->items().push_back(row);
            }
            section->items().push_back(std::make_shared<ZQCBarOrgManagerFooterItem>());
            sections.push_back(section);
        }
    }
    // Replaces the earlier sections as a whole, so loading again doesn't append duplicates.
    setSections(std::move(sections));
}

const ZQCTableViewCellClass& ZQCBarOrgManagerDataSource::cellClassForObject(ui::TableView& tableView,
                                                                            const base::Object* object) {
    if (object && object->isKindOf<ZQCBarOrgManagerHeaderItem>())
        return ZQCBarOrgManagerHeaderCell::cellClass();
    if (object && object->isKindOf<ZQCBarOrgManagerCellItem>())
        return ZQCBarOrgManagerCell::cellClass();
    if (object && object->isKindOf<ZQCBarOrgManagerFooterItem>())
        return ZQCBarOrgManagerFooterCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
