#pragma once

#include "app/items/ZQCPictureItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>

// The answer of the picture-address conversion.
class ZQCPictureArrayItem : public ZQCBaseItem {
public:
    std::shared_ptr<base::Array> pictures;

    BASE_MAPPING_RULES({
        {"pictures", "pics", &ZQCPictureItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCPictureArrayItem, ZQCBaseItem, pictures)
};
