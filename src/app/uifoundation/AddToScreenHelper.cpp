/*
 * Builds the page address from the configured forum server and passes it to the system to open.
 */
#include "app/uifoundation/AddToScreenHelper.h"

#include "app/settings/ZQCServerConfig.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/application/Application.h"

std::optional<base::Url> AddToScreenHelper::addToScreenURL(const std::string& forumName, const std::string& iconURL) {
    return base::Url::parse(base::format("%@/c/s/mainscreen?tname=%@&icon=%@", ZQCServerConfig::forumServer(),
                                         base::Url::percentEncode(forumName), base::Url::percentEncode(iconURL)));
}

// An address that does not parse gives false without asking the system, since the test
// short-circuits before openURL().
bool AddToScreenHelper::openAddToScreenOnSafari(const std::string& forumName, const std::string& iconURL) {
    auto url = addToScreenURL(forumName, iconURL);
    return url && ui::Application::shared().openURL(*url);
}
