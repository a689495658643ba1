#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZQCPersonalPermissionModel;
class ZQCPrivateSetsItem;

// Told of the outcome of a privacy change.
class ZQCPermissionDelegate {
public:
    virtual ~ZQCPermissionDelegate() = default;
    virtual void operationIsCompleted() {}
    virtual void operationFailed() {}
};

// The logged-in user's five privacy permissions (who sees the groups, posts,
// friends, location and likes: 1 everyone, 2 friends, 3 nobody, 0 never
// set), kept in the application settings record. Changes go to the server
// through `model()`; an accepted change stores the operation and value that
// request carried, whoever sent it and whatever was started since. Main
// thread only.
class ZQCPermissionManager : public MXPSingleton<ZQCPermissionManager> {
public:
    int32_t getGroupPermission() const;
    int32_t getPostPermission() const;
    int32_t getFriendPermission() const;
    int32_t getLocationPermission() const;
    int32_t getLikePermission() const;
    // The permission of operationName(); 1 when never set or for a name that
    // is no permission.
    int32_t getPermissionValue() const;
    // The value of an operation ("group", "friend", "like", "post",
    // "location"); 0 for any other name.
    int32_t permissionForOperation(std::string_view operation) const;
    // Stores the value the server accepted for an operation and saves the
    // settings; nothing for an unknown operation.
    void setPermissionForOperation(std::string_view operation, int32_t value);

    // Asks for the next value of the cycle 1 -> 2 -> 3 -> 1; a stored value
    // outside it fails at once. Nothing for an empty name.
    void changePermission(const std::optional<std::string>& operation);
    // Asks for that location value ("1" to "3"); nothing for an empty text.
    void changeLocationPermission(const std::optional<std::string>& value);
    // Steps the stored value of operationName() along the cycle and saves.
    void setPermissionValue();
    // Takes a profile's privacy block (decimal texts; a missing or unreadable
    // one reads 0) and saves; nothing without one.
    void savePermissionConfig(const std::shared_ptr<ZQCPrivateSetsItem>& item);
    // Lets the user's position be shown again (the setting leaves "hidden").
    void openLocationPermission();

    const std::weak_ptr<ZQCPermissionDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ZQCPermissionDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<std::string>& operationName() const { return operationName_; }
    int32_t locationPermission() const { return locationPermission_; }
    bool isOperateLocation() const { return isOperateLocation_; }
    // The request model; screens may send through it directly.
    const std::shared_ptr<ZQCPersonalPermissionModel>& model();

    // A fresh model, no delegate, no change in progress.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCPermissionManager>;
    ZQCPermissionManager() = default;

    void send(const std::string& operation, const std::string& value);
    void onChangeAnswered();
    void tellFailed() const;

    std::weak_ptr<ZQCPermissionDelegate> delegate_;
    std::optional<std::string> operationName_;
    int32_t locationPermission_ = 0;
    bool isOperateLocation_ = false;
    std::shared_ptr<ZQCPersonalPermissionModel> model_;
};
