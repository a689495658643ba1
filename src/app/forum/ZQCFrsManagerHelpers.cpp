#include "app/forum/ZQCFrsManagerHelpers.h"

#include "app/forum/ZQCFrsModel.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"

std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> ZQCFrsManagerHelpers::threadWithId(const ZQCFrsModel& model,
                                                                                     const std::string& id) {
    const auto& rows = model.frsList();
    if (!rows || id.empty())
        return {nullptr, -1};
    for (size_t i = 0; i < rows->count(); ++i) {
        auto thread = (*rows)[i].objectAs<ZQCFrsDataItem>();
        if (thread && thread->tID == id)
            return {thread, static_cast<int64_t>(i)};
    }
    return {nullptr, -1};
}

std::shared_ptr<base::Array> ZQCFrsManagerHelpers::goodClassCopies(const std::shared_ptr<base::Array>& classes) {
    auto copies = base::Array::create();
    if (!classes)
        return copies;
    for (const auto& value : *classes) {
        auto goodClass = value.objectAs<ZQCFrsGoodClassifyItem>();
        if (!goodClass)
            continue;
        auto copy = std::make_shared<ZQCFrsGoodClassifyItem>();
        copy->index = goodClass->index;
        copy->classId = goodClass->classId;
        copy->className = goodClass->className;
        copies->add(base::Value(copy));
    }
    return copies;
}
