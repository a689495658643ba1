#include "app/uifoundation/ZQCWebViewController.h"

#include "platform/base/Url.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/web/WebView.h"

std::shared_ptr<ZQCWebViewController> ZQCWebViewController::create(std::string url) {
    if (!isWebURL(url))
        return nullptr;
    return std::shared_ptr<ZQCWebViewController>(new ZQCWebViewController(std::move(url)));
}

bool ZQCWebViewController::pushWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 const std::string& url) {
    auto controller = create(url);
    if (!navigation || !controller)
        return false;
    navigation->pushViewController(controller, true);
    return true;
}

bool ZQCWebViewController::pushGameWebViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                     const std::string& url) {
    auto controller = create(url);
    if (!navigation || !controller)
        return false;
    controller->showsBottomBar_ = false;
    controller->isGameURL_ = true;
    navigation->pushViewController(controller, true);
    return true;
}

bool ZQCWebViewController::isWebURL(std::string_view url) {
    auto parsed = base::Url::parse(url);
    if (!parsed || parsed->host().empty())
        return false;
    std::string scheme = base::lowercase(parsed->scheme());
    return scheme == "http" || scheme == "https";
}

void ZQCWebViewController::loadView() {
    webView_ = ui::WebView::create(ui::Screen::main().bounds());
    webView_->setScalesPageToFit(true);
    setView(webView_);
    webView_->loadRequest(ui::WebRequest{url_, {}});
}
