/*
 * Turns a thread list into table rows and picks their cells. bindHotThreadData() replaces the
 * sections with a single one, while clearHotThreadData() leaves none. cellClassForObject() tries
 * threads first, then spacer and filler rows, and leaves the rest to the base class, which also
 * gets those rows while no cells are installed for them.
 */
#include "app/forumheader/ZQCHotThreadDataSource.h"

#include "app/forumheader/ZQCFrsSpacerCells.h"

#include "app/cells/ZQCFrsCell.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/utils/ZQCScreenSize.h"

void ZQCHotThreadDataSource::bindHotThreadData(const std::shared_ptr<base::Array>& threadList) {
    if (!threadList || !threadList->isMutable())
        return;
    mutableSections().clear();
    auto section = ZQCTableViewSectionObject::create();
    auto& rows = section->items();
    const size_t count = threadList->count();
    for (size_t i = 0; i < count; ++i) {
        auto object = (*threadList)[i].object();
        // Written for each thread, not just the last, so a thread that ended an earlier list loses
        // the flag when more follow it.
        if (auto thread = std::dynamic_pointer_cast<ZQCFrsDataItem>(object))
            thread->isLastItem = i + 1 == count;
        if (object)
            rows.push_back(std::move(object));
    }
    if (!rows.empty())
        rows.insert(rows.begin(), ZQCFrsSpacerCells::makeTopSpacer());

    const double height = static_cast<double>(ZQCScreenHeight());
    // Counts list entries only, without the spacer: 3 threads give 450, so a 667-point screen gets
    // a filler of 217.
    const double listHeight = static_cast<double>(count) * kThreadRowEstimate;
    if (listHeight < height) {
        auto filler = std::make_shared<ZQCForumGroupEmptyItem>();
        filler->emptyViewHeight = height - listHeight;
        // An empty list gets a filler of the full screen height and no spacer.
        if (count == 0) {
            auto only = ZQCTableViewSectionObject::create();
            only->items().push_back(std::move(filler));
            mutableSections().push_back(std::move(only));
            return;
        }
        if (rows.empty() || !rows.back()->isKindOf<ZQCForumGroupEmptyItem>())
            rows.push_back(std::move(filler));
    }
    mutableSections().push_back(std::move(section));
}

void ZQCHotThreadDataSource::clearHotThreadData() {
    mutableSections().clear();
}

void ZQCHotThreadDataSource::appendEmptyBaOrgData(double height) {
    ZQCFrsSpacerCells::appendFiller(*this, height);
}

const ZQCTableViewCellClass& ZQCHotThreadDataSource::cellClassForObject(ui::TableView& tableView,
                                                                        const base::Object* object) {
    if (object && object->isKindOf<ZQCFrsDataItem>())
        return ZQCFrsCell::cellClass();
    if (const auto* cell = ZQCFrsSpacerCells::cellClassFor(object))
        return *cell;
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
