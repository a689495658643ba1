/*
 * Turns one activity detail into the rows of a table section and picks the cell class for each
 * row. Setup writes the kind of a row into its item, and cellClassForObject later reads that kind
 * back, so a new kind with its own cell needs a line in both.
 */
#include "app/groups/ZQCZQCGActivitiesDetailDataSource.h"

#include "app/groups/ZQCGActititiesContentCell.h"
#include "app/groups/ZQCGActivitiesCellItem.h"
#include "app/groups/ZQCGActivitiesTimeAndLocationCell.h"
#include "app/groups/ZQCGActivitiesTitleCell.h"
#include "app/groups/ZQCGroupSafeValues.h"

void ZQCZQCGActivitiesDetailDataSource::setupGroupActititiesDetailWithDetail(
    const std::shared_ptr<ZQCGroupActiVitiesDetailItem>& detail) {
    auto section = ZQCTableViewSectionObject::create();
    // The rows share the one detail object and differ only in their kind.
    auto add = [&](int32_t type) {
        auto row = std::make_shared<ZQCGActivitiesCellItem>();
        row->itemType = type;
        row->activitiesItem = detail;
        section->items().push_back(row);
    };
    if (detail) {
        add(ZQCGActivitiesCellItem::kTitle);
        if (ZQCGroupSafeValues::filled(detail->gActivityContent))
            add(ZQCGActivitiesCellItem::kDescription);
        add(ZQCGActivitiesCellItem::kTime);
        if (ZQCGroupSafeValues::filled(detail->gActivityArea))
            add(ZQCGActivitiesCellItem::kPlace);
    }
    // Without a detail the section is set all the same, but empty, so rows of an earlier detail go
    // away.
    setSections({section});
}

std::vector<int32_t> ZQCZQCGActivitiesDetailDataSource::rowTypes() const {
    std::vector<int32_t> types;
    for (const auto& section : sections())
        for (const auto& object : section->items())
            if (auto row = std::dynamic_pointer_cast<ZQCGActivitiesCellItem>(object))
                types.push_back(row->itemType);
    return types;
}

const ZQCTableViewCellClass& ZQCZQCGActivitiesDetailDataSource::cellClassForObject(ui::TableView& tableView,
                                                                                   const base::Object* object) {
    // The cast gives null for a null or foreign object, which then counts as kind 0.
    const auto* row = dynamic_cast<const ZQCGActivitiesCellItem*>(object);
    switch (row ? row->itemType : 0) {
    case ZQCGActivitiesCellItem::kTitle:
        return ZQCGActivitiesTitleCell::cellClass();
    case ZQCGActivitiesCellItem::kDescription:
        return ZQCGActititiesContentCell::cellClass();
    case ZQCGActivitiesCellItem::kTime:
    case ZQCGActivitiesCellItem::kPlace:
        return ZQCGActivitiesTimeAndLocationCell::cellClass();
    default:
        return ZQCTableViewDataSource::cellClassForObject(tableView, object);
    }
}
