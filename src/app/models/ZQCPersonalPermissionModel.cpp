/*
 * Sends one privacy change as an "opt" and "val" pair through the base model's loader; a call
 * lacking either value returns before it touches the address or parameters an earlier call set.
 */
#include "app/models/ZQCPersonalPermissionModel.h"

std::shared_ptr<ZQCPersonalPermissionModel> ZQCPersonalPermissionModel::create() {
    return std::shared_ptr<ZQCPersonalPermissionModel>(new ZQCPersonalPermissionModel());
}

void ZQCPersonalPermissionModel::changePermission(const std::optional<std::string>& operation,
                                                  const std::optional<std::string>& value) {
    if (!operation || !value)
        return;
    // The server-API call adds the leading "/".
    setAddress("c/c/friend/setprivate");
    setParams(base::Dictionary::create({{"opt", *operation}, {"val", *value}}));
    setParseDataClassType(nullptr);
    loadInner();
}
