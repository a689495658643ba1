#pragma once

#include "platform/base/Error.h"
#include "platform/ui/web/WebLoader.h"
#include "platform/ui/web/WebViewDelegate.h"

class PAQIMainWebView;

// The host's side of a main passport view: every load, told apart by
// whether the page came from the offline cache or the network. Every call
// has a default.
class PAQIMainWebViewDelegate {
public:
    virtual ~PAQIMainWebViewDelegate() = default;
    virtual bool paqiWebViewMainViewShouldStartLoadWithRequest(PAQIMainWebView& /*view*/,
                                                               const ui::WebRequest& /*request*/,
                                                               ui::WebViewNavigationType /*type*/) {
        return true;
    }
    virtual void paqiWebViewDidStartLoadFromNetwork(PAQIMainWebView& /*view*/) {}
    virtual void paqiWebViewDidStartLoadFromCache(PAQIMainWebView& /*view*/) {}
    virtual void paqiWebViewDidFinishLoadFromNetwork(PAQIMainWebView& /*view*/) {}
    virtual void paqiWebViewDidFinishLoadFromCache(PAQIMainWebView& /*view*/) {}
    virtual void paqiWebViewDidFailLoadFromNetWorkWithError(PAQIMainWebView& /*view*/, const base::Error& /*error*/) {}
    virtual void paqiWebViewDidFailLoadFromCacheWithError(PAQIMainWebView& /*view*/, const base::Error& /*error*/) {}
};
