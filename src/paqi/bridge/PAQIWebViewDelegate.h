#pragma once

#include "platform/base/Error.h"
#include "platform/ui/web/WebLoader.h"
#include "platform/ui/web/WebViewDelegate.h"

class PAQIWebView;

// Hears a passport web view's loads; every call has a default.
class PAQIWebViewDelegate {
public:
    virtual ~PAQIWebViewDelegate() = default;
    virtual bool paqiWebViewShouldStartLoadWithRequest(PAQIWebView& /*view*/, const ui::WebRequest& /*request*/,
                                                       ui::WebViewNavigationType /*type*/) {
        return true;
    }
    virtual void paqiWebViewDidStartLoad(PAQIWebView& /*view*/) {}
    virtual void paqiWebViewDidFinishLoad(PAQIWebView& /*view*/) {}
    virtual void paqiWebViewDidFailLoadWithError(PAQIWebView& /*view*/, const base::Error& /*error*/) {}
};
