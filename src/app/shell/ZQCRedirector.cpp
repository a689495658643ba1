#include "app/shell/ZQCRedirector.h"

#include "app/shell/ZQCPbMessageDataConfig.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "platform/ui/application/NavigationController.h"

namespace {

std::string webAddress(const std::string& target) {
    return target.find("http") == std::string::npos ? "http://" + target : target;
}

} // namespace

void ZQCRedirector::parseLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
    size_t colon = link.find(':');
    if (!from || colon == std::string::npos)
        return;
    std::string kind = link.substr(0, colon);
    std::string target = link.substr(colon + 1);
    auto navigation = from->navigationController();
    if (kind == "opfeature") {
        ZQCWebViewController::pushWebViewController(navigation, webAddress(target));
    } else if (kind == "pb") {
        ZQCPbMessageDataConfig::openThread(navigation, target);
    } else if (kind == "http" || kind == "https") {
        if (link.find("zqgametype=1") != std::string::npos)
            ZQCWebViewController::pushGameWebViewController(navigation, link);
        else
            ZQCWebViewController::pushWebViewController(navigation, link);
    }
}
