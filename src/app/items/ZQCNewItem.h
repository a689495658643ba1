#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>

// A new item of `cls`, null for a class that makes no item. Cast by the class
// chain, as the property setters trust it: the mappings make one per reply
// element, and a run-time cast each cost more than the chain's walk.
inline std::shared_ptr<ZQCBaseItem> newItemOfClass(const base::ClassInfo& cls) {
    std::shared_ptr<base::Object> object = cls.create();
    if (!object || !object->isKindOf(ZQCBaseItem::staticClassInfo()))
        return nullptr;
    return std::static_pointer_cast<ZQCBaseItem>(std::move(object));
}
