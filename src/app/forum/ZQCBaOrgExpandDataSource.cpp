/*
 * Builds the two rows of a web tab, a spacer at index 0 and the page at index 1, and records the
 * page's height once it is known. Other code here relies on that order.
 */
#include "app/forum/ZQCBaOrgExpandDataSource.h"
#include "app/forum/ZQCBaOrgExpandCell.h"
#include "app/forum/ZQCTopEmptyCell.h"

#include "app/items/ZQCBaOrgItem.h"
#include "app/utils/ZQCScreenSize.h"

double ZQCBaOrgExpandDataSource::unmeasuredHeight() {
    // A screen 844 high gives 844 - 104 = 740.
    return static_cast<double>(ZQCScreenHeight()) - kBarsHeight;
}

void ZQCBaOrgExpandDataSource::bindExpandBaOrgData(const std::string& url) {
    if (url.empty())
        return;
    auto spacer = std::make_shared<ZQCBaOrgItem>();
    spacer->itemIdentifier = ZQCBaOrgItem::kTopEmptyKey;
    auto page = std::make_shared<ZQCBaOrgItem>();
    page->requestURL = url;
    // The cell sizes its web view from webHeight even before the page is loaded, so it needs a
    // usable value from the start.
    page->webHeight = unmeasuredHeight();
    auto section = ZQCTableViewSectionObject::create();
    section->items() = {spacer, page};
    setSections({section});
}

void ZQCBaOrgExpandDataSource::updateWebViewCellHeight(double height) {
    auto items = firstSectionItems();
    // A measurement may come when no page is bound; it is then dropped.
    if (!items || items->size() < 2)
        return;
    auto page = std::dynamic_pointer_cast<ZQCBaOrgItem>((*items)[1]);
    if (!page)
        return;
    // Only the item changes here. The cell picks the height up when the table asks for it or binds
    // the row again.
    page->webHeight = height;
    page->isLoaded = true;
}

const ZQCTableViewCellClass& ZQCBaOrgExpandDataSource::cellClassForObject(ui::TableView& tableView,
                                                                          const base::Object* object) {
    if (object && object->isKindOf<ZQCBaOrgItem>()) {
        // Both rows are of the same type, so the spacer has to be picked out by identifier first.
        if (static_cast<const ZQCBaOrgItem&>(*object).hasIdentifier(ZQCBaOrgItem::kTopEmptyKey))
            return ZQCTopEmptyCell::cellClass();
        return ZQCBaOrgExpandCell::cellClass();
    }
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
