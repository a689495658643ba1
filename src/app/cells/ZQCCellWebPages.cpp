/*
 * Lets list cells open web pages through an opener kept in a function-local static, which
 * setOpener replaces, and builds the address of the medal panel page. open returns true once the
 * opener has been called, which says nothing about whether a page appeared.
 */
#include "app/cells/ZQCCellWebPages.h"

#include "app/settings/ZQCServerConfig.h"
#include "app/utils/NSStringUtils.h"

#include <algorithm>

namespace ZQCCellWebPages {

namespace {

Opener& installedOpener() {
    static Opener opener;
    return opener;
}

} // namespace

void setOpener(Opener opener) {
    installedOpener() = std::move(opener);
}

bool open(const std::shared_ptr<ui::ViewController>& from, const std::string& url) {
    const auto& opener = installedOpener();
    if (!opener || !from || url.empty())
        return false;
    opener(from, url);
    return true;
}

std::optional<std::string> medalPanelURL(const std::string& userID) {
    // The id comes from the server's records: only digits go into the query.
    if (userID.empty() || !std::all_of(userID.begin(), userID.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::string server = ZQCServerConfig::forumServer();
    // The path below begins with a slash, so those ending the server address are dropped to keep a
    // double slash out of the result.
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    return server + "/mo/q/icon/panelIcon?user_id=" + NSStringUtils::stringByURLEncodingStringParameter(userID);
}

} // namespace ZQCCellWebPages
