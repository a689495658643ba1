#pragma once

namespace ui {
class WebView;
}

// Clean-up and look operations for web views.
namespace ZQCWebViewClear {

// The user default that sets the page engine's cache model; 0 keeps no
// pages.
inline constexpr const char* kCacheModelPreferenceKey = "WebKitCacheModelPreferenceKey";

// Before a web view goes: stops it, drops its delegate, empties the page and
// sets the cache model to keep no pages.
void cleanForDealloc(ui::WebView& view);
// Forgets every cookie of the shared store.
void clearCache();
// No background and not opaque.
void makeTransparent(ui::WebView& view);
// Takes the pictures (the page's edge shadows) off the image views of the
// view's scroll views.
void removeShadow(ui::WebView& view);
void makeTransparentAndRemoveShadow(ui::WebView& view);

} // namespace ZQCWebViewClear
