#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCTailColorItem.h"
#include "app/items/ZQCTailItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The account's tails (305001) in the service's order, the colours offered
// for them and the colour a new tail starts with.
class ZQCTailListIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> tailList;
    std::shared_ptr<base::Array> colorList;
    std::optional<std::string> defaultColor;

    // The tail items of the list, in order.
    std::vector<std::shared_ptr<ZQCTailItem>> tails() const;
    // A new list array of these tails, so holders of the old array keep it.
    void setTails(const std::vector<std::shared_ptr<ZQCTailItem>>& tails);
    std::vector<std::shared_ptr<ZQCTailColorItem>> colors() const;
    bool hasSelectedTail() const;

    BASE_MAPPING_RULES({
        {"tailList", "tailList", &ZQCTailItem::staticClassInfo},
        {"colorList", "colorList", &ZQCTailColorItem::staticClassInfo},
        {"defaultColor", "default_color"},
    })
    BASE_OBJECT(ZQCTailListIDL, ZQCIMBaseMessageItem, tailList, colorList, defaultColor)
};
