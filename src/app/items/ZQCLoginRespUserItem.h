#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// The user of a login answer: id, name and session ticket.
class ZQCLoginRespUserItem : public ZQCBaseItem {
public:
    std::optional<std::string> NXUSS;
    std::optional<std::string> userId;
    std::optional<std::string> userName;
    std::optional<std::string> password;
    std::shared_ptr<base::Array> suggestNames;

    // The ticket and the password are never kept in an archived copy.
    bool isTransientProperty(std::string_view name) const override { return name == "NXUSS" || name == "password"; }

    BASE_MAPPING_RULES({
        {"NXUSS", "NXUSS"},
        {"userId", "id"},
        {"userName", "name"},
        {"password", "passwd"},
        {"suggestNames", "suggnames"},
    })
    BASE_OBJECT(ZQCLoginRespUserItem, ZQCBaseItem, NXUSS, userId, userName, password, suggestNames)
};
