/*
 * Builds the rows of the activity form from two constant tables and names the cell class that
 * draws them. setupWithFromViewController makes an item for each table entry, fills it from the
 * record if there is one and attaches the screen and table that the cell works with. itemOfType
 * searches those items, so setup has to come first. All rows share one cell class, which tells
 * them apart by the item's type.
 */
#include "app/groups/ZQCGroupActititiesDataSource.h"

#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/groups/ZQCCreateGroupActiviesViewController.h"
#include "app/groups/ZQCGroupActititiesListCell.h"
#include "app/groups/ZQCGroupActivitiesItem.h"
#include "app/groups/ZQCGroupActivityTexts.h"

#include "platform/ui/lists/TableView.h"

#include <span>

namespace {

struct RowPlan {
    int32_t type;
    const char* prompt;
};

// The order of the entries is the order of the rows in the section.
constexpr RowPlan kFirstSection[] = {{ZQCGroupActivitiesItem::kTitle, "活动名称（聚会、晚饭...）"},
                                     {ZQCGroupActivitiesItem::kTime, "选择活动开始时间"}};
constexpr RowPlan kSecondSection[] = {{ZQCGroupActivitiesItem::kPlace, "地点（选填）"},
                                      {ZQCGroupActivitiesItem::kDescription, "活动内容500字以内（选填）"}};

std::optional<std::string> initialValue(const ZQCCreateActivitiesItem& record, int32_t type) {
    switch (type) {
    case ZQCGroupActivitiesItem::kTitle:
        return record.gActivityTitle;
    case ZQCGroupActivitiesItem::kTime:
        return ZQCGroupActivityTexts::startTimeText(record.gActivityTime);
    case ZQCGroupActivitiesItem::kPlace:
        return record.gActivityArea;
    // The description and any type without its own case land here, so a new row kind needs a case
    // above to show its own value.
    default:
        return record.gActivityContent;
    }
}

} // namespace

void ZQCGroupActititiesDataSource::setupWithFromViewController(
    const std::shared_ptr<ZQCCreateGroupActiviesViewController>& screen, const std::shared_ptr<ui::TableView>& table,
    const std::shared_ptr<ZQCCreateActivitiesItem>& record) {
    Sections sections;
    // Spans give both arrays one type whatever their lengths, so the loop still compiles when only
    // one table gains a row.
    for (const auto& plan : {std::span<const RowPlan>(kFirstSection), std::span<const RowPlan>(kSecondSection)}) {
        auto section = ZQCTableViewSectionObject::create();
        for (const auto& row : plan) {
            auto item = std::make_shared<ZQCGroupActivitiesItem>();
            item->groupActivitiesItemType = row.type;
            item->placeHolder = row.prompt;
            // Without a record the item keeps its initial content, and only the prompt is
            // supplied.
            if (record)
                item->disPlayContent = initialValue(*record, row.type);
            item->fromViewController = screen;
            item->fromTableView = table;
            section->items().push_back(item);
        }
        sections.push_back(section);
    }
    setSections(std::move(sections));
}

std::shared_ptr<ZQCGroupActivitiesItem> ZQCGroupActititiesDataSource::itemOfType(int32_t type) const {
    for (const auto& section : sections()) {
        for (const auto& object : section->items()) {
            auto item = std::dynamic_pointer_cast<ZQCGroupActivitiesItem>(object);
            // Rows of another class fail the cast and are skipped; the first row of the type wins.
            if (item && item->groupActivitiesItemType == type)
                return item;
        }
    }
    return nullptr;
}

const ZQCTableViewCellClass& ZQCGroupActititiesDataSource::cellClassForObject(ui::TableView&, const base::Object*) {
    return ZQCGroupActititiesListCell::cellClass();
}
