#pragma once

#include "app/items/ZQCGetUserInfoIDL.h"
#include "app/items/ZQCUserProfileItem.h"
#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>

// The short user record of the side menu and the profile editor; it also
// freshens the user's cached profile.
class ZQCGetUserInfoModel : public ZQCBaseModel {
public:
    static std::shared_ptr<ZQCGetUserInfoModel> create();

    const std::shared_ptr<ZQCGetUserInfoIDL>& userInfoIDL() const { return userInfoIDL_; }

    void getUserInfoByUid(const std::optional<std::string>& userID);
    // Takes the user of the cached profile; when there is one the model
    // counts as finished and its completion block runs.
    bool loadFromCache(const std::optional<std::string>& userID);
    void loadUserInfoFromProfileItem(const std::shared_ptr<ZQCUserProfileItem>& profile);

protected:
    ZQCGetUserInfoModel() = default;

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCGetUserInfoIDL> userInfoIDL_;
};
