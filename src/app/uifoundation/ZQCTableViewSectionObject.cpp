/*
 * Creates a section's row list lazily, so callers get a usable list, never null.
 */
#include "app/uifoundation/ZQCTableViewSectionObject.h"

ZQCTableItems& ZQCTableViewSectionObject::items() {
    return *sharedItems();
}

const std::shared_ptr<ZQCTableItems>& ZQCTableViewSectionObject::sharedItems() {
    if (!items_)
        items_ = std::make_shared<ZQCTableItems>();
    return items_;
}
