#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>

// Hides a friend's trends, or shows them again.
class ZQCShieldFriendTrendModel : public ZQCBaseModel {
public:
    static std::shared_ptr<ZQCShieldFriendTrendModel> create();

    // Type "1" hides, "0" shows again; skipped without either.
    void shieldFriendTrendWithId(const std::optional<std::string>& userID, const std::optional<std::string>& type);

protected:
    ZQCShieldFriendTrendModel() { setShowToastOnError(false); }
};
