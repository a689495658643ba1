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
    // value in decimal; skipped without either, and while a change is on its
    // way (its parameters stay those it was sent with).
    void changePermission(const std::optional<std::string>& operation, const std::optional<std::string>& value);

    // The operation and value of the last change sent, which its answer is
    // about.
    const std::optional<std::string>& sentOperation() const { return sentOperation_; }
    const std::optional<std::string>& sentValue() const { return sentValue_; }

protected:
    ZQCPersonalPermissionModel() = default;

private:
    std::optional<std::string> sentOperation_;
    std::optional<std::string> sentValue_;
};
