#include "app/services/ZQCPersonalPermissionModel.h"

std::shared_ptr<ZQCPersonalPermissionModel> ZQCPersonalPermissionModel::create() {
    return std::shared_ptr<ZQCPersonalPermissionModel>(new ZQCPersonalPermissionModel());
}

void ZQCPersonalPermissionModel::changePermission(const std::optional<std::string>& operation,
                                                  const std::optional<std::string>& value) {
    if (!operation || !value || isLoading())
        return;
    sentOperation_ = operation;
    sentValue_ = value;
    // The server-API call adds the leading "/".
    loadInner("c/c/friend/setprivate", base::Dictionary::create({{"opt", *operation}, {"val", *value}}));
}
