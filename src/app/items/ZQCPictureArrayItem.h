#pragma once

#include "app/items/ZQCPictureItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>

// The answer of the picture-address conversion.
class ZQCPictureArrayItem : public ZQCBaseItem {
public:
    ZQCPictureArrayItem() {
        addMappingRuleProperty("pictures", "pics");
        addMappingRuleArrayProperty("pictures", ZQCPictureItem::staticClassInfo());
    }

    std::shared_ptr<base::Array> pictures;

    BASE_OBJECT(ZQCPictureArrayItem, ZQCBaseItem, pictures)
};
