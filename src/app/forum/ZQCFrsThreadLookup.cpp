/*
 * Walks the model's current rows from the top and returns the first thread whose id matches.
 */
#include "app/forum/ZQCFrsThreadLookup.h"

#include "app/forum/ZQCFrsModel.h"
#include "app/items/ZQCFrsDataItem.h"

std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> ZQCFrsThreadLookup::threadWithId(const ZQCFrsModel& model,
                                                                                     const std::string& id) {
    const auto& rows = model.frsList();
    if (!rows || id.empty())
        return {nullptr, -1};
    for (size_t i = 0; i < rows->count(); ++i) {
        auto thread = (*rows)[i].objectAs<ZQCFrsDataItem>();
        // Rows holding another kind of object are skipped but still counted in the returned row.
        if (thread && thread->tID == id)
            return {thread, static_cast<int64_t>(i)};
    }
    return {nullptr, -1};
}
