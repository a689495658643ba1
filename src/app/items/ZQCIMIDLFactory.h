#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <cstdint>
#include <memory>
#include <string_view>

// An empty result item of an IM command, for screens that need one before
// any answer arrives: the command's class when it is registered, a plain
// ZQCIMBaseMessageItem for any other command.
class ZQCIMIDLFactory {
public:
    static std::shared_ptr<ZQCIMBaseMessageItem> createIDLItem(int32_t cmd);
    // The class name the command's item has, or an empty view.
    static std::string_view itemClassName(int32_t cmd);

    ZQCIMIDLFactory() = delete;
};
