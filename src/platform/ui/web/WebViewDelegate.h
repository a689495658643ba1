#pragma once

#include "platform/base/Error.h"
#include "platform/ui/web/WebLoader.h"

namespace ui {

class WebView;

// How a navigation came about, numbered as the platform numbers them.
enum class WebViewNavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

// Hears a web view's loads; every call has a default.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation, server redirects and custom schemes
    // included; false drops it.
    virtual bool webViewShouldStartLoadWithRequest(WebView& /*view*/, const WebRequest& /*request*/,
                                                   WebViewNavigationType /*type*/) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& /*view*/) {}
    virtual void webViewDidFinishLoad(WebView& /*view*/) {}
    virtual void webViewDidFailLoadWithError(WebView& /*view*/, const base::Error& /*error*/) {}
};

} // namespace ui
