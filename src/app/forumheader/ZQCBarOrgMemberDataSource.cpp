/*
 * Builds the member tab's rows as a single section and maps each row object to its cell class. An
 * item with something to show replaces all sections, and the filler can then be added after its
 * rows. Spacer and filler rows come from the shared spacer helpers, which are also asked for their
 * cell class.
 */
#include "app/forumheader/ZQCBarOrgMemberDataSource.h"

#include "app/forumheader/ZQCBarOrgMemberCell.h"
#include "app/forumheader/ZQCBarOrgMemberHeaderCell.h"
#include "app/forumheader/ZQCFrsSpacerCells.h"

#include "app/items/ZQCBarOrgMemberItem.h"

void ZQCBarOrgMemberDataSource::setBarOrgMemberItem(const std::shared_ptr<ZQCBarOrgMemberItem>& item) {
    const bool hasGroups = item && item->barOrgSectionArr && !item->barOrgSectionArr->empty();
    if (!item || (!item->currentStatus && !hasGroups))
        return;
    // Drops an earlier filler too, so the filler has to be added after this call.
    mutableSections().clear();
    auto section = ZQCTableViewSectionObject::create();
    auto& rows = section->items();
    if (item->currentStatus)
        rows.push_back(item->currentStatus);
    if (hasGroups) {
        for (const auto& value : *item->barOrgSectionArr) {
            auto group = value.objectAs<ZQCBarOrgMemberGroupItem>();
            if (group && group->memberGroupList && !group->memberGroupList->empty())
                rows.push_back(std::move(group));
        }
    }
    // Inserted last, once it is known that there are rows to stand above. If every group was empty
    // and there is no standing, the section goes in without rows.
    if (!rows.empty())
        rows.insert(rows.begin(), ZQCFrsSpacerCells::makeTopSpacer());
    mutableSections().push_back(std::move(section));
}

void ZQCBarOrgMemberDataSource::setBarOrgMemberEmptyItemWithHeight(double height) {
    ZQCFrsSpacerCells::appendFiller(*this, height);
}

const ZQCTableViewCellClass& ZQCBarOrgMemberDataSource::cellClassForObject(ui::TableView& tableView,
                                                                           const base::Object* object) {
    if (object && object->isKindOf<ZQCBarOrgMemberCurrentStatus>())
        return ZQCBarOrgMemberHeaderCell::cellClass();
    if (object && object->isKindOf<ZQCBarOrgMemberGroupItem>())
        return ZQCBarOrgMemberCell::cellClass();
    // A null result means the object is no spacer row, and the base class decides.
    if (const auto* cell = ZQCFrsSpacerCells::cellClassFor(object))
        return *cell;
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
