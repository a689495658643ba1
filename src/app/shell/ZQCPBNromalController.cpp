/*
 * Sorts a tapped link into thread page, game web view or plain web view. clickUrlWithUrl asks
 * threadIDOfLink first, so a thread link opens the thread page even when it also carries the game
 * marker. The navigation controller comes from the weakly held screen and is passed on as null
 * when that screen is gone.
 */
#include "app/shell/ZQCPBNromalController.h"

#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/application/NavigationController.h"

#include <algorithm>
#include <cctype>

namespace {

// The leading decimal digits of `text`, when there are any.
std::optional<std::string> leadingDigits(std::string_view text) {
    // "123abc" gives "123"; "abc" and an empty text give nothing, so the link is then not treated
    // as a thread link.
    auto end =
        std::find_if(text.begin(), text.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    if (end == text.begin())
        return std::nullopt;
    return std::string(text.begin(), end);
}

} // namespace

std::shared_ptr<ZQCPBNromalController> ZQCPBNromalController::create() {
    return std::shared_ptr<ZQCPBNromalController>(new ZQCPBNromalController());
}

std::optional<std::string> ZQCPBNromalController::threadIDOfLink(std::string_view url) {
    // The rule is read on the parsed link, so the host and the thread form
    // found elsewhere (in a query or on another site's path) do not count.
    auto parsed = base::Url::parse(url);
    if (!parsed || !ZQCWebViewController::isWebURL(url))
        return std::nullopt;
    std::string host = ZQCWebConfig::webHost();
    // Only the link's host is lowered here, so webHost() has to come in lower case to match. With
    // no host configured, no link counts as a thread link.
    if (host.empty() || base::lowercase(parsed->host()) != host)
        return std::nullopt;
    std::string_view path = parsed->path();
    if (path.starts_with("/p/"))
        return leadingDigits(path.substr(3));
    if (path == "/f") {
        // The first "kz" item decides: when its value does not start with a digit, later items are
        // not tried.
        for (const auto& [name, value] : parsed->queryItems()) {
            if (name == "kz")
                return leadingDigits(value);
        }
    }
    return std::nullopt;
}

void ZQCPBNromalController::clickUrlWithUrl(const std::optional<std::string>& url) {
    if (!url)
        return;
    auto from = fromViewController();
    auto navigation = from ? from->navigationController() : nullptr;
    if (auto threadID = threadIDOfLink(*url)) {
        ZQCPbMessageDataConfig::openThread(navigation, std::move(*threadID));
        return;
    }
    if (url->find("zqgametype=1") != std::string::npos)
        ZQCWebViewController::pushGameWebViewController(navigation, *url);
    else
        ZQCWebViewController::pushWebViewController(navigation, *url);
}
