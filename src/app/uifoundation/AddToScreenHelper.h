#pragma once

#include "platform/base/Url.h"

#include <optional>
#include <string>

// Opens the service's page from which the user adds a forum to the home
// screen, in the system browser.
class AddToScreenHelper {
public:
    // The page of the forum-API server for the forum; each value is escaped
    // on its own, so a name or icon address cannot add parameters.
    static std::optional<base::Url> addToScreenURL(const std::string& forumName, const std::string& iconURL);
    // False when the system does not open it.
    static bool openAddToScreenOnSafari(const std::string& forumName, const std::string& iconURL);
};
