#pragma once

#include "app/items/ZQCGconAccountItem.h"
#include "app/items/ZQCTableViewItem.h"

#include <memory>
#include <optional>
#include <string>

// The lucky-bag and service-account row of the forum page: "gconAccountKey"
// whenever the service account shows, else "fortuneBagKey".
class ZQCFrsServiceItem : public ZQCTableViewItem {
public:
    static constexpr const char* kFortuneBagKey = "fortuneBagKey";
    static constexpr const char* kGconAccountKey = "gconAccountKey";

    bool hasFortune = false;
    std::optional<std::string> fortuneDesc;
    std::shared_ptr<ZQCGconAccountItem> gconAccountItem;

    BASE_OBJECT(ZQCFrsServiceItem, ZQCTableViewItem, hasFortune, fortuneDesc, gconAccountItem)
};
