/*
 * Makes the spacer and filler rows of a list and matches such row objects to cell classes held in
 * two file-wide pointers. install() sets the pointers and cellClassFor() reads them at each
 * lookup, so a later install also changes the answer for rows that already exist. The functions
 * that make rows do not touch the pointers and work before an install.
 */
#include "app/forumheader/ZQCFrsSpacerCells.h"

#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"

namespace {

// Borrowed pointers: nothing here frees the classes, so they must outlive the lookups.
const ZQCTableViewCellClass* installedTopSpacer = nullptr;
const ZQCTableViewCellClass* installedFiller = nullptr;

} // namespace

namespace ZQCFrsSpacerCells {

void install(const ZQCTableViewCellClass* topSpacer, const ZQCTableViewCellClass* filler) {
    installedTopSpacer = topSpacer;
    installedFiller = filler;
}

const ZQCTableViewCellClass* cellClassFor(const base::Object* object) {
    if (!object)
        return nullptr;
    if (object->isKindOf<ZQCForumGroupEmptyItem>())
        return installedFiller;
    if (const auto* item = dynamic_cast<const ZQCBaOrgItem*>(object);
        item && item->itemIdentifier == ZQCBaOrgItem::kTopEmptyKey)
        return installedTopSpacer;
    return nullptr;
}

std::shared_ptr<base::Object> makeTopSpacer() {
    auto spacer = std::make_shared<ZQCBaOrgItem>();
    spacer->itemIdentifier = ZQCBaOrgItem::kTopEmptyKey;
    return spacer;
}

void appendFiller(ZQCTableViewDataSource& dataSource, double height) {
    // The negated test also refuses NaN, which `height <= 0` would let through.
    if (!(height > 0))
        return;
    auto& sections = dataSource.mutableSections();
    if (sections.empty())
        sections.push_back(ZQCTableViewSectionObject::create());
    auto& rows = sections.front()->items();
    if (!rows.empty() && rows.back() && rows.back()->isKindOf<ZQCForumGroupEmptyItem>())
        return;
    auto filler = std::make_shared<ZQCForumGroupEmptyItem>();
    filler->emptyViewHeight = height;
    rows.push_back(filler);
}

} // namespace ZQCFrsSpacerCells
