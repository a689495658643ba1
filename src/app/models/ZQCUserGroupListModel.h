#pragma once

#include "app/items/ZQCGroupListIDL.h"
#include "app/request/ZQCIMBaseModel.h"

#include "platform/base/Error.h"

#include <memory>
#include <optional>
#include <string>

// The screen side of a user's group list.
class ZQCUserGroupListModelDelegate {
public:
    virtual ~ZQCUserGroupListModelDelegate() = default;
    virtual void dataReturnSucess() {}
    // No error when the model was busy.
    virtual void dataReturnFailtureWithError(const std::optional<base::Error>&) {}
};

// A user's chat groups, asked for over the long connection and kept in the
// model's cache, one cache namespace per signed-in account (the class name
// alone without one).
class ZQCUserGroupListModel : public ZQCIMBaseModel {
public:
    static constexpr const char* kCacheNameSpace = "ZQCUserGroupListModel";

    // None, or the logged-in user's id, means the own groups.
    static std::shared_ptr<ZQCUserGroupListModel> create(std::optional<std::string> userID);
    ~ZQCUserGroupListModel() override;

    void setDelegate(std::weak_ptr<ZQCUserGroupListModelDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<std::string>& userID() const { return userID_; }
    const std::shared_ptr<ZQCGroupListIDL>& groupListIDL() const { return groupListIDL_; }
    bool isLoading() const { return isLoading_; }

    void getUserGroupListData();
    // True when the list held or cached has at least one group.
    bool getUserGroupListFromCache();
    void storeUserGroupListWithIDL(const std::shared_ptr<ZQCGroupListIDL>& list);

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;

private:
    explicit ZQCUserGroupListModel(std::optional<std::string> userID) : userID_(std::move(userID)) {}

    std::string cacheKey() const { return userID_.value_or("") + "_usergroupList"; }
    void reportFailure(const std::optional<base::Error>& error);

    std::weak_ptr<ZQCUserGroupListModelDelegate> delegate_;
    std::optional<std::string> userID_;
    std::shared_ptr<ZQCGroupListIDL> groupListIDL_;
    bool isLoading_ = false;
};
