/*
 * Prepares web views for destruction, strips their background and edge pictures, and empties the
 * shared cookie store. Each function works at once on the view it is given or on shared process
 * state.
 */
#include "app/uifoundation/ZQCWebViewClear.h"

#include "platform/base/UserDefaults.h"
#include "platform/net/CookieStore.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/web/WebView.h"

namespace ZQCWebViewClear {

void cleanForDealloc(ui::WebView& view) {
    view.stopLoading();
    // Dropped before the scripts below run, so they cannot call back into an owner that is being
    // destroyed.
    view.setDelegate({});
    view.stringByEvaluatingJavaScript("document.body.innerHTML = \"\";");
    // The page engine keeps no page cache from now on.
    (void)base::UserDefaults::standard().setObject(kCacheModelPreferenceKey, base::Value(0));
    view.stringByEvaluatingJavaScript("var body=document.getElementsByTagName('body')[0];body.style.backgroundColor="
                                      "(body.style.backgroundColor=='')?'white':'';");
}

void clearCache() {
    // This covers cookies only. ZQCWebSessionCookies keeps its records, but its current() lists
    // just what the store still holds.
    net::CookieStore::shared().clear();
}

void makeTransparent(ui::WebView& view) {
    view.setBackgroundColor(ui::Color::clear());
    view.setOpaque(false);
}

void removeShadow(ui::WebView& view) {
    // Looks exactly two levels down; the image views stay in place, only emptied.
    for (const auto& child : view.subviews()) {
        if (!dynamic_cast<ui::ScrollView*>(child.get()))
            continue;
        for (const auto& inner : child->subviews()) {
            if (auto* picture = dynamic_cast<ui::ImageView*>(inner.get())) {
                picture->setImage(nullptr);
                picture->setBackgroundColor(ui::Color::clear());
            }
        }
    }
}

void makeTransparentAndRemoveShadow(ui::WebView& view) {
    makeTransparent(view);
    removeShadow(view);
}

} // namespace ZQCWebViewClear
