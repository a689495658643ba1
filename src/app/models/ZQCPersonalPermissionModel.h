#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>

// Changes one privacy permission of the logged-in user.
class ZQCPersonalPermissionModel : public ZQCBaseModel {
public:
    static std::shared_ptr<ZQCPersonalPermissionModel> create();

    // Operation "group", "post", "friend", "location" or "like", and the new
    // value in decimal; skipped without either.
    void changePermission(const std::optional<std::string>& operation, const std::optional<std::string>& value);

protected:
    ZQCPersonalPermissionModel() = default;
};
