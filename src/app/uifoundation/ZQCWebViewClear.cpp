#include "app/uifoundation/ZQCWebViewClear.h"

#include "platform/net/CookieStore.h"
#include "platform/ui/web/WebView.h"

namespace ZQCWebViewClear {

void cleanForDealloc(ui::WebView& view) {
    view.stopLoading();
    view.setDelegate({});
    view.stringByEvaluatingJavaScript("document.body.innerHTML = \"\";");
    view.stringByEvaluatingJavaScript("var body=document.getElementsByTagName('body')[0];body.style.backgroundColor="
                                      "(body.style.backgroundColor=='')?'white':'';");
}

void clearCache() {
    net::CookieStore::shared().clear();
}

void makeTransparent(ui::WebView& view) {
    view.setBackgroundColor(ui::Color::clear());
    view.setOpaque(false);
}

} // namespace ZQCWebViewClear
