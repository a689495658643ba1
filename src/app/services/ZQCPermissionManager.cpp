#include "app/services/ZQCPermissionManager.h"

#include "app/database/ZQCDBService.h"
#include "app/items/ZQCPrivateSetsItem.h"
#include "app/services/ZQCPersonalPermissionModel.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/StringNumbers.h"

#include <string>

namespace {

constexpr const char* kLocation = "location";

AppConfigData& appConfig() {
    return *ZQCSyncSettings::getInstance()->appConfig;
}

int32_t* permissionField(AppConfigData& config, std::string_view operation) {
    if (operation == "group")
        return &config.myGroupPermission;
    if (operation == "friend")
        return &config.myFriendPermission;
    if (operation == "like")
        return &config.myLikePermission;
    if (operation == "post")
        return &config.myPostPermission;
    if (operation == kLocation)
        return &config.myLocationPermission;
    return nullptr;
}

int32_t permissionValue(const std::optional<std::string>& text) {
    return text ? base::integerValue(*text) : 0;
}

// The record's field of a permission, or none for another name.
int32_t* fieldOf(const std::optional<std::string>& operation) {
    return operation ? permissionField(appConfig(), *operation) : nullptr;
}

void saveAppConfig() {
    ZQCDBService::sharedInstance()->saveAppConfig(appConfig());
}

} // namespace

int32_t ZQCPermissionManager::getGroupPermission() const {
    return appConfig().myGroupPermission;
}

int32_t ZQCPermissionManager::getPostPermission() const {
    return appConfig().myPostPermission;
}

int32_t ZQCPermissionManager::getFriendPermission() const {
    return appConfig().myFriendPermission;
}

int32_t ZQCPermissionManager::getLocationPermission() const {
    return appConfig().myLocationPermission;
}

int32_t ZQCPermissionManager::getLikePermission() const {
    return appConfig().myLikePermission;
}

int32_t ZQCPermissionManager::getPermissionValue() const {
    const int32_t* field = fieldOf(operationName_);
    return field && *field != 0 ? *field : 1;
}

const std::shared_ptr<ZQCPersonalPermissionModel>& ZQCPermissionManager::model() {
    if (!model_) {
        model_ = ZQCPersonalPermissionModel::create();
        // The singleton lives for the process.
        model_->setCompletionBlock([this] { onChangeAnswered(); });
    }
    return model_;
}

void ZQCPermissionManager::resetForTesting() {
    if (model_)
        model_->cancel();
    model_.reset();
    delegate_.reset();
    operationName_.reset();
    locationPermission_ = 0;
    isOperateLocation_ = false;
}

void ZQCPermissionManager::changePermission(const std::optional<std::string>& operation) {
    if (!operation || operation->empty())
        return;
    isOperateLocation_ = false;
    operationName_ = operation;
    const int32_t value = getPermissionValue();
    if (value < 1 || value > 3) {
        tellFailed();
        return;
    }
    send(*operation, std::to_string(value % 3 + 1));
}

void ZQCPermissionManager::changeLocationPermission(const std::optional<std::string>& value) {
    if (!value || value->empty())
        return;
    isOperateLocation_ = true;
    locationPermission_ = base::integerValue(*value);
    operationName_ = kLocation;
    send(kLocation, *value);
}

void ZQCPermissionManager::openLocationPermission() {
    changeLocationPermission(std::string("1"));
}

void ZQCPermissionManager::send(const std::string& operation, const std::string& value) {
    // One change at a time: a second one is refused rather than sent with
    // the first one's answer still to come.
    if (model()->isLoading()) {
        tellFailed();
        return;
    }
    model()->changePermission(operation, value);
}

void ZQCPermissionManager::setPermissionValue() {
    int32_t value = (getPermissionValue() + 1) % 4;
    if (value == 0)
        value = 1;
    if (int32_t* field = fieldOf(operationName_))
        *field = value;
    saveAppConfig();
}

void ZQCPermissionManager::onChangeAnswered() {
    const auto& request = *model_;
    if (request.serverApi()->state() != MXPServerAPI::kSucceeded || request.error()) {
        tellFailed();
        return;
    }
    // The value the accepted request carried, for the permission it named:
    // a change started later, or one sent through the model directly, cannot
    // make it store another.
    if (int32_t* field = fieldOf(request.sentOperation()))
        *field = permissionValue(request.sentValue());
    saveAppConfig();
    if (request.sentOperation() == kLocation)
        isOperateLocation_ = false;
    if (auto delegate = delegate_.lock())
        delegate->operationIsCompleted();
}

void ZQCPermissionManager::tellFailed() const {
    if (auto delegate = delegate_.lock())
        delegate->operationFailed();
}

void ZQCPermissionManager::savePermissionConfig(const std::shared_ptr<ZQCPrivateSetsItem>& item) {
    if (!item)
        return;
    AppConfigData& config = appConfig();
    config.myLikePermission = permissionValue(item->like);
    config.myLocationPermission = permissionValue(item->location);
    config.myPostPermission = permissionValue(item->post);
    config.myFriendPermission = permissionValue(item->friendSet);
    config.myGroupPermission = permissionValue(item->group);
    saveAppConfig();
}

int32_t ZQCPermissionManager::permissionForOperation(std::string_view operation) const {
    const int32_t* field = permissionField(appConfig(), operation);
    return field ? *field : 0;
}

void ZQCPermissionManager::setPermissionForOperation(std::string_view operation, int32_t value) {
    int32_t* field = permissionField(appConfig(), operation);
    if (!field)
        return;
    *field = value;
    saveAppConfig();
}
